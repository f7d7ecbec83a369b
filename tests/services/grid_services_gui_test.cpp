// The grid services: column layout and sort order in vendrak.ini, the header
// double-click sort and the sort indicator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>

#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_dw_grid_srv.h"
#include "services/unv_dw_sort_srv.h"
#include "services/unv_stringf.h"
#include "tests/services/env_util.h"
#include "tests/support/gui_test.h"

using namespace report;
using namespace report::grid;

// The sheet the grid sits in; its class names the settings section.
class w_s_library_dump : public QWidget {
  Q_OBJECT
};

namespace {

// Describes four columns but gives headings and cells to the first three only, so that "note" can
// be a sort key without having a place on the grid. The tests below rely on these exact positions
// and widths.
Definition itemsDefinition() {
  Definition d;
  d.columns = {{"name", ColType::Char, 20},
               {"size", ColType::Long},
               {"kind", ColType::Char, 4},
               {"note", ColType::Char, 10}};  // hidden: no cell, no heading
  // The columns stand 9 units apart: 9 + 500 + 9 = 518 and 518 + 300 + 9 = 827. The order must
  // match the first three entries of d.columns, because the cells are tied to them by index.
  const struct {
    const char* name;
    int x, width;
  } vis[] = {{"name", 9, 500}, {"size", 518, 300}, {"kind", 827, 200}};
  for (const auto& v : vis) {
    Object t;
    t.type = ObjType::Text;
    t.name = QString::fromLatin1(v.name) + "_t";
    t.band = Band::Header;
    t.x = v.x;
    t.y = 8;
    t.width = v.width;
    t.height = 56;
    t.text = QString::fromLatin1(v.name).toUpper();
    d.objects.push_back(t);
  }
  for (int i = 0; i < 3; ++i) {
    Object o;
    o.type = ObjType::Column;
    o.name = QString::fromLatin1(vis[i].name);
    o.x = vis[i].x;
    o.width = vis[i].width;
    o.height = 56;
    // Column numbers count from 1, so vis[0] belongs to column 1.
    o.column = i + 1;
    d.objects.push_back(o);
  }
  return d;
}

// The entry-dump grid hands its double-clicks to the sort service.
class dump_grid : public DataWindow {
 public:
  using DataWindow::DataWindow;
  unv_dw_sort_srv* sort = nullptr;

 protected:
  void doubleclicked(int, int, long, const QString&) override {
    // The pointer stays null until the end of SetUp(), so a double-click before then does nothing.
    if (sort) sort->of_clicked();
  }
};

class GridServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake user interface is shared by all tests; messages left by an earlier one would upset
    // the counts checked here.
    testing_support::globalUi().clear();
    // The name has to be registered before setDataObject() asks for it below.
    registerDefinition("t_srv_items", itemsDefinition);
    app = std::make_unique<nvo_app>(dir.path());
    gnv_app = app.get();
    gnv_stringf = &strings;
    grid = new dump_grid(&sheet);
    // The object name becomes the first part of the settings keys, as in
    // "dw_lib_blocks_grid_layout".
    grid->setObjectName("dw_lib_blocks");
    grid->report().setDataObject("t_srv_items");
    grid->report().ImportString("delta\t40\tW\nalpha\t10\tD\ncharlie\t30\tW\nbravo\t10\tF\n");
    sheet.resize(700, 300);
    grid->resize(700, 300);
    // Showing the sheet and handling the pending events lets the header lay itself out;
    // doubleClickHeading() computes its point from those section sizes.
    sheet.show();
    QApplication::processEvents();
    layout.of_set_requestor(grid);
    sort.of_set_requestor(grid);
    grid->sort = &sort;
  }
  void TearDown() override {
    // The globals point at members of this fixture, so they are cleared before the members are
    // destroyed.
    gnv_app = nullptr;
    gnv_stringf = nullptr;
  }
  QString ini(const QString& key) {
    return gnv_app->uf_profilestring("w_s_library_dump", key, "<none>");
  }
  QStringList names() {
    QStringList out;
    // Rows count from 1, so the last one is RowCount() itself.
    for (long r = 1; r <= grid->report().RowCount(); ++r)
      out << grid->report().GetItemString(r, "name");
    return out;
  }
  void doubleClickHeading(int section) {
    auto* header = grid->findChild<QTableView*>()->horizontalHeader();
    // Sections count from 0. The point is the middle of the heading, well away from the edges,
    // where a header takes the mouse for resizing.
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QMouseEvent press(QEvent::MouseButtonDblClick, at, header->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
  }
  QString indicator() {
    // Describe() answers several properties at once, one per line in the order asked, hence the
    // "\n" in the expected strings.
    return grid->report().Describe(
        "sort_ln1.x1 sort_ln1.y1 sort_ln1.x2 sort_ln1.y2 sort_ln1.pen.color");
  }

  // Members are destroyed in reverse order: the two services go before the sheet they work on, and
  // the temporary folder goes last, after the application that keeps its settings there.
  QTemporaryDir dir;
  std::unique_ptr<nvo_app> app;
  unv_stringf strings;
  w_s_library_dump sheet;
  dump_grid* grid = nullptr;
  unv_dw_grid_srv layout;
  unv_dw_sort_srv sort;
};

