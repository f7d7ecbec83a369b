/*
 * Works out the geometry of a report's pages once and answers every later question by whole-number
 * arithmetic. The constructor measures the content's width, takes the scale from it and then the
 * rows per page from the height at that scale, so these steps keep their order. Rows and pages
 * count from 1. A print filters the pages by range and parity and hands them to a PrintSequence,
 * which works out each position when asked.
 */
#include "report/report_pages.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace report {

// Zero or negative copies count as one, which also keeps the division by copies_ valid.
PrintSequence::PrintSequence(std::vector<long> pages, int copies, bool collate)
    : pages_(std::move(pages)), copies_(std::max(1, copies)), collate_(collate) {}

long PrintSequence::operator[](int64_t index) const {
  const auto n = static_cast<int64_t>(pages_.size());
  // Pages {3, 5} in two copies: indexes 0 to 3 give 3, 5, 3, 5 collated (index % 2) and 3, 3, 5, 5
  // otherwise (index / 2).
  return pages_[static_cast<size_t>(collate_ ? index % n : index / copies_)];
}

int ReportPages::contentWidth(const Definition& def) {
  // In 64 bits: a position near the end of the 32-bit range (a report file
  // may hold one) plus a width runs past it; the width is held to that end.
  int64_t right = 0;
  for (const Object& o : def.objects) {
    if (!o.visible || o.band == Band::Background || o.band == Band::Foreground) continue;
    right = std::max(
        right, o.type == ObjType::Line ? int64_t{std::max(o.x1, o.x2)} : int64_t{o.x} + o.width);
  }
  return static_cast<int>(std::min<int64_t>(right, std::numeric_limits<int>::max()));
}

ReportPages::ReportPages(const Definition& def, long rows, Paper paper)
    : paper_(paper), rows_(rows) {
  const PrintSettings& ps = def.print;
  const int across = paper.width - ps.margin_left - ps.margin_right;
  const int content = contentWidth(def);
  // The scale only ever shrinks: 1000 units across for a content of 1250 gives 0.8.
  if (content > 0 && across > 0 && content > across) scale_ = static_cast<double>(across) / content;
  // Dividing by the scale turns paper height into band units: 800 units of paper at 0.8 hold 1000.
  const double down = (paper.height - ps.margin_top - ps.margin_bottom) / scale_ -
                      def.header_height - def.footer_height;
  rows_per_page_ =
      std::max(1L, static_cast<long>(std::floor(down / std::max(1, def.detail_height))));
}

Paper ReportPages::paperFromInches(double width, double height) {
  // 96 pixels to the inch at 100 %, and the units of each axis to the pixel.
  return Paper{static_cast<int>(std::lround(width * 96 * unitsPerPixel(Axis::X))),
               static_cast<int>(std::lround(height * 96 * unitsPerPixel(Axis::Y)))};
}

Paper ReportPages::defaultPaper(const PrintSettings& print) {
  const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
  const double w_in = us ? 8.5 : 210 / 25.4, h_in = us ? 11.0 : 297 / 25.4;
  return print.orientation == 1 ? paperFromInches(h_in, w_in) : paperFromInches(w_in, h_in);
}

long ReportPages::pageCount() const {
  // Rounds up: 21 rows at 10 to the page give (21 + 9) / 10 = 3.
  return rows_ == 0 ? 1 : (rows_ + rows_per_page_ - 1) / rows_per_page_;
}

long ReportPages::pageOfRow(long row) const {
  return row < 1 ? 1 : (row - 1) / rows_per_page_ + 1;
}

long ReportPages::firstRowOfPage(long page) const {
  return (page - 1) * rows_per_page_ + 1;
}

long ReportPages::lastRowOfPage(long page) const {
  // Without rows this is 0 while the first row is 1, so a loop from first to last does nothing.
  return std::max(0L, std::min(rows_, page * rows_per_page_));
}

std::vector<long> ReportPages::selectedPages(const PrintSettings& print) const {
  const long count = pageCount();
  std::vector<long> pages;
  const QString range = print.page_range.trimmed();
  if (range.isEmpty()) {
    for (long p = 1; p <= count; ++p) pages.push_back(p);
  } else {
    for (const QString& item : range.split(u',', Qt::SkipEmptyParts)) {
      const QStringList ends = item.split(u'-');
      bool ok1 = false, ok2 = true;
      const long from = ends[0].trimmed().toLong(&ok1);
      const long to = ends.size() > 1 ? ends[1].trimmed().toLong(&ok2) : from;
      if (!ok1 || !ok2 || ends.size() > 2) continue;
      // Pages keep the order and the repeats of the range: "3,1-3" gives 3, 1, 2, 3, and "4-2"
      // gives none.
      for (long p = std::max(1L, from); p <= std::min(to, count); ++p) pages.push_back(p);
    }
  }
  if (print.page_range_include != 0) {
    const long keep = print.page_range_include == 1 ? 0 : 1;  // 1: even pages, 2: odd pages
    pages.erase(
        std::remove_if(pages.begin(), pages.end(), [keep](long p) { return p % 2 != keep; }),
        pages.end());
  }
  return pages;
}

PrintSequence ReportPages::printSequence(const PrintSettings& print) const {
  return PrintSequence(selectedPages(print), print.copies, print.collate);
}

}  // namespace report
