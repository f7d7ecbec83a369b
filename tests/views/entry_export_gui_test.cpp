// The entry dump's commands on an entry's data: Export Object, Export and Run
// and View Source, on libraries written by the fixture writer, and
// view_probe's export and source on the real libraries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "controls/w_lib_notepad.h"
#include "engine/unv_library.h"
#include "engine/unv_rawdata_reader.h"
#include "platform/os/os.h"
#include "platform/ui/desktop.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_dw_carver_ifc.h"
#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/real_data.h"
#include "tests/support/gui_test.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/test_files.h"
#include "tests/support/test_frame.h"
#include "tests/support/test_services.h"
#include "tests/views/carver_util.h"
#include "views/udw_pbl_dump.h"
#include "views/w_s_library_dump.h"

namespace {

using testing_support::readFile;
using testing_support::RecordingDesktop;
using testing_support::settle;
using testing_support::TestFrame;
using testing_support::writeFile;

class EntryExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, but TearDown still runs, so it has to cope with
    // an empty frame_ and services_.
    ASSERT_TRUE(dir_.isValid());
    ui().clear();
    platform::Desktop::setCurrent(&desktop_);
    services_.emplace(dir_.filePath("program"));
    QDir().mkpath(dir_.filePath("program"));
    frame_ = std::make_unique<TestFrame>();
  }
  // Undoes SetUp in reverse: the frame goes first, and what it leaves pending is settled while the
  // services and the recording desktop still stand.
  void TearDown() override {
    frame_.reset();
    settle();
    services_.reset();
    platform::Desktop::setCurrent(nullptr);
  }
  // Optional, so that SetUp can build the services once the folder is known to be valid and
  // TearDown can end them before the other members.
  std::optional<testing_support::TestServices> services_;
  static testing_support::FakeUi& ui() { return testing_support::globalUi(); }
  QString path(const QString& name) const { return dir_.filePath(name); }

  // An entry-dump sheet on a library of `entries`, its current row the first.
  udw_pbl_dump& open(const std::vector<fixtures::Entry>& entries) {
    // Each call writes app.pbl anew; the tests that loop over entries close the sheet of one case
    // before they open the next.
    fixtures::LibraryBuilder b;
    for (const fixtures::Entry& e : entries) b.add_entry(e);
    library_ = b.write(path("app.pbl").toStdString());
    return open(path("app.pbl"));
  }
  udw_pbl_dump& open(const QString& file) {
    sheet_ = w_s_library_dump::uf_open(file, frame_.get());
    settle();
    return *sheet_->dw_lib_blocks;
  }
  void setTempDir(const QString& folder) {
    gnv_app->uf_setprofilestring("DW_Carver", "TempDir", folder);
  }
  std::vector<w_lib_notepad*> notepads() const { return frame_->sheets<w_lib_notepad>(); }

  QTemporaryDir dir_;
  RecordingDesktop desktop_;
  std::unique_ptr<TestFrame> frame_;
  // The sheet opened last, not owned here; the loops close it through this pointer.
  w_s_library_dump* sheet_ = nullptr;
  fixtures::Library library_;
};

// ------------------------------------------------------------ Export Object

