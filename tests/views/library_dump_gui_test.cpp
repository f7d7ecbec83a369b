// The entry-dump sheet on libraries written by the fixture writer: its rows,
// reload, a file that has gone, and the row commands that work already.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <optional>

#include "controls/w_blockdump.h"
#include "engine/unv_block_reader.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_stringf.h"
#include "tests/fixtures/library_builder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_services.h"
#include "views/udw_pbl_dump.h"
#include "views/w_s_library_dump.h"

namespace {

class LibraryDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    testing_support::globalUi().clear();
    services_.emplace(dir_.path(), testing_support::TestServices::strings::with);
  }
  // The services are declared before dir_ and would otherwise be destroyed after the folder has
  // been removed.
  void TearDown() override { services_.reset(); }
  std::optional<testing_support::TestServices> services_;

  // Three entries in the tree's pre-order: w_main.srw, d_list.srd, n_util.sru.
  QString writeLibrary(const QString& name, std::vector<std::string> names = {
                                                "w_main.srw", "d_list.srd", "n_util.sru"}) {
    fixtures::LibraryBuilder builder;
    // The entries differ in size, 200, 300 and 400 bytes for three names, and in time stamp. The
    // first alone has a comment.
    for (size_t i = 0; i < names.size(); ++i)
      builder.add_entry(names[i], std::string(200 + 100 * i, 'x'), i == 0 ? "main window" : "",
                        "0600", 0x3A000000u + static_cast<uint32_t>(i));
    const QString path = dir_.filePath(name);
    // Another call with the same name replaces the file, and library_ then describes the new one.
    // Offsets have to be compared with the library written last.
    library_ = builder.write(path.toStdString());
    return path;
  }

  static QStringList names(const udw_pbl_dump& grid) {
    QStringList out;
    for (long row = 1; row <= grid.report().RowCount(); ++row)
      out << grid.report().GetItemString(row, QStringLiteral("objectname"));
    return out;
  }

  QTemporaryDir dir_;
  fixtures::Library library_;
};

TEST_F(LibraryDumpTest, ShowsTheEntriesOfTheLibraryUnderItsPath) {
  const QString path = writeLibrary(QStringLiteral("app.pbl"));
  w_s_library_dump sheet;
  EXPECT_EQ(sheet.windowTitle(), "Untitled");
  EXPECT_EQ(sheet.inv_mnu_ifc.is_event, QStringList({"ue_reload"}));
  sheet.wf_set_filename(path);
  EXPECT_EQ(sheet.windowTitle(), path);
  udw_pbl_dump& grid = *sheet.dw_lib_blocks;
  EXPECT_EQ(grid.objectName(), "dw_lib_blocks");
  EXPECT_EQ(grid.report().dataObject(), "dw_lib_dump_objects");
  ASSERT_EQ(grid.report().RowCount(), 3);
  EXPECT_EQ(names(grid), QStringList({"w_main.srw", "d_list.srd", "n_util.sru"}));
  EXPECT_EQ(grid.report().GetItemNumber(1, QStringLiteral("l_offset")),
            double(library_.entries[0].blocks.front()));
  EXPECT_EQ(grid.report().GetItemNumber(1, QStringLiteral("comment_len")), 11.0);
  EXPECT_TRUE(testing_support::globalUi().messages.empty());
}

TEST_F(LibraryDumpTest, ReloadReadsTheFileAgain) {
  const QString path = writeLibrary(QStringLiteral("app.pbl"));
  w_s_library_dump sheet;
  sheet.wf_set_filename(path);
  ASSERT_EQ(sheet.dw_lib_blocks->report().RowCount(), 3);
  writeLibrary(QStringLiteral("app.pbl"), {"a.srw", "b.srw"});
  // Reload is the tag event the menu raises on the grid.
  ASSERT_EQ(QMetaObject::invokeMethod(sheet.dw_lib_blocks, "ue_reload"), true);
  EXPECT_EQ(names(*sheet.dw_lib_blocks), QStringList({"a.srw", "b.srw"}));
}

