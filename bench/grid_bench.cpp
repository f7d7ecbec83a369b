// grid_bench: the grid engine on one million cross-reference rows, against the
// fastest plain C++ doing the same work on the same data: binding the rows
// into the row store (plain: one pass over the rows filling the same store's
// columns), a sort on two keys (plain: std::sort of the same packed keys), a
// filter (plain: a loop over the same columns); and the store's memory beside
// the rows'.
//
//   grid_bench [--runs N]
//
// Every figure is the first of a fresh process (median of N, default 5), as
// the user meets them: each run builds the rows anew and binds them (not timed
// where the figure is a sort or a filter).

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/fresh_process.h"
#include "engine/s_xref_block.h"
#include "platform/dw/datawindow.h"
#include "views/grid_definitions.h"
#include "views/grid_rows.h"

namespace {

using platform::dw::RowStore;

constexpr size_t k_rows = 1'000'000;

std::vector<s_xref_block> make_rows() {
  std::mt19937 rng(42);
  const char tags[] = {'D', 'D', 'D', 'N', 'F', 'H', 'T'};
  std::vector<s_xref_block> rows(k_rows);
  for (size_t i = 0; i < k_rows; ++i) {
    s_xref_block& b = rows[i];
    b.l_blockid = static_cast<int32_t>(i + 1);
    const unsigned t = rng() % 8;
    b.c_blocktype = t < 7 ? tags[t] : 0;
    b.i_seq = static_cast<int16_t>(rng() % 6);
    b.i_object_idx = static_cast<int16_t>(rng() % 3000);
    b.l_next_block = static_cast<int32_t>(rng() % k_rows);
    b.l_next_block2 = 0;
  }
  return rows;
}

double seconds_of(const std::function<void()>& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The plain bind: the store's six columns filled in one pass over the rows
// (the block type as the first letter of its tag, as the grid shows it).
void plain_bind(RowStore& store, const std::vector<s_xref_block>& rows) {
  const uint32_t n = static_cast<uint32_t>(rows.size());
  store.beginBulk(n);
  RowStore::Column& id = store.column(0);
  RowStore::Column& type = store.column(1);
  RowStore::Column& seq = store.column(2);
  RowStore::Column& owner = store.column(3);
  RowStore::Column& next = store.column(4);
  RowStore::Column& next2 = store.column(5);
  type.bytes.reserve(n);
  for (uint32_t r = 0; r < n; ++r) {
    const s_xref_block& x = rows[r];
    id.i32[r] = x.l_blockid;
    const auto letter = static_cast<unsigned char>(x.c_blocktype);
    type.off[r] = static_cast<uint32_t>(type.bytes.size());
    if (letter >= 0x80) {
      type.bytes.push_back(static_cast<char>(0xC0 | (letter >> 6)));
      type.bytes.push_back(static_cast<char>(0x80 | (letter & 0x3F)));
    } else if (letter) {
      type.bytes.push_back(static_cast<char>(letter));
    }
    type.len[r] = static_cast<uint32_t>(type.bytes.size()) - type.off[r];
    seq.i32[r] = x.i_seq;
    owner.i32[r] = x.i_object_idx;
    next.i32[r] = x.l_next_block;
    next2.i32[r] = x.l_next_block2;
  }
  store.endBulk();
}

// The plain sort: owner ascending, block number descending, as packed
// (key, position) pairs through std::sort; the row order it gives.
std::vector<uint32_t> plain_sort(const RowStore& store) {
  const std::vector<int32_t>& owner = store.column(3).i32;
  const std::vector<int32_t>& id = store.column(0).i32;
  const size_t n = owner.size();
  std::vector<std::pair<uint64_t, uint32_t>> keys(n);
  for (size_t r = 0; r < n; ++r) {
    const uint32_t a = static_cast<uint32_t>(owner[r]) ^ 0x80000000u;
    const uint32_t b = ~(static_cast<uint32_t>(id[r]) ^ 0x80000000u);
    keys[r] = {static_cast<uint64_t>(a) << 32 | b, static_cast<uint32_t>(r)};
  }
  std::sort(keys.begin(), keys.end());
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = keys[i].second;
  return order;
}

// The plain filter: data blocks of the owners above 1000.
std::vector<uint32_t> plain_filter(const RowStore& store) {
  const RowStore::Column& type = store.column(1);
  const std::vector<int32_t>& owner = store.column(3).i32;
  std::vector<uint32_t> kept;
  for (uint32_t r = 0; r < owner.size(); ++r)
    if (owner[r] > 1000 && type.len[r] == 1 && type.bytes[type.off[r]] == 'D') kept.push_back(r);
  return kept;
}

// One figure: `grid_bench --fresh-process <figure>`.
int child(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string what = argc > 2 ? argv[2] : "";
  QApplication app(argc, argv);
  register_grid_definitions();
  const std::vector<s_xref_block> rows = make_rows();
  platform::dw::DataWindow grid;
  grid.resize(900, 600);
  grid.setDataObject("dw_lib_xref_block");
  double s = 0;
  if (what == "bind") {
    s = seconds_of([&] { bind_rows(grid, rows); });
  } else if (what == "bind-plain") {
    s = seconds_of([&] { plain_bind(grid.store(), rows); });
  } else if (what == "sort") {
    bind_rows(grid, rows);
    s = seconds_of([&] {
      grid.SetSort("objectid A, blockid D");
      grid.Sort();
    });
    // The same order as the plain sort, row for row.
    const std::vector<uint32_t> order = plain_sort(grid.store());
    bool same = grid.RowCount() == static_cast<long>(order.size());
    for (size_t i = 0; same && i < order.size(); ++i)
      same = grid.GetItemNumber(static_cast<long>(i + 1), "blockid") == rows[order[i]].l_blockid;
    std::printf("same %d\n", same ? 1 : 0);
  } else if (what == "sort-plain") {
    plain_bind(grid.store(), rows);
    std::vector<uint32_t> order;
    s = seconds_of([&] { order = plain_sort(grid.store()); });
  } else if (what == "filter") {
    bind_rows(grid, rows);
    s = seconds_of([&] {
      grid.SetFilter("objectid > 1000 and blocktype = 'D'");
      grid.Filter();
    });
    std::printf("kept %ld\n", grid.RowCount());
  } else if (what == "filter-plain") {
    plain_bind(grid.store(), rows);
    std::vector<uint32_t> kept;
    s = seconds_of([&] { kept = plain_filter(grid.store()); });
    std::printf("kept %zu\n", kept.size());
  } else if (what == "show") {
    // Opening and scrolling: show the million rows, jump to the end and to
    // the middle, painting each time.
    bind_rows(grid, rows);
    auto* view = grid.findChild<QTableView*>();
    s = seconds_of([&] {
      grid.show();
      grid.grab();
      view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
      grid.grab();
      view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
      grid.grab();
    });
    std::printf("store_bytes %zu\n", grid.store().memoryBytes());
  } else {
    return 2;
  }
  std::printf("seconds %.9f\n", s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) return child(argc, argv);
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));

