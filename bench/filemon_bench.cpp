// filemon_bench: file-monitor logs in their sheet, as the user meets them:
// the sheet's wf_load_file (the temporary copy, the import into the grid, the
// libraries' first cross-references and the mapping of every access), against
// the fastest plain way to do the same work: one read of the log, the lines
// and fields cut with memchr, the numbers read with from_chars, one engine
// load per library file and the same owner lookup per access, the texts kept
// in a vector.
//
//   filemon_bench [--runs N] [SCENARIO ...]
//
// Scenarios (all by default):
//   accesses   300,000 accesses to a library of about 50 MB
//   long-10k   10,000 lines "Offset: 0 Length: 2147483647" over a library of
//   long-100k  64 MB of mostly empty blocks (and 100,000 such lines)
//   spellings  50 spellings of one path ("/./" repeated) of a 256 MB library
//   sparse     a log that names a sparse file of 1 TiB that starts with a
//              library header (4 KB on disk)
//   big-log    a log of 1,700,000 lines (about 200 MB) to the 50 MB library
//
// Every figure is the first of a fresh process (median of N, default 5); the
// figures take turns. For the sheet: the time, the peak resident memory of
// the process (VmHWM) and what it held before the load, and the longest time
// the window went without an event served (a 10 ms timer's longest gap). The
// files are written to the temporary folder and removed at the end.

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/fresh_process.h"
#include "engine/unv_library.h"
#include "tests/fixtures/library_builder.h"
#include "views/udw_base.h"
#include "views/w_s_filemon.h"

namespace {

double mib(long long bytes) {
  return static_cast<double>(bytes) / (1 << 20);
}

// FNV-1a over the texts, each followed by a NUL.
struct checksum {
  uint64_t value = 1469598103934665603ull;
  int mapped = 0;
  void add(std::string_view text) {
    mapped += !text.empty();
    for (const char c : text) value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    value *= 1099511628211ull;
  }
};

// The files of the scenarios, written when first needed and removed at the end.
struct files {
  std::string folder = QDir::tempPath().toStdString();
  std::vector<std::string> written;