TEST_F(LibraryDumpTest, ReloadShowsEveryEntryAgainInTheSortOrderWhateverTheFilter) {
  const QString path = writeLibrary(QStringLiteral("app.pbl"));
  w_s_library_dump sheet;
  sheet.wf_set_filename(path);
  udw_pbl_dump& grid = *sheet.dw_lib_blocks;
  ASSERT_EQ(grid.SetSort(QStringLiteral("objectname D")), 1);
  ASSERT_EQ(grid.SetFilter(QStringLiteral("objectname like 'w%'")), 1);
  ASSERT_EQ(grid.report().Filter(), 1);
  ASSERT_EQ(names(grid), QStringList({"w_main.srw"}));
  // The reload sets the rows anew and sorts them; the filter is no longer in
  // effect, though the filter dialog still proposes it.
  grid.ue_reload();
  EXPECT_EQ(names(grid), QStringList({"w_main.srw", "n_util.sru", "d_list.srd"}));
  EXPECT_EQ(grid.report().FilteredCount(), 0);
  EXPECT_EQ(grid.report().Describe(QStringLiteral("datawindow.table.filter")),
            "objectname like 'w%'");
}

TEST_F(LibraryDumpTest, AFileThatCannotBeOpenedIsReportedAndTheRowsOnShowStay) {
  const QString path = writeLibrary(QStringLiteral("gone.pbl"));
  w_s_library_dump sheet;
  sheet.wf_set_filename(path);
  ASSERT_EQ(sheet.dw_lib_blocks->report().RowCount(), 3);
  ASSERT_TRUE(QFile::remove(path));
  sheet.dw_lib_blocks->ue_reload();
  auto& ui = testing_support::globalUi();
  EXPECT_TRUE(ui.messages.empty());  // not inside the reload's own handler
  QCoreApplication::processEvents();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "FileOpen");
  EXPECT_EQ(ui.messages[0].text, "Cannot open file " + path);
  EXPECT_EQ(sheet.dw_lib_blocks->report().RowCount(), 3);
}

TEST_F(LibraryDumpTest, AFileWithoutALibraryShowsNoRowsAndNoMessage) {
  // A trailer that points before the start of the file makes the load fail,
  // but the file itself could be opened.
  QByteArray negative_trailer(1024, '\0');
  negative_trailer.replace(512, 8, QByteArray("TRL*\xfb\xff\xff\xff", 8));
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {{"empty.pbl", QByteArray(2048, 'z')}, {"host.exe", negative_trailer}};
  for (const auto& f : files) {
    const QString path = dir_.filePath(QString::fromUtf8(f.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(f.bytes);
    file.close();
    w_s_library_dump sheet;
    sheet.wf_set_filename(path);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.dw_lib_blocks->report().RowCount(), 0) << f.name;
    EXPECT_TRUE(testing_support::globalUi().messages.empty()) << f.name;
  }
}

TEST_F(LibraryDumpTest, DumpBlockShowsTheCurrentEntrysFirstBlockInOneWindow) {
  const QString path = writeLibrary(QStringLiteral("app.pbl"));
  w_s_library_dump sheet;
  sheet.wf_set_filename(path);
  udw_pbl_dump& grid = *sheet.dw_lib_blocks;
  grid.SetRow(2);
  grid.ue_dumpblock();
  // A guarded pointer: it turns null if the window is destroyed, so the comparison further down
  // cannot match a dead window by accident.
  QPointer<w_blockdump> first = grid.iw_blockdump;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->offset(), library_.entries[1].blocks.front());
  // The dump window reads through the grid's own block reader and does not open the file a second
  // time.
  EXPECT_EQ(first->reader(), grid.inv_block_reader);
  grid.SetRow(3);
  grid.ue_dumpblock();
  // The second request moves the open window to the entry of the current row; no further window is
  // made.
  EXPECT_EQ(grid.iw_blockdump, first);
  EXPECT_EQ(first->offset(), library_.entries[2].blocks.front());
  first->close();
  // Closing a window need not destroy it. It is deleted here, ahead of the sheet; if it has
  // already gone, the guarded pointer is null and the delete does nothing.
  delete first;
}

