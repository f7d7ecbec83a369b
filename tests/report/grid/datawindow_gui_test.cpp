// The grid engine: binding, Describe/Modify, sort, filter, import, sharing,
// save-as, the dialogs, pointer answers, zoom and pages, and the horizontal
// split.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "report/grid/datawindow.h"
#include "report/report_export.h"
#include "tests/report/grid/dw_util.h"
#include "tests/support/gui_test.h"

using namespace report;
using namespace report::grid;
using dw_test::Item;
using dw_test::names;

namespace {

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dw_test::registerItems();
    testing_support::globalUi().clear();
    ASSERT_EQ(dw.report().setDataObject("t_items"), 1);
    rows = {{"delta", 40, "W", DateTime{2004, 5, 6, 7, 8, 9}, 4096},
            {"alpha", 10, "D", std::nullopt, 512},
            {"charlie", 30, "W", DateTime{2001, 1, 1, 0, 0, 0}, 0xFFFFFFF0u},
            {"bravo", 10, "F", DateTime{2010, 12, 31, 23, 59, 59}, 1024},
            {"\xe9t\xe9", 20, "", std::nullopt, 2048}};
    ASSERT_EQ(dw.report().SetRows(rows, dw_test::itemBinder()), 5);
  }
  DataWindow dw;
  std::vector<Item> rows;
};

// Whether `x.call` is well-formed on a DataWindow and on a Report.
#define GRID_CALL(call)                                                                           \
  Call {                                                                                          \
#call, std::is_invocable_v < decltype([](auto& x) -> decltype(x.call, void()) {}),            \
        DataWindow&>, std::is_invocable_v < decltype([](auto& x) -> decltype(x.call, void()) {}), \
        Report&>                                                                                  \
  }

struct Call {
  const char* call;
  bool on_grid;
  bool on_report;
};

// One way to each operation: what the report does, a caller reaches through
// report(); the control keeps only what takes a window, and where its
// operation does more than the report's it keeps the name.
TEST(GridInterface, TheReportsOperationsAreReachedThroughTheReportAlone) {
  const QString s;
  DataWindowChild* child = nullptr;
  const Call reports[] = {
      GRID_CALL(setDataObject(s)),
      GRID_CALL(Create(s)),
      GRID_CALL(dataObject()),
      GRID_CALL(definition()),
      GRID_CALL(displayColumns()),
      GRID_CALL(store()),
      GRID_CALL(RowCount()),
      GRID_CALL(FilteredCount()),
      GRID_CALL(Reset()),
      GRID_CALL(SetRows(std::vector<Item>{}, dw_test::itemBinder())),
      GRID_CALL(SetRows(std::make_shared<const std::vector<Item>>(), dw_test::itemBinder())),
      GRID_CALL(ImportString(s)),
      GRID_CALL(ImportFile(s)),
      GRID_CALL(InsertRow(0)),
      GRID_CALL(GetItemString(1, s)),
      GRID_CALL(GetItemString(1, 0)),
      GRID_CALL(GetItemNumber(1, s)),
      GRID_CALL(GetItemDateTime(1, s)),
      GRID_CALL(GetItemTime(1, s)),
      GRID_CALL(displayText(1, 0)),
      GRID_CALL(SetItem(1, s, s)),
      GRID_CALL(SetItem(1, s, 1.0)),
      GRID_CALL(SetItemNull(1, s)),
      GRID_CALL(GetRow()),
      GRID_CALL(Describe(s)),
      GRID_CALL(Modify(s)),
      GRID_CALL(Sort()),
      GRID_CALL(Filter()),
      GRID_CALL(sortCriteria()),
      GRID_CALL(filterText()),
      GRID_CALL(ShareData(*child)),
      GRID_CALL(ShareDataOff()),
      GRID_CALL(GetChild(s, child)),
      GRID_CALL(isDropDownColumn(0)),
      GRID_CALL(zoom()),
      GRID_CALL(PageCount()),
      GRID_CALL(currentPageFirstRow()),
      GRID_CALL(pageOfRow(1)),
      GRID_CALL(printPages()),
  };
  for (const Call& c : reports) {
    EXPECT_TRUE(c.on_report) << c.call;
    EXPECT_FALSE(c.on_grid) << c.call << " is the report's";
  }
  // Forms the report takes otherwise: another report (other.report()), its
  // pages (pages().rowsPerPage()), the save (saveReport) and the page painter
  // (ReportPagePainter).
  DataWindow other;
  const Call elsewhere[] = {
      GRID_CALL(ShareData(other)),
      GRID_CALL(RowsCopyTo(other)),
      GRID_CALL(rowsPerPage()),
      GRID_CALL(SaveAs(s, SaveAsType::Text, true)),
      GRID_CALL(renderPage(std::declval<QPainter&>(), QRectF(), 1)),
      GRID_CALL(Print(std::declval<QPagedPaintDevice&>())),
  };
  for (const Call& c : elsewhere) EXPECT_FALSE(c.on_grid) << c.call << " is the report's";
  // What does more on the control than on the report stays there.
  const Call window[] = {
      GRID_CALL(SetSort(s)),         GRID_CALL(SetFilter(s)),     GRID_CALL(SetRow(1)),
      GRID_CALL(ScrollToRow(1)),     GRID_CALL(ScrollNextPage()), GRID_CALL(ScrollPriorPage()),
      GRID_CALL(ScrollToPage(1)),    GRID_CALL(SaveAs()),         GRID_CALL(Print(true)),
      GRID_CALL(showDropDown(1, 0)), GRID_CALL(report()),
  };
  for (const Call& c : window) EXPECT_TRUE(c.on_grid) << c.call << " takes the window";
}

#undef GRID_CALL

TEST_F(GridTest, BindsRowsByPositionWithTypesAndNulls) {
  EXPECT_EQ(dw.report().RowCount(), 5);
  EXPECT_EQ(dw.report().GetRow(), 1);
  EXPECT_EQ(dw.report().GetItemString(1, "NAME"), "delta");
  EXPECT_EQ(dw.report().GetItemNumber(1, "size"), 40);
  EXPECT_EQ(dw.report().GetItemString(3, "offset"), "4294967280");  // ulong stays unsigned
  EXPECT_EQ(dw.report().GetItemString(1, "stamp"), "2004-05-06 07:08:09");
  EXPECT_FALSE(dw.report().GetItemDateTime(2, "stamp").has_value());
  EXPECT_EQ(dw.report().GetItemString(5, "name"),
            QString::fromUtf8("\xc3\xa9t\xc3\xa9"));  // Latin-1 bytes
  EXPECT_EQ(dw.report().GetItemString(5, "kind"), "");
  EXPECT_EQ(dw.report().GetItemString(6, "name"), "");  // beyond the last row
  EXPECT_EQ(dw.report().GetItemString(1, "nosuch"), "");
  // A binder with the wrong number of columns is refused and changes nothing.
  RowBinder<Item> short_binder;
  short_binder.column([](const Item& i) -> const std::string& { return i.name; });
  EXPECT_EQ(dw.report().SetRows(rows, short_binder), -1);
  EXPECT_EQ(dw.report().RowCount(), 5);
  // Binding again replaces the rows; an empty array leaves none.
  EXPECT_EQ(dw.report().SetRows(std::vector<Item>{}, dw_test::itemBinder()), 0);
  EXPECT_EQ(dw.report().RowCount(), 0);
  EXPECT_EQ(dw.report().GetRow(), 0);
}

