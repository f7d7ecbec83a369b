// bench_xref_load: the block cross-reference of a large library in its sheet,
// as the user meets it: the sheet's first load of the file (engine load,
// binding, sharing), the memory the sheet then holds beside the size of its
// rows, the first paint, a sort, scrolling and a reload, each round in a
// process that has loaded nothing before; beside it a plain read of the same
// file in pieces of 32,765 bytes (what the platform's stream read hands the
// engine), the two taking turns. The figures are the medians of N rounds
// (default 5), printed with the machine's load.
//
//   bench_xref_load [--runs N] [library]
//
// Without a file it writes a library of about 228 MB shaped like real ones
// (bench_library.h, as engine_bench's: 445,000 blocks, nearly every one a
// data block of some entry) into the temporary folder and removes it at the
// end. The file is in memory as a sequential read leaves it: dropped, then
// read back whole in reads of 1 MiB before the series (and again before a
// round when the system has let some of it go). The engine's load alone, warm
// and cold, is measured by engine_bench.

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_library.h"
#include "bench/fresh_process.h"
#include "engine/unv_library.h"
#include "tests/support/page_cache.h"
#include "views/udw_pbl_xref.h"
#include "views/w_s_library_xref.h"

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

// One round in a fresh process: the sheet on `path`.
int sheet_round(int argc, char** argv, const std::string& path) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QMdiArea area;
  area.resize(1400, 900);
  area.show();
  const long long anon_before = bench::status_bytes("RssAnon");
  auto t0 = clock_type::now();
  auto* sheet = new w_s_library_xref;
  QMdiSubWindow* sub = area.addSubWindow(sheet);
  sub->showMaximized();
  std::printf("open_ms %.3f\n", ms_since(t0));
  const long long anon_open = bench::status_bytes("RssAnon") - anon_before;
  t0 = clock_type::now();
  sheet->wf_set_filename(QString::fromStdString(path));
  std::printf("seconds %.9f\nrows %ld\n", ms_since(t0) / 1e3, sheet->dw_lib->report().RowCount());
  // What the sheet holds now against its rows: the engine's block and object
  // rows (the grids read the block rows in place, the object rows are copied).
  const long long anon = bench::status_bytes("RssAnon") - anon_before;
  if (const unv_library* library = sheet->dw_lib->library()) {
    const auto& blocks = library->uf_get_xref_blocks();
    const auto& objects = library->uf_get_xref_objects();
    double rows = static_cast<double>(blocks.capacity() * sizeof(s_xref_block) +
                                      objects.capacity() * sizeof(s_xref_libentry));
    for (const s_xref_libentry& o : objects)
      if (o.s_objectname.capacity() > 15)
        rows += static_cast<double>(o.s_objectname.capacity() + 1);
    std::printf("sheet_bytes %lld\nopen_bytes %lld\nrows_bytes %.0f\n", anon, anon_open, rows);
  }
  t0 = clock_type::now();
  sheet->dw_lib->grab();
  std::printf("paint_ms %.3f\n", ms_since(t0));
  t0 = clock_type::now();
  sheet->dw_lib->SetSort(QStringLiteral("objectid D, blockid A"));
  sheet->dw_lib->report().Sort();
  std::printf("sort_ms %.3f\n", ms_since(t0));
  t0 = clock_type::now();
  sheet->dw_lib->ScrollToRow(sheet->dw_lib->report().RowCount() / 2);
  sheet->dw_lib->grab();
  std::printf("scroll_ms %.3f\n", ms_since(t0));
  t0 = clock_type::now();
  QMetaObject::invokeMethod(sheet->dw_lib, "ue_reload");
  std::printf("reload_ms %.3f\n", ms_since(t0));
  return 0;
}

// The library being measured when the benchmark wrote it, removed at the end.
std::string g_written;

void remove_written() {
  if (!g_written.empty()) std::filesystem::remove(g_written);
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) {
    const std::string what = argc > 2 ? argv[2] : "";
    const std::string path = argc > 3 ? argv[3] : "";
    if (what == "sheet") return sheet_round(argc, argv, path);
    if (what == "plain") return bench::plain_read_figure(path);
    return 2;
  }
  const int runs = bench::runs_option(argc, argv, 5);
  std::string path = bench::operand(argc, argv, "");
  std::printf(
      "bench_xref_load: every round the first load of a fresh process (median of %d), the file "
      "in memory as read back whole in reads of 1 MiB\n",
      runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  if (path.empty()) {
    path = QDir::tempPath().toStdString() + "/vendrak_bench_xref_" + std::to_string(::getpid()) +
           ".pbl";
    g_written = path;
    std::atexit(remove_written);
    const bench::built_library lib = bench::write_library(path, 227.9);
    std::printf("library: %s, %.1f MB, %zu blocks, %d entries\n", path.c_str(), lib.bytes / 1e6,
                lib.bytes / 512, lib.entries);
  }
  page_cache::drop(path);
  page_cache::read_whole(path);
  // Read back before a round when the system has let some of it go.
  const auto reports = bench::run_rounds({"sheet", "plain"}, runs, {path}, [&](size_t figure) {
    if (figure == 0 && page_cache::resident(path) < 1) {
      page_cache::drop(path);
      page_cache::read_whole(path);
    }
  });
  const std::vector<bench::child_report>& sheets = reports[0];
  const std::vector<bench::child_report>& plains = reports[1];
  auto median = [&](const char* key) { return bench::median_of(sheets, key); };
  const double load_ms = median("seconds") * 1e3;
  const double plain_ms = bench::median_of(plains) * 1e3;
  std::printf("sheet open: %.1f ms\n", median("open_ms"));
  std::printf("wf_set_filename (first load, bind, share): %.1f ms, %.0f rows\n", load_ms,
              median("rows"));
  std::printf("plain read of the file in pieces of 32,765 bytes: %.1f ms\n", plain_ms);
  std::printf("first load and bind / plain read: %.2fx\n", plain_ms > 0 ? load_ms / plain_ms : 0);
  const double rows = median("rows_bytes"), sheet = median("sheet_bytes");
  const double open = median("open_bytes");
  if (rows > 0) {
    std::printf(
        "sheet memory (resident, anonymous): %.1f MB, %.1f MB of it before the first load; "
        "rows: %.1f MB\n",
        sheet / 1e6, open / 1e6, rows / 1e6);
    std::printf("memory the load and binding add / rows: %.2fx (the whole sheet %.2fx)\n",
                (sheet - open) / rows, sheet / rows);
  }
  std::printf("first paint: %.1f ms\n", median("paint_ms"));
  std::printf("sort objectid D, blockid A: %.1f ms\n", median("sort_ms"));
  std::printf("scroll to the middle and paint: %.1f ms\n", median("scroll_ms"));
  std::printf("reload: %.1f ms\n", median("reload_ms"));
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  return 0;
}
