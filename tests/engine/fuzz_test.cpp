// Every load of the engine over a few thousand damaged libraries (fixed seed):
// byte flips, truncations, node links and chain pointers rewritten to loops,
// huge, negative and unaligned offsets, lying name and comment lengths,
// rewritten tags, trailers and version-control pointers, all entries naming
// one first block with a long comment, node heads planted in entries whose
// lists would then be listed again. Each load must end with one of its
// documented results and rows within what the file can hold, every block
// read must return the file's own bytes, and two runs on the same file must
// give the same results. Crashes, hangs and leaks show up here and,
// in the sanitizer build, as AddressSanitizer reports.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/unv_block_reader.h"
#include "engine/unv_library.h"
#include "engine/unv_library_info.h"
#include "engine/unv_rawdata_reader.h"
#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/row_text.h"

namespace {

using fixtures::Library;
using fixtures::LibraryBuilder;

// The cases take turns over the four base libraries, 750 each.
constexpr int kCases = 3000;

// A small xorshift generator, so the cases depend on the seed alone. The state must not be 0,
// because shifts and XORs would keep it there.
struct Rng {
  uint64_t s;
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 32);
  }
  // An empty range gives 0 in place of a division by zero, which matters once a file has been cut
  // to nothing.
  uint32_t below(uint64_t n) { return n == 0 ? 0 : static_cast<uint32_t>(next() % n); }
};

// Four layouts, so that the same damage meets different structures: a plain library with
// version-control records, a host file with its nodes first, one with long chains of short blocks,
// and one that starts off the block boundaries.
std::vector<Library> base_libraries() {
  std::vector<Library> out;
  auto add_objects = [](LibraryBuilder& b, int count, int seed) {
    for (int i = 0; i < count; ++i) {
      std::string stem = "obj_" + std::to_string(seed) + "_" + std::to_string(i);
      // Body lengths are spread over 0 to 1,899 bytes, so chains differ in length. With seed 1,
      // entry 5 has 1,786 bytes and entry 6 wraps around to 223.
      std::string body(static_cast<size_t>((i * 337 + seed * 101) % 1900), 'a' + i % 26);
      b.add_entry(stem + ".srw", body, i % 3 == 0 ? "comment of " + stem : "", "0600",
                  920000000u + i);
      fixtures::Entry pc;
      pc.name = stem + (i % 2 ? ".win" : ".udo");
      pc.data = fixtures::pcode_object(920001000u + i, 920002000u + i, body);
      pc.comment = i % 4 == 1 ? "pcode comment" : "";
      pc.version = i % 5 == 4 ? "0400" : "0600";
      b.add_entry(pc);
    }
  };
  {
    LibraryBuilder b;
    b.comment("fuzz base").entries_per_node(5).free_blocks(2);
    add_objects(b, 12, 1);
    b.add_vcs_record({"lib.pbl", "obj_1_0.srw", "anna", 'r'});
    b.add_vcs_record({"lib.pbl", "obj_1_1.win", "bert", 'c'});
    out.push_back(b.build());
  }
  {
    LibraryBuilder b;
    b.host_prefix(1536).nodes_first().entries_per_node(4);
    add_objects(b, 8, 2);
    out.push_back(b.build());
  }
  {
    LibraryBuilder b;
    b.data_block_fill(60).entries_per_node(3);
    add_objects(b, 6, 3);
    // These 900 bytes have no NUL, so the record parser meets text in which no field ends.
    b.vcs_raw(std::string(900, 'v'));
    out.push_back(b.build());
  }
  {
    LibraryBuilder b;
    b.host_prefix(700);  // library off the block boundaries
    add_objects(b, 4, 4);
    out.push_back(b.build());
  }
  return out;
}

