// The cross-reference sheet and grid, and the row pop-up menu, on fixture
// libraries: a PBL and a host file with an appended library.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "controls/layout_units.h"
#include "controls/w_blockdump.h"
#include "engine/unv_block_reader.h"
#include "engine/unv_library.h"
#include "platform/mdi/mdi.h"
#include "platform/mdi/named_event.h"
#include "report/report_export.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/real_data.h"
#include "tests/fixtures/skip_unless.h"
#include "tests/fixtures/sparse_file.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "tests/support/test_frame.h"
#include "tests/support/test_services.h"
#include "views/busy_load.h"
#include "views/library_load.h"
#include "views/m_popup.h"
#include "views/udw_pbl_dump.h"
#include "views/udw_pbl_xref.h"
#include "views/w_s_library_dump.h"
#include "views/w_s_library_object_info.h"
#include "views/w_s_library_xref.h"

namespace {

using fixtures::kBlockSize;

using testing_support::readFile;
using testing_support::settle;
using testing_support::TestFrame;

// Three entries in one node; their data chains take 3, 2 and 1 blocks.
fixtures::LibraryBuilder threeEntries() {
  fixtures::LibraryBuilder b;
  b.add_entry("w_main.srw", std::string(1200, 'm'), "main");
  b.add_entry("d_list.srd", std::string(600, 'd'));
  b.add_entry("f_util.srf", std::string(100, 'f'));
  return b;
}

int32_t blockOf(uint32_t offset) {
  return static_cast<int32_t>(offset / kBlockSize + 1);
}

// What the column "Objectid" shows for every block of `lib`: the owner's name,
// or "0" for a block that no object owns.
std::map<int32_t, QString> expectedOwners(const fixtures::Library& lib) {
  std::map<int32_t, QString> owners;
  for (uint32_t b = 1; b <= lib.block_count(); ++b) owners[static_cast<int32_t>(b)] = "0";
  owners[blockOf(lib.header())] = "HDR*";
  for (uint32_t f : lib.free_blocks) owners[blockOf(f)] = "FRE*";
  owners[blockOf(lib.root_node())] = "NOD*";
  if (lib.trailer) owners[blockOf(*lib.trailer)] = "TRL*";
  for (const fixtures::EntryLayout& e : lib.entries)
    for (uint32_t off : e.blocks) owners[blockOf(off)] = QString::fromStdString(e.name);
  return owners;
}

constexpr int kObjectidColumn = 3;  // display position of "objectid"

class XrefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ui().clear();
    services_.emplace(dir.path());
    frame = std::make_unique<TestFrame>();
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    settle();
    services_.reset();
  }
  std::optional<testing_support::TestServices> services_;

  testing_support::FakeUi& ui() { return testing_support::globalUi(); }

  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  w_s_library_xref* openXref(const QString& file) {
    w_s_library_xref* sheet = w_s_library_xref::uf_open(file);
    settle();
    return sheet;
  }

  // A pixel of the grid's body that lies on row `row` (found by asking the
  // grid what lies under it), or (-1, -1).
  static QPoint pointOfRow(report::grid::DataWindow& dw, long row) {
    for (int y = 0; y < dw.height(); ++y) {
      const QPoint p(dw.width() / 2, y);
      if (dw.bandAt(p) == QStringLiteral("detail\t%1").arg(row)) return p;
    }
    return QPoint(-1, -1);
  }

  QTemporaryDir dir;
  std::unique_ptr<TestFrame> frame;
};

// ----------------------------------------------------------------- rows

TEST_F(XrefTest, EveryBlockOfALibraryIsARowWithItsOwnerByName) {
  const fixtures::Library lib = threeEntries().write(path("three.pbl").toStdString());
  w_s_library_xref* sheet = openXref(path("three.pbl"));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->windowTitle(), path("three.pbl"));
  udw_pbl_xref* dw = sheet->dw_lib;

  ASSERT_EQ(dw->report().RowCount(), static_cast<long>(lib.block_count()));
  const std::map<int32_t, QString> owners = expectedOwners(lib);
  for (long r = 1; r <= dw->report().RowCount(); ++r) {
    EXPECT_EQ(dw->report().GetItemNumber(r, "blockid"), static_cast<double>(r));
    EXPECT_EQ(dw->report().displayText(r, kObjectidColumn), owners.at(static_cast<int32_t>(r)))
        << "block " << r;
  }
  // Types by their first letter, the node's blocks numbered 1 to 6.
  EXPECT_EQ(dw->report().GetItemString(1, "blocktype"), "H");
  EXPECT_EQ(dw->report().GetItemString(2, "blocktype"), "F");
  const long node = blockOf(lib.root_node());
  EXPECT_EQ(dw->report().GetItemString(node, "blocktype"), "N");
  for (long s = 0; s < 6; ++s) EXPECT_EQ(dw->report().GetItemNumber(node + s, "sequence"), s + 1.0);
  EXPECT_EQ(dw->report().GetItemString(node + 1, "blocktype"), "");

  // A data chain: each block names the next, the last none.
  const std::vector<uint32_t>& chain = lib.entries[0].blocks;
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(dw->report().GetItemString(blockOf(chain[0]), "blocktype"), "D");
  EXPECT_EQ(dw->report().GetItemNumber(blockOf(chain[0]), "nextblock"), blockOf(chain[1]));
  EXPECT_EQ(dw->report().GetItemNumber(blockOf(chain[2]), "nextblock"), 0.0);

  // The object list, a report that no window shows (the sheet's one grid is
  // dw_lib): the pseudo-objects in the order met, then the entries, each
  // with its first block; the drop-down shows these very rows.
  EXPECT_EQ(sheet->findChildren<report::grid::DataWindow*>(), QList<report::grid::DataWindow*>{dw});
  const report::Report& objects = dw->inv_lib_xref_objectid();
  EXPECT_EQ(objects.dataObject(), "dddw_lib_xref_objectid");
  ASSERT_EQ(objects.RowCount(), 6);
  const char* names[] = {"HDR*", "FRE*", "NOD*", "w_main.srw", "d_list.srd", "f_util.srf"};
  for (long r = 1; r <= 6; ++r) {
    EXPECT_EQ(objects.GetItemNumber(r, "objectid"), static_cast<double>(r));
    EXPECT_EQ(objects.GetItemString(r, "objectname"), names[r - 1]);
  }
  EXPECT_EQ(objects.GetItemNumber(4, "firstblock"), blockOf(chain[0]));
  report::DataWindowChild* child = nullptr;
  ASSERT_EQ(dw->report().GetChild("objectid", child), 1);
  EXPECT_EQ(&child->store(), &objects.store());
}