TEST_F(GridTest, DescribeAnswersPropertiesWithoutRegardToCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"datawindow.objects", "name_t\tsize_t\tkind_t\toffset_t\tname\tsize\tkind\toffset"},
      {"Name_T.Text", "Name"},
      {"size.type", "column"},
      {"size_t.type", "text"},
      {"size.band", "detail"},
      {"size_t.band", "header"},
      {"SIZE.X", "518"},
      {"size.width", "300"},
      {"size.alignment", "1"},
      {"name.coltype", "char(20)"},
      {"offset.coltype", "ulong"},
      {"stamp.coltype", "datetime"},  // a data column without a cell
      {"#2.name", "size"},
      {"datawindow.table.sort", "?"},
      {"datawindow.zoom", "100"},
      {"datawindow.column.count", "5"},
      {"nosuch.x", "!"},
      {"size.nosuch", "!"},
      {"datawindow.nosuch", "!"},
      {"garbage", "!"},
  };
  for (const auto& [request, answer] : cases)
    EXPECT_EQ(dw.report().Describe(request), answer) << request;
  // One request for several properties answers one line each.
  EXPECT_EQ(dw.report().Describe(" name.Width size.Width nosuch.Width"), "500\n300\n!");
}

TEST_F(GridTest, ModifySetsPropertiesAndReportsUnknownOnes) {
  EXPECT_EQ(dw.report().Modify("name_t.text='Object name' SIZE.Width=400"), "");
  EXPECT_EQ(dw.report().Describe("name_t.text"), "Object name");
  // A column and its title share the width, and the columns behind it move.
  EXPECT_EQ(dw.report().Describe("size.width size_t.width kind.x kind_t.x name.x"),
            "400\n400\n927\n927\n9");
  const QString err = dw.report().Modify("name.width=10 nosuch.width=5 kind.width=7");
  EXPECT_TRUE(err.startsWith("Line 1")) << err.toStdString();
  EXPECT_TRUE(err.contains("nosuch")) << err.toStdString();
  EXPECT_EQ(dw.report().Describe("name.width kind.width"), "10\n200");  // applied up to the error
  // Widths that are no usable size are refused and change nothing.
  for (const char* bad : {"abc", "nan", "inf", "-1", "1e12", "32768", "2147483647"}) {
    EXPECT_NE(dw.report().Modify(QString("size.width=") + bad), "") << bad;
    EXPECT_EQ(dw.report().Describe("size.width kind.x"), "400\n437") << bad;
  }
  EXPECT_EQ(dw.report().Modify(""), "");
  EXPECT_NE(dw.report().Modify("datawindow.zoom=abc"), "");
  EXPECT_EQ(dw.report().Describe("datawindow.zoom"), "100");
}

TEST_F(GridTest, HeaderLinesAreCreatedAndDestroyedByModify) {
  const QString create =
      "create line(band=header x1=\"14\" y1=\"11\" x2=\"50\" y2=\"11\" pen.style=\"0\" "
      "pen.width=\"5\" "
      "pen.color=\"33554432\"  background.mode=\"2\" background.color=\"16777215\" name=sort_ln1 )"
      " create line(band=header x1=\"14\" y1=\"11\" x2=\"32\" y2=\"27\" pen.style=\"0\" "
      "pen.width=\"5\" "
      "pen.color=\"1089522856\"  background.mode=\"2\" background.color=\"16777215\" name=sort_ln2 "
      ")";
  EXPECT_NE(dw.report().Modify("destroy sort_ln1 destroy sort_ln2"), "");  // not there yet
  EXPECT_EQ(dw.report().Modify(create), "");
  EXPECT_EQ(dw.report().Describe(
                "sort_ln2.type sort_ln2.band sort_ln2.x2 sort_ln2.y2 sort_ln2.pen.color"),
            "line\nheader\n32\n27\n1089522856");
  EXPECT_TRUE(dw.report().Describe("datawindow.objects").endsWith("\tsort_ln1\tsort_ln2"));
  EXPECT_NE(dw.report().Modify(create), "");  // the names are taken
  EXPECT_EQ(dw.report().Modify("destroy sort_ln1 destroy sort_ln2"), "");
  EXPECT_EQ(dw.report().Describe("sort_ln1.type"), "!");
  EXPECT_NE(dw.report().Modify("create line(band=nowhere x1=1 name=l9)"), "");
  EXPECT_NE(dw.report().Modify("create"), "");
  EXPECT_NE(dw.report().Modify("destroy"), "");
}

TEST_F(GridTest, SortByCriteriaStablyAndDescribesThem) {
  EXPECT_EQ(dw.SetSort("Size A, name d"), 1);
  EXPECT_EQ(dw.report().Describe("datawindow.table.sort"), "size A, name D");
  EXPECT_EQ(names(dw).first(), "delta");  // criteria alone do not sort
  EXPECT_EQ(dw.report().Sort(), 1);
  EXPECT_EQ(names(dw), (QStringList{"bravo", "alpha", QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
                                    "charlie", "delta"}));
  // Null date-times come first ascending, last descending; equal keys keep their order.
  dw.SetSort("stamp A");
  dw.report().Sort();
  EXPECT_EQ(names(dw).mid(0, 2), (QStringList{"alpha", QString::fromUtf8("\xc3\xa9t\xc3\xa9")}));
  EXPECT_EQ(names(dw).mid(2), (QStringList{"charlie", "delta", "bravo"}));
  dw.SetSort("stamp D");
  dw.report().Sort();
  EXPECT_EQ(names(dw), (QStringList{"bravo", "delta", "charlie", "alpha",
                                    QString::fromUtf8("\xc3\xa9t\xc3\xa9")}));
  // Two integer keys, either direction.
  dw.SetSort("size A, offset D");
  dw.report().Sort();
  EXPECT_EQ(names(dw), (QStringList{"bravo", "alpha", QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
                                    "charlie", "delta"}));
  dw.SetSort("size D, offset A");
  dw.report().Sort();
  EXPECT_EQ(names(dw), (QStringList{"delta", "charlie", QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
                                    "alpha", "bravo"}));
  dw.SetSort("stamp D");
  dw.report().Sort();
  // Refused criteria keep the ones in force.
  for (const char* bad : {"nosuch A", "size X", "size A D", ", size A"}) {
    EXPECT_EQ(dw.SetSort(bad), -1) << bad;
    EXPECT_EQ(dw.report().Describe("datawindow.table.sort"), "stamp D");
  }
  EXPECT_EQ(dw.SetSort("#5 D"), 1);
  dw.report().Sort();
  EXPECT_EQ(names(dw).first(), "charlie");  // 4294967280: unsigned order
  // An empty text removes the criteria.
  EXPECT_EQ(dw.SetSort(""), 1);
  EXPECT_EQ(dw.report().Describe("datawindow.table.sort"), "?");
}

TEST_F(GridTest, NullTextsComeFirstAscendingInASortOnSeveralKeys) {
  // "bravo" and "delta" lose their kind: nulls sort before the empty text of
  // "\xe9t\xe9", ascending, and after every text descending; names break ties.
  ASSERT_EQ(dw.report().SetItemNull(4, "kind"), 1);
  ASSERT_EQ(dw.report().SetItemNull(1, "kind"), 1);
  const QString e = QString::fromUtf8("\xc3\xa9t\xc3\xa9");
  const std::pair<const char*, QStringList> cases[] = {
      {"kind A, name A", {"bravo", "delta", e, "alpha", "charlie"}},
      {"kind A, name D", {"delta", "bravo", e, "alpha", "charlie"}},
      {"kind D, name A", {"charlie", "alpha", e, "bravo", "delta"}},
      {"kind A, size A", {"bravo", "delta", e, "alpha", "charlie"}},
  };
  for (const auto& [criteria, expected] : cases) {
    ASSERT_EQ(dw.SetSort(criteria), 1) << criteria;
    ASSERT_EQ(dw.report().Sort(), 1);
    EXPECT_EQ(names(dw), expected) << criteria;
  }
}

