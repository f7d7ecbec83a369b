// The file-monitor sheet on logs written here against fixture libraries: what
// every logged access maps to, the import of odd lines, the library reader
// cache that all sheets share, and the sheet's title, copy and settings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/unv_library.h"
#include "platform/file/file.h"
#include "platform/ini/profile.h"
#include "platform/mdi/named_event.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/real_data.h"
#include "tests/fixtures/skip_unless.h"
#include "tests/fixtures/sparse_file.h"
#include "tests/support/gui_test.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_files.h"
#include "tests/support/test_services.h"
#include "views/busy_load.h"
#include "views/udw_base.h"
#include "views/udw_pbl_xref.h"
#include "views/unv_pb_to_filemon.h"
#include "views/w_s_filemon.h"
#include "views/w_s_library_xref.h"

namespace {

using fixtures::kBlockSize;

// One log line: sequence, time, process, request, path, result, other.
QByteArray logLine(int seq, const char* request, const QString& path, const QString& other) {
  // Seven fields with tabs between them. The seconds are the sequence modulo 60 in two digits, so
  // large numbers still give a valid time: 20,000 becomes 10:00:20. The three texts go in with one
  // arg() call, so a percent sign followed by a digit in a path is not taken for a place marker.
  return QStringLiteral("%1\t10:00:%2 AM\tpb080.exe:1200\t%3\t%4\tSUCCESS\t%5")
      .arg(seq)
      .arg(seq % 60, 2, 10, QLatin1Char('0'))
      .arg(QLatin1String(request), path, other)
      .toUtf8();
}

// The spelling matters: the mapping test shows that a lower-case "offset" or text after the length
// makes the access map to nothing. The 64-bit parameters let a test name values beyond the range
// the sheet accepts.
QString access(uint64_t offset, uint64_t length) {
  return QStringLiteral("Offset: %1 Length: %2").arg(offset).arg(length);
}

// Gives each test a temporary folder for its logs and libraries, services started on that folder,
// and a TMPDIR inside it, so that a copy left behind can be found.
class FilemonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The recorded messages are global to the test program, so those of an earlier test are
    // dropped before this one counts its own.
    testing_support::globalUi().clear();
    services_.emplace(dir_.path());
    // The sheet's temporary copies go to a folder of the test's own.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("tmp")));
    // Kept for TearDown, because the environment belongs to the whole process.
    old_tmpdir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(path("tmp")));
  }
  void TearDown() override {
    // Later tests in the same process would otherwise be pointed at a folder that is deleted with
    // this fixture.
    qputenv("TMPDIR", old_tmpdir_);
    services_.reset();
  }
  // Declared before dir_, so it would be destroyed after the folder. The reset in TearDown ends
  // the services while the folder still exists.
  std::optional<testing_support::TestServices> services_;

  QString path(const QString& name) const { return dir_.filePath(name); }

  // The line end follows the last line too. The check is an EXPECT because a fatal gtest assertion
  // cannot be used in a function that returns a value.
  QString writeLog(const QString& name, const QList<QByteArray>& lines,
                   const QByteArray& eol = "\r\n") {
    QByteArray bytes;
    for (const QByteArray& line : lines) bytes += line + eol;
    EXPECT_TRUE(testing_support::writeFile(path(name), bytes));
    return path(name);
  }

  static QStringList objects(const udw_base& grid) {
    QStringList out;
    // Report rows count from 1.
    for (long r = 1; r <= grid.report().RowCount(); ++r)
      out << grid.report().GetItemString(r, "object");
    return out;
  }

  QTemporaryDir dir_;
  QByteArray old_tmpdir_;
};

// Two libraries: "Lib.PBL" (w_main.srw in blocks 9-11, d_list.srd in 12-13)
// and "b.pbd" (f_util.srf).
class FilemonMapping : public FilemonTest {
 protected:
  void SetUp() override {
    // Comes first, because the libraries below are written into the folder it checks.
    FilemonTest::SetUp();
    fixtures::LibraryBuilder a;
    // Both entries are longer than one 512-byte block, so an access can stay inside one chain,
    // cross its blocks, or run from one entry into the next.
    a.add_entry("w_main.srw", std::string(1200, 'm'));
    a.add_entry("d_list.srd", std::string(600, 'd'));
    lib_ = a.write(path("Lib.PBL").toStdString());
    fixtures::LibraryBuilder b;
    b.add_entry("f_util.srf", std::string(100, 'f'));
    pbd_ = b.write(path("b.pbd").toStdString());
  }
  // What the builder reports about the blocks it laid out. The tests take their offsets from here
  // and not from fixed numbers.
  fixtures::Library lib_;
  fixtures::Library pbd_;
};