// Picks an offset to plant in a link: valid ones that close loops or join structures, and ones at
// the edges of the file and of signed 32-bit numbers.
uint32_t any_pointer(Rng& r, const Library& lib, size_t size) {
  switch (r.below(11)) {
    case 0:
      return 0;
    case 1:
      return lib.nodes[r.below(lib.nodes.size())];
    case 2:
      return lib.root_node();
    case 3:
      // Aligned to a block, but negative when read as a signed number.
      return 0x80000000u + r.below(1000) * 512;
    case 4:
      return 0xFFFFFFFFu;
    case 5:
      // The last block boundary in the positive signed range: adding 512 to it overflows 32 bits.
      return 0x7FFFFE00u;
    case 6:
      // The range reaches a few blocks past the end of the file.
      return r.below(size / 512 + 4) * 512;
    case 7:
      // Setting the lowest bit makes the offset odd, so it is not on a block boundary.
      return r.below(size + 1) | 1;
    case 8: {
      const auto& e = lib.entries[r.below(lib.entries.size())];
      return e.blocks.empty() ? 0 : e.blocks[r.below(e.blocks.size())];
    }
    case 9:
      return static_cast<uint32_t>(size);
    default:
      // A block that starts here lacks one byte, the closest miss for a bounds check.
      return static_cast<uint32_t>(size > 511 ? size - 511 : 0);
  }
}

void damage(Rng& r, const Library& lib, std::string& b) {
  const int steps = 1 + static_cast<int>(r.below(4));
  for (int step = 0; step < steps; ++step) {
    // The size is taken again in each step, since an earlier step may have cut the file. Entry and
    // node positions still come from the undamaged library and may lie past the new end.
    const size_t size = b.size();
    const auto& entry = lib.entries[r.below(lib.entries.size())];
    const uint32_t node = lib.nodes[r.below(lib.nodes.size())];
    switch (r.below(14)) {
      case 0:
        // The mask is never 0, so a flip does change its byte.
        for (uint32_t k = 0, n = 1 + r.below(16); k < n && size > 0; ++k)
          fixtures::flip(b, r.below(size), static_cast<uint8_t>(1 + r.below(255)));
        break;
      case 1: {
        uint32_t p = any_pointer(r, lib, size);
        switch (r.below(3)) {
          case 0:
            fixtures::set_node_left(b, node, p);
            break;
          case 1:
            fixtures::set_node_right(b, node, p);
            break;
          default:
            fixtures::set_node_parent(b, node, p);
            break;
        }
        break;
      }
      case 2:
        if (!entry.blocks.empty()) {
          // Half of the rewrites close a loop inside the chain (or on the
          // version-control chain), the others point anywhere.
          const bool vcs = !lib.vcs_blocks.empty() && r.below(4) == 0;
          const std::vector<uint32_t>& chain = vcs ? lib.vcs_blocks : entry.blocks;
          // Choosing among positions 0 to `at` gives the block itself or an earlier one. From the
          // third block, the link goes to the first, second or third.
          const size_t at = r.below(chain.size());
          fixtures::set_next_block(b, chain[at],
                                   r.below(2) ? chain[r.below(at + 1)] : any_pointer(r, lib, size));
        }
        break;
      case 3:
        if (!entry.blocks.empty()) {
          // The values lie around the 502 bytes a block can hold and around the sign bit of 16-bit
          // numbers.
          static constexpr uint16_t kUsed[] = {0, 1, 501, 502, 503, 0x7FFF, 0x8000, 0xFFFF};
          fixtures::set_used(b, entry.blocks[r.below(entry.blocks.size())], kUsed[r.below(8)]);
        }
        break;
      case 4: {
        static constexpr uint16_t kLen[] = {0, 1, 2, 255, 256, 3000, 0x8000, 0xFFFF};
        fixtures::set_entry_name_len(b, entry.record, kLen[r.below(8)]);
        break;
      }
      case 5:
        fixtures::set_entry_first_block(b, entry.record, any_pointer(r, lib, size));
        break;
      case 6: {
        static constexpr uint16_t kLen[] = {0, 501, 502, 503, 5000, 0x7FFF, 0x8000, 0xFFFF};
        fixtures::set_entry_comment_len(b, entry.record, kLen[r.below(8)]);
        fixtures::set_entry_size(b, entry.record, r.below(2) ? 0xFFFFFFFFu : r.below(1u << 20));
        break;
      }
      case 7:
        fixtures::set_trailer_lib_start(b, any_pointer(r, lib, size));
        break;
      case 8:
        // The offset is 0 for host files too, because the reader looks for the version-control
        // pointer in the file's own first block.
        fixtures::set_vcs_offset(b, 0, any_pointer(r, lib, size));
        break;
      case 9: {
        static const char* const kTags[] = {"NOD*", "DAT*", "FRE*", "HDR*",
                                            "TRL*", "ENT*", "XY*",  ""};
        // Half of the tags go to a block start, where a scan looks for them, the others to any
        // byte.
        uint64_t at =
            r.below(2) ? static_cast<uint64_t>(r.below(size / 512 + 1)) * 512 : r.below(size + 1);
        fixtures::set_tag(b, at, kTags[r.below(8)]);
        break;
      }
      case 10:
        // One cut in three falls on a block boundary, the others anywhere, so partial blocks occur
        // as well.
        fixtures::truncate(b, r.below(3) ? r.below(size + 1) : r.below(size / 512 + 1) * 512);
        break;
      case 11:
        fixtures::set_next_block(b, lib.free_blocks[r.below(lib.free_blocks.size())],
                                 any_pointer(r, lib, size));
        break;
      case 12: {
        // Every entry names one first block, with a long comment.
        const uint32_t first = lib.entries[r.below(lib.entries.size())].first_block;
        for (const auto& e : lib.entries) {
          // A record whose leading bytes were cut off by an earlier step is left alone.
          if (e.record + fixtures::kEntryHeaderSize > size) continue;
          fixtures::set_entry_first_block(b, e.record, first);
          fixtures::set_entry_comment_len(b, e.record, r.below(2) ? 0x7FFF : 0xFFFF);
        }
        break;
      }
      default: {
        // A node head planted in an entry, its list the rest of its node's,
        // and linked from a node.
        const uint32_t next = entry.record + fixtures::kEntryHeaderSize +
                              fixtures::get_u16(b, entry.record + fixtures::field::kEntryNameLen);
        // An entry list begins 32 bytes behind its node's head, so a head at `next` - 32 takes
        // over the entries that follow. For a record at 1056 with a name length of 11, `next` is
        // 1091 and the head goes to 1059. The lower bound keeps the subtraction from wrapping
        // around.
        if (next >= 32 && next <= size) {
          fixtures::set_tag(b, next - 32, "NOD*");
          fixtures::set_node_left(b, node, next - 32);
        }
        break;
      }
    }
  }
}

