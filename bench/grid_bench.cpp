// grid_bench: the grid engine on the rows of the library views, against the
// fastest plain C++ doing the same work on the same data:
//   - binding a million cross-reference rows as the cross-reference sheet
//     does (the grid keeps a share of the engine's rows and reads them in
//     place), against a plain QTableView taking the same shared rows through
//     the leanest model that reads them in place (its reset: the view lays
//     out a header section per row, as the grid's does);
//   - binding a hundred thousand entry-dump rows (a copy into the grid's
//     columns), against one pass over the rows filling the same columns;
//   - a sort of the cross-reference on two keys, against std::sort of the
//     same packed keys taken from the rows;
//   - a filter, against a loop over the rows;
// and the cross-reference grid's memory beside its rows': every byte that the
// grid and its table view allocate for the rows it shows (malloc's count), of
// which the table view's header sections take 8 bytes a row.
//
//   grid_bench [--runs N]
//
// Every figure is the first of a fresh process (median of N, default 5), as
// the user meets them: each run builds the rows anew and binds them (not timed
// where the figure is a sort or a filter).

#include <malloc.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/fresh_process.h"
#include "engine/pb_time.h"
#include "engine/s_libentry.h"
#include "engine/s_xref_block.h"
#include "engine/unv_long.h"
#include "report/grid/datawindow.h"
#include "views/grid_definitions.h"
#include "views/grid_rows.h"

namespace {

using report::RowStore;

constexpr size_t k_rows = 1'000'000;
constexpr size_t k_entries = 100'000;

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

// Entries as a library has them: every kind of object, names of 20 to 30
// characters, a comment on every third, time stamps over twenty years with
// two times more for the compiled objects.
std::vector<s_libentry> make_entries() {
  static constexpr std::string_view kinds[][3] = {
      {"srw", "Window", "Source"},     {"win", "Window", "PCode"},
      {"srd", "Datawindow", "Source"}, {"dwo", "Datawindow", "DWO"},
      {"sru", "Userobject", "Source"}, {"udo", "Userobject", "PCode"},
      {"srf", "Function", "Source"},   {"fun", "Function", "PCode"},
  };
  unv_long value;
  std::vector<s_libentry> rows(k_entries);
  for (size_t i = 0; i < k_entries; ++i) {
    s_libentry& e = rows[i];
    const auto& kind = kinds[i % 8];
    e.s_objecttype = kind[1];
    e.s_filetype = kind[2];
    e.s_objectname = "bench_object_" + std::to_string(100000 + i) + "_x" + std::to_string(i % 97) +
                     "." + std::string(kind[0]);
    if (i % 3 == 0) e.s_comment = "comment of entry " + std::to_string(i);
    e.i_comment_len = static_cast<int16_t>(e.s_comment.size());
    const uint32_t stamp = 1072915200u + static_cast<uint32_t>((i * 2654435761u) % 631152000u);
    value.uf_set(stamp);
    e.dt_node = value.uf_get_datetime();
    if (kind[2] == "PCode") {
      value.uf_set(stamp - 86400);
      e.dt_modified = value.uf_get_datetime();
      value.uf_set(stamp + 3600);
      e.dt_regenerate = value.uf_get_datetime();
    }
    e.i_blocks = 1;
    e.l_size = static_cast<int32_t>(3000 + i % 50000);
    e.ul_offset = static_cast<int32_t>(1024 + i * 11264);
    value.uf_set(static_cast<uint32_t>(e.ul_offset));
    e.s_offset = value.uf_get_hexstring();
    e.i_libversion = 600;
  }
  return rows;
}

// The plain bind: the leanest table model over the shared rows, which it
// reads in place, reset in a plain QTableView, as the grid's view is.
class shared_rows_model : public QAbstractTableModel {
 public:
  void set_rows(std::shared_ptr<const std::vector<s_xref_block>> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 6;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !rows_) return {};
    const s_xref_block& x = (*rows_)[static_cast<size_t>(index.row())];
    switch (index.column()) {
      case 0:
        return x.l_blockid;
      case 1:
        return x.c_blocktype ? QVariant(QString(QChar::fromLatin1(x.c_blocktype))) : QVariant();
      case 2:
        return x.i_seq;
      case 3:
        return x.i_object_idx;
      case 4:
        return x.l_next_block;
      default:
        return x.l_next_block2;
    }
  }

 private:
  std::shared_ptr<const std::vector<s_xref_block>> rows_;
};

