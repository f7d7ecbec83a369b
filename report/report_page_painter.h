#pragma once
// Paints the pages of a report, for the screen and for the printer alike, so
// that the preview shows what prints: each page is a sheet of the report's
// paper (ReportPages) with its margins, the header band's objects, the page's
// rows with every cell as the grid shows it (display format, code table,
// drop-down), and the footer band, drawn at the pages' scale.

#include <QRectF>
#include <cstdint>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace report {

class Report;

class ReportPagePainter {
 public:
  explicit ReportPagePainter(const Report& report) : report_(report) {}

  // Paints page `page` (1-based) as a whole sheet into `target` (device
  // pixels of the painter), which has the paper's shape; a target of another
  // shape takes the sheet at its top left, as large as it fits.
  void paintPage(QPainter& painter, const QRectF& target, long page) const;

  // Before each page of a print: the number of pages printed so far and the
  // number the print takes; false stops the print.
  using PageStep = std::function<bool(int64_t done, int64_t total)>;
  // Paints the pages that the print settings select, in their print order
  // (copies, collation), one to a device page, each filling the device's
  // page. 1 printed; -1 when no page is selected or the device fails; 0 when
  // `step` stopped it.
  int print(QPagedPaintDevice& device, const PageStep& step = {}) const;

 private:
  const Report& report_;
};

}  // namespace report
