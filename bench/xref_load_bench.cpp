// The block cross-reference of a large library: how long the engine's load,
// the binding into the cross-reference grid, the first paint and a sort take.
// Builds a library of about 200 MB (400,000 blocks) in the temporary folder,
// or reads the file named on the command line.
//
//   bench_xref_load [library]

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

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
  const std::string path = QDir::tempPath().toStdString() + "/vendrak_bench_xref_200mb.pbl";
  fixtures::LibraryBuilder b;
  // 4,000 entries of 25,000 bytes each: about 50 data blocks per entry.
  const std::string data(25'000, 'x');
  for (int i = 0; i < 4000; ++i) b.add_entry("w_object_" + std::to_string(i) + ".win", data);
  b.pad_blocks(200'000);
  const auto t0 = clock_type::now();
  const fixtures::Library lib = b.write(path);
  std::printf("built %s: %zu bytes, %u blocks (%.0f ms)\n", path.c_str(), lib.bytes.size(),
              lib.block_count(), ms_since(t0));
  return path;
}

struct counting_target_block : row_target<s_xref_block> {
  size_t n = 0;
  void reset() override { n = 0; }
  void set_rows(const std::vector<s_xref_block>& rows) override { n = rows.size(); }
};
struct counting_target_object : row_target<s_xref_libentry> {
  size_t n = 0;
  void reset() override { n = 0; }
  void set_rows(const std::vector<s_xref_libentry>& rows) override { n = rows.size(); }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string path = argc > 1 ? argv[1] : build_large_library();

  {
    unv_library lib;
    lib.uf_set_filename(path);
    auto t0 = clock_type::now();
    lib.uf_load_library_xref();
    std::printf("engine uf_load_library_xref: %.0f ms\n", ms_since(t0));
    counting_target_block blocks;
    counting_target_object objects;
    t0 = clock_type::now();
    lib.uf_get_xref_data(&blocks, &objects);
    std::printf("engine uf_get_xref_data: %.0f ms (%zu blocks, %zu objects)\n", ms_since(t0),
                blocks.n, objects.n);
  }

  QMdiArea area;
  area.resize(1400, 900);
  area.show();
  auto t0 = clock_type::now();
  auto* sheet = new w_s_library_xref;
  QMdiSubWindow* sub = area.addSubWindow(sheet);
  sub->showMaximized();
  std::printf("sheet open: %.0f ms\n", ms_since(t0));
  t0 = clock_type::now();
  sheet->wf_set_filename(QString::fromStdString(path));
  std::printf("wf_set_filename (load, bind, share): %.0f ms, %ld rows\n", ms_since(t0),
              sheet->dw_lib->RowCount());
  t0 = clock_type::now();
  sheet->dw_lib->grab();
  std::printf("first paint: %.0f ms\n", ms_since(t0));
  t0 = clock_type::now();
  sheet->dw_lib->SetSort(QStringLiteral("objectid D, blockid A"));
  sheet->dw_lib->Sort();
  std::printf("sort objectid D, blockid A: %.0f ms\n", ms_since(t0));
  t0 = clock_type::now();
  sheet->dw_lib->ScrollToRow(sheet->dw_lib->RowCount() / 2);
  sheet->dw_lib->grab();
  std::printf("scroll to the middle and paint: %.0f ms\n", ms_since(t0));
  t0 = clock_type::now();
  QMetaObject::invokeMethod(sheet->dw_lib, "ue_reload");
  std::printf("reload: %.0f ms\n", ms_since(t0));
  if (argc <= 1) std::filesystem::remove(path);
  return 0;
}