TEST_F(GridTest, FilterExpressions) {
  const QString e = QString::fromUtf8("\xc3\xa9t\xc3\xa9");
  const std::pair<const char*, QStringList> cases[] = {
      {"size > 10", {"delta", "charlie", e}},
      {"size = 10 or kind = 'W'", {"delta", "alpha", "charlie", "bravo"}},
      {"not (size = 10) and kind <> 'W'", {e}},
      {"name like 'A%'", {"alpha"}},
      {"name not like '%a%'", {e}},
      {"kind in ('D', 'F')", {"alpha", "bravo"}},
      {"upper(left(name, 2)) = 'CH'", {"charlie"}},
      {"len(name) = 5 and pos(name, 'l') = 2", {"alpha"}},
      {"isnull(stamp)", {"alpha", e}},
      {"stamp > '2003-01-01'", {"delta", "bravo"}},
      {"stamp > '2003-01-01' or size = 20", {"delta", "bravo", e}},  // null or true is true
      {"match(name, '^[a-c]')", {"alpha", "charlie", "bravo"}},
      {"size * 2 + 1 = 81", {"delta"}},
      {"offset >= 4096", {"delta", "charlie"}},
      {"#2 = 30", {"charlie"}},
      {"", {"delta", "alpha", "charlie", "bravo", e}},
  };
  for (const auto& [filter, expected] : cases) {
    ASSERT_EQ(dw.SetFilter(filter), 1) << filter;
    ASSERT_EQ(dw.report().Filter(), 1);
    EXPECT_EQ(names(dw), expected) << filter;
    EXPECT_EQ(dw.report().FilteredCount(), 5 - expected.size()) << filter;
  }
  // Refused expressions keep the filter in force.
  dw.SetFilter("size = 10");
  dw.report().Filter();
  for (const char* bad : {"size >", "nosuch = 1", "name = 5 +", "size and kind",
                          "upper(size) = 'A'", "'unterminated", "size", "(size = 1"}) {
    EXPECT_EQ(dw.SetFilter(bad), -1) << bad;
  }
  EXPECT_EQ(dw.report().Describe("datawindow.table.filter"), "size = 10");
  EXPECT_EQ(dw.report().RowCount(), 2);
}

TEST_F(GridTest, FilterKeepsTheSortOrderAndSortKeepsTheFilter) {
  dw.SetSort("name D");
  dw.report().Sort();
  dw.SetFilter("size <= 30");
  dw.report().Filter();
  EXPECT_EQ(names(dw),
            (QStringList{QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "charlie", "bravo", "alpha"}));
  dw.SetSort("name A");
  dw.report().Sort();
  EXPECT_EQ(names(dw),
            (QStringList{"alpha", "bravo", "charlie", QString::fromUtf8("\xc3\xa9t\xc3\xa9")}));
  dw.SetFilter("");
  dw.report().Filter();
  EXPECT_EQ(names(dw).size(), 5);
  EXPECT_EQ(names(dw).at(3), "delta");
}

TEST_F(GridTest, NullArgumentOpensTheEngineDialogs) {
  dw_test::ScriptedDialogs dialogs;
  dw_test::DialogScope scope(dialogs);
  dw.SetSort("size D");
  dialogs.answers = {std::nullopt, QString("name A"), std::nullopt, QString("kind = 'W'"),
                     QString("size >")};
  EXPECT_EQ(dw.SetSort(QString()), -1);     // cancelled
  EXPECT_EQ(dialogs.last_shown, "size D");  // the dialog starts from the criteria in force
  EXPECT_EQ(dw.report().Describe("datawindow.table.sort"), "size D");
  EXPECT_EQ(dw.SetSort(QString()), 1);
  EXPECT_EQ(dw.report().Describe("datawindow.table.sort"), "name A");
  EXPECT_EQ(dw.SetFilter(QString()), -1);
  EXPECT_EQ(dw.SetFilter(QString()), 1);
  EXPECT_EQ(dw.report().Describe("datawindow.table.filter"), "kind = 'W'");
  EXPECT_EQ(dw.SetFilter(QString()), -1);  // an invalid answer is refused
  EXPECT_EQ(dialogs.sort_calls, 2);
  EXPECT_EQ(dialogs.filter_calls, 3);
}

// A dialog may hand back no text at all: no criteria, as an empty text.
TEST_F(GridTest, ADialogAnsweringNoTextRemovesTheCriteria) {
  dw_test::ScriptedDialogs dialogs;
  dw_test::DialogScope scope(dialogs);
  dw.SetSort("size D");
  dw.SetFilter("size > 10");
  dialogs.answers = {QString(), QString()};
  EXPECT_EQ(dw.SetSort(QString()), 1);
  EXPECT_EQ(dw.report().Describe("datawindow.table.sort"), "?");
  EXPECT_EQ(dw.SetFilter(QString()), 1);
  EXPECT_EQ(dw.report().Describe("datawindow.table.filter"), "?");
}

TEST_F(GridTest, ImportsTabSeparatedRows) {
  dw.report().Reset();
  EXPECT_EQ(dw.report().ImportString(""), -2);
  EXPECT_EQ(
      dw.report().ImportString(
          "one\t12\tW\t2001-02-03 04:05:06\t7\r\ntwo\tx\n\nthree\t3\tD\tnot a date\t9\textra\n"),
      3);
  EXPECT_EQ(names(dw), (QStringList{"one", "two", "three"}));
  EXPECT_EQ(dw.report().GetItemString(1, "stamp"), "2001-02-03 04:05:06");
  EXPECT_FALSE(dw.report().GetItemNumber(2, "size").has_value());  // "x" is no number
  EXPECT_EQ(dw.report().GetItemString(2, "kind"), "");             // missing fields
  EXPECT_FALSE(dw.report().GetItemDateTime(3, "stamp").has_value());
  EXPECT_EQ(dw.report().GetItemNumber(3, "offset"), 9);
  // A number the column cannot hold stays empty instead of wrapping.
  EXPECT_EQ(
      dw.report().ImportString("four\t2147483648\tW\t\t-1\nfive\t-2147483648\tW\t\t4294967295\n"),
      2);
  EXPECT_FALSE(dw.report().GetItemNumber(4, "size").has_value());
  EXPECT_FALSE(dw.report().GetItemNumber(4, "offset").has_value());
  EXPECT_EQ(dw.report().GetItemNumber(5, "size"), -2147483648.0);
  EXPECT_EQ(dw.report().GetItemNumber(5, "offset"), 4294967295.0);
  EXPECT_EQ(dw.report().ImportFile("/nonexistent/file.log"), -1);
  // Values written by name read back.
  EXPECT_EQ(dw.report().SetItem(2, "kind", QString("Q")), 1);
  EXPECT_EQ(dw.report().GetItemString(2, "kind"), "Q");
  EXPECT_EQ(dw.report().SetItem(2, "size", 77.0), 1);
  EXPECT_EQ(dw.report().GetItemNumber(2, "size"), 77);
  EXPECT_EQ(dw.report().SetItem(9, "size", 1.0), -1);
}