size_t count_of(const std::string& b, std::string_view what) {
  size_t n = 0;
  for (size_t at = b.find(what); at != std::string::npos; at = b.find(what, at + 1)) ++n;
  return n;
}

// Runs every load on `path` (whose bytes are `b`) and returns their results as text.
std::string run_all(const std::string& path, const std::string& b, Rng r) {
  // `r` is a copy, so two calls with the same generator draw the same offsets and their texts can
  // be compared.
  const size_t size = b.size();
  const int32_t blocks = static_cast<int32_t>(size / 512);
  // A chain that visits each block once joins at most 502 bytes per block, with one block to
  // spare: a file of 10,000 bytes has 19 whole blocks and a limit of 10,040.
  const size_t chain_limit = 502 * (size / 512 + 1);
  std::string out;
  auto note = [&out](const std::string& s) { out += s + '\n'; };

  unv_library lib;
  lib.uf_set_filename(path);

  fixtures::collected_rows<s_libentry> grid;
  int dump = lib.uf_load_library_dump_fast(&grid);
  EXPECT_TRUE(dump == 1 || dump == -1) << dump;
  // No byte of the file is in two node buffers, so each row has an "ENT*"
  // of its own, and the comments together take no more than the file.
  EXPECT_LE(lib.uf_get_libentries().size(), count_of(b, "ENT*"));
  size_t node_bytes = 0, comment_bytes = 0;
  for (int32_t k = 1; k <= lib.uf_get_node().uf_get_count(); ++k)
    node_bytes += lib.uf_get_node().uf_get_node_buffer(k).size();
  EXPECT_LE(node_bytes, size);
  note("dump " + std::to_string(dump));
  for (const s_libentry& e : lib.uf_get_libentries()) {
    comment_bytes += e.s_comment.size();
    note(fixtures::row_text(e));
  }
  EXPECT_LE(comment_bytes, size + 6 * lib.uf_get_libentries().size());

  int xref = lib.uf_load_library_xref();
  EXPECT_EQ(xref, 1);
  fixtures::collected_rows<s_xref_block> block_rows;
  fixtures::collected_rows<s_xref_libentry> object_rows;
  lib.uf_get_xref_data(&block_rows, &object_rows);
  const auto& xb = lib.uf_get_xref_blocks();
  const auto& xo = lib.uf_get_xref_objects();
  // The list is either empty or complete, never cut short, and a partial block at the end has no
  // row.
  EXPECT_TRUE(xb.empty() || xb.size() == static_cast<size_t>(blocks)) << xb.size();
  EXPECT_EQ(block_rows.rows.size(), xb.size());
  EXPECT_EQ(object_rows.rows.size(), xo.size());
  for (size_t i = 0; i < xb.size(); ++i) {
    EXPECT_EQ(xb[i].l_blockid, static_cast<int32_t>(i + 1));
    EXPECT_GE(xb[i].i_object_idx, 0);
    EXPECT_LE(static_cast<size_t>(xb[i].i_object_idx), xo.size());
  }
  note("xref " + std::to_string(xref));
  for (const auto& o : xo) note(fixtures::row_text(o));
  for (const auto& x : xb) note(fixtures::row_text(x));
  // Starts before, at and past both ends of the block list are paired with negative, zero and
  // large counts. The texts are only noted, so the checks are that each call returns and repeats
  // its result.
  const int32_t starts[] = {-1,
                            0,
                            1,
                            2,
                            blocks - 1,
                            blocks,
                            blocks + 1,
                            std::numeric_limits<int32_t>::max(),
                            static_cast<int32_t>(r.below(static_cast<uint32_t>(blocks) + 3))};
  const int16_t sizes[] = {-1, 0, 1, 3, 64};
  for (int32_t s : starts)
    for (int16_t n : sizes) note(lib.uf_get_xref_info(s, n));

  std::string vcs;
  int vcs_result = lib.uf_load_blocks_of_object_info(vcs);
  EXPECT_TRUE(vcs_result == 1 || (vcs_result <= -1 && vcs_result >= -4)) << vcs_result;
  EXPECT_LE(vcs.size(), chain_limit);
  note("vcs " + std::to_string(vcs_result) + " " + fixtures::escaped(vcs));
  if (vcs_result == 1) {
    std::vector<s_object_info> records;
    unv_library_info().uf_parse(vcs, records);
    // A record has three names that end in NUL and so takes at least three bytes. One more is
    // allowed for a partial record at the end.
    EXPECT_LE(records.size(), vcs.size() / 3 + 1);
    for (const auto& rec : records) note(fixtures::row_text(rec));
  }

  std::vector<int32_t> chain_starts = {0, -512, 1024, static_cast<int32_t>(r.below(size + 1))};
  for (const s_libentry& e : lib.uf_get_libentries()) chain_starts.push_back(e.ul_offset);
  // Turns a block id, which counts from 1, back into a file offset: block 3 starts at 1024.
  for (const auto& o : xo) chain_starts.push_back((o.l_first_block - 1) * 512);
  for (int32_t at : chain_starts) {
    std::string data;
    int c = unv_rawdata_reader().uf_get_data(path, at, data);
    // A failed chain is fine here, as long as the failure is one of the four known results.
    EXPECT_TRUE(c == 1 || (c <= -1 && c >= -4)) << c;
    EXPECT_LE(data.size(), chain_limit);
    note("chain " + std::to_string(at) + " " + std::to_string(c) + " " +
         std::to_string(data.size()));
  }

  unv_block_reader reader;
  reader.uf_set_filename(path);
  std::vector<int64_t> offsets = {-1,
                                  0,
                                  1,
                                  static_cast<int64_t>(size) - 512,
                                  static_cast<int64_t>(size) - 511,
                                  static_cast<int64_t>(size),
                                  std::numeric_limits<int32_t>::max()};
  for (int32_t k = 0; k <= blocks; ++k) offsets.push_back(static_cast<int64_t>(k) * 512);
  for (int k = 0; k < 8; ++k) offsets.push_back(r.below(size + 1));
  for (int64_t at : offsets) {
    std::string block = reader.uf_read_block(static_cast<int32_t>(at));
    // The sum is taken in 64 bits, so the largest 32-bit offset does not overflow. A block is
    // returned whole or not at all: at `size` - 511 one byte is missing and the result must be
    // empty.
    bool whole = at >= 0 && at + 512 <= static_cast<int64_t>(size);
    EXPECT_EQ(block.size(), whole ? 512u : 0u) << "offset " << at << " of " << size;
    if (whole && block.size() == 512) {
      EXPECT_EQ(block, b.substr(at, 512)) << "offset " << at;
    }
  }
  return out;
}

