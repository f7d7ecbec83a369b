// The block cross-reference: block rows, object list, owners, owner texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/unv_library.h"
#include "platform/file/file.h"
#include "platform/file/file_view.h"
#include "tests/engine/engine_test_util.h"
#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/row_text.h"
#include "tests/fixtures/skip_unless.h"
#include "tests/fixtures/sparse_file.h"

namespace {

using engine_test::block;
using engine_test::dat_block;
using engine_test::entry;
using engine_test::node;
using engine_test::put32;
using engine_test::temp_file;

template <class Row>
class kept : public row_target<Row> {
 public:
  void reset() override { rows.clear(); }
  void set_rows(const std::vector<Row>& r) override { rows = r; }
  std::vector<Row> rows;
};

struct xref {
  std::unique_ptr<temp_file> file;
  unv_library lib;
  int16_t rc = 0;
  const std::vector<s_xref_block>& blocks() const { return lib.uf_get_xref_blocks(); }
  const std::vector<s_xref_libentry>& objects() const { return lib.uf_get_xref_objects(); }
  const s_xref_block& row(int32_t block) const { return blocks().at(block - 1); }
  std::string owner(int32_t block) const {
    int16_t i = row(block).i_object_idx;
    return i ? objects().at(i - 1).s_objectname : "";
  }
};

std::unique_ptr<xref> load(const std::string& bytes) {
  auto x = std::make_unique<xref>();
  x->file = std::make_unique<temp_file>(bytes);
  x->lib.uf_set_filename(x->file->path());
  x->rc = x->lib.uf_load_library_xref();
  return x;
}

std::vector<std::string> object_names(const xref& x) {
  std::vector<std::string> out;
  for (const auto& o : x.objects()) out.push_back(o.s_objectname);
  return out;
}

TEST(Xref, HostFileWithAnAppendedLibrary) {
  fixtures::LibraryBuilder b;
  b.host_prefix(23040);                         // S
  b.add_entry("a.srw", std::string(700, 'a'));  // two data blocks
  b.add_entry("b.srs", "b");
  fixtures::Library lib = b.build();
  auto x = load(lib.bytes);
  ASSERT_EQ(x->rc, 1);
  const int32_t h = 23040 / 512 + 1;
  const int32_t n = static_cast<int32_t>(lib.bytes.size() / 512);
  ASSERT_EQ(static_cast<int32_t>(x->blocks().size()), n);
  for (int32_t k = 1; k < h; ++k) {
    const s_xref_block& r = x->row(k);
    EXPECT_EQ(r.l_blockid, k);
    EXPECT_EQ(xref_block_tag(r.c_blocktype), "");
    EXPECT_EQ(r.i_seq, 0);
    EXPECT_EQ(r.i_object_idx, 0);
    EXPECT_EQ(r.l_next_block, 0);
    EXPECT_EQ(r.l_next_block2, 0);
  }
  EXPECT_EQ(xref_block_tag(x->row(h).c_blocktype), "HDR*");
  EXPECT_EQ(xref_block_tag(x->row(h + 1).c_blocktype), "FRE*");
  EXPECT_EQ(xref_block_tag(x->row(h + 2).c_blocktype), "NOD*");
  for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(x->row(h + 2 + k).i_seq, k + 1);
  EXPECT_EQ(xref_block_tag(x->row(h + 8).c_blocktype), "DAT*");
  EXPECT_EQ(x->row(h + 8).i_seq, 0);  // the first block with another tag gets none
  EXPECT_EQ(xref_block_tag(x->row(n).c_blocktype), "TRL*");
  EXPECT_EQ(x->row(n).l_next_block2, h);
  // The node buffer holds the node and the data block after it.
  EXPECT_EQ(x->lib.uf_get_node().uf_get_count(), 1);
  // Objects: pseudo-objects in the order of their tags, then the entries.
  EXPECT_EQ(object_names(*x),
            (std::vector<std::string>{"HDR*", "FRE*", "NOD*", "TRL*", "a.srw", "b.srs"}));
  EXPECT_EQ(x->objects()[0].l_first_block, h);
  EXPECT_EQ(x->objects()[3].l_first_block, n);
  EXPECT_EQ(x->objects()[4].i_objectid, 5);
  EXPECT_EQ(x->objects()[4].l_first_block,
            static_cast<int32_t>(lib.entries[0].first_block / 512 + 1));
  // Owners follow the chains.
  for (uint32_t off : lib.entries[0].blocks) EXPECT_EQ(x->owner(off / 512 + 1), "a.srw");
  EXPECT_EQ(x->row(lib.entries[0].blocks[0] / 512 + 1).l_next_block,
            static_cast<int32_t>(lib.entries[0].blocks[1] / 512 + 1));
  for (int32_t k = h + 3; k <= h + 7; ++k) EXPECT_EQ(x->owner(k), "") << k;

  // Owners of runs of blocks.
  const int32_t last_data = n - 1;
  struct Case {
    int32_t block;
    int16_t size;
    std::string text;
  };
  const Case cases[] = {
      {h, 3, "HDR*; FRE*; NOD*"},
      {h - 2, 4, "; HDR*; FRE*"},
      {last_data, 3, "b.srs; TRL*; read over EOF?"},
      {h + 3, 5, ""},
      {n + 1, 1, ""},
      {0, 2, ""},
      {-5, 2, ""},
      {h, 0, ""},
      {h, -1, ""},
      {n, 4, "TRL*; read over EOF?; read over EOF?; read over EOF?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(x->lib.uf_get_xref_info(c.block, c.size), c.text) << c.block << "," << c.size;
}

TEST(Xref, OwnerRepeatsOnlyWhenAnotherNameCameBetween) {
  // Blocks: HDR 1, FRE 2, NOD 3-8, a: 9 and 11, b: 10, c: 12 (unowned 13).
  std::string f = block("HDR*") + block("FRE*") +
                  node(0, 0, 0, entry("a", 4096) + entry("b", 4608) + entry("c", 5632));
  f += dat_block(5120, 1) + dat_block(0, 1) + dat_block(0, 1) + dat_block(0, 1) + block("DAT*");
  auto x = load(f);
  EXPECT_EQ(x->lib.uf_get_xref_info(9, 3), "a; b; a");
  EXPECT_EQ(x->lib.uf_get_xref_info(11, 3), "a; c");
  EXPECT_EQ(x->lib.uf_get_xref_info(12, 2), "c");
  EXPECT_EQ(x->lib.uf_get_xref_info(13, 1), "");

  // Runs of any length: the same text, cut to the bound plus one byte.
  EXPECT_EQ(x->lib.uf_get_xref_info(9, int64_t{3}, 100), "a; b; a");
  EXPECT_EQ(x->lib.uf_get_xref_info(12, int64_t{2}, 1), "c");
  EXPECT_EQ(x->lib.uf_get_xref_info(12, int64_t{3}, 5), "c; rea");
  EXPECT_EQ(x->lib.uf_get_xref_info(12, int64_t{1} << 40, 30), "c; read over EOF?; read over EO");
  EXPECT_EQ(x->lib.uf_get_xref_info(14, int64_t{5}, 30), "");
}

TEST(Xref, RunLongerThanSixteenBitsNamesEveryOwner) {
  // "a" owns blocks 9 to 33,008 (one chain), "b" block 33,009.
  constexpr uint32_t kChain = 33000;
  constexpr uint32_t kB = (8 + kChain) * 512;
  std::string f = block("HDR*") + block("FRE*") + node(0, 0, 0, entry("a", 4096) + entry("b", kB));
  f.reserve(f.size() + (kChain + 1) * 512);
  for (uint32_t i = 1; i < kChain; ++i) f += dat_block((8 + i) * 512, 1);
  f += dat_block(0, 1) + dat_block(0, 1);
  auto x = load(f);
  ASSERT_EQ(x->blocks().size(), 8u + kChain + 1);
  EXPECT_EQ(x->lib.uf_get_xref_info(9, int64_t{kChain} + 1, 256), "a; b");
  EXPECT_EQ(x->lib.uf_get_xref_info(1, int64_t{kChain} + 9, 256), "HDR*; FRE*; NOD*; a; b");
  // The 16-bit run stops inside the chain.
  EXPECT_EQ(x->lib.uf_get_xref_info(9, int16_t{32767}), "a");
}

TEST(Xref, AnOwnerTextCostsStepsForTheNamesItHoldsNotForTheBlocksItSpans) {
  // "a" owns every other block from 9 to 2,007; 20,000 unowned blocks follow.
  std::string f = block("HDR*") + block("FRE*") + node(0, 0, 0, entry("a", 4096));
  for (uint32_t i = 0; i < 1000; ++i)
    f += dat_block(i < 999 ? (9 + 2 * i + 1) * 512 : 0, 1) + std::string(512, '\0');
  f += std::string(512 * 20'000, '\0');
  auto x = load(f);
  const int32_t blocks = static_cast<int32_t>(x->blocks().size());
  ASSERT_EQ(blocks, 8 + 2000 + 20'000);
  ASSERT_EQ(x->owner(2007), "a");
  // The first text after a load makes the runs: a step a block, once.
  int64_t before = xref_owner_runs::steps();
  EXPECT_EQ(x->lib.uf_get_xref_info(1, int64_t{1}, 256), "HDR*");
  EXPECT_LE(xref_owner_runs::steps() - before, blocks + 64);
  std::string eof;
  for (int i = 0; i < 16; ++i) eof += "; read over EOF?";
  struct Case {
    int32_t block;
    int64_t size;
    std::string text;
  };
  const Case cases[] = {
      // The most a log's access spans (2,147,483,647 bytes).
      {1, 4'194'304, ("HDR*; FRE*; NOD*; a" + eof).substr(0, 257)},
      {9, 2000, "a"},
      {10, 1, ""},
      {10, 3, "; a"},
      {3000, 19'000, ""},
      {blocks - 1, 5, eof.substr(0, 3 * 16)},
      {2007, 4'194'304, ("a" + eof).substr(0, 257)},
  };
  for (const Case& c : cases) {
    before = xref_owner_runs::steps();
    EXPECT_EQ(x->lib.uf_get_xref_info(c.block, c.size, 256), c.text) << c.block << "+" << c.size;
    EXPECT_LE(xref_owner_runs::steps() - before, 64) << c.block << "+" << c.size;
  }
  before = xref_owner_runs::steps();
  EXPECT_EQ(x->lib.uf_get_xref_info(9, int16_t{2000}), "a");
  EXPECT_LE(xref_owner_runs::steps() - before, 64);
}

TEST(Xref, ShortFileAndNodeSequences) {
  // 1,000 bytes starting with a header: one row; the last 488 bytes are not listed.
  auto x = load(block("HDR*") + std::string(488, 'x'));
  EXPECT_EQ(x->rc, 1);
  EXPECT_EQ(x->blocks().size(), 1u);
  // A node followed directly by another node, then untagged blocks to the end.
  std::string f =
      block("HDR*") + node(0, 0, 0, "") + node(0, 0, 0, "") + std::string(512 * 4, '\0');
  x = load(f);
  ASSERT_EQ(x->blocks().size(), 1u + 6 + 10);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(x->row(2 + k).i_seq, k + 1);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(x->row(8 + k).i_seq, k + 1);  // runs on past 6
  EXPECT_EQ(x->lib.uf_get_node().uf_get_count(), 2);
  EXPECT_EQ(object_names(*x), (std::vector<std::string>{"HDR*", "NOD*"}));
  EXPECT_EQ(x->row(2).i_object_idx, 2);
  EXPECT_EQ(x->row(8).i_object_idx, 2);
}

TEST(Xref, NextBlockNumbers) {
  std::string nod = node(4096, 0, 0x2001, "");
  std::string fre = block("FRE*");
  put32(fre, 4, 0x80000000u);  // negative: kept as it is
  std::string trl = block("TRL*");
  put32(trl, 4, 0);
  std::string hdr = block("HDR*");
  put32(hdr, 4, 4096);  // a header takes no next block
  std::string f = hdr + fre + nod + dat_block(513, 1) + dat_block(0xFFFFFFFFu, 1) + trl;
  auto x = load(f);
  ASSERT_EQ(x->blocks().size(), 11u);
  EXPECT_EQ(x->row(1).l_next_block, 0);
  EXPECT_EQ(x->row(2).l_next_block, INT32_MIN);
  EXPECT_EQ(x->row(3).l_next_block, 9);  // left child at 4096
  EXPECT_EQ(x->row(3).l_next_block2, 0x2001 / 512 + 1);
  EXPECT_EQ(x->row(9).l_next_block, 2);  // 513 is inside block 2
  EXPECT_EQ(x->row(10).l_next_block, -1);
  EXPECT_EQ(x->row(11).l_next_block2, 0);
}

TEST(Xref, ObjectListFollowsTheFileOrderOfTheNodes) {
  // Root at 1024 links left to the node at 7168, right to the one at 4096;
  // the entry dump walks root, left, right, the cross-reference goes by file order.
  std::string f = block("HDR*") + block("FRE*") + node(7168, 0, 4096, entry("r.srs", 0)) +
                  node(0, 1024, 0, entry("b.srs", 0)) + node(0, 1024, 0, entry("a.srs", 0));
  auto x = load(f);
  EXPECT_EQ(object_names(*x),
            (std::vector<std::string>{"HDR*", "FRE*", "NOD*", "r.srs", "b.srs", "a.srs"}));
  unv_library& lib = x->lib;
  ASSERT_EQ(lib.uf_load_library_dump_fast(nullptr), 1);
  std::vector<std::string> dumped;
  for (const auto& r : lib.uf_get_libentries()) dumped.push_back(r.s_objectname);
  EXPECT_EQ(dumped, (std::vector<std::string>{"r.srs", "a.srs", "b.srs"}));
}

TEST(Xref, EntryFirstBlocksAndOwnerWalks) {
  struct Case {
    uint32_t offset;
    int32_t first_block;
  };
  const Case cases[] = {
      {0, 1}, {4096, 9}, {4700, 10}, {0xFFFFFE00u, 0}, {0xFFFFFFFFu, 0}, {0x80000000u, -4194303},
  };
  for (const Case& c : cases) {
    std::string f = block("HDR*") + block("FRE*") + node(0, 0, 0, entry("e", c.offset)) +
                    dat_block(0, 1) + dat_block(0, 1);
    auto x = load(f);
    ASSERT_EQ(x->objects().size(), 4u);
    EXPECT_EQ(x->objects()[3].l_first_block, c.first_block) << c.offset;
    if (c.first_block >= 1) {
      EXPECT_EQ(x->owner(c.first_block), "e") << c.offset;
    }
  }
  // Offset 0: block 1, the header block, is marked with the entry.
  std::string f = block("HDR*") + block("FRE*") + node(0, 0, 0, entry("zero", 0));
  auto x = load(f);
  EXPECT_EQ(x->owner(1), "zero");
}

TEST(Xref, LoopsAndChainsPastTheEnd) {
  // a: 9 -> 10 -> 9 (loop); b: 11 -> past the end; c shares b's chain and
  // comes later in the list, so it keeps the shared block.
  std::string f = block("HDR*") + block("FRE*") +
                  node(0, 0, 0, entry("a", 4096) + entry("b", 5120) + entry("c", 5120));
  f += dat_block(4608, 1) + dat_block(4096, 1) + dat_block(0x7FFFFE00u, 1);
  auto x = load(f);
  ASSERT_EQ(x->blocks().size(), 11u);
  EXPECT_EQ(x->owner(9), "a");
  EXPECT_EQ(x->owner(10), "a");
  EXPECT_EQ(x->owner(11), "c");
  // The free-space chain: each FRE* block the walk reaches.
  fixtures::LibraryBuilder b;
  b.free_blocks(3);
  b.add_entry("e.srs", "x");
  fixtures::Library lib = b.build();
  x = load(lib.bytes);
  for (uint32_t off : lib.free_blocks) EXPECT_EQ(x->owner(off / 512 + 1), "FRE*");
  // Version-control records' chain: no owner.
  fixtures::LibraryBuilder v;
  v.add_entry("e.srs", "x");
  v.add_vcs_record({"lib.pbl", "w_main.srw", "joe", 'c'});
  lib = v.build();
  x = load(lib.bytes);
  ASSERT_FALSE(lib.vcs_blocks.empty());
  EXPECT_EQ(x->owner(lib.vcs_blocks[0] / 512 + 1), "");
}

TEST(Xref, NoLibraryAndFailures) {
  auto x = load(std::string(4096, 'M'));
  EXPECT_EQ(x->rc, 1);
  EXPECT_TRUE(x->blocks().empty());
  EXPECT_TRUE(x->objects().empty());
  EXPECT_EQ(x->lib.uf_get_xref_info(1, 1), "");
  // A library that does not start on a block boundary of its host file.
  fixtures::LibraryBuilder b;
  b.host_prefix(1000);
  b.add_entry("e.srs", "x");
  x = load(b.build().bytes);
  EXPECT_EQ(x->rc, 1);
  EXPECT_FALSE(x->blocks().empty());
  EXPECT_TRUE(x->objects().empty());
  for (const auto& r : x->blocks()) EXPECT_EQ(r.c_blocktype, 0);
  // The file has gone: -1 and the rows of the last load remain.
  x = load(block("HDR*") + block("FRE*") + node(0, 0, 0, entry("e", 0)));
  ASSERT_EQ(x->blocks().size(), 8u);
  x->lib.uf_set_filename(x->file->dir() + "/gone.pbl");
  EXPECT_EQ(x->lib.uf_load_library_xref(), -1);
  EXPECT_EQ(x->blocks().size(), 8u);
  EXPECT_EQ(x->objects().size(), 4u);
  unv_library empty;
  EXPECT_EQ(empty.uf_load_library_xref(), -1);
}

TEST(Xref, RowsGoToTheTargets) {
  auto x = load(block("HDR*") + block("FRE*") + node(0, 0, 0, entry("e", 0)));
  kept<s_xref_block> blocks;
  kept<s_xref_libentry> objects;
  EXPECT_EQ(x->lib.uf_get_xref_data(&blocks, &objects), 1);
  EXPECT_EQ(blocks.rows.size(), 8u);
  EXPECT_EQ(objects.rows.size(), 4u);
  EXPECT_EQ(x->lib.uf_get_xref_data(nullptr, &objects), 1);
  EXPECT_EQ(x->lib.uf_get_xref_data(&blocks, nullptr), 1);
}

TEST(Xref, ObjectListHoldsAtMost32767Objects) {
  // One node whose entry list runs on through untagged blocks.
  std::string entries;
  for (int i = 0; i < 33000; ++i) entries += entry("e", 0);
  std::string f = block("HDR*") + node(0, 0, 0, entries);
  f.resize((f.size() + 511) / 512 * 512);
  auto x = load(f);
  ASSERT_EQ(x->objects().size(), 32767u);
  EXPECT_EQ(x->objects().back().i_objectid, 32767);
  EXPECT_EQ(x->objects()[2].s_objectname, "e");
  // The node's buffer stops growing at its 32,767th entry (26 bytes each):
  // entries beyond what the list can hold are not kept.
  ASSERT_EQ(x->lib.uf_get_node().uf_get_count(), 1);
  EXPECT_EQ(x->lib.uf_get_node().uf_get_node_buffer(1).size(), 32u + 32767u * 26u);
}

TEST(Xref, NodeBufferKeepsOnlyItsEntryList) {
  // A node without entries followed by many untagged blocks: its buffer
  // keeps no more than the node's head.
  std::string f = block("HDR*") + node(0, 0, 0, "") + std::string(512 * 200, '\0');
  auto x = load(f);
  ASSERT_EQ(x->lib.uf_get_node().uf_get_count(), 1);
  EXPECT_LE(x->lib.uf_get_node().uf_get_node_buffer(1).size(), 512u);
  EXPECT_EQ(x->row(201).i_seq, 200);
}

TEST(Xref, AFileOfMoreBlocksThanTheRowsHoldIsRefusedBeforeAnythingIsRead) {
  VENDRAK_SKIP_UNLESS(fixtures::sparse_files_reach(uint64_t{1} << 40),
                      "no sparse file of 1 TiB here");
  const std::string library = block("HDR*") + block("FRE*") + node(0, 0, 0, entry("e", 0));
  // Sparse files that start with a library: 1 TiB, and one block more than
  // the bound (with a part block after it).
  for (const uint64_t size :
       {uint64_t{1} << 40, uint64_t{unv_library::k_max_xref_blocks} * 512 + 512 + 100}) {
    const temp_file f(library);
    std::error_code error;
    std::filesystem::resize_file(f.path(), size, error);
    ASSERT_FALSE(error) << size << ": " << error.message();
    unv_library lib;
    lib.uf_set_filename(f.path());
    platform::file_reset_stats();
    EXPECT_EQ(lib.uf_load_library_xref(), unv_library::k_too_many_blocks) << size;
    EXPECT_EQ(platform::file_stats().bytes, 0) << size;
    EXPECT_EQ(lib.uf_get_xref_blocks().capacity(), 0u) << size;  // not a row reserved
    EXPECT_TRUE(lib.uf_get_xref_objects().empty()) << size;
    EXPECT_EQ(lib.uf_get_xref_info(1, 1), "");
  }
  // A reload that meets such a file lets the rows of the last load go.
  auto x = load(library);
  ASSERT_EQ(x->blocks().size(), 8u);
  std::filesystem::resize_file(x->file->path(), uint64_t{1} << 40);
  EXPECT_EQ(x->lib.uf_load_library_xref(), unv_library::k_too_many_blocks);
  EXPECT_TRUE(x->blocks().empty());
  EXPECT_TRUE(x->objects().empty());
}

// The file the hook below shrinks, and the read at which it does.
std::string g_shrinking_path;
int g_reads_before_shrinking = 0;

TEST(Xref, RowsAreReservedAsTheBlocksAreRead) {
  // A sparse file of 20,000 blocks that shrinks to 10 as the scan begins
  // (its first read after the library check): the rows reserved follow the
  // blocks stored and read, not the length the file had.
  const temp_file f(block("HDR*") + block("FRE*") + node(0, 0, 0, entry("e", 0)));
  std::filesystem::resize_file(f.path(), 512 * 20'000);
  g_shrinking_path = f.path();
  g_reads_before_shrinking = 1;
  platform::file_view_testing::set_disabled(true);  // the scan by reads, which the hook sees
  platform::file_testing::set_before_read([](int16_t) {
    if (g_reads_before_shrinking-- == 0) {
      EXPECT_EQ(::truncate(g_shrinking_path.c_str(), 5120), 0);
    }
  });
  unv_library lib;
  lib.uf_set_filename(f.path());
  const int16_t rc = lib.uf_load_library_xref();
  platform::file_testing::set_before_read(nullptr);
  platform::file_view_testing::set_disabled(false);
  ASSERT_EQ(rc, 1);
  EXPECT_EQ(lib.uf_get_xref_blocks().size(), 10u);
  EXPECT_LE(lib.uf_get_xref_blocks().capacity(), 2048u);
}

// The file the hook below makes longer, and its length then.
std::string g_growing_path;
uint64_t g_grown_size = 0;

TEST(Xref, AFileThatGrowsPastTheBoundAsTheLoadBeginsListsNoMoreBlocksThanItHolds) {
  // The file is short when its length is checked and grows (sparse, by
  // some blocks more than the rows hold) at its first read, the library's
  // start: with a view of the file and without one, the rows stop at the
  // bound.
  const temp_file f(block("HDR*") + block("FRE*") + node(0, 0, 0, entry("e", 0)));
  g_growing_path = f.path();
  g_grown_size = uint64_t{unv_library::k_max_xref_blocks} * 512 + 512 * 3000;
  for (const bool view : {true, false}) {
    std::filesystem::resize_file(f.path(), 512 * 8);
    platform::file_view_testing::set_disabled(!view);
    platform::file_testing::set_before_read([](int16_t) {
      std::error_code error;
      std::filesystem::resize_file(g_growing_path, g_grown_size, error);
      EXPECT_FALSE(error) << error.message();
    });
    unv_library lib;
    lib.uf_set_filename(f.path());
    const int16_t rc = lib.uf_load_library_xref();
    platform::file_testing::set_before_read(nullptr);
    platform::file_view_testing::set_disabled(false);
    ASSERT_EQ(std::filesystem::file_size(f.path()), g_grown_size) << view;
    EXPECT_EQ(rc, 1) << view;
    EXPECT_EQ(static_cast<int64_t>(lib.uf_get_xref_blocks().size()), unv_library::k_max_xref_blocks)
        << view;
  }
}

// A target that keeps the share of the block rows it is given.
struct shared_blocks : row_target<s_xref_block> {
  void reset() override { rows.reset(); }
  void set_rows(const std::vector<s_xref_block>&) override { ADD_FAILURE() << "copied"; }
  void share_rows(std::shared_ptr<const std::vector<s_xref_block>> r) override {
    rows = std::move(r);
  }
  std::shared_ptr<const std::vector<s_xref_block>> rows;
};

std::vector<std::string> texts(const std::vector<s_xref_block>& blocks) {
  std::vector<std::string> out;
  for (const s_xref_block& r : blocks) out.push_back(fixtures::row_text(r));
  return out;
}

// What a reader that has loaded nothing before gives for `bytes`.
std::vector<std::string> fresh_texts(const std::string& bytes) {
  const auto x = load(bytes);
  return texts(x->blocks());
}

std::string library_of(int entries, int pad_blocks) {
  fixtures::LibraryBuilder b;
  for (int i = 0; i < entries; ++i)
    b.add_entry("e" + std::to_string(i) + ".srw", std::string(300 + 700 * i, 'a' + i % 26));
  b.pad_blocks(pad_blocks);
  return b.build().bytes;
}

TEST(Xref, AReloadFillsTheRowsMemoryAgainUnlessATargetHoldsThem) {
  const std::string big = library_of(8, 60), smaller = library_of(3, 10),
                    larger = library_of(12, 300), huge = library_of(4, 9000);
  const temp_file f(big);
  unv_library lib;
  lib.uf_set_filename(f.path());
  ASSERT_EQ(lib.uf_load_library_xref(), 1);
  const s_xref_block* memory = lib.uf_get_xref_blocks().data();

  // A smaller file: its rows, as a fresh reader gives them, in the same memory.
  f.write(smaller);
  ASSERT_EQ(lib.uf_load_library_xref(), 1);
  EXPECT_EQ(texts(lib.uf_get_xref_blocks()), fresh_texts(smaller));
  EXPECT_EQ(lib.uf_get_xref_blocks().data(), memory);
  // A larger one: its rows, with no trace of the earlier ones.
  f.write(larger);
  ASSERT_EQ(lib.uf_load_library_xref(), 1);
  EXPECT_EQ(texts(lib.uf_get_xref_blocks()), fresh_texts(larger));

  // While a target holds a share of the rows, a reload leaves them as they
  // were and fills other memory.
  shared_blocks target;
  lib.uf_get_xref_data(&target, nullptr);
  ASSERT_TRUE(target.rows);
  EXPECT_EQ(target.rows->data(), lib.uf_get_xref_blocks().data());  // no copy
  f.write(smaller);
  ASSERT_EQ(lib.uf_load_library_xref(), 1);
  EXPECT_EQ(texts(*target.rows), fresh_texts(larger));
  EXPECT_NE(lib.uf_get_xref_blocks().data(), target.rows->data());
  EXPECT_EQ(texts(lib.uf_get_xref_blocks()), fresh_texts(smaller));
  // Once the target lets go, the next reload fills the memory again.
  target.reset();
  memory = lib.uf_get_xref_blocks().data();
  ASSERT_EQ(lib.uf_load_library_xref(), 1);
  EXPECT_EQ(lib.uf_get_xref_blocks().data(), memory);

  // Memory far beyond what a smaller file needs is not kept.
  f.write(huge);
  ASSERT_EQ(lib.uf_load_library_xref(), 1);
  f.write(smaller);
  ASSERT_EQ(lib.uf_load_library_xref(), 1);
  EXPECT_LT(lib.uf_get_xref_blocks().capacity(), 9000u);
  EXPECT_EQ(texts(lib.uf_get_xref_blocks()), fresh_texts(smaller));
}

}  // namespace
