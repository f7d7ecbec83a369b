/*
 * Runs platform::os against real files, links, FIFOs and child processes, with a QTemporaryDir for
 * what a test puts on the disk. writeFile and readFile set up and read back contents without the
 * code under test. Refusals are expected as plain values, such as an empty path, false or a
 * negative number, so refused input stands beside accepted input. The two folder tests change
 * TMPDIR, which the whole process shares, and put the old value back. privateRunFolder also keeps
 * its folder between calls, so the order of steps in its test matters.
 */
#include "platform/os/os.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/test_files.h"

namespace {

using namespace platform::os;

// True only if every byte was taken. The QFile closes on return, so a reader that opens the path
// afterwards finds the data.
bool writeFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that cannot be opened reads as empty, just like an empty one; callers that care must
// check for that themselves.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(OsTempFolder, FromTheEnvironmentWithOneTrailingSlash) {
  const QByteArray old = qgetenv("TMPDIR");
  QTemporaryDir dir;
  struct Case {
    QString tmpdir;
    QString expected;
  } cases[] = {
      {dir.path(), dir.path() + "/"},
      {dir.path() + "/", dir.path() + "/"},
      {dir.filePath("missing"), ""},
  };
  for (const auto& c : cases) {
    qputenv("TMPDIR", QFile::encodeName(c.tmpdir));
    EXPECT_EQ(tempFolder(), c.expected) << c.tmpdir.toStdString();
  }
  qputenv("TMPDIR", old);
}

TEST(OsPrivateRunFolder, OneOwnerOnlyFolderInTheTemporaryFolderMadeAgainWhenGone) {
  const QByteArray old = qgetenv("TMPDIR");
  QTemporaryDir tmp;
  qputenv("TMPDIR", QFile::encodeName(tmp.path()));
  // Uses lstat so that a link put in the folder's place would show its own mode. A failed call
  // gives 0, which can't pass for 0700.
  auto mode = [](const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };
  const QString first = privateRunFolder();
  // A folder made before this test may still be in use: it is kept while it
  // is there and private, wherever TMPDIR now points.
  ASSERT_FALSE(first.isEmpty());
  ASSERT_TRUE(first.endsWith('/'));
  // The slash is cut off first: with it, lstat would resolve a link to the folder behind it.
  EXPECT_EQ(mode(first.chopped(1)), 0700u);
  EXPECT_EQ(privateRunFolder(), first);
  // Gone, or opened to others: a new one in the temporary folder of now.
  ASSERT_TRUE(QDir(first).removeRecursively());
  const QString second = privateRunFolder();
  EXPECT_NE(second, first);
  EXPECT_TRUE(second.startsWith(tmp.path() + "/vendrak-")) << second.toStdString();
  EXPECT_EQ(mode(second.chopped(1)), 0700u);
  // 0755 lets group and others in, which is enough for the folder to be given up although it still
  // exists.
  ASSERT_EQ(::chmod(QFile::encodeName(second.chopped(1)).constData(), 0755), 0);
  const QString third = privateRunFolder();
  EXPECT_NE(third, second);
  EXPECT_EQ(mode(third.chopped(1)), 0700u);
  // Without a temporary folder there is none.
  ASSERT_TRUE(QDir(third).removeRecursively());
  // The third folder had to go first: while it is there and private it would be returned again,
  // whatever TMPDIR says.
  qputenv("TMPDIR", QFile::encodeName(tmp.filePath("missing")));
  EXPECT_EQ(privateRunFolder(), "");
  qputenv("TMPDIR", old);
  QDir(second).removeRecursively();
}

