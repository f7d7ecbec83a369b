// Describe and Modify on a report without a window: widths that move what
// stands behind them, what a change asks of the views (and that the report
// is whole again when it asks), and the page and printer requests with and
// without a host.
#include <gtest/gtest.h>

#include "report/report.h"
#include "tests/support/report_items.h"

using namespace report;
using testing_support::Item;

namespace {

class PropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::registerItems();
    ASSERT_EQ(report.setDataObject("t_items"), 1);
    std::vector<Item> rows(100, Item{"x", 1, "W", std::nullopt, 0});
    ASSERT_EQ(report.SetRows(rows, testing_support::itemBinder()), 100);
  }
  Report report;
};

TEST_F(PropertiesTest, AWiderColumnMovesWhatStandsBehindIt) {
  // Lines in the header band: one within the column "size" (x 518 to 818),
  // one behind it.
  ASSERT_EQ(report.Modify("create line(band=header x1='600' y1='4' x2='610' y2='4' name=l_in) "
                          "create line(band=header x1='900' y1='4' x2='950' y2='4' name=l_out)"),
            "");
  // By the property language and by the user's drag alike.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "Modify" : "resizeColumn");
    const int before = report.Describe("size.width").toInt();
    const int kind_x = report.Describe("kind.x").toInt();
    const int out_x1 = report.Describe("l_out.x1").toInt();
    if (way == 0)
      ASSERT_EQ(report.Modify("size.width=" + QString::number(before + 100)), "");
    else
      report.resizeColumn(1, before + 100);
    EXPECT_EQ(report.Describe("size.width size_t.width name.x").split('\n'),
              (QStringList{QString::number(before + 100), QString::number(before + 100), "9"}));
    EXPECT_EQ(report.Describe("kind.x kind_t.x offset.x").split('\n'),
              (QStringList{QString::number(kind_x + 100), QString::number(kind_x + 100),
                           QString::number(kind_x + 100 + 209)}));
    EXPECT_EQ(report.Describe("l_in.x1 l_in.x2"), "600\n610");
    EXPECT_EQ(report.Describe("l_out.x1").toInt(), out_x1 + 100);
  }
}

TEST_F(PropertiesTest, EachChangeTellsTheViewsWhatToRedo) {
  std::vector<LayoutChange> changes;
  std::vector<int> zooms;
  QObject::connect(&report, &Report::layoutChanged, [&](LayoutChange c) {
    changes.push_back(c);
    // The report is whole when it tells: every display column names a cell
    // of the definition and its title is "<cell>_t".
    const Definition& def = report.definition();
    for (const DisplayColumn& dc : report.displayColumns()) {
      ASSERT_LT(static_cast<size_t>(dc.object), def.objects.size());
      const Object& cell = def.objects[static_cast<size_t>(dc.object)];
      EXPECT_EQ(cell.band, Band::Detail);
      if (dc.header >= 0) {
        EXPECT_EQ(def.objects[static_cast<size_t>(dc.header)].name, cell.name + "_t");
      }
    }
  });
  QObject::connect(&report, &Report::zoomChanged, [&](int z) { zooms.push_back(z); });
  const std::pair<const char*, LayoutChange> cases[] = {
      {"name_t.text='Object name'", LayoutChange::Paint},
      {"size.width=400", LayoutChange::Geometry},
      {"datawindow.zoom=120", LayoutChange::Geometry},
      {"kind.visible=0", LayoutChange::Columns},
      {"kind.visible=0", LayoutChange::Geometry},  // the same columns show
      {"destroy name_t", LayoutChange::Geometry},
      {"destroy name_t", LayoutChange::Geometry},  // refused: nothing to destroy
      {"destroy size_t datawindow.zoom=110", LayoutChange::Geometry},
      {"offset.x=1", LayoutChange::Columns},  // "offset" is first now
  };
  for (const auto& [command, change] : cases) {
    changes.clear();
    report.Modify(command);
    ASSERT_EQ(changes.size(), 1u) << command;
    EXPECT_EQ(changes[0], change) << command;
  }
  EXPECT_EQ(zooms, (std::vector<int>{120, 110}));
  QStringList shown;
  for (const DisplayColumn& dc : report.displayColumns())
    shown << report.definition().objects[static_cast<size_t>(dc.object)].name;
  EXPECT_EQ(shown, (QStringList{"offset", "name", "size"}));
  EXPECT_EQ(report.displayColumns()[0].header, report.definition().objectIndex(u"offset_t"));
  EXPECT_EQ(report.displayColumns()[1].header, -1);  // its title is destroyed
}

