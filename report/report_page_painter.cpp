#include "report/report_page_painter.h"

#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "report/report.h"

namespace report {

namespace {

// The page is drawn in vertical layout units; horizontal ones are turned
// into them by this factor, so that fonts and columns keep the proportions
// they have on the screen.
double horizontalToVertical() {
  return unitsPerPixel(Axis::Y) / unitsPerPixel(Axis::X);
}

// Fonts in vertical layout units: 384 units to the inch, 72 points.
QFont pageFont(const Font& f) {
  return toQFont(f, 384.0 / 72.0);
}

QPalette pagePalette() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette()
                                                                      : QPalette();
}

class PageCanvas {
 public:
  PageCanvas(QPainter& p, const QPalette& palette) : p_(p), palette_(palette) {}

  QRectF rect(const Object& o, double y0) const {
    return QRectF(o.x * xr_, y0 + o.y, o.width * xr_, o.height);
  }

  // One object of a band, `y0` the top of its band, `text` what it shows.
  void draw(const Object& o, double y0, const QString& text) const {
    if (!o.visible) return;
    if (o.type == ObjType::Line) {
      QColor c = toColor(o.pen_color, palette_);
      if (!c.isValid()) return;
      p_.setPen(QPen(c, std::max(1, o.pen_width), o.pen_style == 0 ? Qt::SolidLine : Qt::DashLine));
      p_.drawLine(QPointF(o.x1 * xr_, y0 + o.y1), QPointF(o.x2 * xr_, y0 + o.y2));
      return;
    }
    const QRectF r = rect(o, y0);
    if (o.background_mode == 0) {
      const QColor bg = toColor(o.background_color, palette_);
      if (bg.isValid()) p_.fillRect(r, bg);
    }
    drawBorder(o.border, r);
    if (text.isEmpty()) return;
    QColor ink = toColor(o.color, palette_);
    if (!ink.isValid()) ink = Qt::black;
    p_.setPen(ink);
    p_.setFont(pageFont(o.font));
    // A little room at the ends, as the grid's cells keep it; the cell clips.
    const QRectF inner = r.adjusted(8, 0, -8, 0);
    p_.drawText(inner.isValid() ? inner : r,
                static_cast<int>(toQtAlignment(o.alignment) | Qt::AlignVCenter), text);
  }

 private:
  // 1 shadow box, 2 box, 5 lowered, 6 raised; 0 none.
  void drawBorder(int border, const QRectF& r) const {
    if (border != 1 && border != 2 && border != 5 && border != 6) return;
    const double w = 3;  // about a pixel at 100 %
    const QColor light = palette_.color(QPalette::Light), dark = palette_.color(QPalette::Dark);
    if (border == 1 || border == 2) {
      p_.setPen(QPen(Qt::black, w));
      p_.setBrush(Qt::NoBrush);
      p_.drawRect(r);
      if (border == 1)
        p_.fillRect(QRectF(r.left() + 2 * w, r.bottom(), r.width(), 2 * w), Qt::black);
      return;
    }
    const QColor top_left = border == 6 ? light : dark, bottom_right = border == 6 ? dark : light;
    p_.setPen(QPen(top_left, w));
    p_.drawLine(r.topLeft(), r.topRight());
    p_.drawLine(r.topLeft(), r.bottomLeft());
    p_.setPen(QPen(bottom_right, w));
    p_.drawLine(r.bottomLeft(), r.bottomRight());
    p_.drawLine(r.topRight(), r.bottomRight());
  }

  QPainter& p_;
  const QPalette& palette_;
  const double xr_ = horizontalToVertical();
};

}  // namespace

void ReportPagePainter::paintPage(QPainter& p, const QRectF& target, long page) const {
  const Definition& def = report_.definition();
  const PrintSettings& ps = def.print;
  const ReportPages pages = report_.pages();
  const Paper paper = pages.paper();
  const double xr = horizontalToVertical();
  const double k = std::min(target.width() / std::max(1.0, paper.width * xr),
                            target.height() / std::max(1, paper.height));
  const double s = pages.scale();
  const QPalette palette = pagePalette();

  p.save();
  p.setRenderHint(QPainter::TextAntialiasing);
  p.translate(target.topLeft());
  p.scale(k, k);
  p.translate(ps.margin_left * xr, ps.margin_top);
  p.scale(s, s);
  const PageCanvas canvas(p, palette);

  // The display column of each object of the detail band that shows a cell.
  const std::vector<DisplayColumn>& display = report_.displayColumns();
  std::vector<int> display_of(def.objects.size(), -1);
  for (size_t c = 0; c < display.size(); ++c)
    display_of[static_cast<size_t>(display[c].object)] = static_cast<int>(c);

  const double footer_top = (paper.height - ps.margin_top - ps.margin_bottom) / s -
                            static_cast<double>(def.footer_height);
  for (const Object& o : def.objects) {
    if (o.band == Band::Header) canvas.draw(o, 0, o.type == ObjType::Text ? o.text : QString());
    if (o.band == Band::Footer)
      canvas.draw(o, footer_top, o.type == ObjType::Text ? o.text : QString());
  }
  const long first = pages.firstRowOfPage(page), last = pages.lastRowOfPage(page);
  double y = def.header_height;
  for (long r = first; r <= last; ++r, y += def.detail_height) {
    // The cells in the order the grid shows them, then the band's other objects.
    for (size_t c = 0; c < display.size(); ++c)
      canvas.draw(def.objects[static_cast<size_t>(display[c].object)], y,
                  report_.displayText(r, static_cast<int>(c)));
    for (size_t i = 0; i < def.objects.size(); ++i) {
      const Object& o = def.objects[i];
      if (o.band == Band::Detail && display_of[i] < 0)
        canvas.draw(o, y, o.type == ObjType::Text ? o.text : QString());
    }
  }
  p.restore();
}

int ReportPagePainter::print(QPagedPaintDevice& device, const PageStep& step) const {
  const PrintSequence sequence = report_.pages().printSequence(report_.definition().print);
  if (sequence.empty()) return -1;
  QPainter painter;
  if (!painter.begin(&device)) return -1;
  const QRectF target(QPointF(0, 0), QSizeF(device.width(), device.height()));
  for (int64_t i = 0; i < sequence.size(); ++i) {
    if (step && !step(i, sequence.size())) {
      painter.end();
      return 0;
    }
    if (i > 0 && !device.newPage()) {
      painter.end();
      return -1;
    }
    paintPage(painter, target, sequence[i]);
  }
  return painter.end() ? 1 : -1;
}

}  // namespace report
