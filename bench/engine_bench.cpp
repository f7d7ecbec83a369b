// engine_bench: the entry dump and the block cross-reference as the user
// meets them, against a plain read of the same file.
//
//   engine_bench [--runs N] [FOLDER]    (default: the system's temporary folder)
//   engine_bench --write FILE MB        writes one library of about MB megabytes
//   engine_bench --fresh-process dump|xref|plain FILE   one figure (for a profiler)
//
// Writes libraries of about 10 MB, 228 MB and 1 GB into FOLDER, one after the
// other (each only when the folder has the room, and removed once measured),
// shaped like real ones (bench_library.h). Every figure is the first load of
// a fresh process on a fresh thread, as the program makes each load: a plain
// read of the file in pieces of 32,765 bytes (what the platform's stream read
// hands the engine), the entry dump and the cross-reference, each run N times
// (default 5), the figures taking turns, and the median taken.
//
// What the system keeps of the file in memory changes every figure, more
// than ten times: a file read back sequentially lies in large pages, one brought
// in by page faults in small ones, and one not in memory is read from the
// disk. So the figures are taken in two defined states:
//   warm  the file dropped from memory and read back whole in reads of 1 MiB
//         just before the series (checked with mincore before each round,
//         and brought back the same way when the system has let some of it
//         go);
//   cold  the file's pages dropped before each run (fsync, then
//         posix_fadvise(POSIX_FADV_DONTNEED), which needs no root), checked
//         with mincore: the first open of the day.
// Warm, the cross-reference's resident memory is measured in its process
// against the size of its rows, and beside the loads stand the limits of the
// machine: touching every block head and every entry's first block through
// one mapping of the file, and writing a 20-byte row for every block. The
// stored-time conversion is timed alone on a million stamps against
// localtime_r.
//
// Times are converted in the zone of TZ; without TZ the benchmark takes
// Europe/Berlin, a zone with daylight time, as most users have one.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_library.h"
#include "bench/fresh_process.h"
#include "engine/row_target.h"
#include "engine/unv_library.h"
#include "engine/unv_long.h"
#include "platform/memory/large_pages.h"
#include "tests/support/page_cache.h"