TEST_F(XrefTest, HostFileListsItsOwnBlocksUnownedAndTheTrailerPointsAtTheLibrary) {
  fixtures::LibraryBuilder b = threeEntries();
  b.host_prefix(8 * kBlockSize);
  const fixtures::Library lib = b.write(path("host.exe").toStdString());
  w_s_library_xref* sheet = openXref(path("host.exe"));
  ASSERT_TRUE(sheet);
  udw_pbl_xref* dw = sheet->dw_lib;

  ASSERT_EQ(dw->report().RowCount(), static_cast<long>(lib.block_count()));
  const long h = blockOf(lib.lib_start);
  ASSERT_EQ(h, 9);
  for (long r = 1; r < h; ++r) {
    EXPECT_EQ(dw->report().GetItemString(r, "blocktype"), "");
    EXPECT_EQ(dw->report().GetItemNumber(r, "sequence"), 0.0);
    EXPECT_EQ(dw->report().GetItemNumber(r, "nextblock"), 0.0);
    EXPECT_EQ(dw->report().displayText(r, kObjectidColumn), "0");
  }
  EXPECT_EQ(dw->report().displayText(h, kObjectidColumn), "HDR*");
  const long last = dw->report().RowCount();
  EXPECT_EQ(dw->report().GetItemString(last, "blocktype"), "T");
  EXPECT_EQ(dw->report().GetItemNumber(last, "nextblock2"), static_cast<double>(h));
  EXPECT_EQ(dw->report().displayText(last, kObjectidColumn), "TRL*");
  const std::map<int32_t, QString> owners = expectedOwners(lib);
  for (long r = 1; r <= last; ++r)
    EXPECT_EQ(dw->report().displayText(r, kObjectidColumn), owners.at(static_cast<int32_t>(r)))
        << r;
}

TEST_F(XrefTest, FileWithoutLibraryShowsNoRowsAndTheRowCommandsDoNothing) {
  QFile f(path("plain.dll"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'z'));
  f.close();
  w_s_library_xref* sheet = openXref(path("plain.dll"));
  ASSERT_TRUE(sheet);
  udw_pbl_xref* dw = sheet->dw_lib;
  EXPECT_EQ(dw->report().RowCount(), 0);
  EXPECT_EQ(dw->inv_lib_xref_objectid().RowCount(), 0);
  dw->ue_export();
  dw->ue_dumpblock();
  EXPECT_TRUE(ui().file_dialogs.empty());
  EXPECT_TRUE(ui().messages.empty());
  EXPECT_FALSE(dw->iw_blockdump);
}

TEST_F(XrefTest, ReloadShowsTheChangedFileAndKeepsTheRowsOfAFileThatIsGone) {
  const QString file = path("lib.pbl");
  threeEntries().write(file.toStdString());
  w_s_library_xref* sheet = openXref(file);
  ASSERT_TRUE(sheet);
  udw_pbl_xref* dw = sheet->dw_lib;
  const long before = dw->report().RowCount();

  fixtures::LibraryBuilder changed;
  changed.add_entry("w_new.srw", std::string(3000, 'n'));
  changed.add_entry("m_menu.srm", std::string(20, 'q'));
  const fixtures::Library lib = changed.write(file.toStdString());
  // A filter in effect before the reload hides nothing after it.
  ASSERT_EQ(dw->SetFilter("blocktype = 'D'"), 1);
  ASSERT_EQ(dw->report().Filter(), 1);
  ASSERT_LT(dw->report().RowCount(), before);
  ASSERT_EQ(platform::triggerEvent(dw, "ue_reload"), 1);  // Reload (F5) reaches the grid so

  ASSERT_EQ(dw->report().RowCount(), static_cast<long>(lib.block_count()));
  EXPECT_EQ(dw->report().FilteredCount(), 0);
  EXPECT_NE(dw->report().RowCount(), before);
  ASSERT_EQ(dw->inv_lib_xref_objectid().RowCount(), 5);
  EXPECT_EQ(dw->inv_lib_xref_objectid().GetItemString(4, "objectname"), "w_new.srw");
  const std::map<int32_t, QString> owners = expectedOwners(lib);
  for (long r = 1; r <= dw->report().RowCount(); ++r)
    EXPECT_EQ(dw->report().displayText(r, kObjectidColumn), owners.at(static_cast<int32_t>(r)))
        << r;
  report::DataWindowChild* child = nullptr;
  ASSERT_EQ(dw->report().GetChild("objectid", child), 1);
  EXPECT_EQ(&child->store(), &dw->inv_lib_xref_objectid().store());

  // The file is gone: the user is told, and the grid shows the rows of the
  // last load again, in their own order, whatever the user did to them.
  dw->SetSort("blockid D");
  dw->report().Sort();
  dw->report().SetItem(1, "sequence", 99.0);
  ASSERT_TRUE(QFile::remove(file));
  dw->ue_reload();
  settle();
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].title, "FileOpen");
  EXPECT_EQ(ui().messages[0].text, "Cannot open file " + file);
  ASSERT_EQ(dw->report().RowCount(), static_cast<long>(lib.block_count()));
  for (long r = 1; r <= dw->report().RowCount(); ++r) {
    EXPECT_EQ(dw->report().GetItemNumber(r, "blockid"), static_cast<double>(r));
    EXPECT_EQ(dw->report().displayText(r, kObjectidColumn), owners.at(static_cast<int32_t>(r)))
        << r;
  }
  EXPECT_EQ(dw->report().GetItemNumber(dw->report().RowCount(), "sequence"), 0.0);
  ASSERT_EQ(dw->report().GetChild("objectid", child), 1);
  EXPECT_EQ(&child->store(), &dw->inv_lib_xref_objectid().store());
}

