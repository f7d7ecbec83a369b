#pragma once
// Paints the pages of a report, for the screen and for the printer alike: the
// header band's titles, then the page's rows, each cell as the grid shows it
// (display format, code table, drop-down), in layout units scaled so that
// the columns and both side margins fill the target's width, or less where
// the page's rows would not fit its height.

#include <QRectF>

class QPainter;
class QPagedPaintDevice;

namespace platform::dw {

class Report;

class ReportPagePainter {
 public:
  explicit ReportPagePainter(const Report& report) : report_(report) {}

  // Paints page `page` (1-based) into `target` (device pixels of the painter).
  void paintPage(QPainter& painter, const QRectF& target, long page) const;
  // Paints the pages that the print settings select, in their print order
  // (copies, collation), one to a device page. 1, or -1 when no page is
  // selected or the device fails.
  int print(QPagedPaintDevice& device) const;

 private:
  const Report& report_;
};

}  // namespace platform::dw
