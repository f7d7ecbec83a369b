// What the entry dump's row commands make of an entry, without a window: the
// export file, Export and Run's folder and its hand-over to the desktop, and
// View Source's text (the grid's commands themselves: entry_export_gui_test).
#include "views/entry_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <utility>
#include <vector>

#include "platform/os/os.h"
#include "platform/ui/desktop.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_dw_carver_ifc.h"
#include "tests/fixtures/library_builder.h"
#include "tests/support/fake_ui.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/test_files.h"
#include "tests/support/test_services.h"
#include "tests/views/carver_util.h"

namespace {

using outcome = views::entry_export::run_result::outcome;
using source_outcome = views::entry_export::source_text::outcome;
using testing_support::readFile;
using testing_support::RecordingDesktop;
using testing_support::writeFile;

// Each test gets a temporary folder of its own with two subfolders: program, on which the services
// are started, and run, the target for the tests that set TempDir. Members are destroyed in
// reverse order, so dir_ outlives the members declared after it.
class EntryExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir().mkpath(path("program")));
    ASSERT_TRUE(QDir().mkpath(path("run")));
    // Built here and not with the other members, because the folder it is given has to exist
    // first.
    services_.emplace(path("program"));
    platform::Desktop::setCurrent(&desktop_);
  }
  void TearDown() override {
    // The current desktop is a pointer to a member of this fixture, so it is taken back before
    // that member is destroyed; otherwise it would dangle into the next test.
    platform::Desktop::setCurrent(nullptr);
    // A test may have reset the services already; resetting an empty optional does nothing.
    services_.reset();
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  // Writes through gnv_app, so it can be called only while services_ is set.
  void setTempDir(const QString& folder) {
    gnv_app->uf_setprofilestring("DW_Carver", "TempDir", folder);
  }
  // View Source of `name` in `library`, recording the busy dialogs' labels.
  views::entry_export::source_text viewSource(const QString& library, const QString& name) {
    return exports_.viewSource(library, name,
                               [this](const QString& label, const std::function<void()>& work) {
                                 // The label is recorded before the work runs, and the work is
                                 // finished when this callback returns. Without the call to work()
                                 // nothing would be read.
                                 busy_.push_back(label);
                                 work();
                               });
  }

  QTemporaryDir dir_;
  testing_support::FakeUi ui_;
  testing_support::FakeUi::Scope ui_scope_{ui_};
  std::optional<testing_support::TestServices> services_;
  RecordingDesktop desktop_;
  unv_pbtypes kinds_;
  views::entry_export exports_{kinds_};
  QStringList busy_;
};