namespace {

using bench::k_first_stamp;
using bench::k_twenty_years;

struct size_plan {
  const char* label;
  double megabytes;
};
constexpr size_plan k_sizes[] = {{"10 MB", 10}, {"228 MB", 227.9}, {"1 GB", 1000}};

// A row target that takes the rows as the engine hands them over and keeps
// only their number: binding them is the grid's work, measured by grid_bench.
template <class Row>
struct counted_rows : row_target<Row> {
  size_t count = 0;
  void reset() override { count = 0; }
  void set_rows(const std::vector<Row>& rows) override { count = rows.size(); }
};

// ---- the fresh processes ----

int dump(const std::string& path) {
  counted_rows<s_libentry> rows;
  // The reader outlives the load, as the sheet's does: its rows are not
  // freed in the time measured.
  unv_library lib;
  lib.uf_set_filename(path);
  const double s = bench::seconds_on_fresh_thread([&] { lib.uf_load_library_dump_fast(&rows); });
  std::printf("seconds %.9f\nrows %zu\n", s, rows.count);
  return rows.count > 0 ? 0 : 1;
}

int xref(const std::string& path) {
  unv_library lib;
  lib.uf_set_filename(path);
  const long long resident_before = bench::status_bytes("VmRSS");
  const long long anon_before = bench::status_bytes("RssAnon");
  const double s = bench::seconds_on_fresh_thread([&] { lib.uf_load_library_xref(); });
  const long long anon_after = bench::status_bytes("RssAnon");
  const long long peak = bench::status_bytes("VmHWM");
  const auto& blocks = lib.uf_get_xref_blocks();
  const auto& objects = lib.uf_get_xref_objects();
  auto heap_of = [](const std::string& t) { return t.capacity() > 15 ? t.capacity() + 1 : 0; };
  size_t rows =
      blocks.capacity() * sizeof(s_xref_block) + objects.capacity() * sizeof(s_xref_libentry);
  for (const auto& r : objects) rows += heap_of(r.s_objectname);
  std::printf("seconds %.9f\nblocks %zu\nobjects %zu\nrows_bytes %zu\n", s, blocks.size(),
              objects.size(), rows);
  std::printf("resident_bytes %lld\npeak_bytes %lld\n", anon_after - anon_before,
              peak - resident_before);
  return blocks.empty() ? 1 : 0;
}

// A million stamps over twenty years, in an order that jumps about.
std::vector<uint32_t> conversion_stamps() {
  std::vector<uint32_t> v(1000000);
  for (size_t k = 0; k < v.size(); ++k)
    v[k] = k_first_stamp + static_cast<uint32_t>((k * 2654435761u) % k_twenty_years);
  return v;
}

int convert() {
  const std::vector<uint32_t> stamps = conversion_stamps();
  const auto t0 = std::chrono::steady_clock::now();
  unv_long value;  // reads the zone, as each load's first parse does
  const auto t1 = std::chrono::steady_clock::now();
  long long sum = 0;
  for (uint32_t s : stamps) {
    value.uf_set(s);
    const pb_optional_datetime d = value.uf_get_datetime();
    sum += ((d->year * 13LL + d->month) * 32 * 86400 + d->day * 86400LL) + d->hour * 3600 +
           d->minute * 60 + d->second;
  }
  const auto t2 = std::chrono::steady_clock::now();
  std::printf("seconds %.9f\nzone_seconds %.9f\nsum %lld\n",
              std::chrono::duration<double>(t2 - t1).count(),
              std::chrono::duration<double>(t1 - t0).count(), sum);
  return 0;
}

// The zone's step alone: UTC seconds to local seconds, no calendar.
int zone_step() {
  const std::vector<uint32_t> stamps = conversion_stamps();
  unv_long value;
  long long sum = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (uint32_t s : stamps) {
    int64_t local = 0;
    platform::utc_to_local_seconds(&value.istr_tzi, s, local);
    sum += local - s;
  }
  const auto t1 = std::chrono::steady_clock::now();
  std::printf("seconds %.9f\nsum %lld\n", std::chrono::duration<double>(t1 - t0).count(), sum);
  return 0;
}

int localtime_baseline() {
  const std::vector<uint32_t> stamps = conversion_stamps();
  tzset();
  const auto t0 = std::chrono::steady_clock::now();
  long long sum = 0, offsets = 0;
  for (uint32_t s : stamps) {
    const time_t t = s;
    struct tm m {};
    localtime_r(&t, &m);
    sum += ((m.tm_year + 1900LL) * 13 + m.tm_mon + 1) * 32 * 86400 + m.tm_mday * 86400LL +
           m.tm_hour * 3600 + m.tm_min * 60 + m.tm_sec;
    offsets += m.tm_gmtoff;
  }
  const auto t1 = std::chrono::steady_clock::now();
  std::printf("seconds %.9f\nsum %lld\noffsets %lld\n",
              std::chrono::duration<double>(t1 - t0).count(), sum, offsets);
  return 0;
}

// ---- the limits: what the loads cannot do faster on this machine ----

// Runs `touch` on the bytes of the file mapped whole (in a fresh thread, the
// mapping and its removal counted); its seconds.
double seconds_mapped(const std::string& path,
                      const std::function<void(const volatile char*, size_t)>& touch) {
  return bench::seconds_on_fresh_thread([&] {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return;
    const size_t size = static_cast<size_t>(st.st_size);
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) return;
    touch(static_cast<const char*>(p), size);
    ::munmap(p, size);
  });
}

// Every whole block's first byte: what the cross-reference's scan must touch.
int limit_heads(const std::string& path) {
  long long sum = 0;
  const double s = seconds_mapped(path, [&](const volatile char* bytes, size_t size) {
    for (size_t at = 0; at + 512 <= size; at += 512) sum += bytes[at];
  });
  std::printf("seconds %.9f\nsum %lld\n", s, sum);
  return 0;
}

