/*
 * Exercises writing, appending, temporary copying and saving of files against a real temporary
 * folder, with dialogs and message boxes replaced by a recording fake. A test queues the fake's
 * answers first, then calls the method, then checks the return code, the bytes on disk and the
 * recorded messages together. Codes are 1 for success and -1 for refusal, failure or cancelling.
 * The fake keeps its records until cleared, so loops that count messages clear it on each pass.
 * Piece-level failures are injected by a subclass that overrides the write step.
 */
#include "services/unv_filesystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "tests/services/env_util.h"
#include "tests/support/fake_ui.h"

namespace {

using services_test::readFile;
using services_test::TmpDirEnv;
using services_test::writeFile;
using testing_support::FakeUi;

// The i / 251 term breaks the repeat that i * 7 alone would have every 256 bytes: offset 0 holds
// 0, while offset 256 holds (1792 + 1) & 0xff = 1. Pieces that were swapped, repeated or dropped
// would therefore show up in a comparison of contents. A size of 0 gives an empty array.
QByteArray blob(qsizetype size) {
  QByteArray data(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return data;
}

// Records the pieces; fails the piece numbered `fail_at` (1-based) when set.
class WatchedFs : public unv_filesystem {
 public:
  std::vector<qsizetype> pieces;
  // At 0 nothing fails, because the count it is compared with is at least 1 by then.
  int fail_at = 0;

 protected:
  bool uf_write_piece(QIODevice& file, const char* data, qsizetype size) override {
    // Recorded before the comparison, so the size of the list is the 1-based number of the current
    // piece. The list is never cleared, so numbering runs on across calls on the same object.
    pieces.push_back(size);
    if (fail_at == static_cast<int>(pieces.size())) {
      unv_filesystem::uf_write_piece(file, data, size / 2);  // half of it reaches the file
      return false;
    }
    return unv_filesystem::uf_write_piece(file, data, size);
  }
};

class FileHelpers : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  FakeUi ui;
  // Members are built in the order they are declared, so ui exists before scope receives it, and
  // scope is destroyed first. Keep this order.
  FakeUi::Scope scope{ui};
  // Only builds the name inside the temporary folder; neither the file nor its parent folders are
  // created.
  QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(FileHelpers, WritesInPiecesOf32765Bytes) {
  struct Case {
    qsizetype size;
    std::vector<qsizetype> pieces;
  } cases[] = {
      {0, {}},
      {1, {1}},
      {32765, {32765}},
      {32766, {32765, 1}},
      {65530, {32765, 32765}},
      {70000, {32765, 32765, 4470}},
  };
  // An exact multiple such as 65530 = 2 * 32765 must not end in an extra empty piece, and 70000
  // leaves 70000 - 65530 = 4470 for the last one. Size 0 writes no piece, yet must still return 1
  // and empty the file.
  for (const auto& c : cases) {
    WatchedFs fs;
    const QString target = path(QString("piece_%1.bin").arg(c.size));
    // The old text is longer than the 0 and 1 byte cases, so any tail left over from it would fail
    // the content check.
    ASSERT_TRUE(writeFile(target, "old content that is longer than one byte"));
    const QByteArray data = blob(c.size);
    EXPECT_EQ(fs.uf_filewrite(target, data, false), 1) << c.size;
    EXPECT_EQ(fs.pieces, c.pieces) << c.size;
    EXPECT_EQ(readFile(target), data) << c.size;
    EXPECT_TRUE(QFileInfo::exists(target));
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileHelpers, AppendAddsAfterTheLastByte) {
  WatchedFs fs;
  const QString target = path("log.bin");
  ASSERT_TRUE(writeFile(target, "head"));
  const QByteArray data = blob(40000);
  EXPECT_EQ(fs.uf_filewrite(target, data, true), 1);
  EXPECT_EQ(readFile(target), QByteArray("head") + data);
  // Pieces are counted from the start of the new data, not of the file: 40000 splits into 32765
  // and 7235 whatever the 4 bytes of "head" are.
  EXPECT_EQ(fs.pieces, (std::vector<qsizetype>{32765, 7235}));
  EXPECT_EQ(fs.uf_filewrite(path("new.bin"), "x", true), 1);  // a missing file is created
  EXPECT_EQ(readFile(path("new.bin")), "x");
}

TEST_F(FileHelpers, FailedWriteKeepsTheReplacedFile) {
  WatchedFs fs;
  fs.fail_at = 2;
  const QString target = path("keep.bin");
  ASSERT_TRUE(writeFile(target, "the user's old file"));
  // Piece 1 writes 32765 bytes and piece 2 writes 32765 / 2 = 16382 before it reports failure. The
  // data has thus partly been written when the call gives up, and the old content must survive
  // even so.
  EXPECT_EQ(fs.uf_filewrite(target, blob(70000), false), -1);
  EXPECT_EQ(fs.pieces.size(), 2u);  // stopped at the failed piece
  EXPECT_EQ(readFile(target), "the user's old file");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.bin"});  // no leftovers

  // A new object restarts the piece count. The first one already holds two pieces, so its next
  // would be number three and fail_at = 2 would not match.
  WatchedFs append;
  append.fail_at = 2;
  EXPECT_EQ(append.uf_filewrite(target, blob(70000), true), -1);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileHelpers, FileThatDoesNotOpenGivesMinusOneSilently) {
  unv_filesystem fs;
  // Missing parent folders are not created, either for replacing or for appending.
  EXPECT_EQ(fs.uf_filewrite(path("no/such/folder/x.txt"), "x", false), -1);
  EXPECT_EQ(fs.uf_filewrite(path("no/such/folder/x.txt"), "x", true), -1);
  EXPECT_EQ(fs.uf_filewrite(dir.path(), "x", false), -1);  // a folder
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileHelpers, LibraryNamesAreRefused) {
  for (const char* name : {"lib.pbl", "LIB.PBL", "Lib.Pbl", "x.pbL", "lib.pbd", "APP.PBD",
                           "app.exe", "APP.Exe", "lib.dll", "LIB.DLL"}) {
    ui.clear();
    unv_filesystem fs;
    const QString target = path(name);
    // The file exists with known content, so the refusal has to come before anything truncates or
    // extends it.
    ASSERT_TRUE(writeFile(target, "library"));
    EXPECT_EQ(fs.uf_filewrite(target, "overwritten", false), -1) << name;
    EXPECT_EQ(fs.uf_filewrite(target, "appended", true), -1) << name;
    EXPECT_EQ(readFile(target), "library") << name;
    // One message for each of the two calls: replacing and appending are refused alike.
    ASSERT_EQ(ui.messages.size(), 2u) << name;
    EXPECT_EQ(ui.messages[0].title, "FileWrite");
    EXPECT_EQ(ui.messages[0].text, "This File Suffix is not allowed");
    EXPECT_EQ(ui.messages[0].buttons, platform::Buttons::OK);
    QFile::remove(target);
  }
  ui.clear();
  unv_filesystem fs;
  // Only what follows the last dot counts, and it must match as a whole: "lib.pbd.txt" ends in
  // txt, "lib.pblx" is merely longer, and "pbl" has no dot at all.
  for (const char* name : {"lib.pblx", "pbl", "lib_pbl", "lib.pbd.txt", "exe", "lib_dll"})
    EXPECT_EQ(fs.uf_filewrite(path(name), "data", false), 1) << name;
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileHelpers, LinksAreFollowedAndOnlyRegularFilesWritten) {
  // The suffix rule applies to the file a name finally leads to; what is
  // there must be a regular file (or nothing); a link stays a link.
  ASSERT_TRUE(QDir().mkdir(path("sub")));
  ASSERT_TRUE(writeFile(path("lib.pbl"), "library"));
  ASSERT_TRUE(writeFile(path("sub/real.txt"), "old text"));
  // A write-only open of a FIFO normally waits for a reader, and none exists here, so a writer
  // that simply opened it could hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
  auto link = [&](const QString& target, const QString& name) {
    ASSERT_TRUE(QFile::link(target, path(name))) << name.toStdString();
  };
  ASSERT_TRUE(writeFile(path("app.PBD"), "library"));
  ASSERT_TRUE(writeFile(path("tool.exe"), "program"));
  ASSERT_TRUE(writeFile(path("host.Dll"), "library"));
  link(path("lib.pbl"), "notes.txt");
  // A relative target is resolved from the folder of the link. This one makes a chain of two
  // steps, chain.txt to notes.txt to lib.pbl, so looking only one step ahead would find a
  // harmless-looking .txt.
  link("notes.txt", "chain.txt");
  // The target is never created. Writing through the link would bring a new library into being, so
  // the suffix must be judged even when nothing is there.
  link(path("gone.pbl"), "dangling.txt");
  link("app.PBD", "pbd.txt");
  link(path("tool.exe"), "exe.txt");
  link("host.Dll", "dll.txt");
  link(path("gone.DLL"), "dangling_dll.txt");
  link(path("pipe"), "pipe.txt");
  link("sub/real.txt", "text.txt");
  struct Case {
    const char* name;
    int result;
    bool suffix_message;
  } cases[] = {
      {"notes.txt", -1, true},    {"chain.txt", -1, true},
      {"dangling.txt", -1, true}, {"pipe", -1, false},
      {"pipe.txt", -1, false},    {"text.txt", 1, false},
      {"pbd.txt", -1, true},      {"exe.txt", -1, true},
      {"dll.txt", -1, true},      {"dangling_dll.txt", -1, true},
  };
  for (const Case& c : cases) {
    // The order matters for text.txt: the first pass replaces "old text" with "new", the second
    // appends, which gives the "newnew" expected below.
    for (bool append : {false, true}) {
      ui.clear();
      unv_filesystem fs;
      EXPECT_EQ(fs.uf_filewrite(path(c.name), "new", append), c.result) << c.name << append;
      // A FIFO is refused without a message at this level; only the suffix rule speaks up.
      EXPECT_EQ(ui.messages.size(), c.suffix_message ? 1u : 0u) << c.name << append;
      if (c.suffix_message && !ui.messages.empty()) {
        EXPECT_EQ(ui.messages[0].text, "This File Suffix is not allowed");
      }
      // The entry "pipe" is the FIFO itself; the other names in the table are links and must still
      // be links after both calls.
      EXPECT_TRUE(QFileInfo(path(c.name)).isSymLink() || QString(c.name) == "pipe");
    }
  }
  EXPECT_EQ(readFile(path("lib.pbl")), "library");
  EXPECT_EQ(readFile(path("app.PBD")), "library");
  EXPECT_EQ(readFile(path("tool.exe")), "program");
  EXPECT_EQ(readFile(path("host.Dll")), "library");
  EXPECT_FALSE(QFileInfo::exists(path("gone.pbl")));
  EXPECT_FALSE(QFileInfo::exists(path("gone.DLL")));
  EXPECT_FALSE(QFileInfo(path("pipe")).isFile());
  EXPECT_EQ(readFile(path("sub/real.txt")), "newnew");  // replaced, then appended to
  // A regular file behind a link is still replaced atomically: a failed
  // write leaves it as it was, and nothing beside it.
  WatchedFs failing;
  failing.fail_at = 2;
  EXPECT_EQ(failing.uf_filewrite(path("text.txt"), blob(70000), false), -1);
  EXPECT_EQ(readFile(path("sub/real.txt")), "newnew");
  EXPECT_EQ(QDir(path("sub")).entryList(QDir::Files), QStringList{"real.txt"});
}

TEST_F(FileHelpers, TemporaryCopiesAreFreshAndPrivate) {
  // Kept apart from dir, which holds the log, so that the emptiness check near the end sees
  // nothing but temporary copies.
  QTemporaryDir temp;
  TmpDirEnv env(temp.path());
  const QString log = path("monitor.log");
  ASSERT_TRUE(
      writeFile(log, "1\t10:00\tx.exe\tREAD\tC:\\a.pbl\tSUCCESS\tOffset: 0 Length: 512\r\n"));

  unv_filesystem fs;
  const QString first = fs.uf_make_tempfile(log, ".TXT");
  ASSERT_FALSE(first.isEmpty());
  const QFileInfo info(first);
  EXPECT_EQ(info.absolutePath(), QDir(temp.path()).absolutePath());
  EXPECT_TRUE(info.fileName().startsWith("VK"));
  EXPECT_TRUE(info.fileName().endsWith(".TXT"));
  EXPECT_EQ(readFile(first), readFile(log));
  // The mask keeps only the group and other read and write bits, which must all be off: mode 0600
  // passes, 0644 would leave two bits set.
  EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                  QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());

  // A copy left behind neither blocks the next one nor is read in its place.
  ASSERT_TRUE(writeFile(log, "new content"));
  const QString second = fs.uf_make_tempfile(log, ".TXT");
  ASSERT_FALSE(second.isEmpty());
  EXPECT_NE(second, first);
  EXPECT_EQ(readFile(second), "new content");

  EXPECT_TRUE(fs.uf_delete_file(first));
  EXPECT_FALSE(QFileInfo::exists(first));
  EXPECT_FALSE(fs.uf_delete_file(first));
  EXPECT_TRUE(fs.uf_delete_file(second));
  EXPECT_FALSE(fs.uf_delete_file(temp.path()));  // never a folder

  // Nothing to copy, or nowhere to copy to: empty, and nothing is left.
  EXPECT_EQ(fs.uf_make_tempfile(path("missing.log"), ".TXT"), "");
  EXPECT_EQ(fs.uf_make_tempfile(dir.path(), ".TXT"), "");
  // Joined to a file name, this suffix would lead out of the temporary folder.
  EXPECT_EQ(fs.uf_make_tempfile(log, "/../x.TXT"), "");
  // Both good copies were deleted above, so anything found here would come from one of the failed
  // calls.
  EXPECT_TRUE(QDir(temp.path()).isEmpty());
  // This folder is never created, so there is nowhere to put the copy.
  env.set(temp.filePath("gone"));
  EXPECT_EQ(fs.uf_make_tempfile(log, ".TXT"), "");
  EXPECT_TRUE(ui.messages.empty());
}

// The save dialog and its questions.
class SaveAs : public FileHelpers {
 protected:
  // Filters are comma-separated pairs of a description and its pattern. This one is expected in
  // the first dialog, kFive in each dialog shown after a No.
  const QString kSources = "PB Object Sources (*.SR*),*.SR*,All Files (*.*),*.*";
  const QString kFive =
      "Text Files (*.txt),*.txt,INI Files (*.ini),*.ini,PB Resource Files (*.PBR),*.PBR,"
      "PB Object Sources (*.SR*),*.SR*,Batch Files (*.bat),*.bat";
  // Queues one dialog answer; the leading 1 means a file was picked. Call it once for each dialog
  // expected, in order.
  void choose(const QString& p) { ui.file_answers.push_back({1, p, {}}); }
};

TEST_F(SaveAs, NewFileIsWrittenWithoutAQuestion) {
  unv_filesystem fs;
  choose(path("d_orders.srd"));
  // The proposed path only pre-fills the dialog. The data goes to the path picked there, and the
  // folder "proposed" need not exist.
  EXPECT_EQ(fs.uf_blob_saveas("d_orders.srd", path("proposed/path.srd"), "release 10;"), 1);
  EXPECT_EQ(readFile(path("d_orders.srd")), "release 10;");
  ASSERT_EQ(ui.file_dialogs.size(), 1u);
  const auto& d = ui.file_dialogs[0];
  EXPECT_TRUE(d.save);
  EXPECT_EQ(d.title, "Save");
  EXPECT_EQ(d.pathname, path("proposed/path.srd"));
  EXPECT_EQ(d.filename, "d_orders.srd");
  EXPECT_EQ(d.default_extension, "");
  EXPECT_EQ(d.filter, kSources);
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_FALSE(ui.pointers.empty());
  EXPECT_EQ(ui.pointers.front(), platform::Pointer::HourGlass);
}

TEST_F(SaveAs, CancelledDialogWritesNothing) {
  unv_filesystem fs;
  for (int result : {0, -1}) {
    // The answer carries a path as well, so it is the result code that must stop the save.
    ui.file_answers.push_back({result, path("x.srd"), {}});
    EXPECT_EQ(fs.uf_blob_saveas("x.srd", "x.srd", "data"), -1);
  }
  EXPECT_FALSE(QFileInfo::exists(path("x.srd")));
}

TEST_F(SaveAs, ReplaceQuestionAnswers) {
  struct Case {
    const char* what;
    // 1 is Yes, 2 is No and 3 is Cancel.
    std::deque<int> answers;  // to the questions, in order
    int chosen_files;         // dialogs answered with an existing file before the new one
    bool final_new;           // the last dialog picks a new file
    int result;
    const char* old_content;  // expected content of the first file afterwards
  } cases[] = {
      {"yes replaces", {1}, 1, false, 1, "new"},
      {"cancel", {3}, 1, false, -1, "old"},
      {"no, then a new file", {2}, 1, true, 1, "old"},
      {"no, existing, yes", {2, 1}, 2, false, 1, "old"},
      {"no, existing, cancel", {2, 3}, 2, false, -1, "old"},
      {"no, existing, no, new", {2, 2}, 2, true, 1, "old"},
  };
  // Taking "no, existing, yes": the dialogs return first, then other. No leaves first at "old",
  // the second dialog opens, and Yes writes "new" to other, giving 1 after two dialogs and two
  // questions. A fresh file at the end adds a dialog but no question.
  for (const auto& c : cases) {
    ui.clear();
    QTemporaryDir d;
    const QString first = d.filePath("first.srd"), other = d.filePath("other.srd"),
                  fresh = d.filePath("fresh.srd");
    ASSERT_TRUE(writeFile(first, "old"));
    ASSERT_TRUE(writeFile(other, "other"));
    QStringList chosen = {first};
    for (int i = 1; i < c.chosen_files; ++i) chosen << other;
    if (c.final_new) chosen << fresh;
    for (const QString& p : chosen) choose(p);
    ui.message_answers = c.answers;

    unv_filesystem fs;
    EXPECT_EQ(fs.uf_blob_saveas("first.srd", "first.srd", "new"), c.result) << c.what;
    EXPECT_EQ(readFile(first), c.old_content) << c.what;
    ASSERT_EQ(ui.messages.size(), c.answers.size()) << c.what;
    EXPECT_EQ(ui.messages[0].title, "Save");
    EXPECT_EQ(ui.messages[0].text, "Do you want to replace " + first + "?");
    EXPECT_EQ(ui.messages[0].icon, platform::Icon::Question);
    EXPECT_EQ(ui.messages[0].buttons, platform::Buttons::YesNoCancel);
    // The second button is No, so the default choice does not replace the file.
    EXPECT_EQ(ui.messages[0].default_button, 2);
    // Questions after the first carry a different title, though the wording stays the same.
    for (size_t i = 1; i < ui.messages.size(); ++i) {
      EXPECT_EQ(ui.messages[i].title, "Quillcraft Notepad") << c.what;
      EXPECT_EQ(ui.messages[i].text, "Do you want to replace " + other + "?") << c.what;
    }
    ASSERT_EQ(ui.file_dialogs.size(), static_cast<size_t>(chosen.size())) << c.what;
    for (size_t i = 1; i < ui.file_dialogs.size(); ++i) {
      // The dialog asked again: titled "Save", proposing the name chosen before.
      EXPECT_EQ(ui.file_dialogs[i].title, "Save") << c.what;
      EXPECT_EQ(ui.file_dialogs[i].filter, kFive) << c.what;
      EXPECT_EQ(ui.file_dialogs[i].pathname, chosen[i - 1]) << c.what;
    }
    if (c.final_new) {
      EXPECT_EQ(readFile(fresh), "new") << c.what;
    }
    // True only for "no, existing, yes", the one case in which the second file is replaced.
    if (c.chosen_files == 2 && c.result == 1 && !c.final_new) {
      EXPECT_EQ(readFile(other), "new") << c.what;
    }
  }
}

TEST_F(SaveAs, ExistingLibraryIsAskedAboutThenRefused) {
  unv_filesystem fs;
  const QString lib = path("app.PBL");
  ASSERT_TRUE(writeFile(lib, "library bytes"));
  choose(lib);
  ui.message_answers = {1};
  EXPECT_EQ(fs.uf_blob_saveas("app.PBL", "app.PBL", "data"), -1);
  EXPECT_EQ(readFile(lib), "library bytes");
  // Exactly two: after the suffix refusal, no further message says that the file could not be
  // written.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].title, "Save");
  EXPECT_EQ(ui.messages[1].title, "FileWrite");
  EXPECT_EQ(ui.messages[1].text, "This File Suffix is not allowed");
}

TEST_F(SaveAs, ALinkToALibraryOrAFifoIsNotWritten) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
  unv_filesystem fs;
  // The replace question names the file the link leads to; then the suffix
  // rule refuses it.
  for (const char* library : {"app.pbl", "app.PBD", "host.exe", "host.dll"}) {
    ui.clear();
    const QString link = path(QString("notes_%1.txt").arg(library));
    ASSERT_TRUE(writeFile(path(library), "library bytes"));
    ASSERT_TRUE(QFile::link(path(library), link));
    choose(link);
    ui.message_answers = {1};
    EXPECT_EQ(fs.uf_blob_saveas("notes.txt", "notes.txt", "data"), -1) << library;
    EXPECT_EQ(readFile(path(library)), "library bytes") << library;
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_EQ(ui.messages.size(), 2u) << library;
    EXPECT_EQ(ui.messages[0].text, "Do you want to replace " + path(library) + "?");
    EXPECT_EQ(ui.messages[1].title, "FileWrite");
    EXPECT_EQ(ui.messages[1].text, "This File Suffix is not allowed");
  }
  // A FIFO: the save's failure message, and the FIFO stays one.
  ui.clear();
  choose(path("pipe.txt"));
  // A FIFO counts as something that exists, so the replace question comes first and needs its Yes.
  ui.message_answers = {1};
  EXPECT_EQ(fs.uf_blob_saveas("pipe.txt", "pipe.txt", "data"), -1);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].title, "Save");
  EXPECT_EQ(ui.messages[1].text, "The file " + path("pipe.txt") + " could not be written.");
  EXPECT_FALSE(QFileInfo(path("pipe.txt")).isFile());
}

TEST_F(SaveAs, FailedWriteIsReportedAndKeepsTheFile) {
  WatchedFs fs;
  fs.fail_at = 1;
  const QString target = path("kept.srd");
  ASSERT_TRUE(writeFile(target, "agreed to replace"));
  choose(target);
  // The first answer agrees to the replacement, the second is for the error message that follows.
  ui.message_answers = {1, 1};
  EXPECT_EQ(fs.uf_blob_saveas("kept.srd", "kept.srd", "data"), -1);
  EXPECT_EQ(readFile(target), "agreed to replace");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].title, "Save");
  EXPECT_TRUE(ui.messages[1].text.contains(target));
  EXPECT_EQ(ui.messages[1].icon, platform::Icon::StopSign);

  ui.clear();
  unv_filesystem plain;
  choose(path("no/such/folder/x.srd"));
  EXPECT_EQ(plain.uf_blob_saveas("x.srd", "x.srd", "data"), -1);
  // Nothing exists at that path, so no replace question is asked and the failure is the only
  // message.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.contains("could not be written"));
}

}  // namespace