// A window onto the report's rows.
struct FakeHost : ReportHost {
  long first = 1, last = 1;
  long firstRowShown() const override { return first; }
  long lastRowShown() const override { return last; }
  QString defaultPrinter() const override { return QStringLiteral("Office Laser"); }
};

TEST_F(PropertiesTest, PageRequestsFollowTheRowsShownOrThePagesInPreview) {
  const long per_page = report.pages().rowsPerPage();
  ASSERT_LT(per_page, 100);
  ASSERT_GT(per_page, 2);
  const QString count = QString::number(report.PageCount());
  // Without a host every row counts as shown.
  EXPECT_EQ(report.Describe("datawindow.firstrowonpage datawindow.lastrowonpage"), "1\n100");
  EXPECT_EQ(report.Describe("Evaluate('Page()'," + QString::number(per_page + 1) +
                            ") Evaluate('PageCount()',0)"),
            "2\n" + count);
  EXPECT_EQ(report.Describe("datawindow.printer"), "");
  FakeHost host;
  host.first = per_page + 2;
  host.last = per_page + 9;
  report.setHost(&host);
  EXPECT_EQ(report.Describe("datawindow.firstrowonpage datawindow.lastrowonpage"),
            QString::number(per_page + 2) + "\n" + QString::number(per_page + 9));
  EXPECT_EQ(report.Describe("Evaluate('Page()',0)"), "2");  // the page of the first row shown
  EXPECT_EQ(report.Describe("datawindow.printer"), "Office Laser");
  EXPECT_EQ(report.Modify("datawindow.printer='Plotter'"), "");
  EXPECT_EQ(report.Describe("datawindow.printer"), "Plotter");
  // In preview the page shown is whole: from its first row to its last.
  report.Modify("datawindow.print.preview=yes");
  EXPECT_EQ(report.Describe("datawindow.firstrowonpage datawindow.lastrowonpage"),
            QString::number(per_page + 1) + "\n" + QString::number(std::min(100L, 2 * per_page)));
  EXPECT_EQ(report.Describe("Evaluate('GetRow()',0) Evaluate('RowCount()',0)"), "1\n100");
  report.setHost(nullptr);
  EXPECT_EQ(report.Describe("datawindow.firstrowonpage"), "1");
}

TEST_F(PropertiesTest, ColumnsAnswerTheirEditStyleAndThatTheyTakeNoEdits) {
  // "kind" becomes a drop-down column; the others keep the plain edit style.
  Definition def = testing_support::itemsDefinition();
  def.columns[2].dddw_name = QStringLiteral("t_list");
  def.columns[2].dddw_datacolumn = QStringLiteral("id");
  def.columns[2].dddw_displaycolumn = QStringLiteral("label");
  ASSERT_EQ(report.setDefinition(def), 1);
  // Paths without regard to case; a style's flag asked of another style, or
  // of something that is no column, is no property.
  EXPECT_EQ(report.Describe("name.edit.style name.Edit.DisplayOnly name.dddw.allowedit "
                            "kind.Edit.Style kind.dddw.AllowEdit kind.edit.displayonly "
                            "name_t.edit.style name.editmask.readonly"),
            "edit\nyes\n!\ndddw\nno\n!\n!\n!");
}

}  // namespace
