// engine_bench: the entry dump and the block cross-reference on a large
// library, against a plain sequential read of the same file.
//
//   engine_bench [FOLDER]     (default: the system's temporary folder)
//
// Builds a library of about 210 MB (20,000 entries in 500 directory nodes,
// data chains of up to 480 blocks), reads it once so that the page cache is
// warm, then times, best of nine: a plain read of the whole file in pieces
// of 32,765 bytes (what the platform's stream read delivers to the engine),
// the entry dump and the cross-reference. It prints the ratios of the two
// loads to the plain read, and the peak heap of the cross-reference (every
// allocation of the process is counted) beside the size of its rows. The
// file is deleted at the end.

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/unv_library.h"
#include "platform/file/file.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/row_text.h"

// Heap accounting: current and peak bytes of every operator new.
namespace {
std::atomic<size_t> g_current{0};
std::atomic<size_t> g_peak{0};

void* counted_alloc(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  size_t now = g_current += malloc_usable_size(p);
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void counted_free(void* p) {
  if (!p) return;
  g_current -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(size_t n) {
  return counted_alloc(n);
}
void* operator new[](size_t n) {
  return counted_alloc(n);
}
void operator delete(void* p) noexcept {
  counted_free(p);
}
void operator delete[](void* p) noexcept {
  counted_free(p);
}
void operator delete(void* p, size_t) noexcept {
  counted_free(p);
}
void operator delete[](void* p, size_t) noexcept {
  counted_free(p);
}

namespace {

constexpr int kEntries = 20000;
constexpr int kEntriesPerNode = 40;

double seconds_of(const std::function<void()>& f) {
  double best = 1e30;
  for (int i = 0; i < 9; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return best;
}

size_t plain_read(const std::string& path, size_t piece) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  std::vector<char> buf(piece);
  size_t total = 0;
  ssize_t n;
  while ((n = ::read(fd, buf.data(), buf.size())) > 0) total += static_cast<size_t>(n);
  ::close(fd);
  return total;
}

size_t heap_of(const std::string& s) {
  return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

// Sizes in blocks of 502 bytes: mostly small objects, every 50th a long one.
size_t data_size(int i) {
  if (i % 50 == 0) return 502u * (300 + (i * 7) % 240);
  return 502u * (6 + (i * 13) % 15) + (i * 31) % 502;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
  const std::string path =
      (folder / ("vendrak_bench_" + std::to_string(::getpid()) + ".pbl")).string();

  size_t file_size = 0, nodes = 0;
  {
    fixtures::LibraryBuilder b;
    b.comment("engine benchmark").entries_per_node(kEntriesPerNode).free_blocks(110);
    static const char* const kExt[] = {"srw", "win", "srd", "dwo", "sru", "udo", "srf", "fun"};
    for (int i = 0; i < kEntries; ++i) {
      fixtures::Entry e;
      e.name = "bench_object_" + std::to_string(100000 + i) + "." + kExt[i % 8];
      std::string body(data_size(i), static_cast<char>('a' + i % 26));
      e.data = i % 2 ? fixtures::pcode_object(950000000u + i, 950000100u + i, body) : body;
      e.comment = i % 3 == 0 ? "comment of entry " + std::to_string(i) : "";
      e.time = 950000000u + i;
      b.add_entry(std::move(e));
    }
    fixtures::Library lib = b.write(path);
    file_size = lib.bytes.size();
    nodes = lib.nodes.size();
  }
  malloc_trim(0);
  std::printf("library: %s, %.1f MB, %d entries, %zu nodes, %zu blocks\n", path.c_str(),
              file_size / 1e6, kEntries, nodes, file_size / 512);

  plain_read(path, 1 << 20);  // warm the page cache

  size_t read_bytes = 0;
  double plain = seconds_of([&] { read_bytes = plain_read(path, 32765); });
  double plain_1m = seconds_of([&] { plain_read(path, 1 << 20); });
  if (read_bytes != file_size) std::printf("plain read got %zu bytes!\n", read_bytes);

  // VENDRAK_BENCH_ONLY=dump or =xref repeats that load 50 times (for a profiler).
  if (const char* only = std::getenv("VENDRAK_BENCH_ONLY")) {
    for (int i = 0; i < 50; ++i) {
      unv_library lib;
      lib.uf_set_filename(path);
      fixtures::collected_rows<s_libentry> grid;
      if (std::string(only) == "dump") lib.uf_load_library_dump_fast(&grid);
      if (std::string(only) == "xref") lib.uf_load_library_xref();
    }
    std::filesystem::remove(path);
    return 0;
  }

  size_t dump_rows = 0;
  platform::file_read_stats dump_io{}, xref_io{};
  double dump = seconds_of([&] {
    platform::file_reset_stats();
    unv_library lib;
    lib.uf_set_filename(path);
    fixtures::collected_rows<s_libentry> grid;
    lib.uf_load_library_dump_fast(&grid);
    dump_rows = lib.uf_get_libentries().size();
    dump_io = platform::file_stats();
  });

  size_t xref_blocks = 0, xref_objects = 0;
  double xref = seconds_of([&] {
    platform::file_reset_stats();
    unv_library lib;
    lib.uf_set_filename(path);
    lib.uf_load_library_xref();
    xref_blocks = lib.uf_get_xref_blocks().size();
    xref_objects = lib.uf_get_xref_objects().size();
    xref_io = platform::file_stats();
  });

  // Peak heap of one cross-reference load on a fresh reader.
  size_t rows_bytes = 0, peak_delta = 0;
  {
    unv_library lib;
    lib.uf_set_filename(path);
    malloc_trim(0);
    size_t base = g_current.load();
    g_peak = base;
    lib.uf_load_library_xref();
    peak_delta = g_peak.load() - base;
    rows_bytes = lib.uf_get_xref_blocks().capacity() * sizeof(s_xref_block) +
                 lib.uf_get_xref_objects().capacity() * sizeof(s_xref_libentry);
    for (const auto& r : lib.uf_get_xref_blocks()) rows_bytes += heap_of(r.c_blocktype);
    for (const auto& r : lib.uf_get_xref_objects()) rows_bytes += heap_of(r.s_objectname);
  }

  std::printf("plain read (32,765-byte pieces): %.3f s (%.0f MB/s)\n", plain,
              file_size / 1e6 / plain);
  std::printf("plain read (1 MiB pieces): %.3f s\n", plain_1m);
  std::printf("entry dump: %.3f s, %zu rows, %lld reads, %.1f MB read\n", dump, dump_rows,
              static_cast<long long>(dump_io.calls), dump_io.bytes / 1e6);
  std::printf("cross-reference: %.3f s, %zu blocks, %zu objects, %lld reads, %.1f MB read\n", xref,
              xref_blocks, xref_objects, static_cast<long long>(xref_io.calls),
              xref_io.bytes / 1e6);
  std::printf("entry dump / plain read: %.2fx\n", dump / plain);
  std::printf("cross-reference / plain read: %.2fx\n", xref / plain);
  std::printf("(against the plain read in 1 MiB pieces: entry dump %.2fx, cross-reference %.2fx)\n",
              dump / plain_1m, xref / plain_1m);
  std::printf("cross-reference rows: %.1f MB\n", rows_bytes / 1e6);
  std::printf("cross-reference peak heap: %.1f MB (%.2fx its rows)\n", peak_delta / 1e6,
              rows_bytes ? static_cast<double>(peak_delta) / rows_bytes : 0.0);
  std::printf("targets: entry dump <= 0.6x %s, cross-reference <= 1.5x %s, peak <= 2x rows %s\n",
              dump / plain <= 0.6 ? "met" : "MISSED", xref / plain <= 1.5 ? "met" : "MISSED",
              peak_delta <= 2 * rows_bytes ? "met" : "MISSED");

  std::filesystem::remove(path);
  return 0;
}