  std::printf(
      "grid_bench: %zu cross-reference rows; every figure the first of a fresh process "
      "(median of %d)\n",
      k_rows, runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  const char* figures[] = {"bind",   "bind-plain",   "sort", "sort-plain",
                           "filter", "filter-plain", "show"};
  std::vector<std::vector<bench::child_report>> reports(std::size(figures));
  for (int run = 0; run < runs; ++run)  // the figures take turns
    for (size_t f = 0; f < std::size(figures); ++f)
      reports[f].push_back(bench::run_fresh({figures[f]}));
  auto ms = [&](size_t f) { return bench::median_of(reports[f]) * 1e3; };

  bool sorted_same = true;
  for (const auto& r : reports[2]) sorted_same = sorted_same && r.at("same") == "1";
  const bool filtered_same = reports[4].front().at("kept") == reports[5].front().at("kept");
  const double store_mb = bench::median_of(reports[6], "store_bytes") / 1048576.0;
  const double rows_mb = k_rows * sizeof(s_xref_block) / 1048576.0;

  std::printf("bind: %.1f ms, plain: %.1f ms (one pass over the rows into the same store)\n", ms(0),
              ms(1));
  std::printf("bind / plain: %.2fx\n", ms(0) / ms(1));
  std::printf("sort: %.1f ms, plain: %.1f ms (std::sort of the same packed keys)%s\n", ms(2), ms(3),
              sorted_same ? "" : " (ORDER DIFFERS)");
  std::printf("sort / plain: %.2fx\n", ms(2) / ms(3));
  std::printf("filter: %.1f ms, plain: %.1f ms (a loop over the same columns), %s rows kept%s\n",
              ms(4), ms(5), reports[4].front().at("kept").c_str(),
              filtered_same ? "" : " (COUNT DIFFERS)");
  std::printf("filter / plain: %.2fx\n", ms(4) / ms(5));
  std::printf("show and scroll %zu rows (three paints): %.1f ms\n", k_rows, ms(6));
  std::printf("store memory: %.1f MB, rows: %.1f MB\n", store_mb, rows_mb);
  std::printf("store / rows: %.2fx\n", store_mb / rows_mb);
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  return sorted_same && filtered_same ? 0 : 1;
}
