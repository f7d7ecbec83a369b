// The library writer of the tests, read back byte by byte with readers of
// this file's own (not the writer's helpers), so that a slip in the writer
// cannot hide behind the same slip in its reader.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/row_text.h"

namespace {

using fixtures::Entry;
using fixtures::LibraryBuilder;
using fixtures::NodeShape;

// Access through at() turns an offset past the end into an exception. The top byte is widened to
// unsigned before its shift, because a byte of 0x80 or more would otherwise reach the sign bit of
// an int.
uint32_t u32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b.at(at)) | static_cast<uint8_t>(b.at(at + 1)) << 8 |
         static_cast<uint8_t>(b.at(at + 2)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b.at(at + 3))) << 24;
}
uint16_t u16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b.at(at)) | static_cast<uint8_t>(b.at(at + 1))
                                                                    << 8);
}
std::string tag(const std::string& b, size_t at) {
  return b.substr(at, 4);
}
// The copy ends at the first NUL, or at the end of `b`, whose buffer has a NUL behind its last
// byte.
std::string cstr(const std::string& b, size_t at) {
  return std::string(b.c_str() + at);
}

// Follows a data chain in the bytes: the joined used bytes.
std::string chain(const std::string& b, uint32_t first, int* blocks = nullptr) {
  std::string out;
  int n = 0;
  // A next offset of 0 ends the chain, and the cap of 10,000 blocks ends a looping one.
  for (uint32_t at = first; at != 0 && n < 10000; at = u32(b, at + 4), ++n) {
    EXPECT_EQ(tag(b, at), "DAT*") << "block at " << at;
    EXPECT_EQ(at % 512, 0u);
    // The used count is at offset 8 and the data from offset 10, which leaves at most 502 of the
    // block's 512 bytes.
    uint16_t used = u16(b, at + 8);
    EXPECT_LE(used, 502);
    out += b.substr(at + 10, used);
  }
  if (blocks) *blocks = n;
  return out;
}

// The fields keep the stored values, even where they lie about the data. `record` is the file
// offset of the entry's own tag.
struct ReadEntry {
  std::string name, version;
  uint32_t first, size, time;
  uint16_t comment_len, name_len;
  uint32_t record;
};

// The entries of one node, as stored.
std::vector<ReadEntry> node_entries(const std::string& b, uint32_t node) {
  std::vector<ReadEntry> out;
  uint32_t at = node + 32;
  // Nothing here knows the entry count: the list ends at the first place without an entry tag. In
  // a node filled to its last byte, that is the tag of the block behind it.
  while (at + 24 <= b.size() && tag(b, at) == "ENT*") {
    ReadEntry e{cstr(b, at + 24), b.substr(at + 4, 4), u32(b, at + 8),  u32(b, at + 12),
                u32(b, at + 16),  u16(b, at + 20),     u16(b, at + 22), at};
    out.push_back(e);
    // The stored name length includes the NUL. A record at 1056 with a name of 10 characters is
    // followed by one at 1056 + 24 + 11 = 1091.
    at += 24 + e.name_len;
  }
  return out;
}

// Pre-order walk of the node tree from the root, checking each parent link.
void walk(const std::string& b, uint32_t node, uint32_t parent, std::vector<std::string>& names,
          std::set<uint32_t>& seen) {
  // A failed ASSERT returns from this call only, which is enough to stop the recursion at a node
  // seen before.
  ASSERT_TRUE(seen.insert(node).second) << "node visited twice: " << node;
  ASSERT_EQ(tag(b, node), "NOD*");
  EXPECT_EQ(u32(b, node + 8), parent);
  for (const ReadEntry& e : node_entries(b, node)) names.push_back(e.name);
  // An offset of 0 means no child. A node's own entries come before those of its left and right
  // subtrees, the order the automatic tree is expected to keep.
  if (uint32_t left = u32(b, node + 4)) walk(b, left, node, names, seen);
  if (uint32_t right = u32(b, node + 12)) walk(b, right, node, names, seen);
}

