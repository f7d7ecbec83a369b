// filemon_bench: a file-monitor log of 300,000 accesses to a library of about
// 50 MB in its sheet, as the user meets it: the sheet's wf_load_file (the
// temporary copy, the import into the grid, the library's first
// cross-reference and the mapping of every access), against the fastest plain
// way to do the same work: one read of the log, the lines and fields cut with
// memchr, the numbers read with from_chars, the same engine load and owner
// lookup per access, the texts kept in a vector.
//
//   filemon_bench [--runs N]
//
// Every figure is the first of a fresh process (median of N, default 5); the
// figures take turns. The library and the log are written to the temporary
// folder and removed at the end.

#include <QApplication>
#include <QDir>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/fresh_process.h"
#include "engine/unv_library.h"
#include "tests/fixtures/library_builder.h"
#include "views/udw_base.h"
#include "views/w_s_filemon.h"

namespace {

constexpr int k_lines = 300'000;
constexpr int k_entries = 2000;

double seconds_of(const std::function<void()>& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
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

void write_files(const std::string& library, const std::string& log) {
  fixtures::LibraryBuilder b;
  const std::string data(25'000, 'x');  // about 50 data blocks an entry
  for (int i = 0; i < k_entries; ++i) b.add_entry("w_object_" + std::to_string(i) + ".win", data);
  const fixtures::Library lib = b.write(library);
  std::mt19937 rng(7);
  const uint32_t blocks = lib.block_count();
  const uint32_t lengths[] = {512, 1024, 4096, 16384, 32768, 600};
  std::ofstream out(log, std::ios::binary);
  for (int i = 1; i <= k_lines; ++i) {
    if (i % 20 == 0) {  // another process, another file
      out << i << "\t10:02:11 AM\texplorer.exe:612\tIRP_MJ_QUERY_INFORMATION\tC:\\Windows\\"
          << "explorer.exe\tSUCCESS\tFileBasicInformation\r\n";
      continue;
    }
    const uint64_t offset = uint64_t(rng() % blocks) * 512 + (i % 7 == 0 ? rng() % 512 : 0);
    out << i << "\t10:02:11 AM\tpb080.exe:1844\tIRP_MJ_READ\t" << library
        << "\tSUCCESS\tOffset: " << offset << " Length: " << lengths[rng() % std::size(lengths)]
        << "\r\n";
  }
  std::printf("library %s: %zu bytes, %u blocks; log %s: %d lines, %ju bytes\n", library.c_str(),
              lib.bytes.size(), blocks, log.c_str(), k_lines,
              static_cast<uintmax_t>(std::filesystem::file_size(log)));
}

// The plain way: the same results without a grid.
checksum plain_map(const std::string& log) {
  std::ifstream in(log, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string library_path;
  unv_library library;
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
        if (library_path != path) {
          library_path = path;
          library.uf_set_filename(library_path);
          library.uf_load_library_xref();
        }
        const int32_t first = offset / 512 + 1;
        const int64_t last = length > 0 ? (int64_t{offset} + length - 1) / 512 + 1 : first - 1;
        object = library.uf_get_xref_info(first, last - first + 1, 256);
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
  if (what == "sheet") {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    w_s_filemon sheet;
    s = seconds_of([&] { sheet.wf_load_file(QString::fromStdString(log)); });
    for (long r = 1; r <= sheet.dw_filemon->RowCount(); ++r)
      sum.add(sheet.dw_filemon->GetItemString(r, "object").toStdString());
  } else if (what == "plain") {
    s = seconds_of([&] { sum = plain_map(log); });
  } else {
    return 2;
  }
  std::printf("mapped %d\nchecksum %ju\nseconds %.9f\n", sum.mapped,
              static_cast<uintmax_t>(sum.value), s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) return child(argc, argv);
  const int runs = bench::runs_option(argc, argv, 5);

  const std::string folder = QDir::tempPath().toStdString();
  const std::string library = folder + "/vendrak_bench_filemon.pbl";
  const std::string log = folder + "/vendrak_bench_filemon.log";
  std::printf("filemon_bench: every figure the first of a fresh process (median of %d)\n", runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  write_files(library, log);
  const char* figures[] = {"sheet", "plain"};
  std::vector<std::vector<bench::child_report>> reports(std::size(figures));
  for (int run = 0; run < runs; ++run)
    for (size_t f = 0; f < std::size(figures); ++f)
      reports[f].push_back(bench::run_fresh({figures[f], log}));
  std::filesystem::remove(library);
  std::filesystem::remove(log);

  const bool same = reports[0].front().at("checksum") == reports[1].front().at("checksum");
  const double sheet_ms = bench::median_of(reports[0]) * 1e3;
  const double plain_ms = bench::median_of(reports[1]) * 1e3;
  std::printf("accesses mapped: %s of %d lines%s\n", reports[0].front().at("mapped").c_str(),
              k_lines, same ? "" : " (TEXTS DIFFER FROM THE PLAIN WAY)");
  std::printf("wf_load_file: %.1f ms, plain: %.1f ms (one read, memchr, from_chars, the engine)\n",
              sheet_ms, plain_ms);
  std::printf("sheet / plain: %.2fx\n", sheet_ms / plain_ms);
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  return same ? 0 : 1;
}