TEST_F(GridTest, SaveAsWritesEachFormat) {
  QTemporaryDir dir;
  auto& ui = testing_support::globalUi();
  dw.SetSort("name A");
  dw.report().Sort();
  dw.SetFilter("size <= 10");
  dw.report().Filter();
  struct Case {
    const char* file;
    QString expected;
  };
  const Case cases[] = {
      {"out.txt",
       "name\tsize\tkind\tstamp\toffset\r\nalpha\t10\tD\t\t512\r\n"
       "bravo\t10\tF\t2010-12-31 23:59:59\t1024\r\n"},
      {"out.csv",
       "name,size,kind,stamp,offset\r\nalpha,10,D,,512\r\nbravo,10,F,2010-12-31 23:59:59,1024\r\n"},
      {"out.html",
       "<table>\r\n<tr><th>Name</th><th>Size</th><th>Kind</th><th>Offset</th></tr>\r\n"
       "<tr><td>alpha</td><td>10</td><td>D</td><td>512</td></tr>\r\n"
       "<tr><td>bravo</td><td>10</td><td>F</td><td>1024</td></tr>\r\n</table>\r\n"},
      {"out.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<t_items>\r\n <t_items_row>\r\n"
       "  <name>alpha</name>\r\n  <size>10</size>\r\n  <kind>D</kind>\r\n  <stamp></stamp>\r\n"
       "  <offset>512</offset>\r\n </t_items_row>\r\n <t_items_row>\r\n  <name>bravo</name>\r\n"
       "  <size>10</size>\r\n  <kind>F</kind>\r\n  <stamp>2010-12-31 23:59:59</stamp>\r\n"
       "  <offset>1024</offset>\r\n </t_items_row>\r\n</t_items>\r\n"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.file);
    ui.file_answers.push_back({1, path, {}});
    EXPECT_EQ(dw.SaveAs(), 1) << c.file;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file;
    EXPECT_EQ(QString::fromUtf8(f.readAll()), c.expected) << c.file;
  }
  ASSERT_FALSE(ui.file_dialogs.empty());
  EXPECT_EQ(ui.file_dialogs.back().filter, DataWindow::saveAsFilter());
  EXPECT_TRUE(ui.file_dialogs.back().save);
  // CSV quotes what needs it, HTML and XML escape markup.
  dw.report().SetItem(1, "name", QString("a,\"b\" <c>"));
  ui.file_answers = {{1, dir.filePath("q.csv"), {}}, {1, dir.filePath("q.html"), {}}};
  dw.SaveAs();
  dw.SaveAs();
  QFile csv(dir.filePath("q.csv")), html(dir.filePath("q.html"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly) && html.open(QIODevice::ReadOnly));
  EXPECT_TRUE(csv.readAll().contains("\"a,\"\"b\"\" <c>\",10"));
  EXPECT_TRUE(html.readAll().contains("<td>a,&quot;b&quot; &lt;c&gt;</td>"));
  // The type chosen in the dialog sets the format and the suffix.
  struct Chosen {
    const char* typed;
    int type;  // the entry of the dialog's type list
    const char* written;
    const char* starts;
  } chosen[] = {
      {"noext", 4, "noext.psr", "VKREPORT"},           {"list", 1, "list.csv", "name,size"},
      {"page.HTM", 2, "page.HTM", "<table>"},          {"rows.txt", 3, "rows.txt.xml", "<?xml"},
      {"plain.csv", 0, "plain.csv.txt", "name\tsize"},
  };
  for (const Chosen& c : chosen) {
    ui.file_answers = {{1, dir.filePath(c.typed), {}, c.type}};
    EXPECT_EQ(dw.SaveAs(), 1) << c.typed;
    QFile f(dir.filePath(c.written));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.written;
    EXPECT_TRUE(f.readAll().startsWith(c.starts)) << c.written;
    if (QLatin1String(c.typed) != QLatin1String(c.written)) {
      EXPECT_FALSE(QFile::exists(dir.filePath(c.typed))) << c.typed;
    }
  }
}

TEST_F(GridTest, SaveAsAsksBeforeReplacingAndNeverWritesALibrary) {
  QTemporaryDir dir;
  auto& ui = testing_support::globalUi();
  const QString existing = dir.filePath("old.txt");
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
  }
  // Cancel at the replace question: the file stays.
  ui.file_answers = {{1, existing, {}}};
  ui.message_answers = {3};
  EXPECT_EQ(dw.SaveAs(), -1);
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "keep");
  f.close();
  // A library name is refused and the dialog asked again; then cancelled. An
  // existing library is neither asked about nor touched.
  {
    QFile lib(dir.filePath("there.pbd"));
    ASSERT_TRUE(lib.open(QIODevice::WriteOnly));
    lib.write("HDR*");
  }
  for (const char* name : {"lib.PBL", "lib.pbd", "app.Exe", "ext.dll", "there.pbd"}) {
    const QString path = dir.filePath(name);
    const bool existed = QFile::exists(path);
    ui.clear();
    ui.file_answers = {{1, path, {}}, {0, {}, {}}};
    EXPECT_EQ(dw.SaveAs(), -1) << name;
    ASSERT_EQ(ui.messages.size(), 1u) << name;
    EXPECT_EQ(ui.messages[0].text, "This File Suffix is not allowed") << name;
    EXPECT_EQ(ui.file_dialogs.size(), 2u) << name;
    EXPECT_EQ(QFile::exists(path), existed) << name;
  }
  QFile lib(dir.filePath("there.pbd"));
  ASSERT_TRUE(lib.open(QIODevice::ReadOnly));
  EXPECT_EQ(lib.readAll(), "HDR*");
  // Yes replaces.
  ui.clear();
  ui.file_answers = {{1, existing, {}}};
  ui.message_answers = {1};
  EXPECT_EQ(dw.SaveAs(), 1);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("name\tsize"));
  // A folder that does not exist fails.
  EXPECT_EQ(saveReport(dw.report(), "/nonexistent/dir/x.txt", SaveAsType::Text, true), -1);
}

// Drop-down child: a second grid's rows shown through a column.
TEST(GridChildTest, DropDownShowsTheSharedRowsDisplayColumn) {
  dw_test::registerItems();
  registerDefinition("t_list", [] {
    Definition d;
    d.columns = {{"id", ColType::Long, 0}, {"label", ColType::Char, 10}};
    return d;
  });
  registerDefinition("t_blocks", [] {
    Definition d;
    d.columns = {{"owner", ColType::Long, 0}};
    d.columns[0].dddw_name = "t_list";
    d.columns[0].dddw_datacolumn = "id";
    d.columns[0].dddw_displaycolumn = "label";
    Object o;
    o.type = ObjType::Column;
    o.name = "owner";
    o.column = 1;
    o.width = 200;
    d.objects.push_back(o);
    return d;
  });
  QWidget window;
  DataWindow blocks(&window), list(&window);
  ASSERT_EQ(blocks.report().setDataObject("t_blocks"), 1);
  ASSERT_EQ(list.report().setDataObject("t_list"), 1);
  blocks.report().ImportString("2\n0\n1\n");
  list.report().ImportString("1\tHDR*\n2\tw_main.srw\n");
  EXPECT_EQ(blocks.report().displayText(1, 0), "2");  // not shared yet
  DataWindowChild* child = nullptr;
  ASSERT_EQ(blocks.report().GetChild("OWNER", child), 1);
  EXPECT_EQ(blocks.report().GetChild("nosuch", child), -1);
  ASSERT_EQ(blocks.report().GetChild("owner", child), 1);
  ASSERT_EQ(list.report().ShareData(*child), 1);
  EXPECT_EQ(child->RowCount(), 2);
  EXPECT_EQ(blocks.report().displayText(1, 0), "w_main.srw");
  EXPECT_EQ(blocks.report().displayText(2, 0), "0");  // no object: the number itself
  EXPECT_EQ(blocks.report().displayText(3, 0), "HDR*");
  EXPECT_EQ(blocks.report().GetItemString(1, "owner"), "2");  // the value is still the index
  // The drop-down list opens under the cell on the row of the cell's value.
  window.show();
  EXPECT_EQ(blocks.showDropDown(2, 0), 1);  // value 0: no list row is current
  ASSERT_EQ(blocks.showDropDown(1, 0), 1);
  auto* shown = blocks.dropDownPopup()->findChild<DataWindow*>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->report().RowCount(), 2);
  EXPECT_EQ(shown->report().GetRow(), 2);
  EXPECT_EQ(shown->report().GetItemString(2, "label"), "w_main.srw");
  blocks.dropDownPopup()->close();
  EXPECT_EQ(blocks.showDropDown(9, 0), -1);
  EXPECT_FALSE(list.report().isDropDownColumn(0));
  // New rows in the shared grid show at once; ending the sharing shows numbers.
  list.report().Reset();
  list.report().ImportString("2\tw_other.srw\n");
  EXPECT_EQ(blocks.report().displayText(1, 0), "w_other.srw");
  list.report().ShareDataOff();
  EXPECT_EQ(child->RowCount(), 0);
  EXPECT_EQ(blocks.report().displayText(1, 0), "2");
  // A grid shares its rows with a grid of the same layout only.
  DataWindow other(&window);
  other.report().setDataObject("t_list");
  EXPECT_EQ(list.report().ShareData(other.report()), 1);
  EXPECT_EQ(other.report().RowCount(), list.report().RowCount());
  EXPECT_EQ(blocks.report().ShareData(other.report()), -1);
}

