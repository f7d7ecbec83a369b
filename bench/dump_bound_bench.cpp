// dump_bound_bench: the entry dump on crafted libraries whose every part is
// legal on its own but whose whole asks for far more than the file holds,
// beside a sound library of the same size: peak heap against the file's size
// and time against a plain read of the file, each a first load in a fresh
// process.
//
//   dump_bound_bench [--runs N] [FOLDER]   (default: five runs, the system's
//                                          temporary folder)
//
// The files, each built at 4 MB and at 16 MB:
//   shared comment   every entry (a thousand per node, entry lists running on
//                    past their nodes) names one data block with a comment
//                    of 32,767 bytes
//   long chains      PCode entries with a comment of 65,000 bytes, each with
//                    a first block of its own that leads into one chain of
//                    129 blocks, at whose end their times lie
//   nested nodes     each entry's name holds the head of a node whose entry
//                    list is the rest of its node's list
//   sound library    entries with data chains of their own, as real
//                    libraries are laid out
// Every figure is the median of N runs (default 5), each the first load of a
// fresh process, the dump's and the plain read's taking turns, with the file
// in memory as a sequential read leaves it (dropped, then read back whole in
// reads of 1 MiB, before each file's series). Memory is the peak of every
// operator new of the process; the plain read is the file read in pieces of
// 32,765 bytes, what the platform's stream read delivers. The files are
// deleted at the end.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/counted_heap.h"
#include "bench/fresh_process.h"
#include "engine/unv_library.h"
#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"
#include "tests/support/page_cache.h"

namespace {
using fixtures::put_bytes;
using fixtures::put_u16;
using fixtures::put_u32;

constexpr uint32_t kBlock = 512;
constexpr uint32_t kNode = 3072;

// The header and the first free-space block; nodes follow from 1024.
std::string library_head() {
  std::string b(1024, '\0');
  put_bytes(b, 0, "HDR*PowerBuilder");
  put_bytes(b, 18, "0600");
  put_bytes(b, 512, "FRE*");
  return b;
}

void put_entry(std::string& b, uint32_t at, uint32_t first_block, uint16_t comment_len,
               const std::string& name, uint16_t name_len) {
  put_bytes(b, at, "ENT*0600");
  put_u32(b, at + 8, first_block);
  put_u32(b, at + 12, 1000);
  put_u32(b, at + 16, 950000000u);
  put_u16(b, at + 20, comment_len);
  put_u16(b, at + 22, name_len);
  put_bytes(b, at + 24, name);
}

std::string entry_name(const char* stem, uint32_t i, const char* ext) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%07u%s", stem, i, ext);
  return buf;
}

// Nodes of 32 KB, each with an entry list of 991 entries of 33 bytes that
// runs on past the node, all naming one data block with a long comment.
std::string shared_comment(size_t size) {
  std::string b = library_head();
  const uint32_t regions = static_cast<uint32_t>((size - 1024 - 40000) / 32768);
  const uint32_t data = 1024 + regions * 32768;
  uint32_t n = 0;
  for (uint32_t r = 0; r < regions; ++r) {
    const uint32_t x = 1024 + r * 32768;
    put_bytes(b, x, "NOD*");
    put_u32(b, x + 4, r + 1 < regions ? x + 32768 : 0);
    for (uint32_t k = 0; k < 991; ++k) {
      const std::string name = entry_name("c", n++, "");
      put_entry(b, x + 32 + k * 33, data, 32767, name, 9);
    }
  }
  put_bytes(b, data, "DAT*");
  put_u16(b, data + 8, 502);
  b.resize(data + 10, '\0');
  b.resize(size, 'k');
  return b;
}

// PCode entries in nodes of 82, each with a first block of its own that
// leads into one chain of 129 blocks; their times lie at the chain's end.
std::string long_chains(size_t size) {
  std::string b = library_head();
  const uint32_t blocks = static_cast<uint32_t>(size / kBlock);
  const uint32_t chain_blocks = 129;
  const uint32_t entries = (blocks - 2 - chain_blocks) * 82 / (82 + 6);
  const uint32_t nodes = (entries + 81) / 82;
  const uint32_t firsts = 1024 + nodes * kNode;
  const uint32_t chain = firsts + entries * kBlock;
  for (uint32_t k = 0; k < nodes; ++k) {
    const uint32_t x = 1024 + k * kNode;
    put_bytes(b, x, "NOD*");
    put_u32(b, x + 4, k + 1 < nodes ? x + kNode : 0);
    for (uint32_t i = k * 82; i < std::min(entries, (k + 1) * 82); ++i)
      put_entry(b, x + 32 + (i - k * 82) * 37, firsts + i * kBlock, 65000,
                entry_name("p", i, ".win"), 13);
  }
  auto data_block = [&](uint32_t at, uint32_t next) {
    put_bytes(b, at, "DAT*");
    put_u32(b, at + 4, next);
    put_u16(b, at + 8, 502);
    put_bytes(b, at + 10, std::string(502, 'c'));
  };
  for (uint32_t i = 0; i < entries; ++i) data_block(firsts + i * kBlock, chain);
  for (uint32_t c = 0; c < chain_blocks; ++c)
    data_block(chain + c * kBlock, c + 1 < chain_blocks ? chain + (c + 1) * kBlock : 0);
  // 65,012 data bytes in: the 130th block from a first block, at 254.
  const uint32_t last = chain + (chain_blocks - 1) * kBlock;
  put_u32(b, last + 10 + 254, 950000100u);
  put_u32(b, last + 10 + 258, 950000200u);
  b.resize(std::max<size_t>(b.size(), size), '\0');
  return b;
}

