/*
 * Pins the reading and writing of ini settings at two levels: readProfileString and
 * writeProfileString work on bytes in memory, profileString and setProfileString on a named file.
 * The in-memory write tests compare the whole buffer, so a change to any byte outside the edited
 * line fails. The file tests cover a missing file, paths that are no regular file, and a write
 * that cannot be completed. mkfifo and pathconf tie these tests to POSIX systems.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/ini/profile.h"

namespace {

using platform::ini::profileString;
using platform::ini::readProfileString;
using platform::ini::setProfileString;
using platform::ini::writeProfileString;

// Gathers the shapes that matching must cope with: CRLF breaks, blanks around names and values, a
// key repeated in another case, and a section that appears twice. The write tests edit copies, so
// no test depends on another having run.
const QByteArray kOdd =
    "; settings of the tool\r\n"
    "[DW_Carver]\r\n"
    "  Location =  C:\\Tools\\dw_carver.exe  \r\n"
    "TempDir=\r\n"
    "location=second wins never\r\n"
    "\r\n"
    "; grid layouts\r\n"
    "[ w_s_library_dump ]\r\n"
    "dw_1_grid_layout=name 120 size 80 \r\n"
    "dw_1_sort_expr = \"s_objectname A\"\r\n"
    "[DW_Carver]\r\n"
    "Extra=from the duplicate section\r\n"
    "stray line without equals\r\n";

// The "<default>" marker tells an absent key from an empty one: TempDir gives "", while Extra
// gives the marker because it stands only in the second [DW_Carver].
TEST(IniRead, ClassicMatching) {
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"DW_Carver", "Location", "C:\\Tools\\dw_carver.exe"},  // blanks trimmed
      {"dw_carver", "LOCATION", "C:\\Tools\\dw_carver.exe"},  // case ignored, first key wins
      {"DW_Carver", "TempDir", ""},                           // present but empty
      {"w_s_library_dump", "dw_1_grid_layout", "name 120 size 80"},
      {"W_S_LIBRARY_DUMP", "dw_1_sort_expr", "s_objectname A"},  // quotes removed
      {"DW_Carver", "Extra", "<default>"},  // only the first section of a name counts
      {"DW_Carver", "; settings of the tool", "<default>"},
      {"Missing", "Location", "<default>"},
      {"DW_Carver", "stray line without equals", "<default>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readProfileString(kOdd, c.section, c.key, "<default>"), QString::fromUtf8(c.expected))
        << c.section << "/" << c.key;
  EXPECT_EQ(readProfileString("", "a", "b", "d"), "d");
  EXPECT_EQ(readProfileString("\xEF\xBB\xBF[a]\nb=c\n", "a", "b", "d"), "c");  // byte-order mark
  EXPECT_EQ(readProfileString("k=v\n[s]\n", "", "k", "d"), "d");  // keys before any section
}

// The key keeps the file's spelling and the blanks before the value, although the caller asks for
// LOCATION. Only the old value and the blanks after it give way.
TEST(IniWrite, ReplacesTheFirstKeyInPlaceAndKeepsEveryOtherByte) {
  QByteArray content = kOdd;
  ASSERT_TRUE(writeProfileString(content, "dw_carver", "LOCATION", "/opt/dw carver"));
  QByteArray expected = kOdd;
  expected.replace("  Location =  C:\\Tools\\dw_carver.exe  \r\n",
                   "  Location =  /opt/dw carver\r\n");
  EXPECT_EQ(content, expected);
  EXPECT_EQ(readProfileString(content, "DW_Carver", "Location", ""), "/opt/dw carver");
}

// Added lands before the blank line, so that line and the comment below it stay with the next
// section. It goes into the first [DW_Carver], since a read would not find it in the second.
TEST(IniWrite, NewKeyGoesAfterTheLastKeyOfItsSection) {
  QByteArray content = kOdd;
  ASSERT_TRUE(writeProfileString(content, "DW_Carver", "Added", "1"));
  QByteArray expected = kOdd;
  expected.replace("location=second wins never\r\n", "location=second wins never\r\nAdded=1\r\n");
  EXPECT_EQ(content, expected);

  // With no key to follow, the new line goes directly below the header.
  QByteArray empty_section = "[a]\n[b]\nx=1\n";
  ASSERT_TRUE(writeProfileString(empty_section, "A", "k", "v"));
  EXPECT_EQ(empty_section, "[a]\nk=v\n[b]\nx=1\n");
}

TEST(IniWrite, NewSectionGoesToTheEnd) {
  struct Case {
    QByteArray before;
    QByteArray after;
  } cases[] = {
      {"", "[S]\nk=v\n"},
      {"[a]\r\nx=1\r\n", "[a]\r\nx=1\r\n[S]\r\nk=v\r\n"},  // the file's own line breaks
      {"[a]\nx=1", "[a]\nx=1\n[S]\nk=v\n"},                // last line without a break
      {"\xEF\xBB\xBF", "\xEF\xBB\xBF[S]\nk=v\n"},          // only a byte-order mark
  };
  for (auto& c : cases) {
    QByteArray content = c.before;
    ASSERT_TRUE(writeProfileString(content, "S", "k", "v"));
    EXPECT_EQ(content, c.after) << c.before.constData();
  }
  // The mark must not hide the header on the first line; if it did, a second [S] would be appended
  // instead of x being changed.
  QByteArray bom = "\xEF\xBB\xBF[S]\nx=1\n";
  ASSERT_TRUE(writeProfileString(bom, "s", "x", "2"));
  EXPECT_EQ(bom, "\xEF\xBB\xBF[S]\nx=2\n");
  // The unfinished last line needs a break first, or the result would run together as "x=1k=v".
  QByteArray last_line = "[S]\nx=1";
  ASSERT_TRUE(writeProfileString(last_line, "S", "k", "v"));
  EXPECT_EQ(last_line, "[S]\nx=1\nk=v\n");
}

// Each row is section, key, value. Such texts would not survive being read back: a line break
// starts another line, a key with "=" cannot be told from key and value, and ";k" looks like a
// comment.
TEST(IniWrite, RefusesWhatCannotBeOneLine) {
  const QByteArray original = "[s]\nk=v\n";
  const char* bad[][3] = {
      {"s", "k", "two\nlines"}, {"s", "a=b", "v"}, {"s", "", "v"},    {"", "k", "v"},
      {"s]x", "k", "v"},        {"s", ";k", "v"},  {"s", "k\r", "v"},
  };
  for (const auto& b : bad) {
    QByteArray content = original;
    EXPECT_FALSE(writeProfileString(content, b[0], b[1], b[2])) << b[0] << "/" << b[1];
    // A refusal must come before any edit, so the buffer stays byte for byte the same.
    EXPECT_EQ(content, original);
  }
}

TEST(IniFile, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  QTemporaryDir dir;
  const QString file = dir.filePath("vendrak.ini");
  EXPECT_EQ(profileString(file, "DW_Carver", "Location", "dflt"), "dflt");
  ASSERT_TRUE(setProfileString(file, "DW_Carver", "Location", "/x/ü tool"));
  EXPECT_EQ(profileString(file, "DW_Carver", "Location", ""), "/x/ü tool");
  // The trailing blank is stored as given; trimming belongs to the reader.
  ASSERT_TRUE(setProfileString(file, "w_a", "dw_1_grid_layout", "a 1 "));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Comparing raw bytes also fixes the encoding: ü is stored as the two UTF-8 bytes c3 bc.
  EXPECT_EQ(f.readAll(),
            QByteArray("[DW_Carver]\nLocation=/x/\xc3\xbc tool\n[w_a]\ndw_1_grid_layout=a 1 \n"));
  // Read back trimmed.
  EXPECT_EQ(profileString(file, "W_A", "dw_1_grid_layout", ""), "a 1");
}

// A plain blocking open of a FIFO waits for the other end, so code that did not check the file's
// kind would hang here rather than fail.
TEST(IniFile, AFifoIsNeitherWaitedOnNorReplaced) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("vendrak.ini");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_EQ(profileString(fifo, "s", "k", "dflt"), "dflt");
  EXPECT_FALSE(setProfileString(fifo, "s", "k", "v"));
  // Both checks are needed: the path is still no regular file, and it has not been removed either.
  EXPECT_FALSE(QFileInfo(fifo).isFile());
  EXPECT_TRUE(QFileInfo::exists(fifo));
}

TEST(IniFile, FailedWriteLeavesTheFileAlone) {
  QTemporaryDir dir;
  EXPECT_FALSE(setProfileString(dir.filePath("no/such/folder/vendrak.ini"), "s", "k", "v"));
  EXPECT_FALSE(setProfileString(dir.path(), "s", "k", "v"));  // a folder, not a file
  // A file whose name is as long as its file system allows: the copy that
  // would replace it, named after it, cannot be made beside it (whatever
  // the rights of the process).
  const long longest = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
  // pathconf gives -1 when there is no limit or it fails; stopping here also keeps the length
  // computed next positive.
  ASSERT_GT(longest, 8);
  // The four characters of ".ini" fill the name up to the limit: with a limit of 255, 251 letters
  // and 4 more make 255.
  const QString name = QString(longest - 4, QLatin1Char('v')) + ".ini";
  const QString file = dir.filePath(name);
  {
    // The inner scope closes the file, so the old content is on disk before the write is tried.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[s]\nk=old\n");
  }
  EXPECT_FALSE(setProfileString(file, "s", "k", "new"));
  EXPECT_EQ(profileString(file, "s", "k", ""), "old");
  // Hidden entries are listed too, so a leftover copy whose name starts with a dot would show up.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{name});  // nothing left beside it
}

}  // namespace