TEST_F(EntryExportTest, ExportFilesOfSourcesAndOtherEntries) {
  const struct {
    const char* what;
    // The entry's stored bytes are the comment followed by the data. A source is exported as a
    // header line, a comments line if there is a comment, then the data; other entries, the
    // compiled DataWindow among them, come out as stored, without a header.
    fixtures::Entry entry;
    // With the comment "hi" and the data "abc" but a stored comment length of 9, the chain has
    // only 5 bytes: the comments line takes all of "hiabc" and no data is left. The compiled entry
    // has 8 bytes including its final NUL, so 9 with the comment "c"; the explicit lengths keep
    // that NUL in the comparison.
    QByteArray expected;
    // The name the save dialog offers. For src\w_x.srq that is only the last part, while the
    // header line keeps the whole name.
    const char* proposed;
  } cases[] = {
      {"no comment",
       {.name = "w_main.srw", .data = "abc"},
       "$PBExportHeader$w_main.srw\r\nabc",
       "w_main.srw"},
      {"a comment",
       {.name = "w_main.srw", .data = "abc", .comment = "hi"},
       "$PBExportHeader$w_main.srw\r\n$PBExportComments$hi\r\nabc",
       "w_main.srw"},
      {"a comment longer than the data",
       {.name = "w_main.srw", .data = "abc", .comment = "hi", .stored_comment_len = 9},
       "$PBExportHeader$w_main.srw\r\n$PBExportComments$hiabc\r\n",
       "w_main.srw"},
      {"an upper-case name",
       {.name = "W_MAIN.SRW", .data = "abc"},
       "$PBExportHeader$W_MAIN.SRW\r\nabc",
       "W_MAIN.SRW"},
      {"a compiled entry",
       {.name = "w_main.win", .data = std::string("\x01\x02pcode\0", 8), .comment = "c"},
       QByteArray("c\x01\x02pcode\0", 9),
       "w_main.win"},
      {"a DataWindow", {.name = "d_list.dwo", .data = "dw"}, "dw", "d_list.dwo"},
      {"a name with folders",
       {.name = "src\\w_x.srq", .data = "q"},
       "$PBExportHeader$src\\w_x.srq\r\nq",
       "w_x.srq"},
  };
  for (const auto& c : cases) {
    ui().clear();
    udw_pbl_dump& grid = open({c.entry});
    ASSERT_EQ(grid.report().RowCount(), 1) << c.what;
    const QString target = path("export.out");
    // All cases share one target: a file left by the case before could pass for this one's result
    // or bring up the question whether to replace it.
    QFile::remove(target);
    // Queued before the command, because the dialog is answered while ue_export() runs.
    ui().file_answers.push_back({1, target, {}});
    grid.ue_export();
    ASSERT_EQ(ui().file_dialogs.size(), 1u) << c.what;
    EXPECT_EQ(ui().file_dialogs[0].title, "Save");
    EXPECT_EQ(ui().file_dialogs[0].filename, c.proposed) << c.what;
    EXPECT_EQ(readFile(target), c.expected) << c.what;
    EXPECT_TRUE(ui().messages.empty()) << c.what;
    sheet_->close();
    settle();
  }
}

TEST_F(EntryExportTest, AChainThatCannotBeReadIsReportedAndNothingIsWrittenOrOpened) {
  fixtures::LibraryBuilder b;
  // Long enough to need a second data block, which the next step links back.
  b.add_entry("w_main.srw", std::string(1200, 's'));
  fixtures::Library lib = b.build();
  // Points the second block at the first, so the chain runs 0, 1, 0, 1 without an end; a reader
  // that only followed the links would never finish.
  fixtures::set_next_block(lib.bytes, lib.entries[0].blocks[1], lib.entries[0].blocks[0]);
  lib.write(path("loop.pbl").toStdString());
  udw_pbl_dump& grid = open(path("loop.pbl"));
  // Gives Export and Run an existing folder, so that a file written in spite of the error would
  // show up in it.
  setTempDir(path("run"));
  QDir().mkpath(path("run"));
  for (auto command : {&udw_pbl_dump::ue_export, &udw_pbl_dump::ue_export_and_run}) {
    ui().clear();
    (grid.*command)();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Export");
    EXPECT_EQ(ui().messages[0].text, "The data of w_main.srw could not be read.");
    // The data is read before the user is asked for a file name, so no dialog appears.
    EXPECT_TRUE(ui().file_dialogs.empty());
  }
  EXPECT_TRUE(QDir(path("run")).isEmpty());
  EXPECT_TRUE(desktop_.opened.isEmpty());
}

// ---------------------------------------------------------- Export and Run