  std::string path(const std::string& name) {
    const std::string p = folder + "/vendrak_bench_filemon_" + name;
    written.push_back(p);
    return p;
  }
  ~files() {
    for (const std::string& p : written) std::filesystem::remove(p);
  }
};

std::ofstream open_log(const std::string& log) {
  return std::ofstream(log, std::ios::binary);
}

void read_line(std::ofstream& out, long i, const std::string& library, uint64_t offset,
               uint64_t length) {
  out << i << "\t10:02:11 AM\tpb080.exe:1844\tIRP_MJ_READ\t" << library
      << "\tSUCCESS\tOffset: " << offset << " Length: " << length << "\r\n";
}

void report_log(const std::string& log, long lines) {
  std::printf("  log %s: %ld lines, %.1f MiB\n", log.c_str(), lines,
              mib(static_cast<long long>(std::filesystem::file_size(log))));
}

// A library of 2,000 entries of about 50 data blocks each (about 50 MB).
std::string library_50mb(files& f) {
  static std::string path;
  if (!path.empty()) return path;
  path = f.path("50mb.pbl");
  fixtures::LibraryBuilder b;
  const std::string data(25'000, 'x');
  for (int i = 0; i < 2000; ++i) b.add_entry("w_object_" + std::to_string(i) + ".win", data);
  const fixtures::Library lib = b.write(path);
  std::printf("  library %s: %.1f MiB, %u blocks\n", path.c_str(), mib(lib.bytes.size()),
              lib.block_count());
  return path;
}

// Accesses of the lengths a log shows, spread over the library's blocks; every
// 20th line another process and another file.
void random_accesses(std::ofstream& out, long lines, const std::string& library, uint32_t blocks) {
  std::mt19937 rng(7);
  const uint32_t lengths[] = {512, 1024, 4096, 16384, 32768, 600};
  for (long i = 1; i <= lines; ++i) {
    if (i % 20 == 0) {
      out << i << "\t10:02:11 AM\texplorer.exe:612\tIRP_MJ_QUERY_INFORMATION\tC:\\Windows\\"
          << "explorer.exe\tSUCCESS\tFileBasicInformation\r\n";
      continue;
    }
    const uint64_t offset = uint64_t(rng() % blocks) * 512 + (i % 7 == 0 ? rng() % 512 : 0);
    read_line(out, i, library, offset, lengths[rng() % std::size(lengths)]);
  }
}

std::string accesses_log(files& f, long lines, const std::string& name) {
  const std::string library = library_50mb(f);
  const std::string log = f.path(name);
  std::ofstream out = open_log(log);
  random_accesses(out, lines, library,
                  static_cast<uint32_t>(std::filesystem::file_size(library) / 512));
  out.close();
  report_log(log, lines);
  return log;
}

std::string long_log(files& f, long lines) {
  static std::string library;
  if (library.empty()) {
    library = f.path("64mb.pbl");
    fixtures::LibraryBuilder b;
    // Their names and the pseudo-objects' take far less than the 256
    // characters of the column: an access over the whole file walks on.
    for (int i = 0; i < 3; ++i)
      b.add_entry("w_object_" + std::to_string(i) + ".win", std::string(5000, 'x'));
    b.pad_blocks(131'072 - 40);
    const fixtures::Library lib = b.write(library);
    std::printf("  library %s: %.1f MiB, %u blocks, mostly empty\n", library.c_str(),
                mib(lib.bytes.size()), lib.block_count());
  }
  const std::string log = f.path("long-" + std::to_string(lines) + ".log");
  std::ofstream out = open_log(log);
  for (long i = 1; i <= lines; ++i) read_line(out, i, library, 0, 2147483647);
  out.close();
  report_log(log, lines);
  return log;
}

std::string spellings_log(files& f) {
  const std::string library = f.path("256mb.pbl");
  {
    fixtures::LibraryBuilder b;
    const std::string data(50'000, 'x');
    for (int i = 0; i < 5000; ++i) b.add_entry("w_object_" + std::to_string(i) + ".win", data);
    const fixtures::Library lib = b.write(library);
    std::printf("  library %s: %.1f MiB, %u blocks\n", library.c_str(), mib(lib.bytes.size()),
                lib.block_count());
  }
  const std::string log = f.path("spellings.log");
  std::ofstream out = open_log(log);
  const std::filesystem::path p(library);
  for (int k = 0; k < 50; ++k) {
    std::string spelling = p.parent_path().string();
    for (int dots = 0; dots < k; ++dots) spelling += "/.";
    read_line(out, k + 1, spelling + "/" + p.filename().string(), 1024, 512);
  }
  out.close();
  report_log(log, 50);
  return log;
}

// Empty when the file system cannot hold a sparse file of 1 TiB.
std::string sparse_log(files& f) {
  const std::string library = f.path("1tib.pbl");
  fixtures::LibraryBuilder b;
  b.add_entry("w_main.srw", "x");
  b.write(library);
  std::error_code error;
  std::filesystem::resize_file(library, uint64_t{1} << 40, error);
  if (error) {
    std::printf("  no sparse file of 1 TiB here (%s): skipped\n", error.message().c_str());
    return {};
  }
  struct stat st {};
  ::stat(library.c_str(), &st);
  std::printf("  library %s: 1 TiB, %lld bytes on disk\n", library.c_str(),
              static_cast<long long>(st.st_blocks) * 512);
  const std::string log = f.path("sparse.log");
  std::ofstream out = open_log(log);
  read_line(out, 1, library, 0, 512);
  read_line(out, 2, library, 1024, 3072);
  out.close();
  report_log(log, 2);
  return log;
}

// The plain way: the same results without a grid; one reader per library
// file, whatever the spelling of its path.
checksum plain_map(const std::string& log) {
  std::ifstream in(log, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::pair<dev_t, ino_t>, std::unique_ptr<unv_library>> libraries;
  std::unordered_map<std::string, const unv_library*> by_path;
  std::vector<std::string> objects;
  const char* data = bytes.data();
  const char* end = data + bytes.size();
  for (const char* line = data; line < end;) {
    const char* eol = static_cast<const char*>(std::memchr(line, '\n', end - line));
    if (!eol) eol = end;
    std::string_view fields[7];
    const char* field = line;
    for (int f = 0; f < 7; ++f) {
      const char* tab = static_cast<const char*>(std::memchr(field, '\t', eol - field));
      const char* stop = tab ? tab : eol;
      fields[f] = std::string_view(field, stop - field);
      if (!tab) break;
      field = tab + 1;
    }
    line = eol + 1;
    std::string_view other = fields[6];
    if (!other.empty() && other.back() == '\r') other.remove_suffix(1);
    std::string object;
    const size_t at = other.find("Length: ");
    if (other.substr(0, 8) == "Offset: " && at != std::string_view::npos) {
      int32_t offset = 0, length = 0;
      std::from_chars(other.data() + 8, other.data() + at - 1, offset);
      std::from_chars(other.data() + at + 8, other.data() + other.size(), length);
      const std::string_view path = fields[4];
      if (path.size() > 4 && path.substr(path.size() - 4) == ".pbl") {
        auto [it, added] = by_path.try_emplace(std::string(path), nullptr);
        struct stat st {};
        if (added && ::stat(it->first.c_str(), &st) == 0) {
          std::unique_ptr<unv_library>& library = libraries[{st.st_dev, st.st_ino}];
          if (!library) {
            library = std::make_unique<unv_library>();
            library->uf_set_filename(it->first);
            library->uf_load_library_xref();
          }
          it->second = library.get();
        }
        const int32_t first = offset / 512 + 1;
        const int64_t last = length > 0 ? (int64_t{offset} + length - 1) / 512 + 1 : first - 1;
        if (it->second) object = it->second->uf_get_xref_info(first, last - first + 1, 256);
        if (object.size() > 256) object.replace(255, std::string::npos, "\u2026");
      }
    }
    objects.push_back(std::move(object));
  }
  checksum sum;
  for (const std::string& o : objects) sum.add(o);
  return sum;
}

int child(int argc, char** argv) {
  const std::string what = argv[2];
  const std::string log = argv[3];
  checksum sum;
  double s = 0;
  double stall = 0;
  long long base = bench::status_bytes("VmRSS");
  if (what == "sheet") {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    w_s_filemon sheet;
    sheet.show();
    QApplication::processEvents();
    base = bench::status_bytes("VmRSS");
    // The longest the event loop went unserved while the log loads.
    QElapsedTimer since_tick;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      stall = std::max(stall, since_tick.nsecsElapsed() / 1e6);
      since_tick.restart();
    });
    tick.start(10);
    since_tick.start();
    s = bench::seconds_of([&] { sheet.wf_load_file(QString::fromStdString(log)); });
    stall = std::max(stall, since_tick.nsecsElapsed() / 1e6);
    for (long r = 1; r <= sheet.dw_filemon->report().RowCount(); ++r)
      sum.add(sheet.dw_filemon->report().GetItemString(r, "object").toStdString());
  } else if (what == "plain") {
    s = bench::seconds_of([&] { sum = plain_map(log); });
  } else {
    return 2;
  }
  std::printf("mapped %d\nchecksum %ju\nseconds %.9f\nstall %.3f\nbase %lld\npeak %lld\n",
              sum.mapped, static_cast<uintmax_t>(sum.value), s, stall, base,
              bench::status_bytes("VmHWM"));
  return 0;
}

struct scenario {
  const char* name;
  std::string (*log)(files&);
};

const scenario k_scenarios[] = {
    {"accesses", [](files& f) { return accesses_log(f, 300'000, "accesses.log"); }},
    {"long-10k", [](files& f) { return long_log(f, 10'000); }},
    {"long-100k", [](files& f) { return long_log(f, 100'000); }},
    {"spellings", spellings_log},
    {"sparse", sparse_log},
    {"big-log", [](files& f) { return accesses_log(f, 1'700'000, "big.log"); }},
};

bool run(const scenario& sc, files& f, int runs) {
  std::printf("%s:\n", sc.name);
  const std::string log = sc.log(f);
  if (log.empty()) return true;
  const auto reports = bench::run_rounds({"sheet", "plain"}, runs, {log});
  const bool same = reports[0].front().at("checksum") == reports[1].front().at("checksum");
  const double sheet_ms = bench::median_of(reports[0]) * 1e3;
  const double plain_ms = bench::median_of(reports[1]) * 1e3;
  const double log_mib = mib(static_cast<long long>(std::filesystem::file_size(log)));
  const double base = mib(static_cast<long long>(bench::median_of(reports[0], "base")));
  const double peak = mib(static_cast<long long>(bench::median_of(reports[0], "peak")));
  std::printf("  accesses mapped: %s%s\n", reports[0].front().at("mapped").c_str(),
              same ? "" : " (TEXTS DIFFER FROM THE PLAIN WAY)");
  std::printf("  wf_load_file: %.1f ms, plain: %.1f ms (sheet / plain: %.2fx)\n", sheet_ms,
              plain_ms, sheet_ms / plain_ms);
  std::printf(
      "  sheet's process: %.1f MiB before the load, peak %.1f MiB (+%.1f MiB, %.2fx the "
      "log); plain: peak %.1f MiB\n",
      base, peak, peak - base, (peak - base) / log_mib,
      mib(static_cast<long long>(bench::median_of(reports[1], "peak"))));
  std::printf("  longest wait of the window for an event: %.1f ms\n",
              bench::median_of(reports[0], "stall"));
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) return child(argc, argv);
  const int runs = bench::runs_option(argc, argv, 5);
  std::vector<const scenario*> chosen;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) {
      ++i;
      continue;
    }
    const auto it = std::find_if(std::begin(k_scenarios), std::end(k_scenarios),
                                 [&](const scenario& s) { return s.name == std::string(argv[i]); });
    if (it == std::end(k_scenarios)) {
      std::fprintf(stderr, "usage: filemon_bench [--runs N] [SCENARIO ...]; scenarios:");
      for (const scenario& s : k_scenarios) std::fprintf(stderr, " %s", s.name);
      std::fprintf(stderr, "\n");
      return 2;
    }
    chosen.push_back(&*it);
  }
  if (chosen.empty())
    for (const scenario& s : k_scenarios) chosen.push_back(&s);

  std::printf("filemon_bench: every figure the first of a fresh process (median of %d)\n", runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  bool same = true;
  {
    files f;
    for (const scenario* s : chosen) same = run(*s, f, runs) && same;
  }
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  return same ? 0 : 1;
}
