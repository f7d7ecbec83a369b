// The five grid definitions with rows bound as the engine hands them over.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>
#include <algorithm>

#include "report/grid/dw_header.h"
#include "tests/fixtures/skip_unless.h"
#include "tests/support/gui_test.h"
#include "tests/views/grid_util.h"
#include "views/grid_definitions.h"
#include "views/grid_rows.h"
#include "views/udw_base.h"

using report::DataWindowChild;

namespace {

// Builds the expected text from the system locale, so the tests hold under different regional
// settings. The long time format may end in the zone mark "t"; it is removed and the space before
// it trimmed, so "h:mm:ss AP t" becomes "h:mm:ss AP".
QString shortDateTime(int y, int mo, int d, int h, int mi, int s) {
  const QLocale loc = QLocale::system();
  QString time = loc.timeFormat(QLocale::LongFormat);
  time.remove(u't');
  return loc.toString(QDateTime(QDate(y, mo, d), QTime(h, mi, s)),
                      loc.dateFormat(QLocale::ShortFormat) + u' ' + time.trimmed());
}

// Registers the definitions before each test, because setDataObject looks them up by name.
// Registration runs once per test in the same process and so has to bear repetition.
class Definitions : public ::testing::Test {
 protected:
  void SetUp() override { register_grid_definitions(); }
};

TEST_F(Definitions, EntryDumpShowsItsColumnsInScreenOrder) {
  udw_base grid;
  ASSERT_EQ(grid.report().setDataObject("dw_lib_dump_objects"), 1);
  ASSERT_EQ(bind_rows(grid.report(), grid_test::libentries()), 3);
  EXPECT_EQ(grid_test::titles(grid),
            (QStringList{"Type", "Filetype", "Name", "Offset", "Offset (Hex)", "Size", "Node",
                         "Modfied", "Regenerated", "Comment", ""}));
  // Kinds show as the engine names them: the code table matches none.
  EXPECT_EQ(grid_test::shownRow(grid, 1),
            (QStringList{"Datawindow", "srd", "d_list.srd", "4096", "00001000", "1500",
                         shortDateTime(2003, 4, 5, 6, 7, 8), shortDateTime(2004, 1, 2, 3, 4, 5), "",
                         "Listing", ""}));
  EXPECT_EQ(grid_test::shownRow(grid, 3).mid(0, 3),
            (QStringList{"Userobject", "sru", QString::fromLatin1("u_\xe4rger.sru")}));
  EXPECT_EQ(grid.report().displayText(3, 9), QString::fromLatin1("\xe9t\xe9"));
  // Hidden columns hold their values and are read by name, but have no cell or title.
  EXPECT_EQ(grid.report().GetItemNumber(1, "comment_len"), 7);
  EXPECT_EQ(grid.report().GetItemNumber(2, "blocks"), 9);
  EXPECT_EQ(grid.report().GetItemNumber(3, "libversion"), 600);
  for (const char* hidden : {"comment_len", "blocks", "libversion"}) {
    EXPECT_EQ(grid.report().Describe(QString(hidden) + ".x"), "!") << hidden;
    EXPECT_EQ(grid.report().Describe(QString(hidden) + "_t.text"), "!") << hidden;
  }
  EXPECT_EQ(grid.report().GetItemString(1, "objectname"), "d_list.srd");
  EXPECT_EQ(grid.report().GetItemNumber(1, "l_offset"), 4096);
  EXPECT_EQ(grid.report().Describe("objecttype.values"),
            "Application\t1/DataWindow\t2/Function\t3/Menu\t4/Pipeline\t9/Project\t10/Query\t5/"
            "Structure\t6/"
            "UserObject\t7/Window\t8/");
  EXPECT_EQ(grid.report().Describe(
                "objecttype.coltype comment.coltype dt_modfied.coltype l_offset.coltype "
                "comment_len.coltype"),
            "char(25)\nchar(256)\ndatetime\nulong\nlong");
  // Tab order: ten per screen position; the closing empty cell has none.
  EXPECT_EQ(
      grid.report().Describe("objecttype.tabsequence l_offset.tabsequence comment.tabsequence"),
      "10\n40\n100");
  EXPECT_EQ(grid.report().Describe("rightend.type rightend.x rightend.width rightend_t.text"),
            "compute\n5938\n96\n");
}

TEST_F(Definitions, EntryDumpWidthsBandsAndPrintSettings) {
  udw_base grid;
  grid.report().setDataObject("dw_lib_dump_objects");
  auto* view = grid.findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  const int pixels[] = {102, 57, 201, 64, 74, 74, 150, 148, 136, 271, 21};
  for (int c = 0; c < 11; ++c) EXPECT_EQ(view->columnWidth(c), pixels[c]) << c;
  EXPECT_EQ(
      grid.report().Describe(
          "datawindow.header.height datawindow.detail.height datawindow.summary.height "
          "datawindow.footer.height datawindow.color objecttype_t.background.color "
          "objecttype_t.border objecttype_t.font.weight objecttype.font.weight objecttype_t.y"),
      "72\n60\n0\n0\n1090519039\n79741120\n6\n700\n400\n8");
  EXPECT_EQ(grid.report().Describe(
                "datawindow.print.documentname datawindow.print.margin.left "
                "datawindow.print.margin.right "
                "datawindow.print.margin.top datawindow.print.margin.bottom datawindow.zoom"),
            "Library Information\n110\n110\n97\n97\n100");
  // An empty array gives the header line alone.
  bind_rows(grid.report(), std::vector<s_libentry>{});
  EXPECT_EQ(grid.report().RowCount(), 0);
  EXPECT_GT(view->horizontalHeader()->height(), 0);
}

// Arial, or a face with its metrics.
bool arialLike(const QString& face) {
  const QStringList arial_metrics{"Arial",          "Liberation Sans", "Arimo",
                                  "Nimbus Sans",    "Nimbus Sans L",   "Helvetica",
                                  "TeX Gyre Heros", "FreeSans"};
  return std::any_of(arial_metrics.begin(), arial_metrics.end(),
                     [&](const QString& f) { return face == f || face.startsWith(f + " ["); });
}

bool arialMetricsInstalled() {
  const QStringList installed = QFontDatabase::families();
  return std::any_of(installed.begin(), installed.end(), arialLike);
}

// Arial 8 point bold at 96 pixels to the inch fits every title into the width
// its definition gives it; the grids show them whole.
TEST_F(Definitions, TitlesFitTheirDesignedWidths) {
  VENDRAK_SKIP_UNLESS(arialMetricsInstalled(), "no face with Arial's metrics is installed");
  // Arial, or a face with its metrics in its place.
  const QString face =
      QFontInfo(report::screenFont({QStringLiteral("Arial"), 8, 700}, 100)).family();
  EXPECT_TRUE(arialLike(face)) << face.toStdString();
  for (const char* name :
       {"dw_lib_dump_objects", "dw_lib_xref_block", "dw_lib_object_info", "dw_filemon"}) {
    udw_base grid;
    ASSERT_EQ(grid.report().setDataObject(name), 1);
    auto* header = grid.findChild<report::grid::DwHeader*>();
    ASSERT_NE(header, nullptr);
    const QStringList titles = grid_test::titles(grid);
    for (int c = 0; c < titles.size(); ++c)
      EXPECT_EQ(header->shownTitle(c), titles[c]) << name << " " << titles[c].toStdString();
  }
}

TEST_F(Definitions, CrossReferenceShowsObjectNamesThroughItsDropDown) {
  QWidget sheet;
  udw_base grid(&sheet);
  udw_base objects(&sheet);  // the object list, in a grid as its drop-down shows it
  objects.hide();
  ASSERT_EQ(grid.report().setDataObject("dw_lib_xref_block"), 1);
  ASSERT_EQ(objects.report().setDataObject("dddw_lib_xref_objectid"), 1);
  bind_rows(grid.report(), grid_test::xrefBlocks());
  bind_rows(objects.report(), grid_test::xrefObjects());
  EXPECT_EQ(grid_test::titles(grid), (QStringList{"BlockID", "BlockType", "Sequence", "Objectid",
                                                  "NextBlock", "NextBlock2"}));
  EXPECT_EQ(grid_test::shownRow(grid, 4),
            (QStringList{"4", "D", "2", "5", "5", "0"}));  // not shared yet
  DataWindowChild* child = nullptr;
  ASSERT_EQ(grid.report().GetChild("objectid", child), 1);
  ASSERT_EQ(objects.report().ShareData(*child), 1);
  const QStringList shown[] = {{"1", "H", "0", "HDR*", "0", "0"},
                               {"2", "", "0", "0", "0", "0"},  // no tag, no owner
                               {"3", "N", "1", "NOD*", "0", "0"},
                               {"4", "D", "2", "w_main.srw", "5", "0"},
                               {"5", "D", "3", "w_main.srw", "0", "0"}};
  for (long r = 1; r <= 5; ++r) EXPECT_EQ(grid_test::shownRow(grid, r), shown[r - 1]) << r;
  EXPECT_EQ(grid.report().GetItemNumber(4, "objectid"), 5);  // the cell keeps the index
  EXPECT_EQ(
      grid.report().Describe("objectid.edit.style objectid.dddw.name objectid.dddw.datacolumn "
                             "objectid.dddw.displaycolumn"),
      "dddw\ndddw_lib_xref_objectid\nobjectid\nobjectname");
  EXPECT_EQ(grid.report().Describe("blocktype.coltype datawindow.color blockid_t.background.color"),
            "char(4)\n1073741824\n67108864");
  // The list shows name and first block, no header line.
  EXPECT_EQ(grid_test::titles(objects), (QStringList{"Objectname", "Firstblock"}));
  EXPECT_EQ(grid_test::shownRow(objects, 4), (QStringList{"TRL*", "9"}));
  EXPECT_EQ(objects.report().Describe(
                "datawindow.header.height objectid.visible objectid.tabsequence objectid_t.y "
                "objectid_t.height objectname_t.font.height objectname_t.font.weight"),
            "0\n0\n30\n8\n64\n-10\n400");
  EXPECT_EQ(objects.headerPixelHeight(), 0);
  // A reload: sharing off, new rows, sharing again.
  objects.report().ShareDataOff();
  objects.report().Reset();
  bind_rows(objects.report(), std::vector<s_xref_libentry>{{1, "HDR*", 1}, {5, "d_new.srd", 4}});
  ASSERT_EQ(objects.report().ShareData(*child), 1);
  EXPECT_EQ(grid.report().displayText(4, 3), "d_new.srd");
  EXPECT_EQ(grid.report().displayText(3, 3), "3");
}

TEST_F(Definitions, VersionControlRecordsAndFileMonitorLog) {
  udw_base info;
  ASSERT_EQ(info.report().setDataObject("dw_lib_object_info"), 1);
  bind_rows(info.report(), grid_test::objectInfos());
  EXPECT_EQ(grid_test::titles(info), (QStringList{"Library", "Objectname", "Username", "Info"}));
  EXPECT_EQ(grid_test::shownRow(info, 2),
            (QStringList{"c:\\lib\\b.pbl", "d_list.srd", "bert", "o"}));
  EXPECT_EQ(info.report().Describe("datawindow.color s_library_t.background.color c_info.coltype "
                                   "datawindow.print.documentname"),
            "16777215\n12632256\nchar(2)\n");

  udw_base log;
  ASSERT_EQ(log.report().setDataObject("dw_filemon"), 1);
  EXPECT_EQ(
      log.report().ImportString(
          "12\t10:04:05\tpb.exe:123\tIRP_MJ_READ\tC:\\a.pbl\tSUCCESS\tOffset: 1024 Length: 512\n"
          "13\t10:04:06 PM\tpb.exe:123\tIRP_MJ_CLOSE\tC:\\a.pbl\tSUCCESS\t\n"),
      2);
  EXPECT_EQ(grid_test::titles(log), (QStringList{"Sequence", "Time", "Process", "Request", "Path",
                                                 "Result", "Other", "Object"}));
  QString time = QLocale::system().timeFormat(QLocale::LongFormat);
  time.remove(u't');
  EXPECT_EQ(
      grid_test::shownRow(log, 1),
      (QStringList{"12", QLocale::system().toString(QTime(10, 4, 5), time.trimmed()), "pb.exe:123",
                   "IRP_MJ_READ", "C:\\a.pbl", "SUCCESS", "Offset: 1024 Length: 512", ""}));
  EXPECT_EQ(log.report().GetItemTime(2, "time"), QTime(22, 4, 6));
  EXPECT_EQ(log.report().SetItem(1, "object", QString("w_main.srw")), 1);
  EXPECT_EQ(log.report().displayText(1, 7), "w_main.srw");
  EXPECT_EQ(log.report().displayText(2, 7), "");
}

}  // namespace