// The cases fit a rule on the last three characters of the name: "sr" and one more, in either
// letter case, with or without a dot before them, gets the header lines. Other names give their
// data unchanged.
TEST_F(EntryExport, ExportFilesOfSourcesAndOtherEntries) {
  const struct {
    const char* name;
    // Counts the bytes at the start of the data that are the comment: with 2, "hiabc" becomes a
    // comment line "hi" and the body "abc". With 9 the five bytes there are go into the comment
    // and the body is empty; a negative count works like 0.
    int16_t comment_len;
    // The compiled entry gives its size, 8, explicitly, because its last byte is a null that a
    // plain literal would lose. Its comment length of 1 must not split off the first byte either.
    QByteArray data;
    QByteArray expected;
  } cases[] = {
      {"w_main.srw", 0, "abc", "$PBExportHeader$w_main.srw\r\nabc"},
      {"w_main.srw", 2, "hiabc", "$PBExportHeader$w_main.srw\r\n$PBExportComments$hi\r\nabc"},
      // The comment takes what data there is.
      {"w_main.srw", 9, "hiabc", "$PBExportHeader$w_main.srw\r\n$PBExportComments$hiabc\r\n"},
      {"w_main.srw", -3, "abc", "$PBExportHeader$w_main.srw\r\nabc"},
      {"W_MAIN.SRW", 0, "abc", "$PBExportHeader$W_MAIN.SRW\r\nabc"},
      {"src\\x.srq", 0, "q", "$PBExportHeader$src\\x.srq\r\nq"},
      {"srj", 0, "p", "$PBExportHeader$srj\r\np"},  // no dot is needed
      {"w_main.win", 1, QByteArray("c\x01pcode\0", 8), QByteArray("c\x01pcode\0", 8)},
      {"d_list.dwo", 0, "dw", "dw"},
      {"w_main.srw.bak", 0, "b", "b"},
      {"sr", 0, "s", "s"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(exports_.exportFile(c.name, c.comment_len, c.data), c.expected) << c.name;

  // The name is cut after the last slash of either kind, even when both are mixed. A name that
  // ends in a slash leaves an empty file name.
  const std::pair<const char*, const char*> names[] = {
      {"w_main.srw", "w_main.srw"},
      {"src\\w_x.srq", "w_x.srq"},
      {"a/b\\c/readme.txt", "readme.txt"},
      {"lib/", ""},
  };
  for (const auto& [name, file] : names)
    EXPECT_EQ(views::entry_export::fileName(name), file) << name;
}

TEST_F(EntryExport, ExportAndRunWritesIntoTempDirAndOpensOnlyDocuments) {
  setTempDir(path("run"));  // no trailing slash
  // The slash is added here, so a file name can be appended to the folder directly.
  EXPECT_EQ(views::entry_export::runFolder(), path("run") + "/");
  // Name and content decide together: w_main.srw is opened when it holds source text, but only
  // written when its data starts as a shell script.
  const struct {
    const char* name;
    QByteArray data;
    outcome result;
  } cases[] = {
      {"lib/readme.txt", "words\r\n", outcome::opened},
      {"w_main.srw", "forward\r\nend forward\r\n", outcome::opened},  // a source is text
      {"N_CST_ORDER.SRU", "forward\r\nend forward\r\n", outcome::opened},
      // A source whose suffix is another type to the desktop (a camera's raw
      // image), and files whose handlers may run them.
      {"f_total.srf", "forward\r\nend forward\r\n", outcome::written},
      {"install.sh", "#!/bin/sh\nrm -rf ~\n", outcome::written},
      {"w_main.srw", "#!/bin/sh\nrm -rf ~\n", outcome::written},
      {"start.desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n", outcome::written},
      {"clean.bat", "@echo off\r\ndel *.*\r\n", outcome::written},
  };
  for (const auto& c : cases) {
    // The recorder is emptied for each case, so that an opening from an earlier one cannot satisfy
    // the check below.
    desktop_.opened.clear();
    const views::entry_export::run_result run = exports_.exportAndRun(c.name, c.data);
    const QString written = path("run/") + views::entry_export::fileName(c.name);
    EXPECT_EQ(run.path, written);
    EXPECT_EQ(run.result, c.result) << c.name;
    // w_main.srw comes up twice with different data, so this also shows that an existing file is
    // replaced.
    EXPECT_EQ(readFile(written), c.data) << c.name;
    EXPECT_EQ(desktop_.opened, c.result == outcome::opened ? QStringList{written} : QStringList())
        << c.name;
    // Leaving a file unopened because of its type is no error; status() tells it instead.
    EXPECT_TRUE(run.error().isEmpty());
  }
  EXPECT_EQ(exports_.exportAndRun("notes.txt", "x").status(),
            path("run/notes.txt") + " written and opened.");
  EXPECT_EQ(exports_.exportAndRun("clean.bat", "x").status(),
            path("run/clean.bat") + " written; a file of this type is not opened.");
  // From here the desktop turns the file down. The write has happened by then, so the file stays
  // with its new content "again" in place of "x".
  desktop_.accepts = false;
  const views::entry_export::run_result refused = exports_.exportAndRun("notes.txt", "again");
  EXPECT_EQ(refused.result, outcome::not_opened);
  EXPECT_EQ(refused.status(), path("run/notes.txt") + " written; the desktop did not open it.");
  EXPECT_EQ(readFile(path("run/notes.txt")), "again");
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(EntryExport, WithoutTempDirExportAndRunWritesIntoAPrivateFolderOfThisRun) {
  // No TempDir is set in this test, which is what sends runFolder() to the private folder.
  const QString folder = platform::os::privateRunFolder();
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_EQ(views::entry_export::runFolder(), folder);
  const views::entry_export::run_result run = exports_.exportAndRun("notes.txt", "text");
  EXPECT_EQ(run.path, folder + "notes.txt");
  EXPECT_EQ(readFile(run.path), "text");
  // The private folder is not made from dir_, so the fixture's own cleanup cannot be relied on to
  // remove this file.
  QFile::remove(run.path);
}

TEST_F(EntryExport, WhatCannotBeWrittenIsToldAndNeverOpened) {
  ASSERT_TRUE(writeFile(path("elsewhere.txt"), "keep"));
  // A link inside the run folder to a file outside it. Writing through it would overwrite "keep",
  // which is read back at the end.
  ASSERT_TRUE(QFile::link(path("elsewhere.txt"), path("run/linked.txt")));
  // With a trailing slash this time; the expected paths below still have a single one.
  setTempDir(path("run/"));
  // ".." passes as a file name and "lib/" leaves an empty one, so both paths name a folder, which
  // cannot be written as a file.
  const struct {
    const char* name;
    outcome result;
    const char* path;
  } cases[] = {
      {"linked.txt", outcome::not_written, "run/linked.txt"},  // never through a link
      {"..", outcome::not_written, "run/.."},
      {"lib/", outcome::not_written, "run/"},
      {"app.pbl", outcome::refused, "run/app.pbl"},  // told by the write itself
  };
  for (const auto& c : cases) {
    ui_.clear();
    const views::entry_export::run_result run = exports_.exportAndRun(c.name, "data");
    EXPECT_EQ(run.result, c.result) << c.name;
    EXPECT_EQ(run.path, path(c.path)) << c.name;
    EXPECT_TRUE(run.status().isEmpty()) << c.name;
    // A failure is told in one place. For a refused suffix the write has shown its message, so
    // error() is empty; in the other cases error() has the text and no message appears.
    if (c.result == outcome::refused) {
      EXPECT_TRUE(run.error().isEmpty());
      ASSERT_EQ(ui_.messages.size(), 1u);
      EXPECT_EQ(ui_.messages[0].text, "This File Suffix is not allowed");
    } else {
      EXPECT_EQ(run.error(), "The file " + path(c.path) + " could not be written.");
      EXPECT_TRUE(ui_.messages.empty()) << c.name;
    }
  }
  // A TempDir that does not exist is reported like any other failed write.
  setTempDir(path("missing"));
  EXPECT_EQ(exports_.exportAndRun("notes.txt", "data").error(),
            "The file " + path("missing/notes.txt") + " could not be written.");
  EXPECT_EQ(readFile(path("elsewhere.txt")), "keep");
  EXPECT_FALSE(QFile::exists(path("run/app.pbl")));
  // The list is not cleared in this test, so this covers all the runs above.
  EXPECT_TRUE(desktop_.opened.isEmpty());
}

TEST_F(EntryExport, ViewSourceIsTheHeaderAndTheLibraryExportOfASource) {
  fixtures::LibraryBuilder b;
  // \xE9 is a single Latin-1 byte and must come out as one character. The text "main window" does
  // not appear in the expected source: no comment line is written here.
  b.add_entry("w_main.srw", "forward\r\n\tcaf\xE9\r\nend forward\r\n", "main window");
  b.add_entry("W_LIST.SRD", "release 6;");
  b.add_entry("w_main.win", "compiled");
  b.write(path("app.pbl").toStdString());
  const views::entry_export::source_text window = viewSource(path("app.pbl"), "w_main.srw");
  EXPECT_EQ(window.result, source_outcome::text);
  EXPECT_EQ(
      window.text,
      QString::fromLatin1("$PBExportHeader$w_main.srw\r\nforward\r\n\tcaf\xE9\r\nend forward\r\n"));
  // The name keeps its letter case in the header, and no line end is added to a source that has
  // none.
  EXPECT_EQ(viewSource(path("app.pbl"), "W_LIST.SRD").text,
            "$PBExportHeader$W_LIST.SRD\r\nrelease 6;");
  EXPECT_EQ(busy_, QStringList({"Reading the source of w_main.srw ...",
                                "Reading the source of W_LIST.SRD ..."}));
  // A source the library does not hold: the header alone.
  EXPECT_EQ(viewSource(path("app.pbl"), "m_gone.srm").text, "$PBExportHeader$m_gone.srm\r\n");
  busy_.clear();
  // w_main.win is in the library, so it is the name and not a failed lookup that rules it out. The
  // answer comes before the busy callback is used, which is why busy_ stays empty.
  for (const char* name : {"w_main.win", "w_main.srw.bak", ""}) {
    EXPECT_EQ(viewSource(path("app.pbl"), name).result, source_outcome::no_source) << name;
  }
  EXPECT_TRUE(busy_.isEmpty());
}

TEST_F(EntryExport, ViewSourceOfADataWindowIsWhatTheExtractionToolWrites) {
  ASSERT_TRUE(views_test::installStandInCarver(dir_.path()));
  const views::entry_export::source_text list = viewSource(path("app.pbl"), "d_list.dwo");
  EXPECT_EQ(list.result, source_outcome::text);
  // The text has no $PBExportHeader$ line, unlike that of the sources read from a library.
  EXPECT_EQ(list.text, "release 6;\r\ndatawindow(name=d_list) // " + path("app.pbl"));
  EXPECT_EQ(busy_, QStringList({"Extracting the source of d_list.dwo ..."}));
  EXPECT_TRUE(ui_.messages.empty());

  // A run that does not end is stopped, reported, and shows nothing.
  gnv_app->inv_dw_carver_ifc->il_run_limit_ms = 300;
  // The limit is lowered to 300 ms after the successful run above, so that run keeps its normal
  // time. The upper-case suffix is still taken for a DataWindow.
  EXPECT_EQ(viewSource(path("app.pbl"), "d_hangs.DWO").result, source_outcome::not_extracted);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].title, "DW Carver Config");

  // Without the application manager there is no tool: an empty text.
  services_.reset();
  // The missing tool gives the result text with nothing in it, and not not_extracted as the
  // stopped run does.
  const views::entry_export::source_text none = viewSource(path("app.pbl"), "d_list.dwo");
  EXPECT_EQ(none.result, source_outcome::text);
  EXPECT_EQ(none.text, "");
}

}  // namespace