TEST(FixtureWriter, PblLaysOutHeaderFreeSpaceNodeEntriesAndData) {
  LibraryBuilder builder;
  builder.comment("Order entry objects").time(0x35000000);
  builder.add_entry("w_main.srw", "forward\r\nend forward\r\n", "main window", "0600", 0x35000010);
  Entry pcode;
  pcode.name = "w_main.win";
  pcode.data = fixtures::pcode_object(0x35000020, 0x35000030, std::string(900, 'p'));
  pcode.time = 0x35000040;
  builder.add_entry(pcode);
  builder.add_entry("a_name_of_26_chars_xyz.srw", "x", "", "0400", 0);
  fixtures::Library lib = builder.build();
  const std::string& b = lib.bytes;

  ASSERT_EQ(b.size() % 512, 0u);
  EXPECT_EQ(lib.lib_start, 0u);
  EXPECT_FALSE(lib.trailer);
  // Header.
  EXPECT_EQ(tag(b, 0), "HDR*");
  EXPECT_EQ(b.substr(4, 14), std::string("PowerBuilder\0\0", 14));
  EXPECT_EQ(b.substr(18, 4), "0600");
  EXPECT_EQ(u32(b, 22), 0x35000000u);
  EXPECT_EQ(cstr(b, 28), "Order entry objects");
  EXPECT_EQ(u32(b, 284), 0u);
  EXPECT_EQ(u32(b, 288), 0u);
  // Free space: one block, every block of the library marked in use.
  EXPECT_EQ(tag(b, 512), "FRE*");
  EXPECT_EQ(u32(b, 516), 0u);
  const size_t blocks = b.size() / 512;
  // The highest bit of each byte stands for the lowest block, so block 9 is mask 0x40 in the
  // second byte. Eight more bits are read to see that the marks stop at the last block.
  for (size_t k = 0; k < blocks + 8; ++k) {
    bool set = static_cast<uint8_t>(b[512 + 8 + k / 8]) & (0x80 >> (k % 8));
    EXPECT_EQ(set, k < blocks) << "bitmap bit " << k;
  }
  // Root node.
  EXPECT_EQ(tag(b, 1024), "NOD*");
  EXPECT_EQ(u32(b, 1028), 0u);
  EXPECT_EQ(u32(b, 1032), 0u);
  EXPECT_EQ(u32(b, 1036), 0u);
  EXPECT_EQ(u16(b, 1044), 3);
  // The node spans six blocks, but its three records end at offset 153, so the other five blocks
  // begin with zeros.
  for (int k = 1; k < 6; ++k) EXPECT_EQ(b.substr(1024 + k * 512, 4), std::string(4, '\0'));
  std::vector<ReadEntry> es = node_entries(b, 1024);
  ASSERT_EQ(es.size(), 3u);
  EXPECT_EQ(es[0].record, 1024u + 32);
  EXPECT_EQ(es[1].record, es[0].record + 24 + 11);  // "w_main.srw" and its NUL
  EXPECT_EQ(es[2].name_len, 27);
  // The last record starts at 1126 and takes 24 + 27 = 51 bytes, so 153 bytes of the node are used
  // and 2,919 are free.
  EXPECT_EQ(u16(b, 1040), 3072 - (es[2].record + 51 - 1024));  // free bytes
  EXPECT_EQ(tag(b, es[2].record + 51), std::string(4, '\0'));
  // Both fields are offsets from the node's start to a name, not to its record: 1091 + 24 - 1024 =
  // 91 for the last name and 126 for the first.
  EXPECT_EQ(u16(b, 1042), es[1].record + 24 - 1024);  // "w_main.win" sorts last
  EXPECT_EQ(u16(b, 1046), es[2].record + 24 - 1024);  // "a_name..." sorts first

  EXPECT_EQ(es[0].version, "0600");
  EXPECT_EQ(es[0].time, 0x35000010u);
  EXPECT_EQ(es[0].comment_len, 11);
  // The stored size covers the comment as well: 11 bytes of it and 22 of source. The chain holds
  // them in that order.
  EXPECT_EQ(es[0].size, 11u + 22);
  EXPECT_EQ(chain(b, es[0].first), "main window" + std::string("forward\r\nend forward\r\n"));
  EXPECT_EQ(es[2].version, "0400");

  // PCode: three blocks, times at object offsets 12 and 16 = block offsets 22 and 26.
  int n = 0;
  // The object is 20 leading bytes and a body of 900. Of these 920 bytes, 502 fill the first block
  // and 418 go to the second.
  EXPECT_EQ(chain(b, es[1].first, &n), pcode.data);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(es[1].size, 920u);
  EXPECT_EQ(u32(b, es[1].first + 22), 0x35000020u);
  EXPECT_EQ(u32(b, es[1].first + 26), 0x35000030u);
  EXPECT_EQ(u16(b, es[1].first + 8), 502);

  // The layout the builder reports matches the bytes.
  EXPECT_EQ(lib.entries[1].record, es[1].record);
  EXPECT_EQ(lib.entries[1].first_block, es[1].first);
  EXPECT_EQ(lib.entries[1].blocks.size(), 2u);
  EXPECT_EQ(lib.root_node(), 1024u);
}