// The bytes malloc has handed out and not yet taken back.
size_t heap_in_use() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The plain bind of the entry dump: its thirteen columns in one pass over the
// rows, texts as UTF-8 from Latin-1, date-times packed, nulls flagged.
void plain_bind_entries(RowStore& store, const std::vector<s_libentry>& rows) {
  const uint32_t n = static_cast<uint32_t>(rows.size());
  store.beginBulk(n);
  RowStore::Column* c[13];
  for (int k = 0; k < 13; ++k) c[k] = &store.column(k);
  auto date = [n](RowStore::Column& col, uint32_t r, const pb_optional_datetime& d) {
    if (!d) {
      if (col.null.empty()) col.null.assign(n, 0);
      col.null[r] = 1;
      return;
    }
    col.i64[r] = report::packDateTime({d->year, d->month, d->day, d->hour, d->minute, d->second});
  };
  for (uint32_t r = 0; r < n; ++r) {
    const s_libentry& e = rows[r];
    RowStore::putLatin1(*c[0], r, e.s_objecttype);
    RowStore::putLatin1(*c[1], r, e.s_filetype);
    RowStore::putLatin1(*c[2], r, e.s_objectname);
    c[3]->i32[r] = e.i_comment_len;
    RowStore::putLatin1(*c[4], r, e.s_comment);
    date(*c[5], r, e.dt_node);
    date(*c[6], r, e.dt_modified);
    date(*c[7], r, e.dt_regenerate);
    c[8]->i32[r] = e.i_blocks;
    c[9]->i32[r] = e.l_size;
    c[10]->u32[r] = static_cast<uint32_t>(e.ul_offset);
    RowStore::putLatin1(*c[11], r, e.s_offset);
    c[12]->i32[r] = e.i_libversion;
  }
  store.endBulk();
}

// The plain sort: owner ascending, block number descending, as packed
// (key, position) pairs from the rows through std::sort; the row order it gives.
std::vector<uint32_t> plain_sort(const std::vector<s_xref_block>& rows) {
  const size_t n = rows.size();
  std::vector<std::pair<uint64_t, uint32_t>> keys(n);
  for (size_t r = 0; r < n; ++r) {
    const uint32_t a =
        static_cast<uint32_t>(static_cast<int32_t>(rows[r].i_object_idx)) ^ 0x80000000u;
    const uint32_t b = ~(static_cast<uint32_t>(rows[r].l_blockid) ^ 0x80000000u);
    keys[r] = {static_cast<uint64_t>(a) << 32 | b, static_cast<uint32_t>(r)};
  }
  std::sort(keys.begin(), keys.end());
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = keys[i].second;
  return order;
}

// The plain filter: data blocks of the owners above 1000.
std::vector<uint32_t> plain_filter(const std::vector<s_xref_block>& rows) {
  std::vector<uint32_t> kept;
  for (uint32_t r = 0; r < rows.size(); ++r)
    if (rows[r].i_object_idx > 1000 && rows[r].c_blocktype == 'D') kept.push_back(r);
  return kept;
}

