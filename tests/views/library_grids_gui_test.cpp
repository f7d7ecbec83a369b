// A library written by the fixture writer, loaded by the engine into the view
// grids through their row targets: what the user sees of it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/unv_library.h"
#include "tests/fixtures/library_builder.h"
#include "tests/support/gui_test.h"
#include "tests/views/grid_util.h"
#include "views/grid_rows.h"
#include "views/udw_base.h"

namespace {

// Each test starts with a fresh library of three entries on disk and an engine object that only
// knows its file name. Nothing is read until the test calls one of the load functions.
class LibraryGrids : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake user interface is shared by the whole test program, so messages and queued file
    // answers of an earlier test have to go first.
    testing_support::globalUi().clear();
    fixtures::LibraryBuilder b;
    // The sizes matter to the filter further down: 1200 bytes here against 10 and 7 in the other
    // two entries. The comment "main window" gives the 11 expected as comment_len.
    b.add_entry("w_main.srw", std::string(1200, 'w'), "main window", "0600", 0x3A000000);
    b.add_entry("d_list.srd", "release 6;", "", "0600", 0x3B000000);
    b.add_entry("u_tools.sru", "forward", "", "0600", 0x3C000000);
    path = dir.filePath("test.pbl");
    b.write(path.toStdString());
    library.uf_set_filename(path.toStdString());
  }
  QTemporaryDir dir;
  QString path;
  unv_library library;
};

TEST_F(LibraryGrids, EntryDumpShowsTheEngineRows) {
  udw_base grid;
  grid.report().setDataObject("dw_lib_dump_objects");
  grid_row_target<s_libentry> target(grid.report());
  ASSERT_EQ(library.uf_load_library_dump_fast(&target), 1);
  const auto& rows = library.uf_get_libentries();
  ASSERT_EQ(grid.report().RowCount(), static_cast<long>(rows.size()));
  ASSERT_EQ(grid.report().RowCount(), 3);
  for (long r = 1; r <= grid.report().RowCount(); ++r) {
    // Report rows count from 1 and the engine's vector from 0, so row 1 is compared with rows[0].
    const s_libentry& e = rows[static_cast<size_t>(r - 1)];
    EXPECT_EQ(grid.report().GetItemString(r, "objecttype"), QString::fromLatin1(e.s_objecttype));
    EXPECT_EQ(grid.report().GetItemString(r, "objectname"),
              QString::fromLatin1(e.s_objectname.c_str()));
    EXPECT_EQ(grid.report().GetItemNumber(r, "comment_len"), e.i_comment_len);
    EXPECT_EQ(grid.report().GetItemNumber(r, "l_offset"), static_cast<uint32_t>(e.ul_offset));
    EXPECT_EQ(grid.report().GetItemString(r, "hexoffset"), QString::fromLatin1(e.s_offset.c_str()));
    EXPECT_EQ(grid.report().GetItemNumber(r, "size"), e.l_size);
  }
  // In displayText the row counts from 1 but the shown column from 0, so this is the first column
  // of the second row.
  EXPECT_EQ(grid.report().displayText(2, 0), "Datawindow");  // neither "DataWindow" nor "2"
  EXPECT_EQ(grid.report().GetItemNumber(1, "comment_len"), 11);
  EXPECT_EQ(grid.report().displayText(1, 9), "main window");
  // Sort, filter and zoom on the loaded rows.
  grid.SetSort("objectname A");
  grid.report().Sort();
  EXPECT_EQ(grid.report().GetItemString(1, "objectname"), "d_list.srd");
  // d_list.srd falls out by its type and u_tools.sru by its size of 7 bytes, which leaves
  // w_main.srw.
  grid.SetFilter("objecttype <> 'Datawindow' and size > 100");
  grid.report().Filter();
  ASSERT_EQ(grid.report().RowCount(), 1);
  EXPECT_EQ(grid.report().GetItemString(1, "objectname"), "w_main.srw");
  QMetaObject::invokeMethod(&grid, "ue_font_medium");
  EXPECT_EQ(grid.report().Describe("datawindow.zoom"), "110");
  // Save-as writes what the grid shows: the filtered rows in their order.
  const QString out = dir.filePath("dump.txt");
  // The answer has to be queued before the event is sent, because the save dialog takes it while
  // the event runs.
  testing_support::globalUi().file_answers.push_back({1, out, {}});
  QMetaObject::invokeMethod(&grid, "ue_saveas");
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  // Two line ends split the text into three pieces, the last one empty.
  ASSERT_EQ(lines.size(), 3);  // header, one row, the empty rest
  EXPECT_TRUE(lines[1].startsWith("Window\tSource\tw_main.srw\t11\tmain window\t"))
      << lines[1].toStdString();
  // A load that fails leaves the grid as it was.
  library.uf_set_filename(dir.filePath("missing.pbl").toStdString());
  EXPECT_EQ(library.uf_load_library_dump_fast(&target), -1);
  // One is the filtered count. Clearing the grid would give 0, and loading the three entries again
  // without the filter would give 3.
  EXPECT_EQ(grid.report().RowCount(), 1);
}

