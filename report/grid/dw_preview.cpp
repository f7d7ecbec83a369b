/*
 * Shows one page of the report as a sheet of paper on a dark ground, with optional rulers along
 * the top and left. paperRect() derives the sheet's place from the paper size, the preview zoom
 * and the scroll bars, and both the page and the rulers draw from it, which keeps them aligned.
 * layoutView() has to run before painting whenever size, zoom or ruler setting changes, as it sets
 * the scroll ranges. Keys and wheel turns that leave the page become signals, and the view does
 * not change the page itself.
 */
#include "report/grid/dw_preview.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "report/report.h"
#include "report/report_page_painter.h"

namespace report::grid {

namespace {

// Pixels of `units` layout units of `axis` on a screen of `dpi` dots per
// inch at `zoom` percent.
double unitsOnScreen(double units, Axis axis, int dpi, int zoom) {
  // Layout units are first turned into pixels at 96 dpi and then scaled: a length of 100 such
  // pixels becomes 125 at 120 dpi, and half of that at a zoom of 50.
  return units / unitsPerPixel(axis) * dpi / 96.0 * zoom / 100.0;
}

}  // namespace

// A ruler along the sheet's top or left edge: the sheet white between its
// margins, the margins shaded, ticks and numbers in centimetres (inches
// where the locale measures in inches) from the sheet's edge.
class PreviewRuler : public QWidget {
 public:
  PreviewRuler(DwPreview& view, Qt::Orientation orientation)
      : QWidget(&view), view_(view), orientation_(orientation) {
    // paintEvent() fills the whole widget first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool across = orientation_ == Qt::Horizontal;
    p.fillRect(rect(), palette().color(QPalette::Window));
    const Definition& def = view_.report_.definition();
    const int zoom = def.print.preview_zoom;
    const Axis axis = across ? Axis::X : Axis::Y;
    const int dpi = across ? view_.logicalDpiX() : view_.logicalDpiY();
    // The sheet's edges along the ruler, in the ruler's coordinates.
    const QRect sheet = view_.paperRect().translated(view_.viewport()->pos() - pos());
    const double start = across ? sheet.left() : sheet.top();
    const double length = across ? sheet.width() : sheet.height();
    const double m1 =
        unitsOnScreen(across ? def.print.margin_left : def.print.margin_top, axis, dpi, zoom);
    const double m2 =
        unitsOnScreen(across ? def.print.margin_right : def.print.margin_bottom, axis, dpi, zoom);
    const int thick = across ? height() : width();
    auto band = [&](double from, double to, const QColor& c) {
      const QRectF r =
          across ? QRectF(from, 2, to - from, thick - 3) : QRectF(2, from, thick - 3, to - from);
      p.fillRect(r, c);
    };
    // The full sheet is shaded first, and the part between the margins is then painted over it.
    band(start, start + length, palette().color(QPalette::Midlight));
    band(start + m1, start + length - m2, palette().color(QPalette::Base));
    // Ticks: millimetres or eighths of an inch, as far apart as is readable.
    const bool inches = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    const double per_unit = dpi * zoom / 100.0 / (inches ? 1.0 : 2.54);  // pixels per cm or inch
    const int parts = inches ? 8 : 10;
    // Doubles the spacing until neighbouring ticks are at least 4 pixels apart. At 96 dpi and 100
    // percent a millimetre is about 3.78 pixels, so a tick is drawn for every second one.
    int step = 1;
    while (per_unit / parts * step < 4 && step < parts) step *= 2;
    p.setPen(palette().color(QPalette::WindowText));
    QFont f = font();
    f.setPixelSize(std::max(8, thick / 2 - 1));
    p.setFont(f);
    // The cast rounds down, so the last tick never falls beyond the sheet's edge.
    const int count = static_cast<int>(length / per_unit * parts);
    for (int i = 0; i <= count; i += step) {
      const double at = start + i * per_unit / parts;
      const bool whole = i % parts == 0;
      // Three lengths: the longest for a whole unit, a middle one for a half (5 of 10 or 4 of 8
      // parts), and a short one for the rest.
      const double tick =
          whole ? thick * 0.45 : (i % (parts / 2) == 0 ? thick * 0.3 : thick * 0.18);
      if (across)
        p.drawLine(QPointF(at, thick - 1), QPointF(at, thick - 1 - tick));
      else
        p.drawLine(QPointF(thick - 1, at), QPointF(thick - 1 - tick, at));
      // The tick at 0 is the sheet's own edge and gets no number.
      if (whole && i > 0) {
        const QString n = QString::number(i / parts);
        if (across)
          p.drawText(QRectF(at + 2, 0, per_unit, thick * 0.6), Qt::AlignLeft | Qt::AlignVCenter, n);
        else
          p.drawText(QRectF(0, at + 1, thick - 2, thick * 0.6), Qt::AlignHCenter | Qt::AlignTop, n);
      }
    }
    p.setPen(palette().color(QPalette::Mid));
    if (across)
      p.drawLine(0, thick - 1, width(), thick - 1);
    else
      p.drawLine(thick - 1, 0, thick - 1, height());
  }