TEST_F(GridServices, SettingsPlaceIsTheWindowClassAndTheControlName) {
  QString section, entry;
  EXPECT_EQ(layout.of_get_profilenames(section, entry), 1);
  EXPECT_EQ(section, "w_s_library_dump");
  EXPECT_EQ(entry, "dw_lib_blocks");
  unv_dw_grid_srv none;
  // Both outputs get a value beforehand to show that a failing call leaves them alone.
  section = entry = "kept";
  EXPECT_EQ(none.of_get_profilenames(section, entry), -1);
  EXPECT_EQ(section, "kept");
  none.of_save_gridlayout();  // without a requestor nothing is written
  EXPECT_EQ(ini("dw_lib_blocks_grid_layout"), "<none>");
}

TEST_F(GridServices, ObjectListsAndPropertiesComeFromTheDefinition) {
  QStringList objects{"x", "x", "x", "x", "x", "x", "x", "keep"};
  // The list has eight entries and six objects match. The first six are overwritten, headings
  // before cells as in the definition, while the seventh "x" and "keep" stay.
  EXPECT_EQ(layout.of_get_dw_objects_properties(objects, "*", "*", ""), 6);
  EXPECT_EQ(objects,
            (QStringList{"name_t", "size_t", "kind_t", "name", "size", "kind", "x", "keep"}));
  QStringList headers;
  // With properties asked for, each entry is the name followed by their values, one per line; only
  // the three header texts match.
  EXPECT_EQ(layout.of_get_dw_objects_properties(headers, "text", "header", "x, width"), 3);
  EXPECT_EQ(headers[1], "size_t\n518\n300");
}

TEST_F(GridServices, LayoutIsSavedAndRestored) {
  layout.of_save_gridlayout();
  EXPECT_TRUE(services_test::readFile(gnv_app->is_inifile)
                  .contains("dw_lib_blocks_grid_layout=name 500 size 300 kind 200 \n"))
      << services_test::readFile(gnv_app->is_inifile).toStdString();
  // Pairs without a numeric width and dummy_no columns are skipped.
  gnv_app->uf_setprofilestring("w_s_library_dump", "dw_lib_blocks_grid_layout",
                               "name nan name 700 size abc kind 250 size inf xdummy_nox 12 size");
  // Of the stored pairs, "name 700" and "kind 250" count. "nan", "abc" and "inf" are no widths,
  // the dummy_no name is passed over and the last "size" has no partner, so size keeps its 300.
  layout.of_load_gridlayout();
  EXPECT_EQ(grid->report().Describe("name.width size.width kind.width"), "700\n300\n250");
  EXPECT_TRUE(testing_support::globalUi().messages.empty());
  // A width the user dragged is what the next save writes.
  auto* view = grid->findChild<QTableView*>();
  // Section 1 is the size column. Dragging happens in pixels while the layout is saved in units:
  // 20 pixels add some 90 units to 300, and the check on "39" leaves the last digit to rounding.
  view->horizontalHeader()->resizeSection(1, grid->unitsToPixelsX(300) + 20);
  layout.of_save_gridlayout();
  const QString saved = ini("dw_lib_blocks_grid_layout");
  EXPECT_TRUE(saved.startsWith("name 700 size 39")) << saved.toStdString();
}