TEST_F(LibraryGrids, CrossReferenceShowsOwnersByName) {
  // Declared before the grid, so it is destroyed after it. The grid then leaves its parent in
  // time; in the other order the parent would try to delete an object that lives on the stack.
  QWidget sheet;
  udw_base grid(&sheet);
  report::Report objects;
  grid.report().setDataObject("dw_lib_xref_block");
  objects.setDataObject("dddw_lib_xref_objectid");
  ASSERT_EQ(library.uf_load_library_xref(), 1);
  grid_row_target<s_xref_block> blocks(grid.report());
  grid_row_target<s_xref_libentry> list(objects);
  // One call fills both reports: the blocks go to the grid, the objects to the list behind its
  // drop-down.
  library.uf_get_xref_data(&blocks, &list);
  report::DataWindowChild* child = nullptr;
  ASSERT_EQ(grid.report().GetChild("objectid", child), 1);
  // The drop-down of "objectid" gets its rows from the object list by sharing them. Without this
  // step displayText would have no names to put in place of the owner numbers.
  ASSERT_EQ(objects.ShareData(*child), 1);
  const auto& rows = library.uf_get_xref_blocks();
  const auto& objs = library.uf_get_xref_objects();
  ASSERT_EQ(grid.report().RowCount(), static_cast<long>(rows.size()));
  // Keeps the loop below from passing on an empty or nearly empty grid.
  ASSERT_GT(grid.report().RowCount(), 4);
  EXPECT_EQ(grid_test::shownRow(grid, 1).mid(0, 2), (QStringList{"1", "H"}));
  EXPECT_EQ(grid.report().displayText(1, 3), "HDR*");
  EXPECT_EQ(grid.report().displayText(2, 1), "F");
  // Every owned block shows its owner's name; unowned ones their number.
  for (long r = 1; r <= grid.report().RowCount(); ++r) {
    const s_xref_block& b = rows[static_cast<size_t>(r - 1)];
    // i_object_idx counts from 1: a value of 1 means objs[0], and the last valid value is
    // objs.size(). A value outside that range, such as 0, matches no object and is shown as the
    // number itself.
    const QString expected =
        b.i_object_idx >= 1 && b.i_object_idx <= static_cast<int>(objs.size())
            ? QString::fromLatin1(
                  objs[static_cast<size_t>(b.i_object_idx - 1)].s_objectname.c_str())
            : QString::number(b.i_object_idx);
    EXPECT_EQ(grid.report().displayText(r, 3), expected) << r;
  }
  // The loop above takes its expectation from the engine's own rows, so it would also pass if no
  // block had an owner. This looks for a name known from the fixture.
  bool names_w_main = false;
  for (long r = 1; r <= grid.report().RowCount(); ++r)
    names_w_main = names_w_main || grid.report().displayText(r, 3) == "w_main.srw";
  EXPECT_TRUE(names_w_main);
  // Shared rows give the drop-down the same count as the object list.
  EXPECT_EQ(child->RowCount(), static_cast<long>(objs.size()));
}

}  // namespace