TEST_F(GridTest, RowsCopyTakesTheRowsShownInTheirOrder) {
  dw.SetSort("name D");
  dw.report().Sort();
  dw.SetFilter("size > 10");
  dw.report().Filter();
  DataWindow copy;
  copy.report().setDataObject("t_items");
  ASSERT_EQ(dw.report().RowsCopyTo(copy.report()), 1);
  EXPECT_EQ(names(copy), names(dw));
  EXPECT_EQ(copy.report().FilteredCount(), 0);
  EXPECT_EQ(copy.report().GetItemString(2, "stamp"), dw.report().GetItemString(2, "stamp"));
  EXPECT_FALSE(copy.report().GetItemDateTime(1, "stamp").has_value());  // nulls stay null
  dw.report().SetItem(1, "name", QString("changed"));
  EXPECT_NE(copy.report().GetItemString(1, "name"), "changed");  // a copy, not shared
  DataWindow other;
  EXPECT_EQ(dw.report().RowsCopyTo(other.report()), -1);  // no definition
}

TEST_F(GridTest, PointerAnswersNameTheObjectAndRow) {
  dw.resize(800, 300);
  dw.show();
  QApplication::processEvents();
  auto* view = dw.findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  auto* header = view->horizontalHeader();
  const QPoint in_size_title =
      header->mapTo(&dw, QPoint(header->sectionViewportPosition(1) + 10, 5));
  dw.setPointerPosition(in_size_title);
  EXPECT_EQ(dw.GetObjectAtPointer(), "size_t\t1");
  EXPECT_EQ(dw.GetBandAtPointer(), "header\t1");
  const QRect cell = view->visualRect(view->model()->index(2, 2));
  dw.setPointerPosition(view->viewport()->mapTo(&dw, cell.center()));
  EXPECT_EQ(dw.GetObjectAtPointer(), "kind\t3");
  EXPECT_EQ(dw.GetBandAtPointer(), "detail\t3");
  dw.setPointerPosition(view->viewport()->mapTo(&dw, QPoint(5, view->viewport()->height() - 2)));
  EXPECT_EQ(dw.GetObjectAtPointer(), "");
  EXPECT_EQ(dw.GetBandAtPointer(), "detail\t0");
}

TEST_F(GridTest, ZoomScalesTheGridAndIsReadBack) {
  auto* view = dw.findChild<QTableView*>();
  const int row100 = view->verticalHeader()->defaultSectionSize();
  const int col100 = view->columnWidth(0);
  EXPECT_EQ(dw.report().Modify("DataWindow.Zoom=120"), "");
  EXPECT_EQ(dw.report().Describe("datawindow.zoom"), "120");
  EXPECT_GT(view->verticalHeader()->defaultSectionSize(), row100);
  EXPECT_EQ(view->columnWidth(0), dw.unitsToPixelsX(500));
  EXPECT_GT(view->columnWidth(0), col100);
  EXPECT_EQ(dw.report().Describe("name.width"), "500");  // units do not change with the zoom
  dw.report().Modify("datawindow.zoom=100");
  EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), row100);
  EXPECT_EQ(view->columnWidth(0), col100);
}

TEST_F(GridTest, AColumnEdgeIsDraggedAsFarAsTheWidthsGo) {
  // At the smallest zoom a screen's width is more than the widest column:
  // the edge stops there, and the width the report keeps is one that a
  // stored layout restores.
  ASSERT_EQ(dw.report().Modify("datawindow.zoom=10"), "");
  dw.resize(800, 300);
  dw.show();
  QApplication::processEvents();
  auto* header = dw.findChild<QTableView*>()->horizontalHeader();
  header->resizeSection(1, 2000);
  EXPECT_EQ(header->sectionSize(1), dw.unitsToPixelsX(32767));
  const QString width = dw.report().Describe("size.width");
  EXPECT_EQ(width, "32767");
  EXPECT_EQ(dw.report().Modify("size.width=" + width), "");
}

TEST_F(GridTest, PagesFollowRowsAndPrintSettings) {
  std::vector<Item> many(200, Item{"x", 1, "W", std::nullopt, 0});
  dw.report().SetRows(many, dw_test::itemBinder());
  const long per_page = dw.report().pages().rowsPerPage();
  ASSERT_GT(per_page, 10);
  EXPECT_EQ(dw.report().Describe("Evaluate('PageCount()',0)"),
            QString::number((200 + per_page - 1) / per_page));
  EXPECT_EQ(dw.report().Describe("Evaluate('Page()'," + QString::number(per_page + 1) +
                                 ") Evaluate('PageCount()',0)"),
            "2\n" + QString::number((200 + per_page - 1) / per_page));
  EXPECT_EQ(dw.report().Describe("evaluate('size + 1', 3)"), "2");
  EXPECT_EQ(
      dw.report().Modify("datawindow.print.preview=yes datawindow.print.preview.zoom=75 "
                         "datawindow.print.orientation=1 datawindow.print.documentname='Doc name'"),
      "");
  EXPECT_EQ(
      dw.report().Describe(
          "datawindow.print.preview datawindow.print.preview.zoom datawindow.print.orientation "
          "datawindow.print.documentname datawindow.print.preview.rulers"),
      "yes\n75\n1\nDoc name\nno");
  EXPECT_LT(dw.report().pages().rowsPerPage(), per_page);  // landscape pages are shorter
  // The print options' command, with blanks around '='.
  EXPECT_EQ(
      dw.report().Modify("datawindow.print.page.rangeinclude = 2 datawindow.print.collate = no "
                         "datawindow.print.page.range = '1,4,6-11' datawindow.print.copies = 3 "
                         "datawindow.print.filename = '' "),
      "");
  EXPECT_EQ(
      dw.report().Describe(
          "datawindow.print.page.rangeinclude datawindow.print.collate datawindow.print.page.range "
          "datawindow.print.copies datawindow.print.filename"),
      "2\nno\n1,4,6-11\n3\n");
  EXPECT_NE(dw.report().Modify("datawindow.print.page.rangeinclude = 7"), "");
  // The pages a print selects: range, then even or odd.
  const long count = dw.report().PageCount();
  ASSERT_GE(count, 4);
  dw.report().Modify(
      "datawindow.print.page.range='1-3,40-50'");  // pages past the last one are left out
  EXPECT_EQ(dw.report().printPages(), (std::vector<long>{1, 3}));  // the odd pages of the range
  dw.report().Modify("datawindow.print.page.range='2-3,x,1' datawindow.print.page.rangeinclude=0");
  EXPECT_EQ(dw.report().printPages(), (std::vector<long>{2, 3, 1}));
  dw.report().Modify("datawindow.print.page.range='' datawindow.print.page.rangeinclude=1");
  EXPECT_EQ(dw.report().printPages().size(), static_cast<size_t>(count / 2));
  EXPECT_EQ(dw.report().Describe("DataWindow.FirstRowOnPage"), "1");
  // Paging in preview mode.
  dw.resize(600, 400);
  dw.show();
  const long pages = dw.report().PageCount();
  EXPECT_EQ(dw.ScrollPriorPage(), -1);
  EXPECT_EQ(dw.ScrollNextPage(), 2);
  EXPECT_EQ(dw.report().Describe("DataWindow.FirstRowOnPage"),
            QString::number(dw.report().pages().rowsPerPage() + 1));
  EXPECT_EQ(dw.report().Describe("Evaluate('Page()',0)"), "2");
  for (int guard = 0; guard < 100 && dw.ScrollNextPage() > 0; ++guard) {
  }
  EXPECT_EQ(dw.report().Describe("Evaluate('Page()',0)"), QString::number(pages));
  EXPECT_EQ(dw.ScrollPriorPage(), pages - 1);
}