TEST_F(FilemonMapping, EveryAccessNamesTheOwnersOfTheBlocksItTouches) {
  const QString pbl = path("Lib.PBL");
  const std::vector<uint32_t>& main_blocks = lib_.entries[0].blocks;
  const std::vector<uint32_t>& list_blocks = lib_.entries[1].blocks;
  ASSERT_EQ(main_blocks.size(), 3u);
  // The access that starts at the last byte of w_main.srw's chain depends on this: its second byte
  // must fall into d_list.srd.
  ASSERT_EQ(list_blocks.front(), main_blocks.back() + kBlockSize);  // the chains follow each other
  const uint32_t last = lib_.block_count();
  // d_list.srd has to own the last block of the file, so that an access running on from it leaves
  // the library.
  ASSERT_EQ(list_blocks.back(), (last - 1) * kBlockSize);
  const QString eof = QStringLiteral("; read over EOF?");
  struct Case {
    QByteArray line;
    QString object;
  };
  // An access touches the blocks from offset / 512 to (offset + length - 1) / 512. Offset 1000
  // with length 600 ends at byte 1599 and so touches blocks 1 to 3 counted from 0. Neighbouring
  // blocks of one owner give its name once, but each block past the end adds its own mark: 100
  // bytes into the last block, 1536 bytes reach three blocks beyond it. An access that starts past
  // the end gives nothing at all.
  const Case cases[] = {
      {"#\tTime\tProcess\tRequest\tPath\tResult\tOther", ""},
      {logLine(1, "OPEN", pbl, "Options: Open  Access: All"), ""},
      {logLine(2, "READ", pbl, access(0, 512)), "HDR*"},
      {logLine(3, "READ", pbl, access(0, 1000)), "HDR*; FRE*"},
      {logLine(4, "READ", pbl, access(1000, 600)), "FRE*; NOD*"},  // blocks 2 to 4
      {logLine(5, "READ", pbl, access(600, 100)), "FRE*"},
      {logLine(6, "READ", pbl, access(1024, 3072)), "NOD*"},  // the node's untagged blocks
      {logLine(7, "READ", pbl, access(main_blocks[0], 3 * 512)), "w_main.srw"},
      {logLine(8, "WRITE", pbl, access(main_blocks[2] + 511, 2)), "w_main.srw; d_list.srd"},
      {logLine(9, "READ", pbl, access(list_blocks.back() + 100, 3 * 512)),
       "d_list.srd" + eof + eof + eof},
      {logLine(10, "READ", pbl, access(uint64_t{last} * 512, 512)), ""},  // past the end
      {logLine(11, "READ", pbl, access(0, 0)), ""},
      {logLine(12, "READ", pbl, "Offset:   0   Length:   512  "), "HDR*"},
      {logLine(13, "READ", pbl, "Offset: 0"), ""},
      {logLine(14, "READ", pbl, "offset: 0 Length: 512"), ""},
      {logLine(15, "READ", pbl, "Offset: -512 Length: 512"), ""},
      {logLine(16, "READ", pbl, "Offset: +0 Length: 512"), ""},
      {logLine(17, "READ", pbl, "Offset: 1,024 Length: 512"), ""},
      {logLine(18, "READ", pbl, "Offset: 0 Length: 512 Flags: 0"), ""},
      {logLine(19, "READ", pbl, access(0, 2147483648u)), ""},  // beyond 32 bits
      {logLine(20, "READ", pbl, access(2147483647u, 1)), ""},
      {logLine(21, "READ", path("lib.pbl"), access(0, 512)), ""},  // another path: no such file
      {logLine(22, "WRITE", path("b.pbd"), access(pbd_.entries[0].blocks[0], 512)), "f_util.srf"},
      {logLine(23, "READ", path("notes.log"), access(0, 512)), ""},
      {logLine(24, "READ", path("b.pbd.bak"), access(0, 512)), ""},
      // Lines that do not fit the columns are imported as far as they go.
      {"25\t10:00:25 AM\tpb080.exe:1200", ""},
      {logLine(26, "READ", pbl, access(0, 512)) + "\tstray\tfields", "HDR*"},
      {"x27\t10:00:27 AM\tpb080.exe:1200\tREAD\t" + pbl.toUtf8() + "\tSUCCESS\t" +
           access(0, 512).toUtf8(),
       "HDR*"},
  };
  QList<QByteArray> lines;
  for (const Case& c : cases) lines << c.line;
  const QString log = writeLog("access.log", lines);

  w_s_filemon sheet;
  sheet.wf_load_file(log);
  udw_base& grid = *sheet.dw_filemon;
  // The heading and the malformed lines become rows as well, so rows and cases pair up by
  // position.
  ASSERT_EQ(grid.report().RowCount(), static_cast<long>(std::size(cases)));
  for (long r = 1; r <= grid.report().RowCount(); ++r)
    EXPECT_EQ(grid.report().GetItemString(r, "object"), cases[r - 1].object)
        << "line " << r << ": " << cases[r - 1].line.toStdString();
  // The fields as the log gives them.
  EXPECT_EQ(grid.report().GetItemNumber(3, "sequence"), 2.0);
  // The heading is row 1, so row 3 is the line with sequence 2 and the time 10:00:02.
  EXPECT_EQ(grid.report().GetItemTime(3, "time"), QTime(10, 0, 2));
  EXPECT_EQ(grid.report().GetItemString(3, "process"), "pb080.exe:1200");
  EXPECT_EQ(grid.report().GetItemString(3, "request"), "READ");
  EXPECT_EQ(grid.report().GetItemString(3, "path"), pbl);
  EXPECT_EQ(grid.report().GetItemString(3, "result"), "SUCCESS");
  EXPECT_EQ(grid.report().GetItemString(3, "other"), "Offset: 0 Length: 512");
  // "#" is no number, so the value is null, while the text columns take the words of the heading
  // as they are.
  EXPECT_FALSE(grid.report().GetItemNumber(1, "sequence").has_value());  // the heading line
  EXPECT_EQ(grid.report().GetItemString(1, "other"), "Other");
  EXPECT_EQ(grid.report().GetItemString(26, "path"), "");                        // too few fields
  EXPECT_EQ(grid.report().GetItemString(27, "other"), "Offset: 0 Length: 512");  // too many
  // "x27" is no number either, yet the same line is still mapped to its owner.
  EXPECT_FALSE(grid.report().GetItemNumber(28, "sequence").has_value());
  // Odd lines and paths without a library are passed over silently.
  EXPECT_TRUE(testing_support::globalUi().messages.empty());
}