// A 20-byte row for every whole block, written one after the other into
// memory reserved for them (in large pages, as the load asks for): what the
// cross-reference's rows must write.
int limit_rows(const std::string& path) {
  const size_t blocks = static_cast<size_t>(std::filesystem::file_size(path) / 512);
  size_t count = 0;
  const double s = bench::seconds_on_fresh_thread([&] {
    std::vector<s_xref_block> rows;
    rows.reserve(blocks);
    platform::advise_large_pages_for(rows);  // as the load does
    for (size_t k = 0; k < blocks; ++k)
      rows.push_back({static_cast<int32_t>(k + 1), 'D', 0, 0, static_cast<int32_t>(k + 2), 0});
    count = rows.size();
  });
  std::printf("seconds %.9f\nrows %zu\n", s, count);
  return 0;
}

// The first 30 bytes of every entry's first data block, in file order: what
// the entry dump must touch besides the nodes (the offsets come from a dump
// run before, not measured).
int limit_first_blocks(const std::string& path) {
  std::vector<int64_t> offsets;
  {
    unv_library lib;
    lib.uf_set_filename(path);
    lib.uf_load_library_dump_fast(nullptr);
    for (const s_libentry& e : lib.uf_get_libentries()) offsets.push_back(e.ul_offset);
  }
  std::sort(offsets.begin(), offsets.end());
  long long sum = 0;
  const double s = seconds_mapped(path, [&](const volatile char* bytes, size_t size) {
    for (int64_t at : offsets)
      if (at > 0 && static_cast<size_t>(at) + 30 <= size) sum += bytes[at] + bytes[at + 29];
  });
  std::printf("seconds %.9f\nsum %lld\n", s, sum);
  return 0;
}

int child(int argc, char** argv) {
  const std::string what = argc > 0 ? argv[0] : "";
  const std::string path = argc > 1 ? argv[1] : "";
  if (what == "plain") return bench::plain_read_figure(path);
  if (what == "plain-1m") return bench::plain_read_figure(path, 1 << 20);
  if (what == "dump") return dump(path);
  if (what == "xref") return xref(path);
  if (what == "limit-heads") return limit_heads(path);
  if (what == "limit-rows") return limit_rows(path);
  if (what == "limit-first-blocks") return limit_first_blocks(path);
  if (what == "convert") return convert();
  if (what == "zone-step") return zone_step();
  if (what == "localtime") return localtime_baseline();
  return 2;
}

// The library being measured, removed also when the benchmark ends early
// (a failed run, Ctrl+C).
char g_library[4096] = "";

void remove_library() {
  if (g_library[0]) ::unlink(g_library);
  g_library[0] = '\0';
}

void remove_library_and_stop(int) {
  if (g_library[0]) ::unlink(g_library);
  _exit(130);
}

double free_megabytes(const std::filesystem::path& folder) {
  struct statvfs st {};
  if (statvfs(folder.c_str(), &st) != 0) return -1;
  return static_cast<double>(st.f_bavail) * st.f_frsize / 1e6;
}

struct figures {
  bool measured = false;
  bench::built_library lib;
  double plain = 0, plain_1m = 0, dump = 0, xref = 0;
  double heads = 0, rows = 0, first_blocks = 0;  // the limits
  double rows_mb = 0, resident_mb = 0, peak_mb = 0;
  double cold_plain = 0, cold_dump = 0, cold_xref = 0;
  int warm_restored = 0;  // rounds before which the file had to be read back
  double cold_left = 0;   // the most of the file still in memory before a cold run
};

// Brings the file into the warm state: dropped from memory, then read back
// whole in reads of 1 MiB. The share of it in memory afterwards.
double make_warm(const std::string& path) {
  page_cache::drop(path);
  page_cache::read_whole(path);
  return page_cache::resident(path);
}

// Drops the file's pages for a cold run; the share still in memory (a page
// that another process keeps busy may stay: asked again a few times).
double make_cold(const std::string& path) {
  double left = 1;
  for (int attempt = 0; attempt < 5 && left > 0; ++attempt) left = page_cache::drop(path);
  return left;
}