// The colour of the detail band at the middle of the blank end of `column`'s
// cell in `row` (0-based), as the view shows it.
QColor cellBackground(QTableView* view, int row, int column) {
  const QImage shot = view->viewport()->grab().toImage();
  const QRect cell = view->visualRect(view->model()->index(row, column));
  return shot.pixelColor(cell.right() - 3, cell.center().y());
}

TEST_F(GridTest, TheCurrentRowIsMarkedByTheHandAndOnlyTheUsersSelectionIsDrawn) {
  dw.SetRowFocusIndicator(RowFocusIndicator::Hand);
  dw.resize(800, 300);
  dw.show();
  QApplication::processEvents();
  auto* view = dw.findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  const QColor base = view->palette().color(QPalette::Base);
  EXPECT_EQ(base, QColor(Qt::white)) << "the definitions' window background";
  // Every row on the grid's background: no stripes, no highlight of the
  // current row.
  auto expectPlain = [&](const char* when) {
    for (int r = 0; r < 5; ++r) EXPECT_EQ(cellBackground(view, r, 0), base) << when << " row " << r;
  };
  EXPECT_EQ(dw.report().GetRow(), 1);
  expectPlain("after binding");
  ASSERT_EQ(dw.SetRow(3), 1);
  expectPlain("after SetRow");
  dw.SetSort("name A");
  dw.report().Sort();
  expectPlain("after a sort");
  // The hand stands beside the current row only.
  QHeaderView* rows = view->verticalHeader();
  ASSERT_TRUE(rows->isVisible());
  const QImage marks = rows->grab().toImage();
  auto inked = [&](int r) {
    int n = 0;
    const int top = rows->sectionViewportPosition(r), h = rows->sectionSize(r);
    for (int y = top; y < top + h; ++y)
      for (int x = 0; x < marks.width(); ++x) n += marks.pixelColor(x, y).lightness() < 128;
    return n;
  };
  EXPECT_GT(inked(dw.report().GetRow() - 1), 10);
  for (int r = 0; r < 5; ++r) {
    if (r == dw.report().GetRow() - 1) continue;
    EXPECT_EQ(inked(r), 0) << r;
  }
  // A row the user clicks is current and drawn selected; moving the current
  // row elsewhere takes the selection away.
  const QRect cell = view->visualRect(view->model()->index(3, 0));
  QMouseEvent press(QEvent::MouseButtonPress, cell.center(),
                    view->viewport()->mapToGlobal(cell.center()), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, cell.center(),
                      view->viewport()->mapToGlobal(cell.center()), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &press);
  QApplication::sendEvent(view->viewport(), &release);
  EXPECT_EQ(dw.report().GetRow(), 4);
  EXPECT_TRUE(view->selectionModel()->isRowSelected(3, {}));
  EXPECT_NE(cellBackground(view, 3, 1), base) << "the row beside its current cell";
  EXPECT_EQ(cellBackground(view, 2, 0), base);
  ASSERT_EQ(dw.SetRow(4), 1);
  EXPECT_TRUE(view->selectionModel()->isRowSelected(3, {})) << "the selection holds the row";
  ASSERT_EQ(dw.SetRow(2), 1);
  EXPECT_FALSE(view->selectionModel()->hasSelection());
  expectPlain("after moving away");
}

// A grid that counts the reports that its current cell's edit field is
// active.
class EditReportingGrid : public DataWindow {
 public:
  int edits = 0;

 protected:
  void editaction() override { ++edits; }
};

TEST(GridCurrentCellTest, EveryMoveOfTheCurrentCellIsReportedAndTheCellIsFramed) {
  dw_test::registerItems();
  EditReportingGrid grid;
  ASSERT_EQ(grid.report().setDataObject("t_items"), 1);
  grid.resize(800, 300);
  grid.show();
  grid.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  auto* view = grid.findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  view->setFocus();
  ASSERT_TRUE(view->hasFocus());
  // Rows arriving place the current cell: the edit field is the first
  // cell's now.
  const std::vector<Item> items = {{"delta", 40, "W", std::nullopt, 4096},
                                   {"alpha", 10, "D", std::nullopt, 512}};
  ASSERT_EQ(grid.report().SetRows(items, dw_test::itemBinder()), 2);
  EXPECT_EQ(grid.edits, 1) << "the rows arrived";
  EXPECT_EQ(grid.gettext(), "delta");
  // Another column of the same row, then another row.
  view->setCurrentIndex(view->model()->index(0, 2));
  EXPECT_EQ(grid.edits, 2) << "another column of the row";
  EXPECT_EQ(grid.gettext(), "W");
  view->setCurrentIndex(view->model()->index(1, 2));
  EXPECT_EQ(grid.edits, 3) << "another row";
  EXPECT_EQ(grid.report().GetRow(), 2);

  // The current cell has a frame of its own while the grid has the focus:
  // its edges stand out from the rest of its row; the other cells of the
  // row have none.
  QApplication::processEvents();
  const QImage shot = view->viewport()->grab().toImage();
  auto edge = [&](int row, int column) {
    const QRect cell = view->visualRect(view->model()->index(row, column));
    return std::pair{shot.pixelColor(cell.left(), cell.center().y()),
                     shot.pixelColor(cell.center().x(), cell.bottom())};
  };
  const QColor inside = [&] {
    const QRect cell = view->visualRect(view->model()->index(1, 2));
    return shot.pixelColor(cell.right() - 3, cell.center().y());
  }();
  const auto [left, bottom] = edge(1, 2);
  EXPECT_NE(left, inside);
  EXPECT_NE(bottom, inside);
  EXPECT_EQ(left, bottom);
  for (int column : {1, 3}) {
    const auto [other_left, other_bottom] = edge(1, column);
    EXPECT_NE(other_left, left) << column;
    EXPECT_NE(other_bottom, left) << column;
  }
}

TEST_F(GridTest, TabStopsOnlyInColumnsWithATabOrder) {
  dw.report().Modify("offset.tabsequence=0");
  dw.show();
  auto* view = dw.findChild<QTableView*>();
  view->setCurrentIndex(view->model()->index(0, 2));
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(view, &tab);
  EXPECT_EQ(view->currentIndex().column(), 0);  // "offset" skipped, next row
  EXPECT_EQ(view->currentIndex().row(), 1);
  EXPECT_EQ(dw.report().GetRow(), 2);
}

TEST_F(GridTest, TheCurrentCellsEditFieldHoldsWhatTheCellShows) {
  dw.show();
  auto* view = dw.findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  view->setCurrentIndex(QModelIndex());
  EXPECT_EQ(dw.GetColumnName(), "");
  EXPECT_EQ(dw.gettext(), "");
  EXPECT_EQ(dw.copy(), -1);
  // Row 2, third column shown: "kind"; what the cell shows is the edit
  // field's text, wholly selected; the grid takes no edits.
  view->setCurrentIndex(view->model()->index(1, 2));
  EXPECT_EQ(dw.GetColumnName(), "kind");
  EXPECT_EQ(dw.gettext(), "D");
  EXPECT_EQ(dw.selectedtext(), "D");
  QApplication::clipboard()->clear();
  EXPECT_EQ(dw.cut(), 1);
  EXPECT_EQ(QApplication::clipboard()->text(), "D");
  EXPECT_EQ(dw.report().GetItemString(2, "kind"), "D");
  EXPECT_FALSE(dw.canundo());
  // A number, as the cell shows it.
  view->setCurrentIndex(view->model()->index(0, 3));
  EXPECT_EQ(dw.GetColumnName(), "offset");
  EXPECT_EQ(dw.gettext(), "4096");
}