TEST_F(FilemonMapping, LongOwnerTextsAreCutToTheColumn) {
  // 40 entries of one block each with long names.
  fixtures::LibraryBuilder b;
  // Uncut, the first line's text would have about 1,350 characters: 1,270 for the forty names and
  // 78 for the separators.
  for (int i = 0; i < 40; ++i)
    b.add_entry(QStringLiteral("an_entry_with_a_long_name_%1.srw").arg(i).toStdString(), "x");
  // The second access starts in the last block and covers 4,194,304 blocks, all but one past the
  // end. At 16 characters a mark, the full text would be some 67 million characters long, so this
  // also exercises the cut on a very large range.
  const fixtures::Library many = b.write(path("many.pbl").toStdString());
  const QString log =
      writeLog("long.log",
               {logLine(1, "READ", path("many.pbl"), access(many.entries[0].blocks[0], 40 * 512)),
                // The most past the end a log can name: 4 million blocks.
                logLine(2, "READ", path("many.pbl"),
                        access(uint64_t{many.block_count() - 1} * 512, 2147483647u))});
  w_s_filemon sheet;
  sheet.wf_load_file(log);
  const QStringList texts = objects(*sheet.dw_filemon);
  ASSERT_EQ(texts.size(), 2);
  for (const QString& text : texts) {
    // The length includes the ellipsis that takes the place of the rest.
    EXPECT_EQ(text.size(), unv_pb_to_filemon::ics_object_length) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QChar(0x2026))) << text.toStdString();
  }
  EXPECT_TRUE(
      texts[0].startsWith("an_entry_with_a_long_name_0.srw; an_entry_with_a_long_name_1.srw; "));
  // The entry added last owns the last block, so its name comes before the marks.
  EXPECT_TRUE(texts[1].startsWith(QString::fromStdString(many.entries.back().name) +
                                  "; read over EOF?; read over EOF?"));
}

