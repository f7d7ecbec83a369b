// preview_bench: the print preview of a cross-reference grid of 400,000 rows
// (a library of about 200 MB), as Data > Print Preview opens it: the preview
// frame opened on the grid (its definition, a copy of the rows and of the
// owner list) with its posted events run and its first page painted, against
// binding the same rows into the grid; and Last page on it (the pages turned
// one by one, as the preview does), against a jump straight to the same page.
//
//   preview_bench [--runs N]
//
// Every figure is the first of a fresh process (median of N, default 5): each
// run builds the rows and binds them (not timed where the figure is the
// preview's).

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/fresh_process.h"
#include "preview/udw_report.h"
#include "preview/w_printpreview.h"
#include "report/grid/dw_preview.h"
#include "views/grid_definitions.h"
#include "views/grid_rows.h"

namespace {

constexpr size_t k_blocks = 400'000;
constexpr int k_objects = 4'000;

// Blocks as a library of 4,000 objects lays them out: each object's data
// blocks in a run, a node every few hundred blocks, free blocks here and
// there.
std::vector<s_xref_block> make_blocks() {
  std::mt19937 rng(7);
  std::vector<s_xref_block> rows(k_blocks);
  int16_t owner = 5;
  int16_t seq = 0;
  for (size_t i = 0; i < k_blocks; ++i) {
    s_xref_block& b = rows[i];
    b.l_blockid = static_cast<int32_t>(i + 1);
    const unsigned kind = rng() % 400;
    if (i < 2 || kind == 0) {
      b.c_blocktype = i == 0 ? 'H' : 'F';
      b.i_object_idx = i == 0 ? 1 : 2;
    } else if (kind == 1) {
      b.c_blocktype = 'N';
      b.i_object_idx = 3;
    } else {
      b.c_blocktype = 'D';
      if (++seq > 100) {
        seq = 1;
        owner = static_cast<int16_t>(5 + (owner - 4) % (k_objects - 4));
      }
      b.i_object_idx = owner;
      b.i_seq = seq;
      b.l_next_block = static_cast<int32_t>(i + 2);
    }
  }
  return rows;
}

std::vector<s_xref_libentry> make_objects() {
  std::vector<s_xref_libentry> objects = {
      {1, "HDR*", 1}, {2, "FRE*", 2}, {3, "NOD*", 3}, {4, "TRL*", static_cast<int32_t>(k_blocks)}};
  for (int i = 5; i <= k_objects; ++i)
    objects.push_back({static_cast<int16_t>(i), "w_object_" + std::to_string(i) + ".win",
                       static_cast<int32_t>(i * 100)});
  return objects;
}

void settle() {
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// One figure: `preview_bench --fresh-process <figure>`.
int child(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string what = argc > 2 ? argv[2] : "";
  QApplication app(argc, argv);
  register_grid_definitions();
  const std::vector<s_xref_block> blocks = make_blocks();
  report::grid::DataWindow grid;
  grid.resize(1200, 800);
  grid.report().setDataObject("dw_lib_xref_block");
  if (what == "bind") {
    std::printf("seconds %.9f\n", bench::seconds_of([&] { bind_rows(grid.report(), blocks); }));
    return 0;
  }
  // The grid as the cross-reference sheet holds it: its rows and the owner
  // list its drop-down shows.
  bind_rows(grid.report(), blocks);
  report::Report objects;
  objects.setDataObject("dddw_lib_xref_objectid");
  bind_rows(objects, make_objects());
  report::DataWindowChild* child = nullptr;
  grid.report().GetChild("objectid", child);
  objects.ShareData(*child);

  s_w_printpreview parameter;
  parameter.apo_datasource = &grid;
  w_printpreview* frame = nullptr;
  const double open = bench::seconds_of([&] {
    frame = w_printpreview::uf_open(QVariant::fromValue(parameter), nullptr);
    settle();  // ue_dwn_loaded, then ue_show
    frame->grab();
  });
  if (!frame || !frame->isVisible()) return 3;
  std::printf("pages %ld\n", frame->dw_report->report().PageCount());
  QWidget* page = frame->dw_report->previewView()->viewport();
  double s = 0;
  if (what == "preview") {
    s = open;
  } else if (what == "last") {
    s = bench::seconds_of([&] {
      frame->ue_scroll_to_page(-4);
      settle();
      page->grab();
    });
  } else if (what == "last-direct") {
    s = bench::seconds_of([&] {
      frame->dw_report->ScrollToPage(frame->dw_report->report().PageCount());
      frame->dw_report->ue_scrolled();
      settle();
      page->grab();
    });
  } else {
    return 2;
  }
  std::printf("shown %s\n",
              frame->dw_report->report().Describe("Evaluate('Page()',0)").toUtf8().constData());
  std::printf("seconds %.9f\n", s);
  delete frame;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) return child(argc, argv);
  const int runs = bench::runs_option(argc, argv, 5);

  std::printf(
      "preview_bench: the print preview of %zu cross-reference rows; every figure the first of "
      "a fresh process (median of %d)\n",
      k_blocks, runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  const auto reports = bench::run_rounds({"bind", "preview", "last", "last-direct"}, runs);
  auto ms = [&](size_t f) { return bench::median_of(reports[f]) * 1e3; };
  const std::string pages = reports[1].front().at("pages");
  const bool same_end =
      reports[2].front().at("shown") == pages && reports[3].front().at("shown") == pages;

  std::printf("bind %zu rows: %.1f ms\n", k_blocks, ms(0));
  std::printf(
      "open the preview and paint its first page (definition, copy of the rows and the owner "
      "list, %s pages): %.1f ms\n",
      pages.c_str(), ms(1));
  std::printf("preview / bind: %.2fx\n", ms(1) / ms(0));
  std::printf("Last page (page by page to page %s) and paint: %.2f ms%s\n", pages.c_str(), ms(2),
              same_end ? "" : " (ENDS ON ANOTHER PAGE)");
  std::printf("straight to the last page and paint: %.2f ms\n", ms(3));
  std::printf("Last page / straight: %.2fx\n", ms(2) / ms(3));
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  return same_end ? 0 : 1;
}