// ------------------------------------------------------ horizontal split

// A mouse event at `at` in `w` as it stood at `origin` on the screen (a
// widget that moves under the pointer gets the pointer's own positions).
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, std::optional<QPoint> origin = std::nullopt) {
  const QPoint global = origin ? *origin + at : w->mapToGlobal(at);
  QMouseEvent event(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// The left button pressed at `from` in `w`, moved to `to` and let go there
// (or still held).
void drag(QWidget* w, QPoint from, QPoint to, bool let_go = true) {
  const QPoint origin = w->mapToGlobal(QPoint(0, 0));
  sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, origin);
  sendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, origin);
  sendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, origin);
  if (let_go) sendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, origin);
}

void click(QWidget* w, QPoint at) {
  sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void doubleClick(QWidget* w, QPoint at) {
  click(w, at);
  sendMouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void key(QWidget* w, Qt::Key k) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

QPoint at(const QWidget* w, const QWidget* in) {
  return w->mapTo(in, QPoint(0, 0));
}

// A grid narrower than its columns, over 60 rows, with split scrolling on.
class SplitGridTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    std::vector<Item> many;
    for (int i = 1; i <= 60; ++i)
      many.push_back(Item{"row" + std::to_string(i), i, "W", std::nullopt, uint32_t(i)});
    ASSERT_EQ(dw.report().SetRows(many, dw_test::itemBinder()), 60);
    dw.setHSplitScroll(true);
    dw.resize(240, 260);
    dw.show();
    QApplication::processEvents();
  }
  QTableView* left() const { return dw.leftPane(); }
  QTableView* right() const { return dw.rightPane(); }
};