TEST_F(FilemonMapping, AFifoOrAFolderNamedInALogMapsToNothing) {
  // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
  // here, so a plain open would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.pbl")).constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.pbl")));
  // The third line shows that mapping goes on after the two paths that cannot be read.
  const QString log = writeLog("pipe.log", {logLine(1, "READ", path("pipe.pbl"), access(0, 512)),
                                            logLine(2, "READ", path("folder.pbl"), access(0, 512)),
                                            logLine(3, "READ", path("Lib.PBL"), access(0, 512))});
  w_s_filemon sheet;
  sheet.wf_load_file(log);
  EXPECT_EQ(objects(*sheet.dw_filemon), (QStringList{"", "", "HDR*"}));
  // A log that is a FIFO itself opens an empty sheet, at once.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.log")).constData(), 0600), 0);
  w_s_filemon empty;
  empty.wf_load_file(path("fifo.log"));
  // The title stays that of a sheet without a log, so the load ended before the path was taken
  // over.
  EXPECT_EQ(empty.windowTitle(), "Untitled");
  EXPECT_EQ(empty.dw_filemon->report().RowCount(), 0);
}

TEST_F(FilemonMapping, EachLibraryPathIsReadOnceForTheWholeRun) {
  // 1536 bytes from offset 0 are the first three blocks: header, free list and the first node
  // block.
  const QString log = writeLog("one.log", {logLine(1, "READ", path("Lib.PBL"), access(0, 1536)),
                                           logLine(2, "READ", path("LIB.PBL"), access(0, 512)),
                                           logLine(3, "READ", path("c.pbl"), access(0, 512))});
  // The cache is static and may hold paths from earlier tests, so the test compares differences
  // and not totals.
  const size_t before = unv_pb_to_filemon::si_library_ub();
  {
    // The inner scope destroys the first sheet, which shows that the cache does not depend on the
    // sheet that filled it.
    w_s_filemon first;
    first.wf_load_file(log);
    // The second and third files do not exist yet. They map to nothing but still take their places
    // in the cache.
    EXPECT_EQ(objects(*first.dw_filemon), (QStringList{"HDR*; FRE*; NOD*", "", ""}));
  }
  // Three paths (the same name in other letters is another path), the first
  // sheet gone.
  EXPECT_EQ(unv_pb_to_filemon::si_library_ub(), before + 3);
  // The library goes, c.pbl comes: a second sheet maps them as they were at
  // their first access, without reading either file again.
  ASSERT_TRUE(QFile::remove(path("Lib.PBL")));
  fixtures::LibraryBuilder c;
  c.add_entry("x.srw", "x");
  // From now on c.pbl could be read, and an access to its first block would give "HDR*".
  c.write(path("c.pbl").toStdString());
  w_s_filemon second;
  second.wf_load_file(log);
  // Fresh reads would turn this result around: nothing for the removed Lib.PBL and a header for
  // the new c.pbl.
  EXPECT_EQ(objects(*second.dw_filemon), (QStringList{"HDR*; FRE*; NOD*", "", ""}));
  EXPECT_EQ(unv_pb_to_filemon::si_library_ub(), before + 3);
}

