#pragma once
// The pages of a report: how many rows a page holds, which page a row is on,
// and which pages a print takes. A page holds the header band, as many detail
// rows as fit between the margins and the footer band, and the footer band;
// its height is the paper's, in layout units.

#include <vector>

#include "platform/dw/report_definition.h"

namespace platform::dw {

class ReportPages {
 public:
  // The pages of `rows` rows of `def` on paper `page_height` units high.
  ReportPages(const Definition& def, long rows, int page_height);

  // The paper's height when the printer gives none: A4, or Letter where the
  // locale measures in inches, turned by the print orientation.
  static int defaultPageHeight(const PrintSettings& print);

  int pageHeight() const { return page_height_; }
  long rowsPerPage() const { return rows_per_page_; }
  long pageCount() const;          // 1 when there are no rows
  long pageOfRow(long row) const;  // `row` from 1
  long firstRowOfPage(long page) const;
  long lastRowOfPage(long page) const;  // 0 on a page without rows

  // The pages a print selects: the page range ("1,4,6-11", empty for every
  // page; pages past the last are left out) and then the even or odd pages.
  std::vector<long> selectedPages(const PrintSettings& print) const;
  // The pages in the order they are printed: the selected pages as many
  // times as the copies ask, collated or each page's copies together.
  std::vector<long> printSequence(const PrintSettings& print) const;

 private:
  int page_height_ = 0;
  long rows_ = 0;
  long rows_per_page_ = 1;
};

}  // namespace platform::dw