TEST(OsCopy, UniqueExclusiveCopies) {
  QTemporaryDir dir;
  const QString source = dir.filePath("source.log");
  // 200003 bytes with a different tail, so a copy that stops early or loses its last block doesn't
  // compare equal.
  ASSERT_TRUE(writeFile(source, QByteArray(200000, 'x') + "end"));
  const QString target = dir.filePath("copies");
  ASSERT_TRUE(QDir().mkdir(target));

  const QString a = copyToUniqueFile(source, target, "VK", ".TXT");
  // Same source, prefix and suffix again, and a folder given with its slash: the name must still
  // be a new one.
  const QString b = copyToUniqueFile(source, target + "/", "VK", ".TXT");
  ASSERT_FALSE(a.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  EXPECT_NE(a, b);
  EXPECT_EQ(readFile(a), readFile(source));
  // Takes away the owner's read and write bits; anything left would be access for others or the
  // right to execute. Qt reports the current user's rights apart from the owner's, hence both
  // pairs.
  EXPECT_EQ(QFileInfo(a).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::Permissions());
  EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 2);

  EXPECT_EQ(copyToUniqueFile(dir.filePath("missing"), target, "VK", ".TXT"), "");
  EXPECT_EQ(copyToUniqueFile(target, target, "VK", ".TXT"), "");  // a folder is no source
  // Nor is a FIFO: refused at once, not waited on for a writer.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.log")).constData(), 0600), 0);
  EXPECT_EQ(copyToUniqueFile(dir.filePath("pipe.log"), target, "VK", ".TXT"), "");
  EXPECT_EQ(copyToUniqueFile(source, dir.filePath("no folder"), "VK", ".TXT"), "");
  EXPECT_EQ(copyToUniqueFile(source, "", "VK", ".TXT"), "");
  // Still only a and b: none of the five refused calls may leave an empty or partial file behind.
  EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 2);  // nothing else was left

  EXPECT_TRUE(deleteFile(a));
  EXPECT_FALSE(deleteFile(a));
  EXPECT_FALSE(deleteFile(target));
  EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST(OsWriteTarget, FollowsEveryLinkToWhatAWriteWouldReach) {
  QTemporaryDir dir;
  const QString d = dir.path();
  ASSERT_TRUE(writeFile(d + "/lib.pbl", "library"));
  ASSERT_TRUE(QDir().mkdir(d + "/sub"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(d + "/pipe").constData(), 0600), 0);
  // The target is stored as given, so a relative one is resolved from the folder that holds the
  // link, not from the working directory.
  auto link = [&](const QString& target, const QString& name) {
    ASSERT_TRUE(QFile::link(target, d + "/" + name)) << name.toStdString();
  };
  link(d + "/lib.pbl", "notes.txt");
  link("notes.txt", "chain.txt");        // relative, and on through another link
  link("../lib.pbl", "sub/up.txt");      // relative to the folder that holds it
  link(d + "/new.pbl", "dangling.txt");  // a write would create new.pbl
  link(d + "/pipe", "pipe.txt");
  link(d + "/sub", "folder.txt");
  // Two links that point at each other have no end; the answer must be Kind::Other, not an endless
  // walk.
  link("loop_b", "loop_a");
  link("loop_a", "loop_b");
  using Kind = WriteTarget::Kind;
  struct Case {
    QString path;
    Kind kind;
    QString target;  // empty: the path itself
  } cases[] = {
      {"lib.pbl", Kind::RegularFile, ""},
      {"missing.txt", Kind::Missing, ""},
      {"notes.txt", Kind::RegularFile, "lib.pbl"},
      {"chain.txt", Kind::RegularFile, "lib.pbl"},
      {"sub/up.txt", Kind::RegularFile, "lib.pbl"},
      {"dangling.txt", Kind::Missing, "new.pbl"},
      {"pipe", Kind::Other, ""},
      {"pipe.txt", Kind::Other, "pipe"},
      {"sub", Kind::Other, ""},
      {"folder.txt", Kind::Other, "sub"},
      {"loop_a", Kind::Other, ""},
  };
  for (const Case& c : cases) {
    const WriteTarget t = writeTarget(d + "/" + c.path);
    EXPECT_EQ(t.kind, c.kind) << c.path.toStdString();
    // For the FIFO, the folder and the loop named directly, only the kind is compared; the path
    // counts wherever a target is known.
    if (c.kind != Kind::Other || !c.target.isEmpty()) {
      // absoluteFilePath removes ".." but doesn't resolve links: sub/../lib.pbl equals lib.pbl,
      // while a walk that stopped at notes.txt fails.
      EXPECT_EQ(QFileInfo(t.path).absoluteFilePath(),
                QFileInfo(d + "/" + (c.target.isEmpty() ? c.path : c.target)).absoluteFilePath())
          << c.path.toStdString();
    }
  }
}