TEST_F(FilemonMapping, EachLibraryIsReadOnceWhateverTheSpellingOfItsPath) {
  // 50 spellings of one library's path, a link to it and another name of it.
  const QString pbl = path("Lib.PBL");
  // A symbolic link and, below, a hard link: two further names for the same file that comparing
  // cleaned-up paths would not bring together.
  ASSERT_TRUE(QFile::link(pbl, path("link.pbl")));
  ASSERT_EQ(
      ::link(QFile::encodeName(pbl).constData(), QFile::encodeName(path("hard.pbl")).constData()),
      0);
  QStringList spellings;
  for (int k = 0; k < 50; ++k) {
    QString p = dir_.path();
    // "/." stays in the same folder, so k = 2 gives <folder>/././Lib.PBL. With k = 0 it is the
    // plain path.
    for (int dots = 0; dots < k; ++dots) p += "/.";
    spellings << p + "/Lib.PBL";
  }
  spellings << path("link.pbl") << path("hard.pbl");
  QList<QByteArray> lines;
  for (int i = 0; i < spellings.size(); ++i)
    lines << logLine(i + 1, "READ", spellings[i], access(0, 1536));
  const QString log = writeLog("spellings.log", lines);
  // What one read of the library's cross-reference reads.
  unv_library one;
  // One load outside the sheet measures the cost in bytes that the sheet may not exceed for all 52
  // names together.
  one.uf_set_filename(pbl.toStdString());
  // The counters are global to the process and are set to zero before each of the two
  // measurements.
  platform::file_reset_stats();
  ASSERT_EQ(one.uf_load_library_xref(), 1);
  const int64_t once = platform::file_stats().bytes;
  // Two separate counts: the paths seen, and the libraries that were really read.
  const size_t paths = unv_pb_to_filemon::si_library_ub();
  const size_t libraries = unv_pb_to_filemon::si_libraries_read();

  platform::file_reset_stats();
  w_s_filemon sheet;
  sheet.wf_load_file(log);
  // Sharing the read must not cost any spelling its result.
  EXPECT_EQ(objects(*sheet.dw_filemon), QStringList(spellings.size(), "HDR*; FRE*; NOD*"));
  // The log is read as well, so its size is taken off before the comparison with a single load.
  EXPECT_LE(platform::file_stats().bytes - QFileInfo(log).size(), once);
  // Each spelling has its own cache entry, while the library count below goes up by one.
  EXPECT_EQ(unv_pb_to_filemon::si_library_ub(), paths + spellings.size());
  EXPECT_EQ(unv_pb_to_filemon::si_libraries_read(), libraries + 1);
}

TEST_F(FilemonMapping, ALibraryTooLargeForAGridIsToldOnceAndMapsToNothing) {
  // The test needs a file system that can hold such a file without filling it with data; elsewhere
  // it is skipped.
  VENDRAK_SKIP_UNLESS(fixtures::sparse_files_reach(uint64_t{1} << 40),
                      "no sparse file of 1 TiB here");
  const QString huge = path("huge.pbl");
  fixtures::LibraryBuilder b;
  b.add_entry("w_main.srw", "x");
  b.write(huge.toStdString());
  std::error_code error;
  // The file starts as a valid library and is then stretched. 1 TiB is 2,147,483,648 blocks of 512
  // bytes, far more than the 4,194,304 a grid can hold.
  std::filesystem::resize_file(huge.toStdString(), uint64_t{1} << 40, error);
  ASSERT_FALSE(error) << error.message();
  // The third line names the same file by another spelling, which must not bring up a second
  // message.
  const QString log =
      writeLog("huge.log", {logLine(1, "READ", huge, access(0, 512)),
                            logLine(2, "READ", path("Lib.PBL"), access(0, 512)),
                            logLine(3, "READ", dir_.path() + "/./huge.pbl", access(1024, 512))});
  w_s_filemon sheet;
  sheet.wf_load_file(log);
  EXPECT_EQ(objects(*sheet.dw_filemon), (QStringList{"", "HDR*", ""}));
  // The message waits for the event loop, so it is not there when the load returns; the
  // processEvents() below lets it appear.
  EXPECT_TRUE(testing_support::globalUi().messages.empty());  // not inside the handler
  QCoreApplication::processEvents();
  ASSERT_EQ(testing_support::globalUi().messages.size(), 1u);
  EXPECT_EQ(testing_support::globalUi().messages[0].title, "FileOpen");
  EXPECT_EQ(testing_support::globalUi().messages[0].text,
            huge +
                " could not be read: it has more blocks than a grid can hold (at most "
                "4,194,304, the blocks of 2 GiB).");
  // The cache remembers it: another log that names it says nothing more.
  w_s_filemon again;
  // Goes through the same log in a new sheet, so the message count below would rise to 2 if the
  // failure were not remembered.
  again.wf_load_file(log);
  QCoreApplication::processEvents();
  EXPECT_EQ(objects(*again.dw_filemon), (QStringList{"", "HDR*", ""}));
  EXPECT_EQ(testing_support::globalUi().messages.size(), 1u);
}

// What the reads of the log's copy saw (the hook below).
std::atomic<int> g_log_reads{0};
// Atomic, because the hook runs on whichever thread reads while the test looks at the counts from
// its own. They are globals because the hook's lambda captures nothing.
std::atomic<int> g_log_reads_on_the_window_thread{0};
std::atomic<int> g_log_reads_outside_a_busy_load{0};
// Set before the hook is installed and not changed while reads are running, so it needs no atomic.
Qt::HANDLE g_window_thread = nullptr;