// What the grid shows for the block of row `row` against the engine's row of
// that block: block type, sequence, owner by name, next blocks.
void expectRowOfEngine(udw_pbl_xref& dw, long row, const unv_library& engine) {
  const auto block = dw.report().GetItemNumber(row, "blockid");
  ASSERT_TRUE(block) << row;
  const s_xref_block& r = engine.uf_get_xref_blocks().at(static_cast<size_t>(*block) - 1);
  EXPECT_EQ(dw.report().GetItemString(row, "blocktype").toStdString(),
            std::string(xref_block_tag(r.c_blocktype).substr(0, 1)))
      << row;
  EXPECT_EQ(dw.report().GetItemNumber(row, "sequence"), r.i_seq) << row;
  EXPECT_EQ(dw.report().GetItemNumber(row, "nextblock"), r.l_next_block) << row;
  const QString owner =
      r.i_object_idx >= 1
          ? QString::fromStdString(engine.uf_get_xref_objects()[r.i_object_idx - 1].s_objectname)
          : "0";
  EXPECT_EQ(dw.report().displayText(row, kObjectidColumn), owner) << row;
}

TEST_F(XrefTest, TheGridReadsTheEnginesRowsThroughSortFilterSharingAndReload) {
  const QString file = path("lib.pbl");
  threeEntries().write(file.toStdString());
  w_s_library_xref* sheet = openXref(file);
  ASSERT_TRUE(sheet);
  udw_pbl_xref* dw = sheet->dw_lib;
  const unv_library& engine = *dw->library();
  const std::vector<s_xref_block>& rows = engine.uf_get_xref_blocks();
  ASSERT_EQ(dw->report().RowCount(), static_cast<long>(rows.size()));
  // The block columns read the engine's rows themselves: no copy of them.
  const report::RowStore& store = dw->report().store();
  for (int c = 0; c < store.columnCount(); ++c)
    EXPECT_NE(store.column(c).in_place, report::InPlace::None) << c;
  EXPECT_EQ(store.column(0).field, reinterpret_cast<const char*>(&rows[0].l_blockid));

  // Sorted and filtered, every row still shows its block as the engine has it.
  dw->SetSort("objectid D, blockid A");
  dw->report().Sort();
  EXPECT_EQ(dw->report().displayText(1, kObjectidColumn), "f_util.srf");
  for (long r = 1; r <= dw->report().RowCount(); ++r) expectRowOfEngine(*dw, r, engine);
  ASSERT_EQ(dw->SetFilter("blocktype = 'D'"), 1);
  ASSERT_EQ(dw->report().Filter(), 1);
  const long data_blocks = std::count_if(
      rows.begin(), rows.end(), [](const s_xref_block& r) { return r.c_blocktype == 'D'; });
  ASSERT_EQ(dw->report().RowCount(), data_blocks);
  for (long r = 1; r <= dw->report().RowCount(); ++r) {
    EXPECT_EQ(dw->report().GetItemString(r, "blocktype"), "D");
    expectRowOfEngine(*dw, r, engine);
  }
  // Another grid sharing the rows, and a copy of the rows shown (as the
  // print preview takes them), show the same.
  report::grid::DataWindow other;
  other.report().setDataObject("dw_lib_xref_block");
  ASSERT_EQ(dw->report().ShareData(other.report()), 1);
  report::grid::DataWindow copy;
  copy.report().setDataObject("dw_lib_xref_block");
  ASSERT_EQ(dw->report().RowsCopyTo(copy.report()), 1);
  ASSERT_EQ(other.report().RowCount(), data_blocks);
  ASSERT_EQ(copy.report().RowCount(), data_blocks);
  for (long r = 1; r <= data_blocks; ++r)
    for (const char* c : {"blockid", "sequence", "objectid", "nextblock", "nextblock2"}) {
      EXPECT_EQ(other.report().GetItemNumber(r, c), dw->report().GetItemNumber(r, c)) << r << c;
      EXPECT_EQ(copy.report().GetItemNumber(r, c), dw->report().GetItemNumber(r, c)) << r << c;
    }
  // A report file of the grid holds the rows shown with the values the grid
  // reads in place, and opens again as they were.
  ASSERT_EQ(
      report::saveReport(dw->report(), path("blocks.psr"), report::SaveAsType::PSReport, true), 1);
  report::grid::DataWindow opened;
  ASSERT_EQ(opened.report().setDataObject(path("blocks.psr")), 1);
  ASSERT_EQ(opened.report().RowCount(), data_blocks);
  for (long r = 1; r <= data_blocks; ++r) {
    for (const char* c : {"blockid", "sequence", "objectid", "nextblock", "nextblock2"})
      EXPECT_EQ(opened.report().GetItemNumber(r, c), dw->report().GetItemNumber(r, c)) << r << c;
    EXPECT_EQ(opened.report().GetItemString(r, "blocktype"), "D") << r;
  }

  // A reload after the file changed: the grid, the grid that shares its
  // rows and the drop-down show the new rows, read in place in the memory
  // the last load filled (the grid let go of it while the load ran); the
  // copy keeps what it was given.
  const s_xref_block* memory = rows.data();
  fixtures::LibraryBuilder changed;
  changed.add_entry("w_new.srw", std::string(900, 'n'));
  const fixtures::Library now = changed.write(file.toStdString());
  dw->ue_reload();
  settle();
  EXPECT_EQ(engine.uf_get_xref_blocks().data(), memory);
  ASSERT_EQ(dw->report().RowCount(), static_cast<long>(engine.uf_get_xref_blocks().size()));
  EXPECT_EQ(other.report().RowCount(), dw->report().RowCount());
  for (long r = 1; r <= dw->report().RowCount(); ++r) {
    EXPECT_EQ(dw->report().GetItemNumber(r, "blockid"), static_cast<double>(r));
    EXPECT_EQ(other.report().GetItemNumber(r, "blockid"), static_cast<double>(r));
    expectRowOfEngine(*dw, r, engine);
  }
  EXPECT_EQ(dw->report().displayText(blockOf(now.entries[0].blocks[0]), kObjectidColumn),
            "w_new.srw");
  report::DataWindowChild* child = nullptr;
  ASSERT_EQ(dw->report().GetChild("objectid", child), 1);
  EXPECT_EQ(&child->store(), &dw->inv_lib_xref_objectid().store());
  EXPECT_EQ(copy.report().RowCount(), data_blocks);
  EXPECT_EQ(copy.report().GetItemString(1, "blocktype"), "D");
}

