#pragma once
// The pages of a report: how many rows a page holds, which page a row is on,
// and which pages a print takes. A page is a sheet of the printer's paper: the
// header band at its top, as many whole detail rows as fit between the
// margins and the footer band, and the footer band. Where the columns are
// wider than the paper between its side margins, the bands are drawn smaller,
// just so much that they fit across, and the page takes as many more rows as
// that leaves room for. Neither the zoom of the grid nor that of the preview
// changes the pages.

#include <cstdint>
#include <vector>

#include "report/report_definition.h"

namespace report {

// A sheet of paper in layout units: `width` in horizontal units, `height` in
// vertical ones (the units of a definition's objects).
struct Paper {
  int width = 0;
  int height = 0;
  bool operator==(const Paper&) const = default;
};

// The pages a print takes, in the order they are printed: the selected pages
// as many times as the copies ask, the copies one after the other (collated)
// or each page's copies together. The order is worked out page by page, never
// held as a list, so that any number of copies costs no memory.
class PrintSequence {
 public:
  PrintSequence(std::vector<long> pages, int copies, bool collate);
  int64_t size() const { return static_cast<int64_t>(pages_.size()) * copies_; }
  bool empty() const { return size() == 0; }
  long operator[](int64_t index) const;  // 0 <= index < size()

 private:
  std::vector<long> pages_;
  int64_t copies_ = 1;
  bool collate_ = true;
};

class ReportPages {
 public:
  // The pages of `rows` rows of `def` on `paper`.
  ReportPages(const Definition& def, long rows, Paper paper);

  // Paper of the given size in inches.
  static Paper paperFromInches(double width, double height);
  // The paper when no printer gives one: A4, or Letter where the locale
  // measures in inches, turned by the print orientation (1 landscape).
  static Paper defaultPaper(const PrintSettings& print);

  const Paper& paper() const { return paper_; }
  int pageHeight() const { return paper_.height; }
  // The scale of the bands on the page (1, or less where the columns would
  // not fit across the paper).
  double scale() const { return scale_; }
  long rowsPerPage() const { return rows_per_page_; }
  long pageCount() const;          // 1 when there are no rows
  long pageOfRow(long row) const;  // `row` from 1
  long firstRowOfPage(long page) const;
  long lastRowOfPage(long page) const;  // 0 on a page without rows

  // The pages a print selects: the page range ("1,4,6-11", empty for every
  // page; pages past the last are left out) and then the even or odd pages.
  std::vector<long> selectedPages(const PrintSettings& print) const;
  // The pages in the order they are printed (copies, collation).
  PrintSequence printSequence(const PrintSettings& print) const;

  // The right edge of what the bands show, in horizontal units: the width
  // the columns take across the paper at scale 1.
  static int contentWidth(const Definition& def);

 private:
  Paper paper_;
  long rows_ = 0;
  long rows_per_page_ = 1;
  double scale_ = 1.0;
};

}  // namespace report