TEST_F(FilemonTest, TheLogIsReadBesideTheWindowIntoRowsOfAtMostTwiceItsSize) {
  QList<QByteArray> lines;
  // 20,000 lines with seven different paths: long enough for the memory bound at the end to say
  // something about the rows and not about fixed costs.
  for (int i = 1; i <= 20'000; ++i)
    lines << logLine(i, "IRP_MJ_READ", QStringLiteral("C:\\data\\orders%1.dat").arg(i % 7),
                     access(uint64_t(i) * 4096, 4096));
  const QString log = writeLog("big.log", lines);
  g_window_thread = QThread::currentThreadId();
  g_log_reads = 0;
  g_log_reads_on_the_window_thread = 0;
  g_log_reads_outside_a_busy_load = 0;
  // The first read takes a while, so the busy dialog comes up.
  platform::file_testing::set_before_read([](int16_t) {
    // Counted here and checked after the load, so that no gtest assertion is made inside the
    // reading thread.
    if (QThread::currentThreadId() == g_window_thread) ++g_log_reads_on_the_window_thread;
    if (!views::busy_running()) ++g_log_reads_outside_a_busy_load;
    // The increment returns the old value, so just the first read sees 0 and sleeps.
    if (g_log_reads++ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(700));
  });
  w_s_filemon sheet;
  sheet.show();
  // A width set before the load has to survive it, which is checked after the rows are in.
  sheet.dw_filemon->report().Modify("path.width=1500");  // as the stored widths set it
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  // With a tick every 20 ms, the 700 ms pause leaves room for about 35. Asking for five leaves a
  // slow machine enough slack.
  tick.start(20);
  // The rows are complete when this returns, yet the timer can fire meanwhile only if events are
  // still served inside the call.
  sheet.wf_load_file(log);
  // The hook is global, so it is removed before anything else reads a file.
  platform::file_testing::set_before_read(nullptr);
  // Without this check the two zeros below would also hold if the hook had not been called at all.
  EXPECT_GT(g_log_reads, 0);
  EXPECT_EQ(g_log_reads_on_the_window_thread, 0);
  EXPECT_EQ(g_log_reads_outside_a_busy_load, 0);
  EXPECT_GE(ticks, 5);  // the window was served while the log was read
  ASSERT_EQ(sheet.dw_filemon->report().RowCount(), 20'000);
  // The last row shows that nothing was lost at the end; its offset is 81,920,000.
  EXPECT_EQ(sheet.dw_filemon->report().GetItemString(20'000, "other"), access(20'000 * 4096, 4096));
  EXPECT_EQ(sheet.dw_filemon->report().GetItemNumber(7, "sequence"), 7.0);
  EXPECT_EQ(sheet.dw_filemon->report().dataObject(), "dw_filemon");
  EXPECT_EQ(sheet.dw_filemon->report().Describe("path.width"), "1500");
  const size_t log_bytes = static_cast<size_t>(QFileInfo(log).size());
  // QString keeps two bytes for an ASCII character, so the bound leaves about as much as the plain
  // text of the log would take.
  EXPECT_LE(sheet.dw_filemon->report().store().memoryBytes(), 2 * log_bytes)
      << sheet.dw_filemon->report().store().memoryBytes() << " bytes for a log of " << log_bytes;
}

// The byte-order mark and the "1" after it are separate literals, because a hex escape would take
// the digit as part of itself.
TEST_F(FilemonTest, TheLogIsReadAsUtf8ElseAsWindows1252) {
  // UTF-8 with its byte-order mark, which is no part of the first field.
  const QString utf8 = writeLog("utf8.log",
                                {"\xef\xbb\xbf"
                                 "1\t10:00:00\tcaf\xc3\xa9.exe\tREAD\t\t\t"},
                                "\n");
  // \xe9 followed by a space is not valid UTF-8, so the log is read as Windows-1252, where \x80 is
  // the euro sign.
  const QString ansi = writeLog("ansi.log", {"1\t10:00:00\tcaf\xe9 \x80.exe\tREAD\t\t\t"}, "\n");
  w_s_filemon a;
  a.wf_load_file(utf8);
  w_s_filemon b;
  b.wf_load_file(ansi);
  // If the mark had stayed in the first field, the sequence would be no number and the value null.
  EXPECT_EQ(a.dw_filemon->report().GetItemNumber(1, "sequence"), 1.0);
  EXPECT_EQ(a.dw_filemon->report().GetItemString(1, "process"), QString::fromUtf8("café.exe"));
  EXPECT_EQ(b.dw_filemon->report().GetItemString(1, "process"), QString::fromUtf8("café €.exe"));
}

TEST_F(FilemonTest, TheSheetShowsTheLogThroughACopyItDeletes) {
  const QByteArray bytes = logLine(1, "READ", "C:\\app\\lib.pbl", access(0, 512)) + "\n";
  QFile f(path("Trace.LOG"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  w_s_filemon sheet;
  EXPECT_EQ(sheet.windowTitle(), "Untitled");
  EXPECT_EQ(sheet.inv_mnu_ifc.is_event, QStringList{""});
  EXPECT_EQ(sheet.dw_filemon->objectName(), "dw_filemon");
  EXPECT_EQ(sheet.dw_filemon->report().dataObject(), "dw_filemon");
  EXPECT_TRUE(sheet.dw_filemon->inv_dw_grid_srv);
  EXPECT_FALSE(sheet.dw_filemon->inv_dw_sort_srv);
  // The doubled slash shows that the title repeats the path as it was given and not in a tidied
  // form.
  const QString as_given = dir_.path() + "//Trace.LOG";
  sheet.wf_load_file(as_given);
  EXPECT_EQ(sheet.windowTitle(), "FileMon: " + as_given);
  EXPECT_EQ(sheet.dw_filemon->report().RowCount(), 1);
  EXPECT_EQ(objects(*sheet.dw_filemon), QStringList{""});  // a path that is not there
  // SetUp points TMPDIR at this folder, so a copy that outlived the load would be found here.
  EXPECT_TRUE(QDir(path("tmp")).isEmpty());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The log itself is unchanged after the load.
  EXPECT_EQ(f.readAll(), bytes);

  w_s_filemon missing;
  // A log that does not exist leaves the sheet as it was created, without a message.
  missing.wf_load_file(path("missing.log"));
  EXPECT_EQ(missing.windowTitle(), "Untitled");
  EXPECT_EQ(missing.dw_filemon->report().RowCount(), 0);
  EXPECT_TRUE(testing_support::globalUi().messages.empty());
}

TEST_F(FilemonTest, ColumnWidthsOfTheLastSheetClosedOpenTheNext) {
  // Held by pointer, so that the sheet can be closed and destroyed in the middle of the test.
  auto first = std::make_unique<w_s_filemon>();
  first->show();
  first->dw_filemon->report().Modify("path.width=1500");
  first->close();
  // "NULL" is the default handed in for a missing key, so any other answer means that closing the
  // sheet stored a layout.
  EXPECT_NE(platform::ini::profileString(gnv_app->is_inifile, "w_s_filemon",
                                         "dw_filemon_grid_layout", "NULL"),
            "NULL");
  // With the first sheet gone, the second can have the width only from what was stored.
  first.reset();
  w_s_filemon second;
  EXPECT_EQ(second.dw_filemon->report().Describe("path.width"), "1500");
}

TEST_F(FilemonTest, TheGridSplitsIntoTwoPanesThatScrollSidewaysApart) {
  w_s_filemon sheet;
  sheet.resize(800, 400);
  sheet.show();
  // Lets the show and the resize take effect before visibility and panes are checked.
  QApplication::processEvents();
  udw_base& grid = *sheet.dw_filemon;
  ASSERT_TRUE(grid.hSplitScroll());
  ASSERT_NE(grid.splitBox(), nullptr);
  EXPECT_TRUE(grid.splitBox()->isVisible());
  ASSERT_EQ(grid.setSplit(300), 1);
  // The right pane is looked up after the split, and the lines below use its pointer.
  ASSERT_NE(grid.rightPane(), nullptr);
  QScrollBar* right = grid.rightPane()->horizontalScrollBar();
  const int left = grid.leftPane()->horizontalScrollBar()->value();
  // Scrolls the right pane as far as it goes; the left one must keep the position noted above.
  right->setValue(right->maximum());
  EXPECT_EQ(grid.leftPane()->horizontalScrollBar()->value(), left);
}

TEST_F(FilemonTest, TheGridAnswersTheMenuButReloadIsNobodys) {
  w_s_filemon sheet;
  // With the dialogs cancelled, the commands still return 1 below: the value says that the event
  // was answered, not that something was done.
  testing_support::ScriptedDialogs dialogs;  // every dialog cancelled
  testing_support::DialogScope scope(dialogs);
  // -1 means that nobody handles the event. Neither the sheet nor its grid knows a reload.
  EXPECT_EQ(platform::triggerEvent(&sheet, "ue_reload"), -1);
  EXPECT_EQ(platform::triggerEvent(sheet.dw_filemon, "ue_reload"), -1);
  for (const char* event : {"ue_saveas", "ue_sortdlg", "ue_filterdlg", "ue_printpreview"}) {
    // The sheet does not answer these commands itself, so they have to be sent to the grid.
    EXPECT_EQ(platform::triggerEvent(&sheet, event), -1) << event;
    EXPECT_EQ(platform::triggerEvent(sheet.dw_filemon, event), 1) << event;
  }
  // Each event went to the sheet and to the grid, but a count of one shows that just the grid
  // brought up its dialog.
  EXPECT_EQ(dialogs.sort_calls, 1);
  EXPECT_EQ(dialogs.filter_calls, 1);
  EXPECT_EQ(testing_support::globalUi().file_dialogs.size(), 1u);
}

TEST_F(FilemonTest, ActivationFocusesTheGridOnlyWhenNothingHasTheFocus) {
  // The sheet shares a window with a line edit, so that something else can have the focus. The
  // layout makes both children of the window, which deletes them.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new QLineEdit;
  auto* sheet = new w_s_filemon;
  layout->addWidget(edit);
  layout->addWidget(sheet);
  window.show();
  window.activateWindow();
  edit->setFocus();
  QApplication::processEvents();
  // Without a focused widget the first half of the test would show nothing, so it stops here with
  // the reason.
  ASSERT_TRUE(QApplication::focusWidget()) << "the platform gives no window the focus";
  // The edit has the focus, and activating the sheet must not take it away.
  sheet->activate();
  EXPECT_EQ(QApplication::focusWidget(), edit);
  QApplication::focusWidget()->clearFocus();
  ASSERT_FALSE(QApplication::focusWidget());
  sheet->activate();
  ASSERT_TRUE(QApplication::focusWidget());
  // The focus may rest on a widget inside the grid, so the check is for a descendant and not for
  // the grid itself.
  EXPECT_TRUE(sheet->dw_filemon->isAncestorOf(QApplication::focusWidget()));
}

// The libraries made by the product line: an access inside any one block
// names what the cross-reference sheet shows as that block's owner.
class FilemonRealDataTest : public FilemonTest {};

TEST_F(FilemonRealDataTest, AnAccessToOneBlockNamesTheOwnerTheCrossReferenceShows) {
  namespace fs = std::filesystem;
  VENDRAK_SKIP_WITHOUT_REAL_DATA();
  for (const char* name : fixtures::kRealLibraries) {
    const fs::path file = fixtures::real_data_folder() / name;
    const QString library = QString::fromStdString(file.string());
    w_s_library_xref xref;
    xref.wf_set_filename(library);
    // The cross-reference has one row for each block, so its row count is the number of blocks to
    // try.
    const long blocks = xref.dw_lib->report().RowCount();
    ASSERT_GT(blocks, 0) << file;
    QList<QByteArray> lines;
    // One byte is read in each block, at a position that moves from block to block. Block 14 gives
    // 13 * 512 + 518 % 512 = 6662, and 6662 / 512 is 13 again, so the access stays inside its
    // block.
    for (long b = 1; b <= blocks; ++b)
      lines << logLine(static_cast<int>(b), "READ", library,
                       access(uint64_t(b - 1) * 512 + uint64_t(b * 37 % 512), 1));
    w_s_filemon sheet;
    sheet.wf_load_file(writeLog(QString::fromLatin1(name) + ".log", lines));
    // Checked before the loop, since block b is looked up in row b of both sheets.
    ASSERT_EQ(sheet.dw_filemon->report().RowCount(), blocks);
    for (long b = 1; b <= blocks; ++b) {
      // Unowned blocks show their object number 0 in the cross-reference.
      QString owner = xref.dw_lib->report().displayText(b, 3);
      // The file-monitor sheet leaves the owner of such a block empty, so the "0" is brought to
      // the same form before the comparison.
      if (owner == "0") owner.clear();
      // An ASSERT, so that one wrong mapping ends the test instead of reporting a failure for
      // block after block.
      ASSERT_EQ(sheet.dw_filemon->report().GetItemString(b, "object"), owner)
          << file << " block " << b;
    }
  }
}

}  // namespace