TEST_F(XrefTest, BothLibrarySheetsReportAFileThatCannotBeOpenedOnceTheHandlerHasReturned) {
  const QString folder = path("folder.pbl");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString missing = path("later.pbl");
  for (const QString& file : {folder, missing}) {
    for (const bool xref : {false, true}) {
      ui().clear();
      QWidget* sheet = xref ? static_cast<QWidget*>(new w_s_library_xref) : new w_s_library_dump;
      ASSERT_TRUE(frame->openSheet(sheet));
      report::grid::DataWindow* grid = nullptr;
      if (auto* x = qobject_cast<w_s_library_xref*>(sheet)) {
        x->wf_set_filename(file);
        grid = x->dw_lib;
      } else {
        auto* d = qobject_cast<w_s_library_dump*>(sheet);
        d->wf_set_filename(file);
        grid = d->dw_lib_blocks;
      }
      const std::string what = (xref ? "xref " : "dump ") + file.toStdString();
      EXPECT_TRUE(ui().messages.empty()) << what;
      settle();
      EXPECT_EQ(sheet->windowTitle(), file) << what;
      EXPECT_EQ(grid->report().RowCount(), 0) << what;
      ASSERT_EQ(ui().messages.size(), 1u) << what;
      EXPECT_EQ(ui().messages[0].title, "FileOpen") << what;
      EXPECT_EQ(ui().messages[0].text, "Cannot open file " + file) << what;
    }
  }
  // Once the file is there, Reload shows it.
  const fixtures::Library lib = threeEntries().write(missing.toStdString());
  w_s_library_xref* sheet = frame->sheets<w_s_library_xref>().back();
  ui().clear();
  ASSERT_EQ(platform::triggerEvent(sheet->dw_lib, "ue_reload"), 1);
  settle();
  EXPECT_EQ(sheet->dw_lib->report().RowCount(), static_cast<long>(lib.block_count()));
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(XrefTest, AFileOfMoreBlocksThanAGridHoldsIsRefusedWithAMessage) {
  VENDRAK_SKIP_UNLESS(fixtures::sparse_files_reach(uint64_t{1} << 40),
                      "no sparse file of 1 TiB here");
  // A sparse file of 1 TiB that starts with a library.
  const QString file = path("huge.pbl");
  threeEntries().write(file.toStdString());
  std::error_code error;
  std::filesystem::resize_file(file.toStdString(), uint64_t{1} << 40, error);
  ASSERT_FALSE(error) << error.message();
  w_s_library_xref* sheet = openXref(file);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->windowTitle(), file);
  EXPECT_EQ(sheet->dw_lib->report().RowCount(), 0);
  EXPECT_EQ(sheet->dw_lib->inv_lib_xref_objectid().RowCount(), 0);
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].title, "FileOpen");
  EXPECT_EQ(ui().messages[0].text,
            file +
                " could not be read: it has more blocks than a grid can hold (at most "
                "4,194,304, the blocks of 2 GiB).");
  // The entry dump of the same file reads its entries as always.
  auto* dump = new w_s_library_dump;
  ASSERT_TRUE(frame->openSheet(dump));
  dump->wf_set_filename(file);
  settle();
  EXPECT_EQ(dump->dw_lib_blocks->report().RowCount(), 3);
  EXPECT_EQ(ui().messages.size(), 1u);
}