TEST(FixtureWriter, HostFileHasAbsoluteOffsetsAndTrailer) {
  LibraryBuilder builder;
  builder.host_prefix(23040);
  builder.add_entry("f_total.fun", std::string(1200, 'f'));
  builder.add_entry("f_total.srf", "global function");
  fixtures::Library lib = builder.build();
  const std::string& b = lib.bytes;

  EXPECT_EQ(b.substr(0, 2), "MZ");
  // Offsets count from the start of the file, not of the library, so every position below includes
  // the prefix of 23,040 bytes.
  EXPECT_EQ(b.find("HDR*"), 23040u);
  EXPECT_EQ(b.find("NOD*"), 23040u + 1024);
  ASSERT_TRUE(lib.trailer);
  EXPECT_EQ(*lib.trailer, b.size() - 512);
  EXPECT_EQ(tag(b, b.size() - 512), "TRL*");
  // The trailer is the last block, and 508 bytes from the end is its offset 4, where the library's
  // start is stored.
  EXPECT_EQ(u32(b, b.size() - 508), 23040u);
  EXPECT_EQ(tag(b, 23040 + 512), "FRE*");
  std::vector<ReadEntry> es = node_entries(b, 23040 + 1024);
  ASSERT_EQ(es.size(), 2u);
  // The root node ends at 23040 + 1024 + 3072, so the data can begin there at the earliest.
  EXPECT_GT(es[0].first, 23040u + 1024 + 3072 - 1);
  EXPECT_EQ(chain(b, es[0].first), std::string(1200, 'f'));
  EXPECT_EQ(chain(b, es[1].first), "global function");
}

TEST(FixtureWriter, AutomaticTreeWalksInAddOrder) {
  LibraryBuilder builder;
  builder.entries_per_node(2);
  std::vector<std::string> want;
  for (int i = 0; i < 13; ++i) {
    want.push_back("d_item_" + std::to_string(i) + ".srd");
    builder.add_entry(want.back(), "release 6;");
  }
  fixtures::Library lib = builder.build();
  // Thirteen entries at two per node need seven nodes, the last with a single entry.
  EXPECT_EQ(lib.nodes.size(), 7u);
  std::vector<std::string> names;
  std::set<uint32_t> seen;
  walk(lib.bytes, 1024, 0, names, seen);
  EXPECT_EQ(seen.size(), 7u);
  // The links may form any shape, as long as the walk meets the entries in the order in which they
  // were added.
  EXPECT_EQ(names, want);
  std::vector<int> order = lib.dump_order();
  ASSERT_EQ(order.size(), 13u);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(order[i], i);
  // Default placement: each node followed by its entries' data blocks.
  for (size_t n = 1; n < lib.nodes.size(); ++n) {
    EXPECT_EQ(tag(lib.bytes, lib.nodes[n] + 3072), "DAT*");
    EXPECT_EQ(lib.nodes[n] % 512, 0u);
  }
}

