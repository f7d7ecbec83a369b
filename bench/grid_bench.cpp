// Grid engine against plain C++ on one million cross-reference rows: binding,
// a sort on two keys and a filter, each beside the same work done directly on
// a std::vector of the structures; and the row store's memory beside the rows'.
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

#include "engine/s_xref_block.h"
#include "platform/dw/datawindow.h"
#include "views/grid_definitions.h"
#include "views/grid_rows.h"

namespace {

double bestMs(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    prepare();
    const auto t0 = std::chrono::steady_clock::now();
    work();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

std::vector<s_xref_block> makeRows(size_t n) {
  std::mt19937 rng(42);
  const char* tags[] = {"DAT*", "DAT*", "DAT*", "NOD*", "FRE*", "HDR*", "TRL*"};
  std::vector<s_xref_block> rows(n);
  for (size_t i = 0; i < n; ++i) {
    s_xref_block& b = rows[i];
    b.l_blockid = static_cast<int32_t>(i + 1);
    const unsigned t = rng() % 8;
    b.c_blocktype = t < 7 ? tags[t] : std::string("\0\0\0\0", 4);
    b.i_seq = static_cast<int16_t>(rng() % 6);
    b.i_object_idx = static_cast<int16_t>(rng() % 3000);
    b.l_next_block = static_cast<int32_t>(rng() % n);
    b.l_next_block2 = 0;
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  register_grid_definitions();
  const size_t n = 1'000'000;
  const std::vector<s_xref_block> rows = makeRows(n);
  const int runs = 3;

  platform::dw::DataWindow grid;
  grid.resize(900, 600);
  grid.setDataObject("dw_lib_xref_block");

  // Binding: the rows into the grid / a copy of the vector.
  std::vector<s_xref_block> copy;
  const double bind_plain = bestMs(
      runs,
      [&] {
        copy.clear();
        copy.shrink_to_fit();
      },
      [&] { copy = rows; });
  const double bind_grid = bestMs(
      runs, [&] { grid.Reset(); }, [&] { bind_rows(grid, rows); });

  // Sort on two keys: owner ascending, block number descending.
  auto by_keys = [](const s_xref_block& a, const s_xref_block& b) {
    if (a.i_object_idx != b.i_object_idx) return a.i_object_idx < b.i_object_idx;
    return a.l_blockid > b.l_blockid;
  };
  const double sort_plain = bestMs(
      runs, [&] { copy = rows; }, [&] { std::stable_sort(copy.begin(), copy.end(), by_keys); });
  const double sort_grid = bestMs(
      runs, [&] { bind_rows(grid, rows); },
      [&] {
        grid.SetSort("objectid A, blockid D");
        grid.Sort();
      });
  const bool sorted_same =
      grid.GetItemNumber(1, "blockid") == copy.front().l_blockid &&
      grid.GetItemNumber(static_cast<long>(n), "blockid") == copy.back().l_blockid;

  // Filter: data blocks of the owners above 1000.
  std::vector<uint32_t> kept;
  const double filter_plain = bestMs(
      runs,
      [&] {
        kept.clear();
        kept.shrink_to_fit();
      },
      [&] {
        for (uint32_t i = 0; i < rows.size(); ++i)
          if (rows[i].i_object_idx > 1000 && rows[i].c_blocktype[0] == 'D') kept.push_back(i);
      });
  const double filter_grid = bestMs(
      runs,
      [&] {
        grid.SetFilter("");
        grid.Filter();
      },
      [&] {
        grid.SetFilter("objectid > 1000 and blocktype = 'D'");
        grid.Filter();
      });
  const bool filtered_same = grid.RowCount() == static_cast<long>(kept.size());

  bind_rows(grid, rows);
  // Opening and scrolling: show the million rows, jump to the end and back,
  // painting each time.
  grid.SetFilter("");
  grid.Filter();
  auto* view = grid.findChild<QTableView*>();
  const double show_ms = bestMs(
      1, [] {},
      [&] {
        grid.show();
        grid.grab();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        grid.grab();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        grid.grab();
      });
  const double store_mb = grid.store().memoryBytes() / 1048576.0;
  const double rows_mb = rows.size() * sizeof(s_xref_block) / 1048576.0;

  std::printf("rows: %zu cross-reference blocks (best of %d runs)\n", n, runs);
  std::printf("bind: %.1f ms, plain: %.1f ms\n", bind_grid, bind_plain);
  std::printf("bind / plain: %.2fx\n", bind_grid / bind_plain);
  std::printf("sort: %.1f ms, plain: %.1f ms%s\n", sort_grid, sort_plain,
              sorted_same ? "" : " (ORDER DIFFERS)");
  std::printf("sort / plain: %.2fx\n", sort_grid / sort_plain);
  std::printf("filter: %.1f ms, plain: %.1f ms, %zu rows kept%s\n", filter_grid, filter_plain,
              kept.size(), filtered_same ? "" : " (COUNT DIFFERS)");
  std::printf("filter / plain: %.2fx\n", filter_grid / filter_plain);
  std::printf("show and scroll %ld rows (three paints): %.1f ms\n", grid.RowCount(), show_ms);
  std::printf("store memory: %.1f MB, rows: %.1f MB\n", store_mb, rows_mb);
  std::printf("store / rows: %.2fx\n", store_mb / rows_mb);
  return sorted_same && filtered_same ? 0 : 1;
}