TEST_F(EntryExportTest, ExportAndRunWritesTheDataIntoTempDirAndOpensIt) {
  // The forward slash in the name also separates folders: the file becomes run/readme.txt, not
  // run/lib/readme.txt.
  udw_pbl_dump& grid = open({{.name = "lib/readme.txt", .data = "words\r\n", .comment = "note"}});
  QDir().mkpath(path("run"));
  setTempDir(path("run"));  // no trailing slash
  // A file of an earlier run is replaced without a question, unlike in Export Object.
  ASSERT_TRUE(writeFile(path("run/readme.txt"), "an earlier run"));
  grid.ue_export_and_run();
  // The data unchanged, the comment first; under the name's last part.
  EXPECT_EQ(readFile(path("run/readme.txt")), "notewords\r\n");
  EXPECT_EQ(desktop_.opened, QStringList({path("run/readme.txt")}));
  EXPECT_EQ(frame_->microhelp.value(0), path("run/readme.txt") + " written and opened.");
  EXPECT_TRUE(ui().messages.empty());
  // "Opened" only when the desktop took the file.
  desktop_.accepts = false;
  frame_->microhelp.clear();
  grid.ue_export_and_run();
  // The recording desktop also notes a file it refuses, so the second attempt counts here.
  EXPECT_EQ(desktop_.opened.size(), 2);
  EXPECT_EQ(frame_->microhelp.value(0),
            path("run/readme.txt") + " written; the desktop did not open it.");
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(EntryExportTest, WithoutTempDirTheFileGoesIntoAPrivateFolderOfThisRun) {
  udw_pbl_dump& grid = open({{.name = "notes.txt", .data = "text"}});
  grid.ue_export_and_run();
  ASSERT_EQ(desktop_.opened.size(), 1);
  const QFileInfo written(desktop_.opened[0]);
  EXPECT_EQ(written.fileName(), "notes.txt");
  // privateRunFolder() ends in a slash, absolutePath() does not.
  EXPECT_EQ(written.absolutePath() + "/", platform::os::privateRunFolder());
  EXPECT_TRUE(written.absolutePath().startsWith(QDir::tempPath() + "/vendrak-"));
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(written.absolutePath()).constData(), &st), 0);
  // The mask drops the file type bits of st_mode; 0700 means that only the owner can list or enter
  // the folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(readFile(written.filePath()), "text");
  // This folder lies outside dir_, so the file would not go away with the test's temporary folder.
  QFile::remove(written.filePath());
}

TEST_F(EntryExportTest, OnlyADocumentToLookAtIsOpened) {
  QDir().mkpath(path("run"));
  setTempDir(path("run/"));
  const struct {
    const char* name;
    // Data with a NUL byte is built with an explicit length, or it would end at the NUL. "\x7F"
    // stands in a literal of its own because the escape would otherwise take the E of "ELF" as
    // another hex digit.
    std::string data;
  } cases[] = {{"install.sh", "#!/bin/sh\nrm -rf ~\n"},
               {"setup.msi", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)},
               {"start.desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n"},
               {"app.jnlp", "<?xml version=\"1.0\"?>\n<jnlp spec=\"1.0\"></jnlp>\n"},
               {"clean.bat", "@echo off\r\ndel *.*\r\n"},
               {"w_main.srw", "#!/bin/sh\nrm -rf ~\n"},
               // A source whose suffix the desktop takes for another type
               // (a camera's raw image).
               {"f_total.srf", "forward\r\nend forward\r\n"},
               {"w_main.srw", std::string("\x7F"
                                          "ELF\x02\x01\x01\0",
                                          8)}};
  // The file is written in every case, only the opening is refused. The suffix alone does not
  // decide: w_main.srw is refused here for its content, a script or a binary, while the next test
  // opens a file of that name that holds source text.
  for (const auto& c : cases) {
    frame_->microhelp.clear();
    udw_pbl_dump& grid = open({{.name = c.name, .data = c.data}});
    grid.ue_export_and_run();
    const QString written = path("run/") + c.name;
    EXPECT_EQ(readFile(written), QByteArray::fromStdString(c.data)) << c.name;
    EXPECT_EQ(frame_->microhelp.value(0), written + " written; a file of this type is not opened.");
    sheet_->close();
  }
  EXPECT_TRUE(desktop_.opened.isEmpty());
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(EntryExportTest, AnExportedSourceIsOpenedAsText) {
  QDir().mkpath(path("run"));
  setTempDir(path("run/"));
  // The upper-case suffix must be recognised as a source like the lower-case one.
  for (const char* name : {"w_main.srw", "N_CST_ORDER.SRU"}) {
    frame_->microhelp.clear();
    udw_pbl_dump& grid = open({{.name = name, .data = "forward\r\nend forward\r\n"}});
    grid.ue_export_and_run();
    // value() gives an empty string for index -1, so an empty list fails the comparison instead of
    // reading out of range.
    EXPECT_EQ(desktop_.opened.value(desktop_.opened.size() - 1), path("run/") + name);
    EXPECT_EQ(frame_->microhelp.value(0), path("run/") + name + " written and opened.");
    sheet_->close();
  }
  EXPECT_EQ(desktop_.opened.size(), 2);
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(EntryExportTest, AFileThatCannotBeWrittenIsReportedAndNotOpened) {
  QDir().mkpath(path("run"));
  ASSERT_TRUE(writeFile(path("elsewhere.txt"), "keep"));
  // On Unix this makes a symbolic link: writing through it would overwrite elsewhere.txt.
  ASSERT_TRUE(QFile::link(path("elsewhere.txt"), path("run/w_main.srw")));
  udw_pbl_dump& grid = open({{.name = "w_main.srw", .data = "text"}});
  // Two ways to fail: the folder "missing" does not exist and is not created for the export, and
  // in "run" a link already has the file's name.
  for (const QString& folder : {path("missing"), path("run")}) {
    ui().clear();
    setTempDir(folder);
    grid.ue_export_and_run();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Export");
    EXPECT_EQ(ui().messages[0].text, "The file " + folder + "/w_main.srw could not be written.");
  }
  // A link in the file's place is not written through.
  EXPECT_EQ(readFile(path("elsewhere.txt")), "keep");
  EXPECT_TRUE(desktop_.opened.isEmpty());
}

// ------------------------------------------------------------- View Source

TEST_F(EntryExportTest, ViewSourceShowsTheHeaderAndTheSourceInANewEditorSheet) {
  // The byte \xE9 is outside ASCII and must come back unchanged from the editor. The comment "main
  // window" must not appear: unlike an export, the view has no comments line and starts the source
  // right after the header.
  udw_pbl_dump& grid = open({{.name = "w_main.srw",
                              .data = "forward\r\n\tcaf\xE9\r\nend forward\r\n",
                              .comment = "main window"},
                             {.name = "w_main.win", .data = "compiled"}});
  grid.SetRow(1);
  grid.ue_viewsource();
  grid.ue_viewsource();
  settle();
  const std::vector<w_lib_notepad*> sheets = notepads();
  ASSERT_EQ(sheets.size(), 2u);  // a new one each time
  for (w_lib_notepad* sheet : sheets) {
    EXPECT_EQ(sheet->windowTitle(), "w_main.srw");
    EXPECT_EQ(sheet->wf_get_plain_text(),
              "$PBExportHeader$w_main.srw\r\nforward\r\n\tcaf\xE9\r\nend forward\r\n");
    // Filling the sheet must not count as an edit by the user.
    EXPECT_FALSE(sheet->rte_notepad->modified());
  }
  // A compiled entry has no source.
  grid.SetRow(2);
  grid.ue_viewsource();
  settle();
  // Still the two sheets from before: the refused command opens none.
  EXPECT_EQ(notepads().size(), 2u);
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].title, "View Source");
  EXPECT_EQ(ui().messages[0].text, "No Source Object selected");
}