TEST(FixtureWriter, ExplicitTreeAndNodesFirst) {
  LibraryBuilder builder;
  for (const char* name : {"a.srw", "b.srw", "c.srw", "d.srw"}) builder.add_entry(name, name);
  // Root {b}, left child {a, c}, right child {d}.
  builder.tree({NodeShape{{1}, 1, 2}, NodeShape{{0, 2}, -1, -1}, NodeShape{{3}, -1, -1}});
  builder.nodes_first();
  fixtures::Library lib = builder.build();
  const std::string& b = lib.bytes;
  // With the nodes placed first, the three lie one after another from 1024, and the first data
  // block follows the third.
  EXPECT_EQ(lib.nodes[1], 1024u + 3072);
  EXPECT_EQ(lib.nodes[2], 1024u + 2 * 3072);
  EXPECT_EQ(u32(b, 1028), lib.nodes[1]);
  EXPECT_EQ(u32(b, 1036), lib.nodes[2]);
  EXPECT_EQ(tag(b, lib.nodes[2] + 3072), "DAT*");
  std::vector<std::string> names;
  std::set<uint32_t> seen;
  walk(b, 1024, 0, names, seen);
  // The root's b comes first, then a and c on the left and d on the right. dump_order() gives the
  // same sequence as entry indexes.
  EXPECT_EQ(names, (std::vector<std::string>{"b.srw", "a.srw", "c.srw", "d.srw"}));
  EXPECT_EQ(lib.dump_order(), (std::vector<int>{1, 0, 2, 3}));
}

TEST(FixtureWriter, LongChainsVersionControlAndOverrides) {
  LibraryBuilder builder;
  // At 100 bytes a block, the 1,000 bytes below need ten blocks.
  builder.data_block_fill(100);
  std::string big;
  // Steps of 7 run through all 256 byte values, NUL included, so a reader that treats the data as
  // text would be caught.
  for (int i = 0; i < 1000; ++i) big.push_back(static_cast<char>(i * 7));
  builder.add_entry("d_orders.dwo", big);
  Entry none;
  none.name = "no_data.srs";
  none.stored_first_block = 0;
  builder.add_entry(none);
  Entry liar;
  liar.name = "liar.sru";
  liar.data = "abc";
  // Only the stored fields lie. The chain is still written from the real data, as the check for
  // "abc" shows.
  liar.stored_size = 99999;
  liar.stored_name_len = 300;
  liar.stored_comment_len = 7;
  builder.add_entry(liar);
  builder.add_vcs_record({"orders.pbl", "w_main", "anna", 'r'});
  builder.add_vcs_record({"", "d_orders", "bert", 'c'});
  fixtures::Library lib = builder.build();
  const std::string& b = lib.bytes;

  std::vector<ReadEntry> es = node_entries(b, 1024);
  // The entry with the false name length is the last one. The step of 24 + 300 bytes from it lands
  // in the node's empty rest, so three entries are still found.
  ASSERT_EQ(es.size(), 3u);
  int n = 0;
  EXPECT_EQ(chain(b, es[0].first, &n), big);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(es[1].first, 0u);
  EXPECT_TRUE(lib.entries[1].blocks.empty());
  EXPECT_EQ(u32(b, lib.entries[2].record + 12), 99999u);
  EXPECT_EQ(u16(b, lib.entries[2].record + 20), 7);
  EXPECT_EQ(u16(b, lib.entries[2].record + 22), 300);
  EXPECT_EQ(chain(b, lib.entries[2].first_block), "abc");

  // The lengths are passed because the text has NULs inside. Records follow each other without a
  // separator, an empty library name still has its NUL, and two NULs end the list: 24 + 18 = 42
  // bytes.
  const std::string records =
      std::string("orders.pbl\0w_main\0anna\0r", 24) + std::string("\0d_orders\0bert\0c\0\0", 18);
  EXPECT_EQ(u32(b, 284), lib.vcs_blocks.front());
  EXPECT_EQ(u32(b, 288), records.size());
  EXPECT_EQ(chain(b, u32(b, 284)), records);
}