TEST_F(GridServices, StoredLayoutsThatNameNoColumnAreIgnored) {
  // None of these values holds a width for a known column, so the layout stays as defined and the
  // user sees no message.
  for (const char* stored : {"NULL", "gone 100 other 200 ", "dummy_no 5 "}) {
    testing_support::globalUi().clear();
    gnv_app->uf_setprofilestring("w_s_library_dump", "dw_lib_blocks_grid_layout", stored);
    layout.of_load_gridlayout();
    EXPECT_TRUE(testing_support::globalUi().messages.empty()) << stored;
    EXPECT_EQ(grid->report().Describe("name.width"), "500") << stored;
  }
  // A stale column beside a known one reaches the grid, which reports it.
  gnv_app->uf_setprofilestring("w_s_library_dump", "dw_lib_blocks_grid_layout",
                               "kind 210 gone 100 name 300 ");
  layout.of_load_gridlayout();
  ASSERT_EQ(testing_support::globalUi().messages.size(), 1u);
  EXPECT_EQ(testing_support::globalUi().messages[0].title, "unv_dw_grid_srv.of_set_gridlayout");
  EXPECT_TRUE(testing_support::globalUi().messages[0].text.contains("gone"));
  // The unknown column does not undo the rest: kind has taken its new width although "gone" was
  // reported.
  EXPECT_EQ(grid->report().Describe("kind.width"), "210");
  // A width the grid cannot take is reported the same way and changes nothing.
  testing_support::globalUi().clear();
  // 1e12 is a number, so it passes the check that dropped "nan" and "inf" and is refused only by
  // the grid.
  gnv_app->uf_setprofilestring("w_s_library_dump", "dw_lib_blocks_grid_layout", "size 1e12 ");
  layout.of_load_gridlayout();
  ASSERT_EQ(testing_support::globalUi().messages.size(), 1u);
  EXPECT_EQ(testing_support::globalUi().messages[0].title, "unv_dw_grid_srv.of_set_gridlayout");
  EXPECT_EQ(grid->report().Describe("size.width"), "300");
}

TEST_F(GridServices, SortOrderIsSavedRestoredAndShownByTheIndicator) {
  sort.of_save_sortexpr();
  EXPECT_EQ(ini("dw_lib_blocks_sort_expr"), "NULL");
  gnv_app->uf_setprofilestring("w_s_library_dump", "dw_lib_blocks_sort_expr", "size D, name A");
  // Loading sets the sort expression only. The rows are sorted and the indicator is drawn by
  // of_sort(), so "!" for no such object is still expected in between.
  sort.of_load_sortexpr();
  EXPECT_EQ(grid->report().Describe("datawindow.table.sort"), "size D, name A");
  EXPECT_EQ(names().first(), "delta");  // not sorted before of_sort
  EXPECT_EQ(grid->report().Describe("sort_ln1.type"), "!");
  sort.of_sort();
  // Sizes descend 40, 30, 10, 10; the tie at 10 is settled by the second key, which puts alpha
  // before bravo.
  EXPECT_EQ(names(), (QStringList{"delta", "charlie", "alpha", "bravo"}));
  // The restored sort shows its indicator at the first sort column (descending shape).
  EXPECT_EQ(grid->report().Describe("sort_ln1.type sort_ln2.type sort_ln3.type"),
            "line\nline\nline");
  // The indicator starts 5 units right of its heading: 518 + 5 = 523.
  EXPECT_EQ(grid->report().Describe("sort_ln1.x1"), "523");
  sort.of_save_sortexpr();
  EXPECT_EQ(ini("dw_lib_blocks_sort_expr"), "size D, name A");
}

TEST_F(GridServices, StoredSortsThatNameNoColumnAreIgnored) {
  // Neither a word without a direction nor unknown columns make a sort, so the expression stays
  // "?" and no lines are drawn.
  for (const char* stored : {"NULL", "ab", "gone A", "gone A, other D"}) {
    gnv_app->uf_setprofilestring("w_s_library_dump", "dw_lib_blocks_sort_expr", stored);
    sort.of_load_sortexpr();
    EXPECT_EQ(grid->report().Describe("datawindow.table.sort"), "?") << stored;
    sort.of_sort();
    EXPECT_EQ(grid->report().Describe("sort_ln1.type"), "!") << stored;
  }
  EXPECT_EQ(sort.of_set_sortexpr(""), 0);
  QString expr = "x";
  // Unlike of_get_profilenames(), this call overwrites its output even when it reports -1.
  EXPECT_EQ(sort.of_get_sortexpr(expr), -1);
  EXPECT_EQ(expr, "?");
}

