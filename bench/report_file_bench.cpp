// report_file_bench: opening report files (*.PSR) as the preview opens them
// (read and checked whole, then shown by a report), on crafted files whose
// counts ask for far more than the files hold, beside a sound report file of
// about the same size: the time against a plain read of the file, the peak
// heap and the growth of the resident memory against the file's size, each a
// first open in a fresh process.
//
//   report_file_bench [--runs N] [FOLDER]   (default: the system's temporary folder)
//
// The files:
//   wide columns   352 KB: a definition of 1,000 number columns and a row
//                  count that the bytes after it could hold one byte a row
//   huge count     1.1 MB: 2,000 date-time columns and a million rows
//   sound report   1.1 MB: 38,000 rows of a cross-reference, as the preview
//                  saves them
// A fresh process may take no more than 2.5 GiB of address space, so that a
// file that asks for more ends its run with std::bad_alloc rather than the
// machine's memory. Memory: the peak of every operator new (counted) and
// VmHWM less VmRSS before the open. Figures are medians of N runs (default 5).
// The files are deleted at the end.

#include <sys/resource.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "bench/counted_heap.h"
#include "bench/fresh_process.h"
#include "report/report.h"
#include "report/report_file.h"
#include "tests/support/report_items.h"

namespace {

constexpr rlim_t k_address_space = rlim_t(5) << 29;  // 2.5 GiB

// A cross-reference of `rows` blocks, saved as the preview saves it.
bool writeSound(const QString& path, int rows) {
  report::Report report;
  if (report.Create(QStringLiteral(
          "release 6;\r\ndatawindow(units=0 )\r\ntable(column=(type=long name=blockid )\r\n "
          "column=(type=char(1) name=blocktype )\r\n column=(type=long name=seq )\r\n "
          "column=(type=long name=objectid )\r\n column=(type=long name=next )\r\n "
          "column=(type=long name=next2 )\r\n )\r\n")) != 1)
    return false;
  QString tsv;
  const char kinds[] = "DDDDDDDDNF";
  for (int i = 1; i <= rows; ++i)
    tsv += QStringLiteral("%1\t%2\t%3\t%4\t%5\t0\n")
               .arg(i)
               .arg(QLatin1Char(kinds[i % 10]))
               .arg(i % 100)
               .arg(5 + i / 100)
               .arg(i + 1);
  if (report.ImportString(tsv) != rows) return false;
  return report::writeReportFile(report, path) == 1;
}

// One figure: `--fresh-process open FILE` or `--fresh-process plain FILE`.
int child(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string what = argv[2];
  const QString path = QString::fromLocal8Bit(argv[3]);
  const rlimit limit{k_address_space, k_address_space};
  setrlimit(RLIMIT_AS, &limit);
  const long long rss_before = bench::status_bytes("VmRSS");
  const size_t heap_before = bench::heap_now();
  bench::heap_reset_peak();
  if (what != "plain" && what != "open") return 2;
  std::string result;
  const double s = bench::seconds_of([&] {
    if (what == "plain") {
      QFile f(path);
      result = f.open(QIODevice::ReadOnly) ? std::to_string(f.readAll().size()) + "-bytes" : "";
      return;
    }
    try {
      report::Report report;
      result = report.setDataObject(path) == 1 ? std::to_string(report.RowCount()) + "-rows"
                                               : std::string("refused");
    } catch (const std::bad_alloc&) {
      result = "bad_alloc";
    }
  });
  if (result.empty()) return 3;
  std::printf("result %s\n", result.c_str());
  std::printf("heap %zu\n", bench::heap_peak() - heap_before);
  std::printf("rss %lld\n", bench::status_bytes("VmHWM") - rss_before);
  std::printf("seconds %.9f\n", s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) return child(argc, argv);
  const int runs = bench::runs_option(argc, argv, 5);
  const std::string given = bench::operand(argc, argv, "");
  const QString folder = given.empty() ? QDir::tempPath() : QString::fromLocal8Bit(given);
  struct File {
    const char* name;
    QString path;
  };
  std::vector<File> files = {{"wide columns", folder + "/vk_bench_wide.psr"},
                             {"huge count", folder + "/vk_bench_huge.psr"},
                             {"sound report", folder + "/vk_bench_sound.psr"}};
  auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  if (!write(files[0].path,
             testing_support::craftedReportFile(1000, "long", 300'000, 352 * 1024)) ||
      !write(files[1].path,
             testing_support::craftedReportFile(2000, "datetime", 1'000'000, 1100 * 1024)) ||
      !writeSound(files[2].path, 38'000)) {
    std::fprintf(stderr, "report_file_bench: cannot write the files into %s\n", qPrintable(folder));
    return 1;
  }

  std::printf(
      "report_file_bench: opening report files, each the first open of a fresh process "
      "(median of %d; address space at most 2.5 GiB)\n",
      runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  std::printf("%-13s %8s %12s %9s %9s %9s %10s %9s\n", "file", "size KB", "result", "open ms",
              "read ms", "heap MB", "heap/size", "RSS MB");
  for (const File& f : files) {
    const std::string path = f.path.toStdString();
    const auto reports = bench::run_rounds({"open", "plain"}, runs, {path});
    const std::vector<bench::child_report>& open = reports[0];
    const std::vector<bench::child_report>& plain = reports[1];
    const double size = static_cast<double>(QFile(f.path).size());
    const double heap = bench::median_of(open, "heap");
    std::printf("%-13s %8.0f %12s %9.2f %9.2f %9.1f %10.1f %9.1f\n", f.name, size / 1024,
                open.front().at("result").c_str(), bench::median_of(open) * 1e3,
                bench::median_of(plain) * 1e3, heap / 1048576.0, heap / size,
                bench::median_of(open, "rss") / 1048576.0);
  }
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  for (const File& f : files) QFile::remove(f.path);
  return 0;
}