TEST(FixtureWriter, NodeFilledToTheLastByteAndLayoutErrors) {
  // 3,040 bytes of entries: 40 records of 76 bytes (names of 51 characters).
  LibraryBuilder exact;
  for (int i = 0; i < 40; ++i) {
    std::string name = "n" + std::to_string(100 + i);
    // Padding to 47 characters plus the extension gives 51. With the NUL and the 24 leading bytes
    // a record takes 76, and 40 of them fill the 3,072 - 32 bytes exactly.
    name.resize(47, '_');
    exact.add_entry(name + ".srw", "s");
  }
  fixtures::Library lib = exact.build();
  ASSERT_EQ(lib.nodes.size(), 1u);
  EXPECT_EQ(u16(lib.bytes, 1024 + 16), 0);
  EXPECT_EQ(tag(lib.bytes, 1024 + 3072), "DAT*");
  EXPECT_EQ(node_entries(lib.bytes, 1024).size(), 40u);

  LibraryBuilder too_many;
  // Each record takes 24 + 2,001 bytes, so the two need 4,050 and do not fit into the one node
  // that the tree gives them.
  for (int i = 0; i < 2; ++i) too_many.add_entry(std::string(2000, 'x'), "");
  too_many.tree({NodeShape{{0, 1}}});
  EXPECT_THROW(too_many.build(), std::invalid_argument);
  LibraryBuilder loop;
  loop.add_entry("a.srw", "");
  // The two nodes name each other as left child.
  loop.tree({NodeShape{{0}, 1}, NodeShape{{}, 0}});
  EXPECT_THROW(loop.build(), std::invalid_argument);
  LibraryBuilder twice;
  twice.add_entry("a.srw", "");
  // Both nodes list entry 0, which may belong to one node only.
  twice.tree({NodeShape{{0}, 1}, NodeShape{{0}}});
  EXPECT_THROW(twice.build(), std::invalid_argument);
}

TEST(FixtureWriter, DamageHelpersRewriteFieldsAndGrow) {
  LibraryBuilder builder;
  builder.host_prefix(1024);
  builder.add_entry("m_frame.srm", std::string(600, 'm'));
  fixtures::Library lib = builder.build();
  std::string b = lib.bytes;
  const uint32_t root = lib.root_node();
  const uint32_t data = lib.entries[0].blocks[0];

  fixtures::set_node_left(b, root, root);
  fixtures::set_node_right(b, root, 0x80000000u);
  fixtures::set_next_block(b, data, data);
  // The helpers store values that no valid block has: 600 is more than the 502 bytes a block can
  // hold.
  fixtures::set_used(b, data, 600);
  fixtures::set_tag(b, data, "XY");
  fixtures::set_entry_name_len(b, lib.entries[0].record, 0xFFFF);
  fixtures::set_trailer_lib_start(b, 0xFFFFFE00u);
  EXPECT_EQ(u32(b, root + 4), root);
  EXPECT_EQ(u32(b, root + 12), 0x80000000u);
  EXPECT_EQ(u32(b, data + 4), data);
  EXPECT_EQ(u16(b, data + 8), 600);
  // A shorter tag overwrites all four bytes, with NULs behind its text.
  EXPECT_EQ(b.substr(data, 4), std::string("XY\0\0", 4));
  EXPECT_EQ(u16(b, lib.entries[0].record + 22), 0xFFFF);
  EXPECT_EQ(u32(b, b.size() - 508), 0xFFFFFE00u);
  EXPECT_EQ(fixtures::get_u32(b, root + 4), root);
  // Reading past the end gives 0, and writing past it grows the file: four bytes at 1000 turn 700
  // bytes into 1,004.
  EXPECT_EQ(fixtures::get_u32(b, b.size() + 100), 0u);

  std::string s = lib.bytes;
  fixtures::truncate(s, 700);
  EXPECT_EQ(s.size(), 700u);
  fixtures::put_u32(s, 1000, 0x01020304);
  EXPECT_EQ(s.size(), 1004u);
  EXPECT_EQ(u32(s, 1000), 0x01020304u);
  fixtures::flip(s, 0);
  // Without a mask, flip() inverts all eight bits. The first byte is the M of the host's "MZ".
  EXPECT_EQ(static_cast<uint8_t>(s[0]), static_cast<uint8_t>('M' ^ 0xFF));
}

