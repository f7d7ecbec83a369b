// Version-control records: reading their chain and splitting it into rows.
#include "engine/unv_library_info.h"

#include <gtest/gtest.h>

#include "engine/unv_library.h"
#include "tests/engine/engine_test_util.h"
#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"

namespace {

using engine_test::block;
using engine_test::dat_block;
using engine_test::temp_file;

using namespace std::string_literals;

// Parses with a new reader into an empty list. A result other than 1 is reported, yet the rows
// still go back to the caller for its own checks.
std::vector<s_object_info> split(const std::string& data) {
  std::vector<s_object_info> rows;
  EXPECT_EQ(unv_library_info().uf_parse(std::string_view(data), rows), 1);
  return rows;
}

TEST(LibraryInfoParse, Records) {
  // The s suffix keeps the embedded NULs; a plain literal would end at the first. A record is
  // three names, each closed by a NUL, then one flag byte with nothing behind it, so the second
  // "lib.pbl" starts right after 'c'.
  const std::string two =
      "lib.pbl\0w_main.srw\0joe\0c"
      "lib.pbl\0d_list.srd\0ann\0r"s;
  // One spare NUL reads as an empty library name, two as an empty library and an empty object
  // name; neither may add a third row.
  for (const std::string& data : {two, two + '\0', two + "\0\0"s}) {
    std::vector<s_object_info> rows = split(data);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].s_library, "lib.pbl");
    EXPECT_EQ(rows[0].s_objectname, "w_main.srw");
    EXPECT_EQ(rows[0].s_username, "joe");
    EXPECT_EQ(rows[0].c_info, "c");
    EXPECT_EQ(rows[1].s_objectname, "d_list.srd");
    EXPECT_EQ(rows[1].c_info, "r");
  }
  // An empty library name is stored; an empty object name ends the list.
  std::vector<s_object_info> rows = split("\0obj\0user\0x\0\0u\0y"s);
  // Behind the flag 'x' come an empty library name and an empty object name, so "u" and "y" must
  // not become a row.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].s_library, "");
  // Cut right after the object name's NUL: stored with an empty user and flag.
  rows = split("lib\0obj\0"s);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].s_username, "");
  EXPECT_EQ(rows[0].c_info, "");
  // Cut inside the object name: still a record (the name ends with the data).
  rows = split("lib\0ob"s);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].s_objectname, "ob");
  EXPECT_TRUE(split("").empty());
  // The flag byte may be a NUL or any byte.
  rows = split("l\0o\0u\0\0l\0p\0u\0\xff"s);
  // The second NUL after "u" is the flag. Skipped as a separator, it would make 'l' the flag and
  // shift the next record.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].c_info, "\0"s);
  EXPECT_EQ(rows[1].c_info, "\xff");
}

// With three rows present, the new record lands at index 3. Null input gives -1, whereas empty
// input gives 1 and no rows.
TEST(LibraryInfoParse, AppendsBehindExistingRowsAndNullLeavesThemAlone) {
  std::vector<s_object_info> rows(3);
  rows[2].s_objectname = "kept";
  unv_library_info info;
  EXPECT_EQ(info.uf_parse(std::string_view("l\0o\0u\0f"s), rows), 1);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].s_objectname, "kept");
  EXPECT_EQ(rows[3].s_objectname, "o");
  EXPECT_EQ(info.uf_parse(std::nullopt, rows), -1);
  EXPECT_EQ(rows.size(), 4u);
}

TEST(LibraryInfoParse, ListEndsAt32767Rows) {
  std::string data;
  // The limit is the largest int16_t: of 33,000 records the last 233 are dropped, and the result
  // is still 1, as split expects.
  for (int i = 0; i < 33000; ++i) data += "l\0o\0u\0f"s;
  std::vector<s_object_info> rows = split(data);
  EXPECT_EQ(rows.size(), 32767u);
}

TEST(LibraryInfoLoad, ReadsTheChainNamedByTheHeader) {
  fixtures::LibraryBuilder b;
  b.add_entry("w_main.srw", "x");
  b.add_vcs_record({"lib.pbl", "w_main.srw", "joe", 'c'});
  for (int i = 0; i < 40; ++i)  // enough for a chain of several blocks
    b.add_vcs_record({"c:\\work\\lib.pbl", "object_" + std::to_string(i) + ".srw", "user", 'r'});
  fixtures::Library lib = b.build();
  // With a single block, the load could pass without following a link.
  ASSERT_GT(lib.vcs_blocks.size(), 1u);
  temp_file f(lib.bytes);
  unv_library l;
  l.uf_set_filename(f.path());
  std::string data;
  ASSERT_EQ(l.uf_load_blocks_of_object_info(data), 1);
  EXPECT_EQ(data, lib.vcs_data);
  std::vector<s_object_info> rows = split(data);
  ASSERT_EQ(rows.size(), 41u);
  EXPECT_EQ(rows[40].s_objectname, "object_39.srw");
}

TEST(LibraryInfoLoad, ResultCodes) {
  fixtures::LibraryBuilder b;
  b.add_entry("w_main.srw", "x");
  fixtures::Library none = b.build();
  // The same builder goes on, so this library is the previous one plus a record.
  b.add_vcs_record({"lib.pbl", "w_main.srw", "joe", 'c'});
  fixtures::Library with = b.build();
  std::string loop = with.bytes;
  fixtures::set_next_block(loop, with.vcs_blocks[0], with.vcs_blocks[0]);
  std::string past = with.bytes;
  fixtures::set_vcs_offset(past, 0, 0x00F00000u);
  std::string host = std::string(1024, 'M') + block("TRL*");
  // The host is filled with 'M', so without this the value at offset 284 would be nonzero.
  engine_test::put32(host, 284, 0);
  struct Case {
    const char* what;
    std::string bytes;
    int16_t rc;
  };
  const Case cases[] = {
      {"no records", none.bytes, -1},
      {"shorter than 512 bytes", block("HDR*").substr(0, 400), -1},
      {"chain back to itself", loop, -2},
      {"first block past the end", past, -3},
      {"host file with 0 at offset 284", host, -1},
  };
  for (const Case& c : cases) {
    temp_file f(c.bytes);
    unv_library l;
    l.uf_set_filename(f.path());
    std::string data;
    EXPECT_EQ(l.uf_load_blocks_of_object_info(data), c.rc) << c.what;
  }
  unv_library l;
  std::string data;
  EXPECT_EQ(l.uf_load_blocks_of_object_info(data), -1);  // no file name
}

}  // namespace