TEST_F(EntryExportTest, ViewSourceOfADataWindowShowsWhatTheExtractionToolWrites) {
  ASSERT_TRUE(views_test::installStandInCarver(dir_.path()));
  udw_pbl_dump& grid = open({{.name = "d_list.dwo", .data = "compiled"}});
  grid.ue_viewsource();
  settle();
  ASSERT_EQ(notepads().size(), 1u);
  w_lib_notepad* sheet = notepads().front();
  EXPECT_EQ(sheet->windowTitle(), "d_list.dwo");
  // The tool is given the name without its suffix, d_list, while the title keeps d_list.dwo. Its
  // text is shown as written, without an export header in front.
  EXPECT_EQ(sheet->wf_get_plain_text(),
            "release 6;\r\ndatawindow(name=d_list) // " + path("app.pbl").toUtf8());
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(EntryExportTest, AnExtractionToolThatHangsRunsBehindTheBusyDialogAndIsStopped) {
  const QString tool = path("hangs.sh"), pid = path("pid");
  // exec replaces the shell but keeps its process number, so the number in the file is that of the
  // sleeping process itself.
  ASSERT_TRUE(writeFile(tool, "#!/bin/sh\necho $$ > '" + pid.toUtf8() + "'\nexec sleep 30\n"));
  QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  gnv_app->uf_setprofilestring("DW_Carver", "Location", tool);
  setTempDir(dir_.path());
  gnv_app->ue_ini_changed();
  // Far below the 30 s the tool sleeps, so the limit ends it; the message gives these 1500 ms as
  // 1.5 s.
  gnv_app->inv_dw_carver_ifc->il_run_limit_ms = 1500;
  udw_pbl_dump& grid = open({{.name = "d_list.dwo", .data = "compiled"}});
  // While the tool runs, the event loop runs too, under the busy dialog.
  QString busy;
  // 900 ms falls inside the 1500 ms the tool may run. If the command blocked the event loop, the
  // timer could fire only afterwards and busy would still be empty at the check.
  QTimer::singleShot(900, [&busy] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
        busy = dialog->labelText();
  });
  grid.ue_viewsource();
  EXPECT_EQ(busy, "Extracting the source of d_list.dwo ...");
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].title, "DW Carver Config");
  EXPECT_EQ(ui().messages[0].text, "DW_Carver.EXE was stopped: it had not ended after 1.5 s.");
  const qint64 tool_pid = readFile(pid).trimmed().toLongLong();
  // A missing or empty file converts to 0, which is no process to ask about.
  ASSERT_GT(tool_pid, 0);
  EXPECT_TRUE(testing_support::processEnded(tool_pid));
  settle();
  EXPECT_TRUE(notepads().empty());  // nothing to show
}