TEST(OsWriteTarget, ALinkInAStickyWorldWritableFolderIsFollowedOnlyAsTheKernelWould) {
  // Plain numbers handed to mayFollowLink; no such users or folders need to exist. A link is
  // refused only if the folder is both sticky and writable by others, and the link belongs neither
  // to me nor to the folder's owner.
  const uid_t me = 1000, folder_owner = 0, stranger = 2000;
  const mode_t sticky_open = S_IFDIR | 01777;
  struct Case {
    const char* what;
    uid_t link_owner;
    uid_t folder;
    mode_t mode;
    bool followed;
  } cases[] = {
      {"a stranger's link in a shared folder", stranger, folder_owner, sticky_open, false},
      {"my own link there", me, folder_owner, sticky_open, true},
      {"the folder owner's link there", folder_owner, folder_owner, sticky_open, true},
      {"a stranger's link in his own shared folder", stranger, stranger, sticky_open, true},
      {"sticky, writable by its group only", stranger, folder_owner, S_IFDIR | 01775, true},
      {"world-writable, not sticky", stranger, folder_owner, S_IFDIR | 0777, true},
      {"sticky and writable by others only", stranger, folder_owner, S_IFDIR | 01002, false},
      {"a private folder", stranger, folder_owner, S_IFDIR | 0700, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mayFollowLink(me, c.link_owner, c.folder, c.mode), c.followed) << c.what;
}

TEST(OsRun, ArgumentsArriveOneByOneAndTheCallWaits) {
  QTemporaryDir dir;
  const QString out = dir.filePath("args.txt");
  // After -c the shell takes "sh" as $0 and out as $1, so the output file's own name is also the
  // first argument printed. The rest would change if a shell or a split on blanks came between.
  const QStringList args = {"sh", out, "with blank", "quote\"d", "back\\slash\\", "$HOME", ""};
  // The sleep delays the output: a call that returned early would find no file to read below.
  EXPECT_EQ(
      runHiddenAndWait("/bin/sh",
                       QStringList{"-c", "sleep 0.1; printf '[%s]' \"$@\" > \"$1\"; shift"} + args),
      1);
  EXPECT_EQ(readFile(out),
            QByteArray("[") + out.toUtf8() + "][with blank][quote\"d][back\\slash\\][$HOME][]");
  // 1 means that the program ran to its end; its exit code isn't passed on. A program that
  // couldn't be started gives -1.
  EXPECT_EQ(runHiddenAndWait("/bin/sh", {"-c", "exit 3"}), 1);
  EXPECT_EQ(runHiddenAndWait(dir.filePath("none"), {}), -1);
  EXPECT_EQ(runHiddenAndWait("sh", {"-c", "true"}), -1);  // relative: never looked up
  EXPECT_EQ(runHiddenAndWait(out, {}), -1);               // not executable
  EXPECT_EQ(runHiddenAndWait("", {}), -1);
}

TEST(OsRun, AProgramThatOutlastsTheLimitIsEndedWithWhatItStarted) {
  QTemporaryDir dir;
  // The shell writes its child's process id ($!) and its own ($$) before it waits, so both are on
  // disk when the limit of 1000 strikes, long before the 30 seconds are over.
  const QString self = dir.filePath("self"), child = dir.filePath("child");
  // The program starts a child of its own and waits for it.
  EXPECT_EQ(
      runHiddenAndWait(
          "/bin/sh",
          {"-c", "sleep 30 & echo $! > \"$2\"; echo $$ > \"$1\"; wait", "sh", self, child}, 1000),
      -2);
  // A missing or empty file becomes 0, which the asserts stop before processEnded is asked about
  // it.
  const qint64 self_pid = readFile(self).trimmed().toLongLong();
  const qint64 child_pid = readFile(child).trimmed().toLongLong();
  ASSERT_GT(self_pid, 0);
  ASSERT_GT(child_pid, 0);
  EXPECT_TRUE(testing_support::processEnded(self_pid));
  EXPECT_TRUE(testing_support::processEnded(child_pid));
  // Within the limit: as without one.
  EXPECT_EQ(runHiddenAndWait("/bin/sh", {"-c", "sleep 0.1; exit 3"}, 5000), 1);
  EXPECT_EQ(runHiddenAndWait(dir.filePath("none"), {}, 5000), -1);
}

TEST(OsProgram, NoApplicationObjectNoPath) {
  // Holds only as long as nothing in this test program creates a QCoreApplication before it.
  EXPECT_EQ(programFilePath(), "");
}

}  // namespace