TEST_F(XrefTest, ALoadThatRunsOutOfMemoryIsToldOnceAndTheProgramGoesOn) {
  const QString file = path("lib.pbl");
  threeEntries().write(file.toStdString());
  QWidget grid;
  EXPECT_EQ(views::load_library(&grid, "blocks", file.toStdString(),
                                []() -> int16_t { throw std::bad_alloc(); }),
            views::k_load_threw);
  EXPECT_TRUE(ui().messages.empty());  // not inside the handler
  settle();
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].title, "FileOpen");
  EXPECT_EQ(ui().messages[0].text, file + " could not be read: not enough memory.");
}

// Runs `during` from a timer while a long load (one that shows the busy
// dialog) runs, then settles.
void whileALoadRuns(QWidget* parent, const std::function<void()>& during) {
  bool ran = false;
  QTimer::singleShot(40, [&] {
    during();
    ran = true;
  });
  views::run_busy(
      parent, "Loading", [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }, 10);
  EXPECT_TRUE(ran);
  settle();
}

TEST_F(XrefTest, DuringALoadNeitherLibrarySheetClosesAndReloadsWaitUntilItHasEnded) {
  const QString file = path("lib.pbl");
  const fixtures::Library lib = threeEntries().write(file.toStdString());
  auto* dump = new w_s_library_dump;
  ASSERT_TRUE(frame->openSheet(dump));
  dump->wf_set_filename(file);
  w_s_library_xref* xref = openXref(file);
  ASSERT_TRUE(xref);
  dump->dw_lib_blocks->report().Reset();
  xref->dw_lib->report().Reset();
  long during_dump = -1, during_xref = -1;
  whileALoadRuns(frame.get(), [&] {
    // The user (or the frame, which closes its sheets first) closes them.
    EXPECT_FALSE(dump->parentWidget()->close());
    EXPECT_FALSE(xref->parentWidget()->close());
    dump->dw_lib_blocks->ue_reload();
    xref->dw_lib->ue_reload();
    during_dump = dump->dw_lib_blocks->report().RowCount();
    during_xref = xref->dw_lib->report().RowCount();
  });
  EXPECT_EQ(during_dump, 0);
  EXPECT_EQ(during_xref, 0);
  EXPECT_EQ(frame->sheets<w_s_library_dump>().size(), 1u);
  EXPECT_EQ(frame->sheets<w_s_library_xref>().size(), 1u);
  // The reloads ran once the load had ended.
  EXPECT_EQ(dump->dw_lib_blocks->report().RowCount(), 3);
  EXPECT_EQ(xref->dw_lib->report().RowCount(), static_cast<long>(lib.block_count()));
  // Afterwards both close as usual.
  EXPECT_TRUE(xref->parentWidget()->close());
  EXPECT_TRUE(dump->parentWidget()->close());
  EXPECT_TRUE(ui().messages.empty());
}

// ----------------------------------------------------------------- sheet

TEST_F(XrefTest, SheetTitleContractAndIndependentReaders) {
  threeEntries().write(path("a.pbl").toStdString());
  auto* fresh = new w_s_library_xref;
  EXPECT_EQ(fresh->windowTitle(), "Library XRef");
  EXPECT_TRUE(platform::hasEvent(fresh->dw_lib, "ue_reload"));
  delete fresh;
  settle();
  frame->opened = frame->closed = 0;

  struct Routing : platform::mdi::MenuRouting {
    QStringList subscribed{"<none>"};
    int focus = 0;
    void changeBySubscription(const QStringList& events) override { subscribed = events; }
    void controlGetFocus() override { ++focus; }
  } routing;
  auto registration = std::make_unique<platform::mdi::MenuRoutingRegistration>(&routing);

  w_s_library_xref* one = openXref(path("a.pbl"));
  w_s_library_xref* two = openXref(path("a.pbl"));
  ASSERT_TRUE(one && two);
  EXPECT_EQ(frame->opened, 2);
  EXPECT_NE(one->library(), two->library());
  EXPECT_EQ(one->dw_lib->library(), one->library());
  EXPECT_EQ(one->dw_lib->report().RowCount(), two->dw_lib->report().RowCount());
  EXPECT_EQ(one->inv_mnu_ifc.is_event, QStringList{"ue_reload"});

  // Activation tells the menu the subscriptions; the grid's focus and its
  // edit field are reported as focus changes.
  one->activate();
  EXPECT_EQ(routing.subscribed, QStringList{"ue_reload"});
  routing.focus = 0;
  one->dw_lib->focusReceived();
  EXPECT_EQ(routing.focus, 1);
  platform::triggerEvent(one, "ue_control_editaction");
  EXPECT_EQ(routing.focus, 2);

  // The grid fills the sheet.
  one->resize(640, 480);
  EXPECT_EQ(one->dw_lib->geometry(), QRect(0, 0, 640, 480));

  // Closing one leaves the other working, Reload included.
  one->parentWidget()->close();
  settle();
  EXPECT_EQ(frame->closed, 1);
  two->dw_lib->ue_reload();
  EXPECT_GT(two->dw_lib->report().RowCount(), 0);
  EXPECT_TRUE(ui().messages.empty());
  two->parentWidget()->close();
  settle();
  registration.reset();
}