// ------------------------------------------------------------- real data

class EntryExportRealData : public ::testing::Test {
 protected:
  // Skipping in SetUp keeps the test body from running. This fixture needs no frame or services,
  // since the probe is a process of its own that sets up both.
  void SetUp() override { VENDRAK_SKIP_WITHOUT_REAL_DATA(); }
};

// view_probe's export of every source entry of the real PBLs is the export
// header, the comments line and the data chain; its source of each (in the
// two smaller libraries) is the header and the chain after the comment.
TEST_F(EntryExportRealData, ViewProbeExportsEverySourceEntryWithItsHeader) {
  const QString probe = QStringLiteral(VENDRAK_BINARY_DIR "/tests/tools/view_probe");
  QTemporaryDir out;
  // Counted so that a run that finds no source entry at all fails at the end instead of passing
  // with nothing compared.
  int sources = 0;
  for (const char* file : {"pb70_pfcapp.pbl", "pb60_tutor_pb.pbl", "pb80_peat.pbl"}) {
    const std::string library = (fixtures::real_data_folder() / file).string();
    // The expected bytes come from the engine's readers called directly, not through the sheet and
    // its commands, so the two ways check each other.
    unv_library reader;
    reader.uf_set_filename(library);
    ASSERT_EQ(reader.uf_load_library_dump_fast(nullptr), 1) << file;
    for (const s_libentry& e : reader.uf_get_libentries()) {
      const std::string ext = e.s_objectname.substr(e.s_objectname.size() - 3);
      if (std::string("sra srd srf srm srq srs sru srw srp srj").find(ext) == std::string::npos)
        continue;
      ++sources;
      // Holds the comment and the source in one piece, as stored; i_comment_len tells where to
      // cut.
      std::string chain;
      ASSERT_EQ(unv_rawdata_reader().uf_get_data(library, e.ul_offset, chain), 1);
      const QByteArray data = QByteArray::fromStdString(chain);
      const QByteArray name = QByteArray::fromStdString(e.s_objectname);
      // For the chain "hiabc" and a comment length of 2, left(2) gives the comments line "hi" and
      // mid(2) the body "abc". Both stop at the end of the data, so a length beyond it leaves an
      // empty body; a length of zero or less gives no comments line and the whole chain as body.
      QByteArray expected = "$PBExportHeader$" + name + "\r\n";
      if (e.i_comment_len > 0)
        expected += "$PBExportComments$" + data.left(e.i_comment_len) + "\r\n";
      expected += data.mid(std::max<int>(0, e.i_comment_len));

      const QString target = out.filePath(QString::fromLatin1(name));
      QProcess p;
      p.start(probe,
              {"export", QString::fromStdString(library), QString::fromLatin1(name), target});
      // The process has to end before its exit code and file are looked at, and before p can be
      // started again below.
      ASSERT_TRUE(p.waitForFinished(60000));
      EXPECT_EQ(p.exitCode(), 0) << e.s_objectname << p.readAllStandardError().constData();
      EXPECT_EQ(readFile(target), expected) << file << " " << e.s_objectname;

      if (std::string(file) == "pb80_peat.pbl") continue;
      p.start(probe, {"source", QString::fromStdString(library), QString::fromLatin1(name)});
      ASSERT_TRUE(p.waitForFinished(60000));
      // The same text as the export but without the comments line, whether or not the entry has a
      // comment. Only standard output is compared; the probe prints its messages to standard
      // error.
      EXPECT_EQ(p.readAllStandardOutput(),
                "$PBExportHeader$" + name + "\r\n" + data.mid(std::max<int>(0, e.i_comment_len)))
          << file << " " << e.s_objectname;
    }
  }
  EXPECT_GT(sources, 0);
}

}  // namespace