TEST_F(LibraryDumpTest, ObjectInfoIsOnlyForPbls) {
  const QString pbd = writeLibrary(QStringLiteral("app.pbd"));
  w_s_library_dump sheet;
  sheet.wf_set_filename(pbd);
  // This message comes during the call itself, so the events need not be processed first.
  sheet.dw_lib_blocks->ue_object_info();
  auto& ui = testing_support::globalUi();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Object Info");
  EXPECT_EQ(ui.messages[0].text,
            "Object Info (Registered/Checked in/Checked out)\r\nis only available for PBLs");
  // Clears the record, since the second half expects no message.
  ui.clear();
  w_s_library_dump pbl;
  // The extension in capitals must count as a PBL too, so the test for the file kind cannot depend
  // on case.
  pbl.wf_set_filename(writeLibrary(QStringLiteral("APP.PBL")));
  pbl.dw_lib_blocks->ue_object_info();
  EXPECT_TRUE(ui.messages.empty());
}

// The table of object kinds is static and counted by the living grids. The first deletion must
// leave it in place for the other sheet; the last one frees it. The starting count of 2 also shows
// that earlier tests left no grid behind.
TEST_F(LibraryDumpTest, TheGridsShareTheObjectKindsWhileOneLives) {
  auto* a = new w_s_library_dump();
  auto* b = new w_s_library_dump();
  EXPECT_EQ(udw_pbl_dump::si_instance_cnt(), 2);
  ASSERT_NE(udw_pbl_dump::inv_pbtypes(), nullptr);
  delete a;
  EXPECT_NE(udw_pbl_dump::inv_pbtypes(), nullptr);
  delete b;
  EXPECT_EQ(udw_pbl_dump::si_instance_cnt(), 0);
  EXPECT_EQ(udw_pbl_dump::inv_pbtypes(), nullptr);
}

// In the left pane, or the pane given.
void doubleClickHeading(udw_pbl_dump& grid, int section, QTableView* pane = nullptr) {
  auto* header = (pane ? pane : grid.findChild<QTableView*>())->horizontalHeader();
  const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                  header->height() / 2);
  QMouseEvent click(QEvent::MouseButtonDblClick, at, header->viewport()->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &click);
}

// Sends the same kind of click to a data cell in the Name column. The row is the view's, counted
// from 0: row 1 here is row 2 of the grid.
void doubleClickRow(udw_pbl_dump& grid, int row) {
  auto* view = grid.findChild<QTableView*>();
  const QRect cell = view->visualRect(view->model()->index(row, 2));
  QMouseEvent click(QEvent::MouseButtonDblClick, cell.center(),
                    view->viewport()->mapToGlobal(cell.center()), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &click);
}

TEST_F(LibraryDumpTest, AHeaderDoubleClickSortsByThatColumnAndReloadKeepsTheOrder) {
  const QString path = writeLibrary(QStringLiteral("app.pbl"));
  w_s_library_dump sheet;
  // The sheet gets a size and is shown so that headings and cells have real positions to click on.
  sheet.resize(1000, 500);
  sheet.show();
  sheet.wf_set_filename(path);
  udw_pbl_dump& grid = *sheet.dw_lib_blocks;
  const QStringList stored = {"w_main.srw", "d_list.srd", "n_util.sru"};
  ASSERT_EQ(names(grid), stored);
  doubleClickRow(grid, 1);
  EXPECT_EQ(names(grid), stored);  // a data row does not sort
  // The first double click sorts upwards; the next one on the same heading turns the order round.
  doubleClickHeading(grid, 2);     // "Name"
  EXPECT_EQ(names(grid), QStringList({"d_list.srd", "n_util.sru", "w_main.srw"}));
  doubleClickHeading(grid, 2);
  EXPECT_EQ(names(grid), QStringList({"w_main.srw", "n_util.sru", "d_list.srd"}));
  // The stored order b, c, a differs from the expected c, b, a, so the reload must have sorted
  // again by the last criterion.
  writeLibrary(QStringLiteral("app.pbl"), {"b.srw", "c.srw", "a.srw"});
  grid.ue_reload();
  EXPECT_EQ(names(grid), QStringList({"c.srw", "b.srw", "a.srw"}));
}