TEST_F(SplitGridTest, DraggingTheSplitBoxSplitsTheRowsIntoTwoPanesOverTheOneModel) {
  QWidget* box = dw.splitBox();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible());
  // The box stands at the left end of the horizontal scroll bar, which is
  // always there.
  const QScrollBar* hbar = left()->horizontalScrollBar();
  ASSERT_TRUE(hbar->isVisible());
  EXPECT_LE(at(box, &dw).x(), 2);
  EXPECT_EQ(at(box, &dw).y(), at(hbar, &dw).y());
  EXPECT_EQ(box->height(), hbar->height());
  EXPECT_LE(at(box, &dw).x() + box->width(), at(hbar, &dw).x());
  EXPECT_EQ(right(), nullptr);
  // What the table shows at a point of its right half before the split.
  const QPoint probe(200, 60);
  dw.setPointerPosition(probe);
  const QString shown = dw.GetObjectAtPointer();
  ASSERT_TRUE(shown.startsWith("offset\t") || shown.startsWith("kind\t")) << shown.toStdString();

  drag(box, QPoint(4, 5), QPoint(124, 5));
  ASSERT_NE(right(), nullptr);
  EXPECT_EQ(dw.splitPosition(), 120);
  EXPECT_EQ(left()->width(), 120);
  // Two views of the one model and its one selection.
  EXPECT_EQ(right()->model(), left()->model());
  EXPECT_EQ(right()->selectionModel(), left()->selectionModel());
  EXPECT_EQ(dw.findChildren<QAbstractItemModel*>().size(), 1);
  // Each pane has its header and its horizontal scroll bar; the rows have
  // one vertical scroll bar, the right pane's.
  EXPECT_TRUE(right()->horizontalHeader()->isVisible());
  EXPECT_EQ(right()->horizontalHeader()->height(), left()->horizontalHeader()->height());
  EXPECT_TRUE(left()->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(right()->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(left()->verticalScrollBar()->isVisible());
  EXPECT_TRUE(right()->verticalScrollBar()->isVisible());
  EXPECT_EQ(right()->viewport()->height(), left()->viewport()->height());
  // The divider stands where the box was let go, and the box has gone.
  QWidget* bar = dw.splitBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(at(bar, &dw).x(), at(left(), &dw).x() + 120);
  EXPECT_EQ(at(right(), &dw).x(), at(bar, &dw).x() + bar->width());
  EXPECT_FALSE(box->isVisible());
  // Nothing moved: the right pane goes on where the left one ends.
  dw.setPointerPosition(probe);
  EXPECT_EQ(dw.GetObjectAtPointer(), shown);
}

TEST_F(SplitGridTest, ThePanesScrollSidewaysApartAndTheRowsTogether) {
  ASSERT_EQ(dw.setSplit(110), 1);
  ASSERT_NE(right(), nullptr);
  QScrollBar* lh = left()->horizontalScrollBar();
  QScrollBar* rh = right()->horizontalScrollBar();
  ASSERT_GT(rh->maximum(), 0);
  rh->setValue(rh->maximum());
  lh->setValue(30);
  EXPECT_EQ(lh->value(), 30);
  EXPECT_EQ(rh->value(), rh->maximum());
  // The rows scroll together: by the right pane's scroll bar, by the wheel
  // over either pane.
  right()->verticalScrollBar()->setValue(20);
  EXPECT_EQ(left()->rowAt(0), 20);
  EXPECT_EQ(right()->rowAt(0), 20);
  EXPECT_EQ(dw.firstVisibleRow(), 21);
  const QPoint mid = left()->viewport()->rect().center();
  QWheelEvent wheel(mid, left()->viewport()->mapToGlobal(mid), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(left()->viewport(), &wheel);
  const int top = left()->rowAt(0);
  EXPECT_GT(top, 20);
  EXPECT_EQ(right()->rowAt(0), top);
  // A click in the right pane makes its row current; the left pane keeps
  // its place sideways.
  const int column = right()->columnAt(right()->viewport()->width() / 2);
  click(right()->viewport(),
        right()->visualRect(right()->model()->index(top + 2, column)).center());
  EXPECT_EQ(dw.report().GetRow(), top + 3);
  EXPECT_EQ(left()->currentIndex(), right()->currentIndex());
  EXPECT_EQ(lh->value(), 30);
  // The keys act in that pane: Down moves the current row, Home goes to the
  // first column, which the right pane scrolls to; the left pane stays.
  key(right(), Qt::Key_Down);
  EXPECT_EQ(dw.report().GetRow(), top + 4);
  key(right(), Qt::Key_Home);
  EXPECT_EQ(right()->currentIndex().column(), 0);
  EXPECT_EQ(rh->value(), 0);
  EXPECT_EQ(lh->value(), 30);
  EXPECT_EQ(left()->rowAt(0), right()->rowAt(0));
  // Rows moved by the program scroll both panes.
  dw.ScrollToRow(50);
  EXPECT_EQ(left()->rowAt(0), right()->rowAt(0));
  EXPECT_EQ(dw.report().GetRow(), 50);
}

TEST_F(SplitGridTest, RowsMovedNewRowsOrderOrFilterKeepEachPanesPlaceSideways) {
  QScrollBar* lh = left()->horizontalScrollBar();
  lh->setValue(40);
  dw.SetSort("name D");
  dw.report().Sort();
  EXPECT_EQ(lh->value(), 40) << "one pane";
  // A row made current (as a right click on it does) or scrolled to moves
  // the rows only.
  ASSERT_EQ(dw.SetRow(30), 1);
  EXPECT_EQ(lh->value(), 40);
  ASSERT_EQ(dw.ScrollToRow(45), 1);
  EXPECT_EQ(lh->value(), 40);
  EXPECT_EQ(left()->rowAt(0), 44);
  ASSERT_EQ(dw.setSplit(110), 1);
  QScrollBar* rh = right()->horizontalScrollBar();
  rh->setValue(rh->maximum());
  const int end = rh->value();
  lh->setValue(25);
  dw.SetSort("size A");
  dw.report().Sort();
  EXPECT_EQ(lh->value(), 25);
  EXPECT_EQ(rh->value(), end);
  dw.SetFilter("size > 5");
  dw.report().Filter();
  EXPECT_EQ(lh->value(), 25);
  EXPECT_EQ(rh->value(), end);
  // The same in the right pane once it is the one in use.
  click(right()->viewport(), QPoint(5, 5));
  rh->setValue(end);
  ASSERT_EQ(dw.SetRow(40), 1);
  EXPECT_EQ(rh->value(), end);
  EXPECT_EQ(lh->value(), 25);
  ASSERT_EQ(dw.ScrollToRow(20), 1);
  EXPECT_EQ(rh->value(), end);
  EXPECT_EQ(right()->rowAt(0), left()->rowAt(0));
}

TEST_F(SplitGridTest, ColumnWidthsZoomTheCurrentRowAndTheHandAreOneForBothPanes) {
  dw.SetRowFocusIndicator(RowFocusIndicator::Hand);
  ASSERT_EQ(dw.setSplit(120), 1);
  ASSERT_NE(right(), nullptr);
  // A column edge dragged in either pane sets the column's width in both.
  left()->horizontalHeader()->resizeSection(1, 90);
  EXPECT_EQ(right()->horizontalHeader()->sectionSize(1), 90);
  EXPECT_EQ(dw.unitsToPixelsX(dw.report().Describe("size.width").toInt()), 90);
  right()->horizontalHeader()->resizeSection(0, 70);
  EXPECT_EQ(left()->horizontalHeader()->sectionSize(0), 70);
  EXPECT_EQ(dw.unitsToPixelsX(dw.report().Describe("name.width").toInt()), 70);
  // The zoom sizes both.
  ASSERT_EQ(dw.report().Modify("datawindow.zoom=120"), "");
  EXPECT_EQ(right()->verticalHeader()->defaultSectionSize(),
            left()->verticalHeader()->defaultSectionSize());
  EXPECT_EQ(right()->horizontalHeader()->height(), left()->horizontalHeader()->height());
  for (int c = 0; c < 4; ++c) EXPECT_EQ(right()->columnWidth(c), left()->columnWidth(c)) << c;
  EXPECT_EQ(right()->viewport()->height(), left()->viewport()->height());
  // One current row, marked by the one hand at the left edge.
  ASSERT_EQ(dw.SetRow(7), 1);
  EXPECT_EQ(left()->currentIndex().row(), 6);
  EXPECT_EQ(right()->currentIndex().row(), 6);
  EXPECT_TRUE(left()->verticalHeader()->isVisible());
  EXPECT_FALSE(right()->verticalHeader()->isVisible());
  // A filter shows in both.
  dw.SetFilter("size < 10");
  dw.report().Filter();
  EXPECT_EQ(right()->model()->rowCount(), 9);
  // The widths stay as they were set once the split has gone.
  ASSERT_EQ(dw.setSplit(0), 1);
  EXPECT_EQ(right(), nullptr);
  EXPECT_EQ(left()->horizontalHeader()->sectionSize(0),
            dw.unitsToPixelsX(dw.report().Describe("name.width").toInt()));
  EXPECT_TRUE(left()->verticalHeader()->isVisible());
}

TEST_F(SplitGridTest, TheDividerMovesTheSplitAndRemovesItAtAnEdgeOrOnADoubleClick) {
  QWidget* box = dw.splitBox();
  ASSERT_NE(box, nullptr);
  const int area = left()->width();
  // A double-click on the box splits the rows in the middle.
  doubleClick(box, QPoint(3, 5));
  ASSERT_NE(right(), nullptr);
  EXPECT_NEAR(dw.splitPosition(), (area - dw.splitBar()->width()) / 2, 1);
  QWidget* bar = dw.splitBar();
  const QPoint grip(2, bar->height() / 2);
  drag(bar, grip, grip + QPoint(150 - dw.splitPosition(), 0));
  EXPECT_EQ(dw.splitPosition(), 150);
  EXPECT_EQ(left()->width(), 150);
  // A grid made narrower than the split keeps the right pane's scroll bars
  // on screen, and the split for when it is widened again.
  dw.resize(160, 260);
  EXPECT_GE(right()->width(), right()->verticalScrollBar()->width() + 10);
  EXPECT_LE(at(right(), &dw).x() + right()->width(), dw.width());
  dw.resize(240, 260);
  EXPECT_EQ(dw.splitPosition(), 150);
  // Dragged to the left edge it removes the split: one pane over the whole
  // width, with its vertical scroll bar, and the box back; the rows stay
  // where the right pane showed them.
  right()->horizontalScrollBar()->setValue(right()->horizontalScrollBar()->maximum());
  drag(bar, grip, grip - QPoint(dw.splitPosition() - 2, 0), false);
  const QPoint probe = right()->viewport()->mapTo(&dw, QPoint(60, 30));
  dw.setPointerPosition(probe);
  const QString shown = dw.GetObjectAtPointer();
  ASSERT_FALSE(shown.isEmpty());
  sendMouse(bar, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(right(), nullptr);
  dw.setPointerPosition(probe);
  EXPECT_EQ(dw.GetObjectAtPointer(), shown);
  EXPECT_EQ(dw.splitPosition(), 0);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(left()->width(), area);
  EXPECT_TRUE(left()->verticalScrollBar()->isVisible());
  // So does the right edge, and a double-click on the divider.
  drag(box, QPoint(3, 5), QPoint(103, 5));
  ASSERT_NE(right(), nullptr);
  drag(bar, grip, grip + QPoint(area - dw.splitPosition(), 0));
  EXPECT_EQ(right(), nullptr);
  drag(box, QPoint(3, 5), QPoint(103, 5));
  ASSERT_NE(right(), nullptr);
  doubleClick(bar, grip);
  EXPECT_EQ(right(), nullptr);
  EXPECT_TRUE(box->isVisible());
  // A press on the box that moves no further than a click splits nothing.
  click(box, QPoint(3, 5));
  EXPECT_EQ(right(), nullptr);
  // Split scrolling turned off takes the split and the box away.
  ASSERT_EQ(dw.setSplit(100), 1);
  dw.setHSplitScroll(false);
  EXPECT_EQ(right(), nullptr);
  EXPECT_EQ(dw.splitBox(), nullptr);
  EXPECT_EQ(left()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(dw.setSplit(100), -1);
}

TEST_F(SplitGridTest, EitherPaneAnswersThePointerAndTheEditCommands) {
  ASSERT_EQ(dw.setSplit(110), 1);
  ASSERT_NE(right(), nullptr);
  QScrollBar* rh = right()->horizontalScrollBar();
  rh->setValue(rh->maximum());
  // The heading and the cell under the pointer, in each pane.
  QHeaderView* header = right()->horizontalHeader();
  dw.setPointerPosition(header->mapTo(&dw, QPoint(header->sectionViewportPosition(3) + 10, 5)));
  EXPECT_EQ(dw.GetObjectAtPointer(), "offset_t\t1");
  EXPECT_EQ(dw.GetBandAtPointer(), "header\t1");
  header = left()->horizontalHeader();
  dw.setPointerPosition(header->mapTo(&dw, QPoint(header->sectionViewportPosition(0) + 10, 5)));
  EXPECT_EQ(dw.GetObjectAtPointer(), "name_t\t1");
  const QRect cell = right()->visualRect(right()->model()->index(4, 3));
  dw.setPointerPosition(right()->viewport()->mapTo(&dw, cell.center()));
  EXPECT_EQ(dw.GetObjectAtPointer(), "offset\t5");
  EXPECT_EQ(dw.GetBandAtPointer(), "detail\t5");
  // A click there makes the cell current, and Copy takes it.
  click(right()->viewport(), cell.center());
  EXPECT_EQ(dw.report().GetRow(), 5);
  EXPECT_EQ(dw.GetColumnName(), "offset");
  QApplication::clipboard()->clear();
  EXPECT_EQ(dw.copy(), 1);
  EXPECT_EQ(QApplication::clipboard()->text(), "5");
}

}  // namespace
