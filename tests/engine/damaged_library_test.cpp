// Damaged libraries: every load ends, with results that stay within the file.
#include <gtest/gtest.h>

#include <random>

#include "engine/unv_block_reader.h"
#include "engine/unv_library.h"
#include "engine/unv_library_info.h"
#include "engine/unv_rawdata_reader.h"
#include "platform/file/file_view.h"
#include "tests/engine/engine_test_util.h"
#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/row_text.h"

namespace {

// Sixty entries at twenty per node make a tree of three nodes. Even entries are 900-byte sources,
// which need two data blocks of 502 bytes, and odd ones are PCode objects. The host prefix of
// 2,048 bytes is four whole blocks, so the library's blocks stay on 512-byte boundaries in both
// variants.
fixtures::Library sample(bool host) {
  fixtures::LibraryBuilder b;
  if (host) b.host_prefix(2048);
  for (int i = 0; i < 60; ++i)
    b.add_entry(
        "obj_" + std::to_string(i) + (i % 2 ? ".win" : ".srw"),
        i % 2 ? fixtures::pcode_object(1000000000u + i, 1000000100u + i, std::string(300, 'p'))
              : std::string(900, 's'),
        i % 3 ? "" : "comment " + std::to_string(i));
  b.entries_per_node(20);
  b.add_vcs_record({"lib.pbl", "obj_0.srw", "joe", 'c'});
  return b.build();
}

// The checks must hold for arbitrary bytes, so they bound sizes, indexes and result codes and
// expect no particular rows.
void check_loads(const std::string& bytes) {
  engine_test::temp_file f(bytes);
  unv_library lib;
  lib.uf_set_filename(f.path());
  const int16_t dump = lib.uf_load_library_dump_fast(nullptr);
  EXPECT_TRUE(dump == 1 || dump == -1);
  for (const s_libentry& r : lib.uf_get_libentries()) {
    EXPECT_LE(r.s_objectname.size(), 32765u);
    EXPECT_EQ(r.s_offset.size(), 8u);
    std::string data;
    // The result code is ignored because a broken chain may fail. What counts is that a looping
    // chain does not join more data than the file holds.
    unv_rawdata_reader().uf_get_data(f.path(), r.ul_offset, data);
    EXPECT_LE(data.size(), bytes.size());
  }
  EXPECT_EQ(lib.uf_load_library_xref(), 1);
  const auto& blocks = lib.uf_get_xref_blocks();
  // A load that finds no objects may leave the block list empty. Otherwise there is one row per
  // whole block and the remainder is dropped: 10,000 bytes give 19 rows.
  if (!lib.uf_get_xref_objects().empty()) {
    EXPECT_EQ(blocks.size(), bytes.size() / 512);
  }
  for (const auto& b : blocks)
    EXPECT_LE(static_cast<size_t>(b.i_object_idx), lib.uf_get_xref_objects().size());
  lib.uf_get_xref_info(1, 32767);
  std::string vcs;
  if (lib.uf_load_blocks_of_object_info(vcs) == 1) {
    std::vector<s_object_info> rows;
    unv_library_info().uf_parse(std::string_view(vcs), rows);
  }
}

// Fixed seeds make the 150 files of each variant the same on every run, so a failing round can be
// repeated.
TEST(DamagedLibrary, RandomDamage) {
  for (bool host : {false, true}) {
    const fixtures::Library lib = sample(host);
    std::mt19937 rng(host ? 7 : 11);
    for (int round = 0; round < 150; ++round) {
      // Each round starts from the undamaged bytes, so damage does not pile up from round to
      // round.
      std::string bytes = lib.bytes;
      const int edits = 1 + static_cast<int>(rng() % 12);
      for (int e = 0; e < edits; ++e) {
        const uint64_t at = rng() % bytes.size();
        switch (rng() % 6) {
          case 0:
            fixtures::flip(bytes, at, static_cast<uint8_t>(rng()));
            break;
          case 1:  // a pointer to anywhere, also to a block already in use
            fixtures::put_u32(bytes, at & ~3ull,
                              static_cast<uint32_t>(rng() % (bytes.size() + 4096)));
            break;
          case 2:
            // With the top bit set, the value is negative to code that reads offsets as signed
            // 32-bit numbers.
            fixtures::put_u32(bytes, at & ~3ull, 0x80000000u | static_cast<uint32_t>(rng()));
            break;
          case 3:
            fixtures::put_u16(bytes, at, 0xFFFF);
            break;
          case 4:
            // Rounding down to a block start puts the tag where a block scan looks for it: 1500
            // becomes 1024.
            fixtures::set_tag(bytes, at & ~511ull, (rng() % 2) ? "NOD*" : "ENT*");
            break;
          case 5:
            if (rng() % 4 == 0) fixtures::truncate(bytes, at);
            break;
        }
      }
      SCOPED_TRACE("round " + std::to_string(round));
      check_loads(bytes);
    }
  }
}

// Everything a load yields, as text.
std::string loads_as_text(const std::string& path) {
  unv_library lib;
  lib.uf_set_filename(path);
  std::string out = std::to_string(lib.uf_load_library_dump_fast(nullptr)) + "\n";
  for (const auto& r : lib.uf_get_libentries()) out += fixtures::row_text(r) + "\n";
  out += std::to_string(lib.uf_load_library_xref()) + "\n";
  for (const auto& r : lib.uf_get_xref_blocks()) out += fixtures::row_text(r) + "\n";
  for (const auto& r : lib.uf_get_xref_objects()) out += fixtures::row_text(r) + "\n";
  return out;
}

TEST(DamagedLibrary, ReadsWithAndWithoutAFileViewAgree) {
  const fixtures::Library lib = sample(true);
  std::mt19937 rng(3);
  for (int round = 0; round < 40; ++round) {
    std::string bytes = lib.bytes;
    for (int e = 0; e < 6; ++e) {
      const uint64_t at = rng() % bytes.size();
      if (rng() % 2)
        fixtures::put_u32(bytes, at & ~3ull, static_cast<uint32_t>(rng() % (bytes.size() + 4096)));
      else
        fixtures::put_u16(bytes, at, static_cast<uint16_t>(rng()));
    }
    // The cut comes after the edits, so it may remove some of them again.
    if (round % 5 == 0) fixtures::truncate(bytes, rng() % bytes.size());
    engine_test::temp_file f(bytes);
    const std::string viewed = loads_as_text(f.path());
    // The switch belongs to no object, so it is set back before ASSERT_EQ, which leaves the test
    // on a mismatch and would otherwise keep views disabled for later tests.
    platform::file_view_testing::set_disabled(true);
    const std::string read = loads_as_text(f.path());
    platform::file_view_testing::set_disabled(false);
    ASSERT_EQ(viewed, read) << "round " << round;
  }
}

TEST(DamagedLibrary, LoopsEverywhere) {
  fixtures::Library lib = sample(false);
  std::string bytes = lib.bytes;
  for (size_t n = 0; n < lib.nodes.size(); ++n) {
    // Left links lead back to the first node and right links to the node itself, so a walk that
    // keeps no record of visited nodes would not end.
    fixtures::set_node_left(bytes, lib.nodes[n], lib.nodes[0]);
    fixtures::set_node_right(bytes, lib.nodes[n], lib.nodes[n]);
  }
  for (const auto& e : lib.entries)
    for (uint32_t blk : e.blocks) fixtures::set_next_block(bytes, blk, e.blocks.front());
  for (uint32_t f : lib.free_blocks) fixtures::set_next_block(bytes, f, f);
  check_loads(bytes);
  // Every entry's chain now loops.
  for (const auto& e : lib.entries) {
    std::string data;
    engine_test::temp_file f(bytes);
    // A loop has its own result, -2, and is not reported as a chain that was read whole.
    EXPECT_EQ(unv_rawdata_reader().uf_get_data(f.path(), e.first_block, data), -2);
  }
}

TEST(DamagedLibrary, ShortFiles) {
  // The host prefix ends at 2048 and the root node spans 3072 to 6143. Sizes up to 1024 therefore
  // hold host bytes only, 4095 and 4096 cut the node, and 10000 reaches past it.
  const fixtures::Library lib = sample(true);
  for (size_t size : {0u, 1u, 511u, 512u, 513u, 1024u, 4095u, 4096u, 10000u})
    check_loads(lib.bytes.substr(0, std::min(size, lib.bytes.size())));
}

}  // namespace