double ratio(double a, double b) {
  return b > 0 ? a / b : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) return child(argc - 2, argv + 2);

  if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
    const bench::built_library lib = bench::write_library(argv[2], std::atof(argv[3]));
    std::printf("%s: %.1f MB, %d entries, %zu nodes\n", argv[2], lib.bytes / 1e6, lib.entries,
                lib.nodes);
    return 0;
  }
  int runs = 5;
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else
      folder = argv[i];
  }
  if (!std::getenv("TZ")) setenv("TZ", "Europe/Berlin", 1);  // the fresh processes inherit it
  std::atexit(remove_library);
  std::signal(SIGINT, remove_library_and_stop);
  std::signal(SIGTERM, remove_library_and_stop);

  std::printf("engine_bench: every figure the first load of a fresh process (median of %d)\n",
              runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  std::printf("zone: %s; folder: %s\n", std::getenv("TZ"), folder.c_str());
  std::printf(
      "page cache: warm = the file dropped from memory, then read back whole in reads of 1 MiB "
      "(checked with mincore before each round); cold = its pages dropped before each run "
      "(fsync + POSIX_FADV_DONTNEED, checked with mincore)\n");

  std::vector<figures> all;
  for (const size_plan& plan : k_sizes) {
    figures f;
    const double need = plan.megabytes * 1.05 + 200;
    const double room = free_megabytes(folder);
    if (room < need) {
      if (room < 0)
        std::printf("%s: left out, the folder %s cannot be used\n", plan.label, folder.c_str());
      else
        std::printf("%s: left out, %.0f MB free in %s, %.0f MB needed\n", plan.label, room,
                    folder.c_str(), need);
      all.push_back(f);
      continue;
    }
    const std::string path =
        (folder / ("vendrak_bench_" + std::to_string(::getpid()) + ".pbl")).string();
    std::snprintf(g_library, sizeof g_library, "%s", path.c_str());
    f.lib = bench::write_library(path, plan.megabytes);

    // Warm: the figures take turns, so that what else the machine does
    // meanwhile falls on all of them alike; the file is read back before a
    // round when the system has let some of it go.
    if (make_warm(path) < 1)
      std::printf("%s: the system keeps only part of the file in memory\n", plan.label);
    const auto warm = bench::run_rounds(
        {"plain", "plain-1m", "dump", "xref", "limit-heads", "limit-rows", "limit-first-blocks"},
        runs, {path}, [&](size_t figure) {
          if (figure == 0 && page_cache::resident(path) < 1) {
            make_warm(path);
            ++f.warm_restored;
          }
        });
    // Cold: the file's pages dropped before each run.
    const auto cold = bench::run_rounds({"plain", "dump", "xref"}, runs, {path}, [&](size_t) {
      f.cold_left = std::max(f.cold_left, make_cold(path));
    });
    f.plain = bench::median_of(warm[0]);
    f.plain_1m = bench::median_of(warm[1]);
    f.dump = bench::median_of(warm[2]);
    f.xref = bench::median_of(warm[3]);
    f.rows_mb = bench::median_of(warm[3], "rows_bytes") / 1e6;
    f.resident_mb = bench::median_of(warm[3], "resident_bytes") / 1e6;
    f.peak_mb = bench::median_of(warm[3], "peak_bytes") / 1e6;
    f.heads = bench::median_of(warm[4]);
    f.rows = bench::median_of(warm[5]);
    f.first_blocks = bench::median_of(warm[6]);
    f.cold_plain = bench::median_of(cold[0]);
    f.cold_dump = bench::median_of(cold[1]);
    f.cold_xref = bench::median_of(cold[2]);
    f.measured = true;
    remove_library();
    all.push_back(f);
  }

  const auto times = bench::run_rounds({"convert", "zone-step", "localtime"}, runs);
  const std::vector<bench::child_report>& conversions = times[0];
  const std::vector<bench::child_report>& zone_steps = times[1];
  const std::vector<bench::child_report>& baseline = times[2];
  const bool same = conversions.front().at("sum") == baseline.front().at("sum") &&
                    zone_steps.front().at("sum") == baseline.front().at("offsets");

  const bool any = std::any_of(all.begin(), all.end(), [](const figures& f) { return f.measured; });
  if (any)
    std::printf("\n%-8s %-4s %9s %7s %6s %12s %19s %19s\n", "library", "", "size", "entries",
                "nodes", "plain read", "entry dump", "cross-reference");
  for (size_t i = 0; i < all.size(); ++i) {
    const figures& f = all[i];
    if (!f.measured) continue;
    std::printf("%-8s %-4s %6.1f MB %7d %6zu %9.2f ms %9.2f ms %5.2fx %9.2f ms %5.2fx\n",
                k_sizes[i].label, "warm", f.lib.bytes / 1e6, f.lib.entries, f.lib.nodes,
                f.plain * 1e3, f.dump * 1e3, ratio(f.dump, f.plain), f.xref * 1e3,
                ratio(f.xref, f.plain));
    std::printf("%-8s %-4s %28s %9.2f ms %9.2f ms %5.2fx %9.2f ms %5.2fx\n", "", "cold", "",
                f.cold_plain * 1e3, f.cold_dump * 1e3, ratio(f.cold_dump, f.cold_plain),
                f.cold_xref * 1e3, ratio(f.cold_xref, f.cold_plain));
  }
  if (any) {
    std::printf("(warm plain read in pieces of 1 MiB:");
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].measured) std::printf(" %s %.2f ms", k_sizes[i].label, all[i].plain_1m * 1e3);
    std::printf(")\n");
  }
  for (size_t i = 0; i < all.size(); ++i) {
    const figures& f = all[i];
    if (!f.measured) continue;
    if (f.warm_restored > 0)
      std::printf(
          "%s: the system let part of the file go during the warm series; read back %d "
          "times\n",
          k_sizes[i].label, f.warm_restored);
    if (f.cold_left > 0)
      std::printf("%s: up to %.1f%% of the file stayed in memory before a cold run\n",
                  k_sizes[i].label, f.cold_left * 100);
  }
  for (size_t i = 0; i < all.size(); ++i) {
    const figures& f = all[i];
    if (!f.measured) continue;
    std::printf("cross-reference rows at %s: %.1f MB, resident %.1f MB (%.2fx), peak %.1f MB\n",
                k_sizes[i].label, f.rows_mb, f.resident_mb, ratio(f.resident_mb, f.rows_mb),
                f.peak_mb);
  }
  for (size_t i = 0; i < all.size(); ++i) {
    const figures& f = all[i];
    if (!f.measured) continue;
    std::printf(
        "limits at %s (warm, fresh process, one mapping): every block head %.2f ms (%.2fx), a "
        "20-byte row for every block %.2f ms (%.2fx), every entry's first block %.2f ms (%.2fx)\n",
        k_sizes[i].label, f.heads * 1e3, ratio(f.heads, f.plain), f.rows * 1e3,
        ratio(f.rows, f.plain), f.first_blocks * 1e3, ratio(f.first_blocks, f.plain));
  }
  const double ns = bench::median_of(conversions) * 1e9 / 1e6;
  const double ns_zone = bench::median_of(zone_steps) * 1e9 / 1e6;
  const double ns_plain = bench::median_of(baseline) * 1e9 / 1e6;
  std::printf(
      "stored-time conversion (a million stamps over 20 years): %.1f ns a stamp to the local "
      "date-time, of which %.1f ns the zone's offset; localtime_r %.1f ns (%.2fx); the zone read "
      "once %.0f us; same local times: %s\n",
      ns, ns_zone, ns_plain, ratio(ns, ns_plain),
      bench::median_of(conversions, "zone_seconds") * 1e6, same ? "yes" : "NO");

  // The ratios at 228 MB and 1 GB, one line each.
  auto at_sizes = [&](const char* what, double figures::*load, double figures::*base) {
    if (!all[1].measured && !all[2].measured) return;
    std::printf("%s:", what);
    const char* separator = " ";
    for (size_t i = 1; i < all.size(); ++i) {
      if (!all[i].measured) continue;
      std::printf("%s%.2fx at %s", separator, ratio(all[i].*load, all[i].*base), k_sizes[i].label);
      separator = ", ";
    }
    std::printf("\n");
  };
  at_sizes("entry dump / plain read (warm)", &figures::dump, &figures::plain);
  at_sizes("cross-reference / plain read (warm)", &figures::xref, &figures::plain);
  at_sizes("entry dump cold / plain read cold", &figures::cold_dump, &figures::cold_plain);
  at_sizes("cross-reference cold / plain read cold", &figures::cold_xref, &figures::cold_plain);
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  return same ? 0 : 1;
}
