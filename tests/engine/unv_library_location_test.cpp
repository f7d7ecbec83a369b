// Where the library starts in its file.
#include <gtest/gtest.h>

#include "engine/unv_library.h"
#include "platform/file/file.h"
#include "tests/engine/engine_test_util.h"
#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/row_text.h"

namespace {

using engine_test::block;
using engine_test::put32;
using engine_test::temp_file;

// Pairs the result code with the start variable as the call left it, since a failed call can
// change the start too.
struct location {
  int16_t result;
  int32_t start;
};

// Runs uf_load_lib_offset on `bytes` with a start variable that holds `initial`.
location locate(const std::string& bytes, int32_t initial = 0) {
  temp_file f(bytes);
  unv_library lib;
  int16_t file = platform::file_open_read(f.path());
  EXPECT_GE(file, 1);
  int32_t start = initial;
  std::string data;
  int16_t rc = lib.uf_load_lib_offset(file, start, data);
  platform::file_close(file);
  return {rc, start};
}

// A trailer block carries the library's start, a byte offset in the whole file, at byte 4.
std::string trailer(uint32_t start) {
  std::string t = block("TRL*");
  put32(t, 4, start);
  return t;
}

TEST(LibraryLocation, Cases) {
  const std::string host(1024, 'M');
  struct Case {
    const char* what;
    std::string bytes;
    int16_t result;
    int32_t start;
  };
  // A trailer's start is accepted when it is not negative and a full 512-byte block fits behind
  // it; the tag found there is not checked. With 1,536 bytes in the file, 1024 leaves exactly 512
  // and passes, while 1025 leaves 511 and fails.
  const Case cases[] = {
      {"PBL", block("HDR*") + block("FRE*"), 1, 7},  // start left as the caller set it
      {"exactly 512 bytes of header", block("HDR*"), 1, 7},
      {"511 bytes", block("HDR*").substr(0, 511), -1, 7},
      {"empty file", "", -1, 7},
      {"host file", host + block("HDR*") + trailer(1024), 1, 1024},
      {"no header, no trailer", host + block("XXX*"), -1, 7},
      {"trailer past the end", host + block("HDR*") + trailer(1u << 20), -1, 1 << 20},
      {"trailer 511 bytes before the end", host + trailer(1024 + 1), -1, 1025},
      {"trailer names a block that is no header", host + block("DAT*") + trailer(512), 1, 512},
      {"trailer offset 2^31: negative", host + trailer(0x80000000u), -1, INT32_MIN},
      {"trailer offset 0xFFFFFE00", host + trailer(0xFFFFFE00u), -1, -512},
      {"trailer names itself", host + trailer(1024), 1, 1024},
  };
  for (const Case& c : cases) {
    // 7 is no start that any case's trailer names, so finding it afterwards shows the variable was
    // not written.
    location got = locate(c.bytes, 7);
    // A start found by the trailer replaces the caller's value.
    EXPECT_EQ(got.result, c.result) << c.what;
    EXPECT_EQ(got.start, c.start) << c.what;
  }
}

TEST(LibraryLocation, AppendedLibraryPointersCountInTheHostFile) {
  fixtures::LibraryBuilder b;
  b.host_prefix(1521152);
  b.add_entry("w_main.srw", "forward");
  fixtures::Library lib = b.build();
  location got = locate(lib.bytes);
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.start, 1521152);
  // The root node lies 1,024 bytes, two blocks, behind the library's start, and its offset
  // includes the host's 1,521,152 bytes.
  EXPECT_EQ(lib.root_node(), 1522176u);
}

TEST(UnicodeLibrary, EveryLoadSaysSoAndListsNothing) {
  // A PBL and a host file whose header carries "PowerBuilder" in UTF-16; the
  // reader held the rows of a library it reads before.
  for (bool host : {false, true}) {
    SCOPED_TRACE(host ? "host file" : "PBL");
    // Both variants have the same entries and records, so the header's encoding alone accounts for
    // different results.
    auto build = [host](bool unicode) {
      fixtures::LibraryBuilder b;
      b.unicode_header(unicode);
      if (host) b.host_prefix(2048);
      b.add_entry("w_main.srw", "forward", "main window");
      b.add_entry("w_main.win", fixtures::pcode_object(5, 6));
      if (!host) b.add_vcs_record({"app.pbl", "w_main.srw", "anna", 'r'});
      return b.build().bytes;
    };
    temp_file ansi(build(false)), unicode(build(true));
    unv_library lib;
    // The readable library is loaded first to fill the target, the entries and the
    // cross-reference; without these rows, the empty checks below would prove nothing.
    lib.uf_set_filename(ansi.path());
    fixtures::collected_rows<s_libentry> target;
    ASSERT_EQ(lib.uf_load_library_dump_fast(&target), 1);
    ASSERT_EQ(target.rows.size(), 2u);
    ASSERT_EQ(lib.uf_load_library_xref(), 1);

    lib.uf_set_filename(unicode.path());
    EXPECT_EQ(lib.uf_load_library_dump_fast(&target), unv_library::k_unicode_format);
    // One reset per dump: the refused load must still clear the target, or it would go on showing
    // the previous library's rows.
    EXPECT_EQ(target.resets, 2);
    EXPECT_TRUE(target.rows.empty());
    EXPECT_TRUE(lib.uf_get_libentries().empty());
    EXPECT_EQ(lib.uf_load_library_xref(), unv_library::k_unicode_format);
    EXPECT_TRUE(lib.uf_get_xref_blocks().empty());
    EXPECT_TRUE(lib.uf_get_xref_objects().empty());
    // Records were added to the PBL variant alone, so the refusal is checked there, where the ANSI
    // twin has records to read.
    if (!host) {
      std::string records;
      EXPECT_EQ(lib.uf_load_blocks_of_object_info(records), unv_library::k_unicode_format);
      EXPECT_TRUE(records.empty());
    }
  }
}

TEST(LibraryFilename, IsKeptUnchanged) {
  unv_library lib;
  EXPECT_EQ(lib.uf_get_filename(), "");
  // Outer blanks, backslashes and letter case must all survive; the name is neither trimmed nor
  // normalized.
  EXPECT_EQ(lib.uf_set_filename("  C:\\Some Where\\X.PBL "), 1);
  EXPECT_EQ(lib.uf_get_filename(), "  C:\\Some Where\\X.PBL ");
}

}  // namespace