// One figure: `grid_bench --fresh-process <figure>`.
int child(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string what = argc > 2 ? argv[2] : "";
  QApplication app(argc, argv);
  register_grid_definitions();
  report::grid::DataWindow grid;
  grid.resize(900, 600);
  double s = 0;
  if (what == "bind-dump" || what == "bind-dump-plain") {
    const std::vector<s_libentry> entries = make_entries();
    grid.report().setDataObject("dw_lib_dump_objects");
    if (what == "bind-dump")
      s = bench::seconds_of([&] { bind_rows(grid.report(), entries); });
    else
      s = bench::seconds_of([&] { plain_bind_entries(grid.report().store(), entries); });
    std::printf("text_bytes %zu\n", grid.report().store().column(2).bytes.size());
    std::printf("seconds %.9f\n", s);
    return 0;
  }
  // The rows as the engine holds them, shared with the grid.
  const auto rows = std::make_shared<const std::vector<s_xref_block>>(make_rows());
  if (what == "bind-plain") {
    QTableView view;
    view.resize(900, 600);
    shared_rows_model model;
    view.setModel(&model);
    s = bench::seconds_of([&] { model.set_rows(rows); });
    std::printf("seconds %.9f\nshown %d\n", s, model.rowCount());
    return 0;
  }
  grid.report().setDataObject("dw_lib_xref_block");
  if (what == "bind") {
    s = bench::seconds_of([&] { bind_rows(grid.report(), rows); });
    std::printf("shown %ld\n", grid.report().RowCount());
  } else if (what == "sort") {
    bind_rows(grid.report(), rows);
    s = bench::seconds_of([&] {
      grid.SetSort("objectid A, blockid D");
      grid.report().Sort();
    });
    // The same order as the plain sort, row for row.
    const std::vector<uint32_t> order = plain_sort(*rows);
    bool same = grid.report().RowCount() == static_cast<long>(order.size());
    for (size_t i = 0; same && i < order.size(); ++i)
      same = grid.report().GetItemNumber(static_cast<long>(i + 1), "blockid") ==
             (*rows)[order[i]].l_blockid;
    std::printf("same %d\n", same ? 1 : 0);
  } else if (what == "sort-plain") {
    std::vector<uint32_t> order;
    s = bench::seconds_of([&] { order = plain_sort(*rows); });
  } else if (what == "filter") {
    bind_rows(grid.report(), rows);
    s = bench::seconds_of([&] {
      grid.SetFilter("objectid > 1000 and blocktype = 'D'");
      grid.report().Filter();
    });
    std::printf("kept %ld\n", grid.report().RowCount());
  } else if (what == "filter-plain") {
    std::vector<uint32_t> kept;
    s = bench::seconds_of([&] { kept = plain_filter(*rows); });
    std::printf("kept %zu\n", kept.size());
  } else if (what == "show") {
    // Opening and scrolling: show the million rows, jump to the end and to
    // the middle, painting each time. What the grid then holds for them
    // besides the rows: all that it allocated since it was given them.
    const size_t before = heap_in_use();
    bind_rows(grid.report(), rows);
    auto* view = grid.findChild<QTableView*>();
    s = bench::seconds_of([&] {
      grid.show();
      grid.grab();
      view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
      grid.grab();
      view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
      grid.grab();
    });
    std::printf("grid_bytes %zu\nstore_bytes %zu\n", heap_in_use() - before,
                grid.report().store().memoryBytes());
  } else {
    return 2;
  }
  std::printf("seconds %.9f\n", s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) return child(argc, argv);
  const int runs = bench::runs_option(argc, argv, 5);

  std::printf(
      "grid_bench: %zu cross-reference rows, %zu entry-dump rows; every figure the first of a "
      "fresh process (median of %d)\n",
      k_rows, k_entries, runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  const auto reports = bench::run_rounds({"bind", "bind-plain", "bind-dump", "bind-dump-plain",
                                          "sort", "sort-plain", "filter", "filter-plain", "show"},
                                         runs);
  auto ms = [&](size_t f) { return bench::median_of(reports[f]) * 1e3; };

  bool sorted_same = true;
  for (const auto& r : reports[4]) sorted_same = sorted_same && r.at("same") == "1";
  const bool filtered_same = reports[6].front().at("kept") == reports[7].front().at("kept");
  const bool texts_same =
      reports[2].front().at("text_bytes") == reports[3].front().at("text_bytes");
  const bool shown_same = reports[0].front().at("shown") == reports[1].front().at("shown");
  const double grid_mb = bench::median_of(reports[8], "grid_bytes") / 1048576.0;
  const double store_mb = bench::median_of(reports[8], "store_bytes") / 1048576.0;
  const double rows_mb = k_rows * sizeof(s_xref_block) / 1048576.0;

  std::printf(
      "cross-reference bind (rows shared, read in place): %.2f ms, plain: %.2f ms (a plain "
      "QTableView reset on the leanest model reading the same shared rows)%s\n",
      ms(0), ms(1), shown_same ? "" : " (ROW COUNTS DIFFER)");
  std::printf("cross-reference bind / plain: %.2fx\n", ms(0) / ms(1));
  std::printf("entry dump bind of %zu rows: %.1f ms, plain: %.1f ms (one pass over the rows)%s\n",
              k_entries, ms(2), ms(3), texts_same ? "" : " (TEXTS DIFFER)");
  std::printf("entry dump bind / plain: %.2fx\n", ms(2) / ms(3));
  std::printf("sort: %.1f ms, plain: %.1f ms (std::sort of the same packed keys)%s\n", ms(4), ms(5),
              sorted_same ? "" : " (ORDER DIFFERS)");
  std::printf("sort / plain: %.2fx\n", ms(4) / ms(5));
  std::printf("filter: %.1f ms, plain: %.1f ms (a loop over the rows), %s rows kept%s\n", ms(6),
              ms(7), reports[6].front().at("kept").c_str(),
              filtered_same ? "" : " (COUNT DIFFERS)");
  std::printf("filter / plain: %.2fx\n", ms(6) / ms(7));
  std::printf("show and scroll %zu rows (three paints): %.1f ms\n", k_rows, ms(8));
  std::printf(
      "grid memory besides the rows it reads: %.2f MB (%.2f bytes a row; its store %.2f MB, the "
      "rest the table view's), rows: %.1f MB (%.2fx)\n",
      grid_mb, grid_mb * 1048576.0 / k_rows, store_mb, rows_mb, grid_mb / rows_mb);
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  return sorted_same && filtered_same && texts_same && shown_same ? 0 : 1;
}
