/*
 * Draws report pages at their objects' own layout coordinates under one painter transform, so
 * positions need no conversion to pixels. Page height and row ranges come from ReportPages, cell
 * texts from the report by row and display column. Printing calls paintPage for each entry of the
 * print sequence, with a device page break between entries.
 */
#include "platform/dw/report_page_painter.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/dw/report.h"

namespace platform::dw {

namespace {

// Fonts in layout units: 384 units to the inch vertically, so a point is
// 384 / 72 units.
QFont pageFont(const Font& f) {
  return toQFont(f, 384.0 / 72.0);
}

}  // namespace

void ReportPagePainter::paintPage(QPainter& p, const QRectF& target, long page) const {
  const Definition& def = report_.definition();
  const std::vector<DisplayColumn>& display = report_.displayColumns();
  const PrintSettings& ps = def.print;
  int right = 0;
  for (const DisplayColumn& dc : display) {
    const Object& o = def.objects[static_cast<size_t>(dc.object)];
    right = std::max(right, o.x + o.width);
  }
  // The columns with their margins fill the width, as long as the page's
  // rows still fit its height.
  const ReportPages pages = report_.pages();
  // The rightmost column edge counts, not the sum of widths, so gaps between columns are included.
  // With an edge at 1000 and side margins of 100 the page is 1200 units wide, and a 2400-pixel
  // target gives a scale of 2 unless the height allows less. The floor of 1 keeps the divisions
  // below from dividing by zero.
  const double page_w_units = std::max(right + ps.margin_left + ps.margin_right, 1);
  const double page_h_units = std::max(pages.pageHeight(), 1);
  const double s = std::min(target.width() / page_w_units, target.height() / page_h_units);
  p.save();
  p.translate(target.topLeft());
  p.scale(s, s);
  p.translate(ps.margin_left, ps.margin_top);
  for (const DisplayColumn& dc : display) {
    if (dc.header < 0) continue;
    const Object& h = def.objects[static_cast<size_t>(dc.header)];
    p.setFont(pageFont(h.font));
    p.setPen(Qt::black);
    p.drawText(QRectF(h.x, h.y, h.width, h.height),
               static_cast<int>(toQtAlignment(h.alignment) | Qt::AlignVCenter), h.text);
  }
  // A report without rows gives 1 and 0 here, so the loop is skipped and only the titles appear.
  const long first = pages.firstRowOfPage(page), last = pages.lastRowOfPage(page);
  double y = def.header_height;
  for (long r = first; r <= last; ++r, y += def.detail_height) {
    for (size_t c = 0; c < display.size(); ++c) {
      const Object& o = def.objects[static_cast<size_t>(display[c].object)];
      p.setFont(pageFont(o.font));
      p.drawText(QRectF(o.x, y + o.y, o.width, o.height),
                 static_cast<int>(toQtAlignment(o.alignment) | Qt::AlignVCenter),
                 report_.displayText(r, static_cast<int>(c)));
    }
  }
  p.restore();
}

int ReportPagePainter::print(QPagedPaintDevice& device) const {
  const std::vector<long> sequence = report_.pages().printSequence(report_.definition().print);
  if (sequence.empty()) return -1;
  QPainter painter;
  if (!painter.begin(&device)) return -1;
  const QRectF target(QPointF(0, 0), QSizeF(device.width(), device.height()));
  for (size_t i = 0; i < sequence.size(); ++i) {
    // begin() has already opened the first page, so a break is needed only before later ones.
    if (i > 0 && !device.newPage()) return -1;
    paintPage(painter, target, sequence[i]);
  }
  return painter.end() ? 1 : -1;
}

}  // namespace platform::dw
