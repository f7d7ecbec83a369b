// split_bench: the horizontal split of a grid of a million rows, as the user
// meets it in the file-monitor sheet: a log of 1,000,000 accesses imported
// into the file-monitor grid (as the sheet imports it, without the mapping),
// shown at 1400 by 900 pixels and painted; then split in the middle and
// painted (the second pane, both panes drawn), the right pane scrolled to its
// right end and the rows to the middle, and the split removed. Against the
// fastest plain way to put a second view over as many rows: a bare
// QTableView over a model of a million rows that answers one text for every
// cell, made, shown in the right half of the same window and painted. And the
// resident memory the split adds.
//
//   split_bench [--runs N]
//
// Every figure is the first of a fresh process (median of N, default 5); the
// figures take turns.

#include <QAbstractTableModel>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>
#include <string>

#include "bench/fresh_process.h"
#include "views/udw_base.h"

namespace {

constexpr int k_rows = 1'000'000;

// Lines as a file-monitor log has them: sequence, time, process, request,
// path, result, and an offset and a length for the reads and writes.
QString make_log() {
  std::string text;
  text.reserve(static_cast<size_t>(k_rows) * 96);
  const char* requests[] = {"Read", "Write", "Open", "Close", "QueryInformation"};
  for (int i = 0; i < k_rows; ++i) {
    const int s = i / 50;
    char line[256];
    const int n =
        std::snprintf(line, sizeof line,
                      "%d\t%02d:%02d:%02d.%03d\tpb070.exe\t%s\tC:\\apps\\peat\\lib%d.pbl\tSUCCESS\t"
                      "Offset: %d Length: %d\n",
                      i + 1, s / 3600 % 24, s / 60 % 60, s % 60, i % 1000, requests[i % 5], i % 7,
                      (i * 512) % 50'000'000, 512 * (1 + i % 4));
    text.append(line, static_cast<size_t>(n));
  }
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

class plain_model : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : k_rows;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 8;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return index.column() == 0 ? QVariant(index.row() + 1) : QVariant(QStringLiteral("C:\\apps"));
  }
};

// One run: `split_bench --fresh-process grid|plain`.
int child(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string what = argc > 2 ? argv[2] : "";
  QApplication app(argc, argv);
  if (what == "plain") {
    QWidget window;
    window.resize(1400, 900);
    window.show();
    QApplication::processEvents();
    plain_model model;
    const double s = bench::seconds_of([&] {
      auto* view = new QTableView(&window);
      view->setModel(&model);
      view->setGeometry(700, 0, 700, 900);
      view->show();
      window.grab();
    });
    std::printf("seconds %.9f\n", s);
    return 0;
  }
  if (what != "grid") return 2;
  udw_base grid;
  grid.report().setDataObject(QStringLiteral("dw_filemon"));
  grid.setHSplitScroll(true);
  if (grid.report().ImportString(make_log()) != k_rows) return 3;
  grid.resize(1400, 900);
  grid.show();
  QApplication::processEvents();
  const double paint = bench::seconds_of([&] { grid.grab(); });
  const long long before = bench::status_bytes("RssAnon");
  const double split = bench::seconds_of([&] {
    grid.setSplit(700);
    grid.grab();
  });
  const long long added = bench::status_bytes("RssAnon") - before;
  const double scroll = bench::seconds_of([&] {
    QScrollBar* sideways = grid.rightPane()->horizontalScrollBar();
    sideways->setValue(sideways->maximum());
    QScrollBar* rows = grid.rightPane()->verticalScrollBar();
    rows->setValue(rows->maximum() / 2);
    grid.grab();
  });
  const bool together = grid.leftPane()->rowAt(0) == grid.rightPane()->rowAt(0);
  const double unsplit = bench::seconds_of([&] {
    grid.setSplit(0);
    grid.grab();
  });
  std::printf("paint %.9f\nscroll %.9f\nunsplit %.9f\nsplit_bytes %lld\ntogether %d\n", paint,
              scroll, unsplit, added, together ? 1 : 0);
  std::printf("seconds %.9f\n", split);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::is_child(argc, argv)) return child(argc, argv);
  const int runs = bench::runs_option(argc, argv, 5);
  std::printf(
      "split_bench: a file-monitor grid of %d rows at 1400 x 900; every figure the first of a "
      "fresh process (median of %d)\n",
      k_rows, runs);
  std::printf("machine load (uptime): %s at the start\n", bench::load_average().c_str());
  const auto reports = bench::run_rounds({"grid", "plain"}, runs);
  const std::vector<bench::child_report>& grid = reports[0];
  const std::vector<bench::child_report>& plain = reports[1];
  auto ms = [](const std::vector<bench::child_report>& r, const char* key) {
    return bench::median_of(r, key) * 1e3;
  };
  bool together = true;
  for (const auto& r : grid) together = together && r.at("together") == "1";
  std::printf("first paint of the grid: %.1f ms\n", ms(grid, "paint"));
  std::printf(
      "split in the middle and paint both panes: %.1f ms, plain: %.1f ms (a bare QTableView over "
      "a model of as many rows, shown in the right half and painted)\n",
      ms(grid, "seconds"), ms(plain, "seconds"));
  std::printf("split / plain: %.2fx\n", ms(grid, "seconds") / ms(plain, "seconds"));
  std::printf("right pane to its right end, rows to the middle, paint: %.1f ms%s\n",
              ms(grid, "scroll"), together ? "" : " (ROWS APART)");
  std::printf("split removed and painted: %.1f ms\n", ms(grid, "unsplit"));
  std::printf("resident memory the split adds: %.2f MB (%.1f bytes a row)\n",
              bench::median_of(grid, "split_bytes") / 1048576.0,
              bench::median_of(grid, "split_bytes") / k_rows);
  std::printf("machine load (uptime): %s at the end\n", bench::load_average().c_str());
  return together ? 0 : 1;
}