TEST_F(GridServices, HeadingDoubleClickTogglesTheSortAndDrawsTheIndicator) {
  doubleClickHeading(0);
  EXPECT_EQ(grid->report().Describe("datawindow.table.sort"), "name A");
  EXPECT_EQ(names(), (QStringList{"alpha", "bravo", "charlie", "delta"}));
  // Ascending: a triangle pointing down beside the heading "name_t" (x 9, y 8).
  EXPECT_EQ(indicator(), "14\n11\n50\n11\n33554432");
  // The two slanting lines run down from the flat edge at y 11 and meet near y 28 to 32, which
  // makes the tip.
  EXPECT_EQ(grid->report().Describe(
                "sort_ln2.x2 sort_ln2.y2 sort_ln3.x1 sort_ln3.x2 sort_ln3.y2 sort_ln3.pen.color"),
            "32\n28\n50\n27\n32\n1089522856");
  doubleClickHeading(0);
  EXPECT_EQ(grid->report().Describe("datawindow.table.sort"), "name D");
  EXPECT_EQ(names(), (QStringList{"delta", "charlie", "bravo", "alpha"}));
  // The flat edge now lies at y 28, which is 8 + 20, instead of 8 + 3 = 11.
  EXPECT_EQ(indicator(), "14\n28\n50\n28\n1089522856");  // pointing up
  // Another heading replaces the sort and starts ascending again, whatever the direction before.
  doubleClickHeading(1);
  EXPECT_EQ(grid->report().Describe("datawindow.table.sort"), "size A");
  EXPECT_EQ(grid->report().Describe("sort_ln1.x1"), "523");
  // The indicator stays beside its heading when that column or one before it
  // changes its width, by Modify or by the user's drag.
  grid->report().Modify("size.width=400");
  // Widening size leaves its own left edge at 518, so the indicator stays at 523.
  EXPECT_EQ(grid->report().Describe("sort_ln1.x1 sort_ln1.x2"), "523\n558");
  grid->report().Modify("name.width=600");
  // Widening name by 100 pushes the size heading, and the indicator with it, from 523 to 623.
  EXPECT_EQ(grid->report().Describe("sort_ln1.x1 sort_ln1.x2"), "623\n658");
  auto* header = grid->findChild<QTableView*>()->horizontalHeader();
  header->resizeSection(1, header->sectionSize(1) + 30);
  EXPECT_EQ(grid->report().Describe("sort_ln1.x1 sort_ln1.x2"), "623\n658");
  header->resizeSection(0, header->sectionSize(0) + 10);
  // A drag in pixels gives a position that depends on rounding, so the expected value is taken
  // from where the heading now stands, plus the usual 5.
  EXPECT_EQ(grid->report().Describe("sort_ln1.x1"),
            QString::number(grid->report().Describe("size_t.x").toInt() + 5));
  grid->report().Modify("name.width=500 size.width=300");
  // A later key of a sort on several columns is toggled and becomes the only key.
  grid->SetSort("kind A, name A");
  doubleClickHeading(0);
  EXPECT_EQ(grid->report().Describe("datawindow.table.sort"), "name D");
  // A double-click on a row sorts nothing and leaves the indicator.
  auto* view = grid->findChild<QTableView*>();
  // Row 1 of the size column, counted from 0. The event goes to the viewport of the table and not
  // to that of its header.
  const QPoint cell = view->visualRect(view->model()->index(1, 1)).center();
  QMouseEvent dbl(QEvent::MouseButtonDblClick, cell, view->viewport()->mapToGlobal(cell),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &dbl);
  EXPECT_EQ(grid->report().Describe("datawindow.table.sort"), "name D");
  EXPECT_EQ(indicator(), "14\n28\n50\n28\n1089522856");
}

TEST_F(GridServices, IndicatorFollowsSortsMadeElsewhereAndGoesWithTheSort) {
  doubleClickHeading(0);
  grid->SetSort("kind D");  // as the sort dialog does
  grid->report().Sort();
  // The indicator has moved to the kind heading: 827 + 5 = 832.
  EXPECT_EQ(grid->report().Describe("sort_ln1.x1"), "832");
  grid->SetSort("");
  grid->report().Sort();
  EXPECT_EQ(grid->report().Describe("sort_ln1.type"), "!");
  // A sort whose first column has no heading has no place for the indicator.
  doubleClickHeading(0);
  // The double-click has just drawn the indicator again, so its absence below means that this sort
  // removed it.
  grid->SetSort("note A, name A");
  grid->report().Sort();
  EXPECT_EQ(grid->report().Describe("sort_ln1.type sort_ln2.type sort_ln3.type"), "!\n!\n!");
  // A heading that does not exist reads as 0: the lines still go somewhere valid.
  sort.of_set_sortindicator("", "A");
  // With a heading at 0, 0 only the offsets remain: 0 + 5 and 0 + 3.
  EXPECT_EQ(grid->report().Describe("sort_ln1.x1 sort_ln1.y1"), "5\n3");
}

}  // namespace

#include "grid_services_gui_test.moc"
