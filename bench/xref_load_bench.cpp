// The block cross-reference of a large library in its sheet, as the user meets
// it: the sheet's first load of the file (engine load, binding, sharing), the
// memory the sheet then holds beside the size of its rows, the first paint, a
// sort, scrolling and a reload, in a process that has loaded nothing before.
// Builds a library of about 228 MB (445,000 blocks) in the temporary folder,
// or reads the file named on the command line. The engine's load alone is
// measured by engine_bench.
//
//   bench_xref_load [library]

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/fresh_process.h"
#include "engine/unv_library.h"
#include "tests/fixtures/library_builder.h"
#include "views/udw_pbl_xref.h"
#include "views/w_s_library_xref.h"

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

std::string build_large_library() {
  const std::string path = QDir::tempPath().toStdString() + "/vendrak_bench_xref_228mb.pbl";
  fixtures::LibraryBuilder b;
  // 4,000 entries of 25,000 bytes each: about 50 data blocks per entry.
  const std::string data(25'000, 'x');
  for (int i = 0; i < 4000; ++i) b.add_entry("w_object_" + std::to_string(i) + ".win", data);
  b.pad_blocks(245'000);
  const auto t0 = clock_type::now();
  const fixtures::Library lib = b.write(path);
  std::printf("built %s: %zu bytes, %u blocks (%.0f ms)\n", path.c_str(), lib.bytes.size(),
              lib.block_count(), ms_since(t0));
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  // Without a file: build one, then measure in a fresh process (this program
  // again, which removes the file at the end), so that the load does not
  // reuse the heap the building left behind.
  if (argc <= 1) {
    const std::string built = build_large_library();
    std::fflush(stdout);
    execl("/proc/self/exe", argv[0], bench::k_child_flag, built.c_str(), nullptr);
    std::perror("exec");
    return 1;
  }
  const bool remove_after = bench::is_child(argc, argv);
  const std::string path = remove_after ? argv[2] : argv[1];
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  std::printf("machine load (uptime): %s\n", bench::load_average().c_str());
  QMdiArea area;
  area.resize(1400, 900);
  area.show();
  const long long anon_before = bench::status_bytes("RssAnon");
  auto t0 = clock_type::now();
  auto* sheet = new w_s_library_xref;
  QMdiSubWindow* sub = area.addSubWindow(sheet);
  sub->showMaximized();
  std::printf("sheet open: %.0f ms\n", ms_since(t0));
  const long long anon_open = bench::status_bytes("RssAnon") - anon_before;
  t0 = clock_type::now();
  sheet->wf_set_filename(QString::fromStdString(path));
  std::printf("wf_set_filename (first load, bind, share): %.0f ms, %ld rows\n", ms_since(t0),
              sheet->dw_lib->report().RowCount());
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
    std::printf(
        "sheet memory (resident, anonymous): %.1f MB, %.1f MB of it before the first load; "
        "rows: %.1f MB\n",
        anon / 1e6, anon_open / 1e6, rows / 1e6);
    std::printf("memory the load and binding add / rows: %.2fx (the whole sheet %.2fx)\n",
                static_cast<double>(anon - anon_open) / rows, anon / rows);
  }
  t0 = clock_type::now();
  sheet->dw_lib->grab();
  std::printf("first paint: %.0f ms\n", ms_since(t0));
  t0 = clock_type::now();
  sheet->dw_lib->SetSort(QStringLiteral("objectid D, blockid A"));
  sheet->dw_lib->report().Sort();
  std::printf("sort objectid D, blockid A: %.0f ms\n", ms_since(t0));
  t0 = clock_type::now();
  sheet->dw_lib->ScrollToRow(sheet->dw_lib->report().RowCount() / 2);
  sheet->dw_lib->grab();
  std::printf("scroll to the middle and paint: %.0f ms\n", ms_since(t0));
  t0 = clock_type::now();
  QMetaObject::invokeMethod(sheet->dw_lib, "ue_reload");
  std::printf("reload: %.0f ms\n", ms_since(t0));
  if (remove_after) std::filesystem::remove(path);
  return 0;
}