TEST(FixtureWriter, UnicodeHeaderCarriesItsTextInUtf16) {
  // The header's bytes 4-27 are the only difference.
  auto build = [](bool unicode) {
    LibraryBuilder builder;
    builder.host_prefix(1024).unicode_header(unicode).time(0x35000000);
    builder.add_entry("m_frame.srm", "menu");
    return builder.build();
  };
  const fixtures::Library ansi = build(false), unicode = build(true);
  ASSERT_EQ(unicode.lib_start, 1024u);
  ASSERT_EQ(unicode.bytes.size(), ansi.bytes.size());
  EXPECT_EQ(unicode.bytes.substr(1024, 4), "HDR*");
  // Twelve characters of two bytes each fill all 24 bytes, including the places where the other
  // header has its version and time.
  EXPECT_EQ(unicode.bytes.substr(1024 + 4, 24),
            std::string("P\0o\0w\0e\0r\0B\0u\0i\0l\0d\0e\0r\0", 24));
  std::string same = unicode.bytes;
  // Putting the other header's 24 bytes back must make the files equal, which proves that nothing
  // else changed.
  same.replace(1024 + 4, 24, ansi.bytes, 1024 + 4, 24);
  EXPECT_EQ(same, ansi.bytes);
  EXPECT_EQ(u32(ansi.bytes, 1024 + 22), 0x35000000u);
}

TEST(FixtureWriter, WriteStoresTheBytes) {
  LibraryBuilder builder;
  builder.add_entry("app.sra", "application");
  std::string path = (std::filesystem::temp_directory_path() /
                      ("vendrak_fixture_writer_" + std::to_string(::getpid()) + ".pbl"))
                         .string();
  fixtures::Library lib = builder.write(path);
  std::ifstream f(path, std::ios::binary);
  std::string read((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, lib.bytes);
  std::remove(path.c_str());
  EXPECT_THROW(lib.write("/nonexistent-folder/x.pbl"), std::runtime_error);
}

// The text forms that the probe and the golden files use.
TEST(FixtureWriter, RowTextIsOneAsciiLinePerRow) {
  s_libentry e;
  e.s_objecttype = "Window";
  e.s_filetype = "PCode";
  // The name has a tab, a control character, a byte above 127 and a backslash. Each is escaped,
  // since a raw tab would split the column and a single backslash could be taken for an escape.
  e.s_objectname = std::string("w_\t\x01\xE9\\", 6);
  e.dt_node = pb_datetime{1999, 4, 2, 13, 5, 9};
  e.l_size = -1;
  e.s_offset = "00174600";
  e.i_libversion = 600;
  EXPECT_EQ(fixtures::row_text(e),
            "Window\tPCode\tw_\\x09\\x01\\xE9\\\\\t0\t\t1999-04-02T13:05:09\t\t\t0\t-"
            "1\t0\t00174600\t600");
  s_xref_block blk;
  blk.l_blockid = 7;
  // A block without a type has an empty column, while a stored 'N' is printed as the full tag.
  EXPECT_EQ(fixtures::row_text(blk), "7\t\t0\t0\t0\t0");
  blk.c_blocktype = 'N';
  blk.l_next_block2 = -3;
  EXPECT_EQ(fixtures::row_text(blk), "7\tNOD*\t0\t0\t0\t-3");
  EXPECT_EQ(fixtures::escaped(std::string("a\0b", 3)), "a\\x00b");
  EXPECT_EQ(fixtures::iso_text(std::nullopt), "");
}

}  // namespace