TEST_F(LibraryDumpTest, TheGridSplitsAndEitherPaneSortsByItsHeadingsAndPopsUpTheRowMenu) {
  const QString path = writeLibrary(QStringLiteral("app.pbl"));
  w_s_library_dump sheet;
  sheet.resize(700, 400);
  sheet.show();
  sheet.wf_set_filename(path);
  QApplication::processEvents();
  udw_pbl_dump& grid = *sheet.dw_lib_blocks;
  ASSERT_TRUE(grid.hSplitScroll());
  ASSERT_NE(grid.splitBox(), nullptr);
  EXPECT_TRUE(grid.splitBox()->isVisible());
  ASSERT_EQ(grid.setSplit(150), 1);
  QTableView* right = grid.rightPane();
  ASSERT_NE(right, nullptr);
  // "Name" brought into the right pane: a double-click on it sorts.
  right->horizontalScrollBar()->setValue(right->horizontalHeader()->sectionPosition(2));
  doubleClickHeading(grid, 2, right);
  EXPECT_EQ(names(grid), QStringList({"d_list.srd", "n_util.sru", "w_main.srw"}));
  EXPECT_EQ(grid.report().sortCriteria(), "objectname A");
  // A right click on a row of the right pane makes it current and pops up
  // the row menu for this grid.
  const QRect cell = right->visualRect(right->model()->index(2, 2));
  QMouseEvent press(QEvent::MouseButtonPress, cell.center(),
                    right->viewport()->mapToGlobal(cell.center()), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(right->viewport(), &press);
  EXPECT_EQ(grid.report().GetRow(), 3);
  m_popup* menu = udw_pbl_dump::im_popup();
  EXPECT_EQ(menu->dw_popup(), &grid);
  EXPECT_TRUE(menu->m_rows()->isVisible());
  menu->m_rows()->hide();
}

TEST_F(LibraryDumpTest, ColumnWidthsAndSortOrderAreKeptForTheNextSheet) {
  const QString path = writeLibrary(QStringLiteral("app.pbl"));
  {
    w_s_library_dump sheet;
    sheet.resize(1000, 500);
    sheet.show();
    sheet.wf_set_filename(path);
    doubleClickHeading(*sheet.dw_lib_blocks, 2);
    ASSERT_TRUE(sheet.dw_lib_blocks->report().sortCriteria().contains("objectname"));
    auto* header = sheet.dw_lib_blocks->findChild<QTableView*>()->horizontalHeader();
    header->resizeSection(2, 333);
    sheet.close();
  }
  const QString sort = gnv_app->uf_profilestring(QStringLiteral("w_s_library_dump"),
                                                 QStringLiteral("dw_lib_blocks_sort_expr"), {});
  const QString layout = gnv_app->uf_profilestring(QStringLiteral("w_s_library_dump"),
                                                   QStringLiteral("dw_lib_blocks_grid_layout"), {});
  EXPECT_TRUE(sort.contains("objectname")) << sort.toStdString();
  EXPECT_TRUE(layout.contains("objectname")) << layout.toStdString();

  w_s_library_dump next;
  next.resize(1000, 500);
  next.show();
  next.wf_set_filename(path);
  EXPECT_EQ(names(*next.dw_lib_blocks), QStringList({"d_list.srd", "n_util.sru", "w_main.srw"}));
  auto* header = next.dw_lib_blocks->findChild<QTableView*>()->horizontalHeader();
  EXPECT_NEAR(header->sectionSize(2), 333, 2);
}

}  // namespace