TEST_F(XrefTest, ColumnWidthsLiveInTheSettingsFileAndOtherwiseStayAsDesigned) {
  fixtures::LibraryBuilder b;
  b.add_entry("w_a_window_with_a_rather_long_name.srw", std::string(700, 'w'));
  b.write(path("a.pbl").toStdString());

  // No stored widths: after the load every column keeps its designed width,
  // whatever its title or the owners' names, and the sheet its designed size.
  w_s_library_xref* first = openXref(path("a.pbl"));
  ASSERT_TRUE(first);
  const std::pair<const char*, const char*> designed[] = {
      {"blockid", "247"},  {"blocktype", "283"}, {"sequence", "265"},
      {"objectid", "229"}, {"nextblock", "293"}, {"nextblock2", "315"}};
  for (const auto& [column, width] : designed)
    EXPECT_EQ(first->dw_lib->report().Describe(QStringLiteral("%1.width").arg(column)), width)
        << column;
  EXPECT_EQ(first->size(), QSize(layout_units::x(1870), layout_units::y(1568)));

  // The widths are stored when the sheet closes, under the sheet's class and
  // the grid's name, and the next sheet opens with them.
  first->dw_lib->report().Modify("objectid.width=700");
  first->parentWidget()->close();
  settle();
  const QString layout =
      gnv_app->uf_profilestring("w_s_library_xref", "dw_lib_grid_layout", "<none>");
  EXPECT_TRUE(layout.contains("objectid 700 ")) << layout.toStdString();
  EXPECT_EQ(gnv_app->uf_profilestring("w_s_library_xref", "dw_lib_sort_expr", "<none>"), "<none>");
  EXPECT_EQ(gnv_app->uf_profilestring("w_s_library_dump", "dw_lib_blocks_grid_layout", "<none>"),
            "<none>");

  w_s_library_xref* second = openXref(path("a.pbl"));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->dw_lib->report().Describe("objectid.width"), "700");
}

// ----------------------------------------------------------------- pop-up

