/*
 * Derives pagination from the rows per page, fixed at construction: page counts and row ranges are
 * integer arithmetic on it, with rows and pages counted from 1. For a print, the page range is
 * parsed, then filtered by parity, and the result is repeated for the copies.
 */
#include "platform/dw/report_pages.h"

#include <QLocale>
#include <algorithm>

namespace platform::dw {

ReportPages::ReportPages(const Definition& def, long rows, int page_height)
    : page_height_(page_height), rows_(rows) {
  const int usable = page_height - def.print.margin_top - def.print.margin_bottom -
                     def.header_height - def.footer_height;
  // With 1000 usable units and rows of 80, 12 rows fit. One row is the minimum even when margins
  // and bands exceed the paper, so later divisions by this value stay valid.
  rows_per_page_ = std::max(1L, static_cast<long>(usable / std::max(1, def.detail_height)));
}

int ReportPages::defaultPageHeight(const PrintSettings& print) {
  // 96 pixels to the inch, 4 units to the pixel.
  const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
  const double w_in = us ? 8.5 : 8.27, h_in = us ? 11.0 : 11.69;
  return static_cast<int>((print.orientation == 1 ? w_in : h_in) * 96 * 4);
}

long ReportPages::pageCount() const {
  // Rounds up: 25 rows at 12 to a page need 3 pages.
  return rows_ == 0 ? 1 : (rows_ + rows_per_page_ - 1) / rows_per_page_;
}

long ReportPages::pageOfRow(long row) const {
  return row < 1 ? 1 : (row - 1) / rows_per_page_ + 1;
}

long ReportPages::firstRowOfPage(long page) const {
  return (page - 1) * rows_per_page_ + 1;
}

long ReportPages::lastRowOfPage(long page) const {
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
      // A malformed item such as "3-" is skipped and the others still count. Pages keep the order
      // written and repeat where items overlap: "4,1-4" gives 4, 1, 2, 3, 4.
      if (!ok1 || !ok2 || ends.size() > 2) continue;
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

std::vector<long> ReportPages::printSequence(const PrintSettings& print) const {
  const std::vector<long> pages = selectedPages(print);
  const int copies = std::max(1, print.copies);
  std::vector<long> sequence;
  // Two copies of pages 1 and 2 give 1, 2, 1, 2 collated, otherwise 1, 1, 2, 2.
  if (print.collate) {
    for (int c = 0; c < copies; ++c) sequence.insert(sequence.end(), pages.begin(), pages.end());
  } else {
    for (long p : pages) sequence.insert(sequence.end(), static_cast<size_t>(copies), p);
  }
  return sequence;
}

}  // namespace platform::dw