TEST(EngineFuzz, EveryLoadSurvivesDamagedLibraries) {
  const std::vector<Library> bases = base_libraries();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("vendrak_fuzz_" + std::to_string(::getpid()) + ".pbl"))
                               .string();
  Rng rng{0x5EED1234ABCDull};
  for (int i = 0; i < kCases; ++i) {
    const Library& base = bases[i % bases.size()];
    std::string bytes = base.bytes;
    damage(rng, base, bytes);
    {
      FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    // Drawn once and used for both runs. Setting the lowest bit keeps the state from being 0.
    Rng loads{rng.next() | 1ull};
    std::string first = run_all(path, bytes, loads);
    std::string second = run_all(path, bytes, loads);
    ASSERT_EQ(first, second) << "case " << i << " is not deterministic";
    // The checks in run_all() do not stop the test by themselves. Asking here ends it at the first
    // bad case, before the next one overwrites the file, and keeps a copy for a closer look.
    if (::testing::Test::HasFailure()) {
      std::string keep = path + ".case" + std::to_string(i);
      std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
      std::remove(path.c_str());
      FAIL() << "case " << i << " failed; its file is kept as " << keep;
    }
  }
  std::remove(path.c_str());
}

// The undamaged bases load completely: the checks above are not vacuous.
TEST(EngineFuzz, BasesLoadWhole) {
  const std::vector<Library> bases = base_libraries();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("vendrak_fuzz_base_" + std::to_string(::getpid()) + ".pbl"))
                               .string();
  for (const Library& base : bases) {
    base.write(path);
    unv_library lib;
    lib.uf_set_filename(path);
    fixtures::collected_rows<s_libentry> grid;
    EXPECT_EQ(lib.uf_load_library_dump_fast(&grid), 1);
    // Every entry must arrive, which shows that the loads do real work on these layouts before
    // they are damaged.
    EXPECT_EQ(grid.rows.size(), base.entries.size());
    EXPECT_EQ(lib.uf_load_library_xref(), 1);
    // The library of base 4 is off the block boundaries: the scan finds no entries.
    if (base.lib_start % 512 == 0) {
      // Besides the entries, the scan lists the header, the free space and the nodes as one object
      // each, and a host file adds its trailer.
      EXPECT_EQ(lib.uf_get_xref_objects().size(), base.entries.size() + (base.trailer ? 4 : 3));
    }
    // This count depends on the file's size alone, so it holds for the library off the block
    // boundaries as well.
    EXPECT_EQ(lib.uf_get_xref_blocks().size(), base.bytes.size() / 512);
  }
  std::remove(path.c_str());
}

}  // namespace