TEST_F(XrefTest, PopupOffersTheCommandsOfEachGridAndPostsThemToTheGridClicked) {
  threeEntries().write(path("a.pbl").toStdString());
  auto* dump = new w_s_library_dump;
  ASSERT_TRUE(frame->openSheet(dump));
  dump->wf_set_filename(path("a.pbl"));
  w_s_library_xref* x1 = openXref(path("a.pbl"));
  w_s_library_xref* x2 = openXref(path("a.pbl"));
  ASSERT_TRUE(x1 && x2);
  settle();

  // One menu for all cross-reference grids, another for the entry dumps.
  m_popup* xmenu = udw_pbl_xref::im_popup();
  m_popup* dmenu = udw_pbl_dump::im_popup();
  ASSERT_TRUE(xmenu && dmenu);
  EXPECT_NE(xmenu, dmenu);

  struct Case {
    report::grid::DataWindow* grid;
    m_popup* menu;
    bool dump_only;
  } cases[] = {{x1->dw_lib, xmenu, false}, {dump->dw_lib_blocks, dmenu, true}};
  for (const Case& c : cases) {
    // A right click on row 3 makes it current and pops the menu up.
    c.grid->show();
    const QPoint p = pointOfRow(*c.grid, 3);
    ASSERT_NE(p.y(), -1) << c.grid->objectName().toStdString() << " " << c.grid->width() << "x"
                         << c.grid->height();
    c.grid->mouseEventAt(p, 2);
    EXPECT_EQ(c.grid->report().GetRow(), 3);
    EXPECT_EQ(c.menu->dw_popup(), c.grid);
    EXPECT_TRUE(c.menu->m_rows()->isVisible());
    c.menu->m_rows()->hide();

    for (const char* item : {"m_sortieren", "m_filter", "m_fontsize", "m_export", "m_dumpblock",
                             "m_vercontrolinfo", "m_small", "m_medium", "m_large"})
      EXPECT_TRUE(c.menu->item(item)->isEnabled()) << item;
    for (const char* item : {"m_exportandrun", "m_viewsource", "m_xref"})
      EXPECT_EQ(c.menu->item(item)->isEnabled(), c.dump_only) << item;
  }

  // A right click below the last row keeps the current row and still pops up.
  {
    udw_pbl_xref* dw = x1->dw_lib;
    dw->SetRow(2);
    QPoint below(-1, -1);
    for (int y = dw->height() - 1; y > 0 && below.y() < 0; --y)
      if (dw->bandAt(QPoint(dw->width() / 2, y)) == "detail\t0") below = QPoint(dw->width() / 2, y);
    ASSERT_NE(below.y(), -1);
    dw->mouseEventAt(below, 2);
    EXPECT_EQ(dw->report().GetRow(), 2);
    EXPECT_TRUE(xmenu->m_rows()->isVisible());
    xmenu->m_rows()->hide();
  }

  // The items, in order, with their texts.
  QStringList texts;
  for (QAction* a : xmenu->m_rows()->actions()) texts << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(texts, (QStringList{"&Sort...", "&Filter...", "-", "Fontsi&ze", "-",
                                "E&xport Object...", "Export and &Run...", "&View Source...",
                                "&Dump Block...", "Ver. Control &Info...", "&XRef..."}));
  // The README says the pop-up offers Print Preview only where it does: the
  // Data menu has it.
  QFile readme(QStringLiteral(VENDRAK_SOURCE_DIR "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString guide = QString::fromUtf8(readme.readAll());
  const qsizetype preview_at = guide.indexOf("Data > Print Preview");
  ASSERT_GE(preview_at, 0);
  const QString preview_line =
      guide.mid(preview_at, guide.indexOf(" shows ", preview_at) - preview_at);
  const bool offered = std::any_of(texts.begin(), texts.end(), [](QString t) {
    return t.remove(u'&').contains(QLatin1String("Print Preview"));
  });
  EXPECT_EQ(preview_line.contains("pop-up"), offered) << preview_line.toStdString();

  // A command is posted: it reaches the grid clicked last, after the click.
  x2->dw_lib->SetRow(1);
  platform::triggerEvent(x2->dw_lib, "ue_popup");
  xmenu->m_rows()->hide();
  xmenu->item("m_large")->trigger();
  EXPECT_EQ(x2->dw_lib->report().Describe("datawindow.zoom"), "100");
  settle();
  EXPECT_EQ(x2->dw_lib->report().Describe("datawindow.zoom"), "120");
  EXPECT_EQ(x1->dw_lib->report().Describe("datawindow.zoom"), "100");

  // The check mark follows the zoom of the grid the menu was opened for,
  // each time the user moves onto "Fontsize".
  struct Zoom {
    const char* modify;
    bool small, medium, large;
  } zooms[] = {{"datawindow.zoom=110", false, true, false},
               {"datawindow.zoom=100", true, false, false},
               {"datawindow.zoom=120", false, false, true},
               {"datawindow.zoom=135", false, false, false}};
  for (const Zoom& z : zooms) {
    x2->dw_lib->report().Modify(z.modify);
    xmenu->m_fontsize()->popup(QPoint(10, 10));  // "selected": about to open the sub-menu
    xmenu->m_fontsize()->hide();
    EXPECT_EQ(xmenu->item("m_small")->isChecked(), z.small) << z.modify;
    EXPECT_EQ(xmenu->item("m_medium")->isChecked(), z.medium) << z.modify;
    EXPECT_EQ(xmenu->item("m_large")->isChecked(), z.large) << z.modify;
  }

  // The last cross-reference grid takes the shared menu with it.
  x1->parentWidget()->close();
  settle();
  EXPECT_EQ(udw_pbl_xref::im_popup(), xmenu);
  x2->parentWidget()->close();
  settle();
  EXPECT_EQ(udw_pbl_xref::im_popup(), nullptr);
  EXPECT_EQ(udw_pbl_xref::si_instance_cnt(), 0);
}

TEST_F(XrefTest, XRefOfTheEntryDumpOpensTheCrossReferenceOfItsLibrary) {
  const fixtures::Library lib = threeEntries().write(path("a.pbl").toStdString());
  auto* dump = new w_s_library_dump;
  ASSERT_TRUE(frame->openSheet(dump));
  dump->wf_set_filename(path("a.pbl"));
  settle();
  platform::triggerEvent(dump->dw_lib_blocks, "ue_popup");
  udw_pbl_dump::im_popup()->m_rows()->hide();
  udw_pbl_dump::im_popup()->item("m_xref")->trigger();
  EXPECT_TRUE(frame->sheets<w_s_library_xref>().empty());
  settle();
  ASSERT_EQ(frame->sheets<w_s_library_xref>().size(), 1u);
  w_s_library_xref* x = frame->sheets<w_s_library_xref>()[0];
  EXPECT_EQ(x->windowTitle(), path("a.pbl"));
  EXPECT_EQ(x->dw_lib->report().RowCount(), static_cast<long>(lib.block_count()));

  // Closing the entry dump leaves the cross-reference on its own reader.
  dump->parentWidget()->close();
  settle();
  x->dw_lib->ue_reload();
  EXPECT_EQ(x->dw_lib->report().RowCount(), static_cast<long>(lib.block_count()));
}

// ----------------------------------------------------------------- commands

TEST_F(XrefTest, ExportWritesTheDataChainFromTheChosenBlockOn) {
  const fixtures::Library lib = threeEntries().write(path("a.pbl").toStdString());
  w_s_library_xref* sheet = openXref(path("a.pbl"));
  ASSERT_TRUE(sheet);
  udw_pbl_xref* dw = sheet->dw_lib;

  // From the middle of w_main's chain: that block's data and the rest.
  const std::string chain_data = "main" + std::string(1200, 'm');
  const long middle = blockOf(lib.entries[0].blocks[1]);
  dw->SetRow(middle);
  const QString out = path("chain.raw");
  ui().file_answers.push_back({1, out, "chain.raw"});
  dw->ue_export();
  ASSERT_EQ(ui().file_dialogs.size(), 1u);
  const QString proposed = QStringLiteral("Start_at_block_%1.raw").arg(middle);
  EXPECT_EQ(ui().file_dialogs[0].title, "Save");
  EXPECT_EQ(ui().file_dialogs[0].filename, proposed);
  EXPECT_EQ(ui().file_dialogs[0].pathname, proposed);
  EXPECT_EQ(readFile(out),
            QByteArray::fromStdString(chain_data.substr(fixtures::kDataBytesPerBlock)));

  // From the first block of an entry: the whole chain.
  dw->SetRow(blockOf(lib.entries[1].blocks[0]));
  ui().file_answers.push_back({1, out, "chain.raw"});
  ui().message_answers.push_back(1);  // replace: yes
  dw->ue_export();
  EXPECT_EQ(readFile(out), QByteArray(600, 'd'));

  // Block 1 lies at offset 0, which starts no chain: no dialog, nothing written.
  ui().clear();
  dw->SetRow(1);
  dw->ue_export();
  EXPECT_TRUE(ui().file_dialogs.empty());
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(XrefTest, DumpBlockUsesOneWindowAndTheReaderGoesWithTheLastHolder) {
  threeEntries().write(path("a.pbl").toStdString());
  w_s_library_xref* sheet = openXref(path("a.pbl"));
  ASSERT_TRUE(sheet);
  udw_pbl_xref* dw = sheet->dw_lib;

  dw->SetRow(1);
  dw->ue_dumpblock();
  QPointer<w_blockdump> window = dw->iw_blockdump;
  ASSERT_TRUE(window);
  EXPECT_EQ(window->offset(), 0u);
  EXPECT_EQ(window->windowTitle(), "Block Dump: " + path("a.pbl"));
  EXPECT_EQ(window->reader(), dw->inv_block_reader);

  dw->SetRow(3);
  dw->ue_dumpblock();
  EXPECT_EQ(dw->iw_blockdump, window);
  EXPECT_EQ(window->offset(), 2u * kBlockSize);

  // The window outlives the sheet and goes on reading through the reader;
  // once it is closed too, the reader, and with it the open file, is gone.
  std::weak_ptr<unv_block_reader> reader = dw->inv_block_reader;
  EXPECT_GT(reader.lock()->uf_get_filenum(), 0);
  sheet->parentWidget()->close();
  settle();
  ASSERT_TRUE(window);
  ASSERT_FALSE(reader.expired());
  EXPECT_EQ(window->wf_read_block(kBlockSize), 1);
  window->close();
  settle();
  EXPECT_FALSE(window);
  EXPECT_TRUE(reader.expired());
}

TEST_F(XrefTest, VersionControlRecordsOnlyForPbl) {
  struct Case {
    const char* name;
    bool opens;
  } cases[] = {{"lib.pbd", false}, {"LIB.PBL", true}, {"app.exe", false}, {"oddpbl", true}};
  for (const Case& c : cases) {
    ui().clear();
    for (QMdiSubWindow* sub : frame->area->subWindowList()) delete sub;
    auto library = std::make_shared<unv_library>();
    library->uf_set_filename(path(c.name).toStdString());
    udw_pbl_xref grid;
    grid.uf_set_library(library);
    grid.ue_object_info();
    std::vector<QString> opened;
    for (w_s_library_object_info* sheet : frame->sheets<w_s_library_object_info>())
      opened.push_back(sheet->windowTitle());
    if (c.opens) {
      EXPECT_TRUE(ui().messages.empty()) << c.name;
      EXPECT_EQ(opened, std::vector<QString>{path(c.name)}) << c.name;
    } else {
      ASSERT_EQ(ui().messages.size(), 1u) << c.name;
      EXPECT_EQ(ui().messages[0].title, "Object Info");
      EXPECT_EQ(ui().messages[0].text,
                "Object Info (Registered/Checked in/Checked out)\r\nis only available for PBLs");
      EXPECT_TRUE(opened.empty()) << c.name;
    }
  }
}

// The libraries made by the product line: every block a row, every owner
// shown by the name the engine gives it.
class XrefRealDataTest : public XrefTest {};

TEST_F(XrefRealDataTest, LibrariesShowTheEnginesRowsAndOwners) {
  namespace fs = std::filesystem;
  VENDRAK_SKIP_WITHOUT_REAL_DATA();
  for (const char* name : fixtures::kRealLibraries) {
    const fs::path file = fixtures::real_data_folder() / name;
    unv_library engine;
    engine.uf_set_filename(file.string());
    ASSERT_EQ(engine.uf_load_library_xref(), 1);
    const std::vector<s_xref_block>& blocks = engine.uf_get_xref_blocks();
    const std::vector<s_xref_libentry>& objects = engine.uf_get_xref_objects();

    w_s_library_xref* sheet = openXref(QString::fromStdString(file.string()));
    ASSERT_TRUE(sheet);
    udw_pbl_xref* dw = sheet->dw_lib;
    ASSERT_EQ(dw->report().RowCount(), static_cast<long>(blocks.size())) << file;
    ASSERT_EQ(dw->inv_lib_xref_objectid().RowCount(), static_cast<long>(objects.size()));
    for (size_t i = 0; i < blocks.size(); ++i) {
      const int idx = blocks[i].i_object_idx;
      const QString expected =
          idx >= 1 && static_cast<size_t>(idx) <= objects.size()
              ? QString::fromLatin1(objects[static_cast<size_t>(idx) - 1].s_objectname)
              : QString::number(idx);
      ASSERT_EQ(dw->report().displayText(static_cast<long>(i) + 1, kObjectidColumn), expected)
          << file << " block " << i + 1;
    }
    sheet->parentWidget()->close();
    settle();
  }
}

}  // namespace