// Regions of 32 KB: a node with 511 entries of 64 bytes, the name of each
// holding the head of a node (linked on from the one before) whose entry
// list is the rest of the region's list.
std::string nested_nodes(size_t size) {
  std::string b = library_head();
  const uint32_t regions = static_cast<uint32_t>((size - 1024 - kNode) / 32768);
  uint32_t n = 0;
  for (uint32_t r = 0; r < regions; ++r) {
    const uint32_t x = 1024 + r * 32768;
    put_bytes(b, x, "NOD*");
    put_u32(b, x + 4, x + 64);                            // left: the first nested node
    put_u32(b, x + 12, r + 1 < regions ? x + 32768 : 0);  // right: the next region
    for (uint32_t k = 0; k < 511; ++k) {
      const uint32_t at = x + 32 + k * 64;
      put_entry(b, at, 0, 0, entry_name("n", n++, ""), 40);  // 8 characters, NUL, then the node
      put_bytes(b, at + 32, "NOD*");
      put_u32(b, at + 36, k + 1 < 511 ? at + 64 + 32 : 0);
      put_bytes(b, at + 48, std::string(16, 'f'));
    }
  }
  b.resize(std::max<size_t>(b.size(), size), '\0');
  return b;
}

// A library laid out as the product writes one: data chains of their own.
std::string sound_library(size_t size) {
  fixtures::LibraryBuilder builder;
  builder.entries_per_node(40).free_blocks(1 + static_cast<int>(size / (504 * 8 * 512)));
  static const char* const kExt[] = {".srw", ".win", ".srd", ".dwo", ".sru", ".udo"};
  size_t total = 0;
  for (uint32_t i = 0; total < size * 9 / 10; ++i) {
    fixtures::Entry e;
    e.name = entry_name("w_object_", i, kExt[i % 6]);
    std::string body(502 * (4 + i % 13) + i % 502, static_cast<char>('a' + i % 26));
    e.data = i % 2 ? fixtures::pcode_object(950000000u + i, 950000100u + i, body) : body;
    e.comment = i % 3 == 0 ? "comment of object " + std::to_string(i) : "";
    e.time = 950000000u + i;
    total += (e.data.size() + e.comment.size()) / 502 * 512 + 512 + 40;
    builder.add_entry(std::move(e));
  }
  return builder.build().bytes;
}

// Child: one entry dump of `path`.
int run_dump(const char* path) {
  const size_t base = bench::heap_now();
  bench::heap_reset_peak();
  unv_library lib;
  lib.uf_set_filename(path);
  const double s = bench::seconds_of([&] { lib.uf_load_library_dump_fast(nullptr); });
  std::printf("seconds %.9f\nrows %zu\npeak %zu\n", s, lib.uf_get_libentries().size(),
              bench::heap_peak() - base);
  return 0;
}

int child(int argc, char** argv) {
  const std::string what = argc > 0 ? argv[0] : "";
  if (argc < 2) return 2;
  if (what == "dump") return run_dump(argv[1]);
  if (what == "read") return bench::plain_read_figure(argv[1]);
  return 2;
}

void write_file(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) return child(argc - 2, argv + 2);
  const int runs = bench::runs_option(argc, argv, 5);
  const std::filesystem::path folder =
      bench::operand(argc, argv, std::filesystem::temp_directory_path().string());

  struct kind {
    const char* name;
    std::string (*build)(size_t);
  };
  const kind kinds[] = {{"shared comment", shared_comment},
                        {"long chains", long_chains},
                        {"nested nodes", nested_nodes},
                        {"sound library", sound_library}};
  std::printf(
      "dump_bound_bench: every figure the first load of a fresh process (median of %d), the file "
      "in memory as read back whole in reads of 1 MiB\n",
      runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  std::printf("%-15s %8s %9s %10s %10s %9s %9s %10s\n", "file", "size MB", "rows", "peak MB",
              "peak/size", "dump ms", "read ms", "dump/read");
  double worst_memory = 0, worst_growth = 0;
  for (const kind& k : kinds) {
    double per_mb[2] = {0, 0};
    int step = 0;
    for (size_t mb : {4, 16}) {
      const std::string path =
          (folder / ("vendrak_dump_bound_" + std::to_string(::getpid()) + ".pbl")).string();
      const std::string bytes = k.build(mb << 20);
      write_file(path, bytes);
      page_cache::drop(path);
      page_cache::read_whole(path);
      const auto reports = bench::run_rounds({"dump", "read"}, runs, {path});
      const std::vector<bench::child_report>& dumps = reports[0];
      const std::vector<bench::child_report>& reads = reports[1];
      std::remove(path.c_str());
      const double size_mb = bytes.size() / 1048576.0;
      const double peak = bench::median_of(dumps, "peak");
      const double dump_ms = bench::median_of(dumps) * 1e3;
      const double read_ms = bench::median_of(reads) * 1e3;
      const double memory = peak / static_cast<double>(bytes.size());
      worst_memory = std::max(worst_memory, memory);
      per_mb[step++] = dump_ms / size_mb;
      std::printf("%-15s %8.1f %9.0f %10.1f %9.1fx %9.1f %9.2f %9.0fx\n", k.name, size_mb,
                  bench::median_of(dumps, "rows"), peak / 1048576.0, memory, dump_ms, read_ms,
                  read_ms > 0 ? dump_ms / read_ms : 0.0);
    }
    if (step == 2) worst_growth = std::max(worst_growth, per_mb[1] / per_mb[0]);
  }
  std::printf("peak heap at most %.1fx the file's size (target 16x: %s)\n", worst_memory,
              worst_memory <= 16 ? "met" : "MISSED");
  std::printf("dump time per MB at 16 MB at most %.2fx that at 4 MB (linear within 1.5x: %s)\n",
              worst_growth, worst_growth <= 1.5 ? "met" : "MISSED");
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  return 0;
}