 private:
  DwPreview& view_;
  Qt::Orientation orientation_;
};

DwPreview::DwPreview(const Report& report, QWidget* parent)
    : QAbstractScrollArea(parent), report_(report) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // The rulers are children of the view and not of the viewport, so they can lie in the margins
  // that layoutView() reserves; Qt deletes them with the view.
  top_ruler_ = new PreviewRuler(*this, Qt::Horizontal);
  left_ruler_ = new PreviewRuler(*this, Qt::Vertical);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DwPreview::scrolledVertically);
  // Comes last because it lays out and repaints both rulers, which must exist by then.
  refresh();
}

bool DwPreview::rulersShown() const {
  return report_.definition().print.preview_rulers;
}

QSize DwPreview::paperPixels() const {
  const Paper paper = report_.paper();
  const int zoom = report_.definition().print.preview_zoom;
  return QSize(
      static_cast<int>(std::lround(unitsOnScreen(paper.width, Axis::X, logicalDpiX(), zoom))),
      static_cast<int>(std::lround(unitsOnScreen(paper.height, Axis::Y, logicalDpiY(), zoom))));
}

// Across, the sheet is centred while it fits with a gap on both sides: 600 pixels in a room of
// 1000 start at 200. Downwards it always starts one gap from the top, less the scroll position.
QRect DwPreview::paperRect() const {
  const QSize sheet = paperPixels();
  const QSize room = viewport()->size();
  // Centred across where it fits; otherwise from the gap on, scrolled.
  const int x = sheet.width() + 2 * kGap <= room.width() ? (room.width() - sheet.width()) / 2
                                                         : kGap - horizontalScrollBar()->value();
  const int y = kGap - verticalScrollBar()->value();
  return QRect(QPoint(x, y), sheet);
}

void DwPreview::refresh() {
  layoutView();
  viewport()->update();
  top_ruler_->update();
  left_ruler_->update();
}

// Updates explicitly, because setting the bar to 0 when it is there already triggers no scrolling
// and so no repaint.
void DwPreview::showTop() {
  verticalScrollBar()->setValue(0);
  viewport()->update();
  left_ruler_->update();
}

void DwPreview::layoutView() {
  const bool rulers = rulersShown();
  // Must precede the geometry read below, since the margins move and shrink the viewport.
  setViewportMargins(rulers ? kRulerSize : 0, rulers ? kRulerSize : 0, 0, 0);
  top_ruler_->setVisible(rulers);
  left_ruler_->setVisible(rulers);
  const QRect vp = viewport()->geometry();
  top_ruler_->setGeometry(vp.left(), vp.top() - kRulerSize, vp.width(), kRulerSize);
  left_ruler_->setGeometry(vp.left() - kRulerSize, vp.top(), kRulerSize, vp.height());
  const QSize sheet = paperPixels();
  const QSize room = viewport()->size();
  // The range covers what does not fit: a sheet that measures 900 pixels with both gaps scrolls
  // from 0 to 200 in a room of 700. If everything fits, the range is 0 to 0.
  horizontalScrollBar()->setRange(0, std::max(0, sheet.width() + 2 * kGap - room.width()));
  horizontalScrollBar()->setPageStep(room.width());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setRange(0, std::max(0, sheet.height() + 2 * kGap - room.height()));
  verticalScrollBar()->setPageStep(room.height());
  verticalScrollBar()->setSingleStep(20);
}

void DwPreview::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  layoutView();
}

// The sheet is placed anew from the scroll bar values at each paint, so the distances are ignored
// and everything is redrawn.
void DwPreview::scrollContentsBy(int, int) {
  viewport()->update();
  top_ruler_->update();
  left_ruler_->update();
}

void DwPreview::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
  const QRect sheet = paperRect();
  // The shadow goes down before the sheet, which covers all but a strip of 3 pixels at the right
  // and bottom.
  p.fillRect(sheet.translated(3, 3), palette().color(QPalette::Shadow));
  p.fillRect(sheet, Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  // The page is asked of the report at each paint, so after a change of page a repaint, as from
  // refresh() or showTop(), is enough to show it.
  ReportPagePainter(report_).paintPage(p, sheet, report_.pageOfRow(0));
}

// Page Up and Page Down turn pages without scrolling. Home and End first move to the end of the
// present page, and jump to the first or last page when already there or with Ctrl held.
void DwPreview::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_PageDown:
      emit pageStep(1);
      break;
    case Qt::Key_PageUp:
      emit pageStep(-1);
      break;
    case Qt::Key_Home:
      // On a sheet that fits the view the bar stands at 0 all the time, so Home jumps at once.
      if (ctrl || verticalScrollBar()->value() == 0)
        emit pageJump(false);
      else
        verticalScrollBar()->setValue(0);
      break;
    case Qt::Key_End:
      if (ctrl || verticalScrollBar()->value() == verticalScrollBar()->maximum())
        emit pageJump(true);
      else
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      break;
  }
  // Sent for handled and unhandled keys alike, after any page signal, so a listener sees the key
  // once the page request has gone out.
  emit keyPressed(event->key(), event->modifiers());
}

// Scrolls within the page until the bar is at its limit; the next turn in that direction asks for
// another page. When the sheet fits, both limits coincide and any vertical turn does so. A purely
// horizontal turn has dy = 0 and goes to the base class.
void DwPreview::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  const int dy = event->angleDelta().y();
  // Beyond the end of the page the wheel turns it.
  if (dy < 0 && bar->value() == bar->maximum()) {
    emit pageStep(1);
    event->accept();
    return;
  }
  if (dy > 0 && bar->value() == bar->minimum()) {
    emit pageStep(-1);
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

}  // namespace report::grid
