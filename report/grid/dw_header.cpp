/*
 * Paints a report grid's header band and the narrow row header that carries the focus hand. Both
 * widgets read the report afresh whenever they paint or measure, and hold little beyond a
 * reference to it, which must outlive them. In the header, a section's logical index is also the
 * index into displayColumns(), and that entry leads to the title object in the definition. Mouse
 * handlers pass positions on as signals and keep hover_, which paintSection() reads to brighten
 * one section.
 */
#include "report/grid/dw_header.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "report/report.h"

namespace report::grid {

// ----------------------------------------------------------------- header

DwHeader::DwHeader(const Report& report, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), report_(report) {
  setSectionsClickable(false);
  setHighlightSections(false);
  setSortIndicatorShown(false);
  setSectionResizeMode(QHeaderView::Interactive);
  setStretchLastSection(false);
  setMinimumSectionSize(4);
  // Moves must arrive without a button held, because the hover highlight and pointerMoved() depend
  // on them.
  setMouseTracking(true);
  setDefaultAlignment(Qt::AlignCenter);
}

// Takes the larger of the defined height and the tallest title font plus a padding of 10 pixels at
// 100 percent. A font 16 pixels high thus needs 26, and at 150 percent the padding alone is 15. A
// height of zero or less hides the band whatever the fonts need.
int DwHeader::bandHeight() const {
  const Definition& def = report_.definition();
  if (def.header_height <= 0) return 0;
  int fh = 0;
  for (const DisplayColumn& dc : report_.displayColumns())
    if (dc.header >= 0)
      fh = std::max(
          fh, QFontMetrics(screenFont(def.objects[static_cast<size_t>(dc.header)].font, def.zoom))
                  .height());
  return std::max(report::unitsToPixels(def.header_height, Axis::Y, def.zoom),
                  fh + static_cast<int>(std::lround(10 * def.zoom / 100.0)));
}

// Used for painting and for shownTitle(), so that both agree on where a title is cut. In a section
// 100 pixels wide, a title of up to 92 keeps the margins, one of 95 gets the wider 97, and one of
// 99 ends in an ellipsis.
std::pair<QRect, QString> DwHeader::titleLayout(const Object& hdr, const QRect& rect,
                                                const QFontMetrics& fm) {
  // A title keeps a margin of 4 pixels while it has the room; one that needs
  // more takes the section up to its edge lines, as a title takes the whole
  // width of its text object. Only what is wider still is cut off.
  QRect tr = rect.adjusted(4, 0, -4, 0);
  if (fm.horizontalAdvance(hdr.text) > tr.width()) tr = rect.adjusted(1, 0, -2, 0);
  return {tr, fm.elidedText(hdr.text, Qt::ElideRight, tr.width())};
}

// Lays the title out in a rectangle at the origin, since the cut depends on the width and not on
// the position. An index out of range or a column without a title gives an empty string.
QString DwHeader::shownTitle(int logical) const {
  const auto& cols = report_.displayColumns();
  if (logical < 0 || static_cast<size_t>(logical) >= cols.size()) return {};
  const int h = cols[static_cast<size_t>(logical)].header;
  if (h < 0) return {};
  const Object& hdr = report_.definition().objects[static_cast<size_t>(h)];
  const QRect rect(0, 0, sectionSize(logical), height());
  return titleLayout(hdr, rect, QFontMetrics(screenFont(hdr.font, report_.zoom()))).second;
}

QSize DwHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  s.setHeight(bandHeight());
  return s;
}

// Anchors the point to the column with the greatest start not beyond x, then adds the distance
// from that start. A point 457 units right of it lands 100 pixels into the section at 100 percent
// and 150 at 150 percent, even after the user has resized earlier columns.
QPointF DwHeader::unitsToPixels(int x, int y) const {
  const Definition& def = report_.definition();
  const auto& cols = report_.displayColumns();
  const double z = report_.zoom() / 100.0;
  // Fallback for a point left of all columns. The scroll offset is taken off here, whereas
  // sectionViewportPosition() below already includes it.
  double px = x / 4.57 * z - offset();
  int best = -1, best_x = 0;
  for (size_t i = 0; i < cols.size(); ++i) {
    // A column without a title is placed by its cell object instead.
    const Object& o =
        def.objects[static_cast<size_t>(cols[i].header >= 0 ? cols[i].header : cols[i].object)];
    if (o.x <= x && (best < 0 || o.x > best_x)) {
      best = static_cast<int>(i);
      best_x = o.x;
    }
  }
  if (best >= 0) px = sectionViewportPosition(best) + (x - best_x) / 4.57 * z;
  // Scaled to the real band height, which may exceed the defined one: with 100 units defined and
  // 30 pixels shown, y = 50 gives 15. The test also avoids a division by zero.
  const double py =
      def.header_height > 0 ? y * static_cast<double>(bandHeight()) / def.header_height : 0;
  return QPointF(px, py);
}

void DwHeader::paintSection(QPainter* p, const QRect& rect, int logical) const {
  const auto& cols = report_.displayColumns();
  if (logical < 0 || static_cast<size_t>(logical) >= cols.size() || !rect.isValid()) return;
  const int h = cols[static_cast<size_t>(logical)].header;
  const Object* hdr = h < 0 ? nullptr : &report_.definition().objects[static_cast<size_t>(h)];
  const QPalette& pal = palette();
  // The caller's painter goes on to other sections, so pen and font changes must not leak out.
  p->save();
  QColor bg = pal.color(QPalette::Button);
  if (hdr && hdr->background_mode == 0 && !isTransparent(hdr->background_color))
    bg = toColor(hdr->background_color, pal);
  QLinearGradient g(rect.topLeft(), rect.bottomLeft());
  g.setColorAt(0, bg.lighter(108));
  g.setColorAt(1, bg);
  p->fillRect(rect, g);
  if (logical == hover_) p->fillRect(rect, QColor(255, 255, 255, 60));
  const QColor line = bg.darker(135);
  p->setPen(line);
  p->drawLine(rect.bottomLeft(), rect.bottomRight());
  p->drawLine(QPoint(rect.right(), rect.top() + 4), QPoint(rect.right(), rect.bottom() - 4));
  if (hdr && hdr->border == 6) {  // raised: a light top edge
    p->setPen(bg.lighter(125));
    p->drawLine(rect.topLeft(), rect.topRight());
  }
  if (hdr && hdr->visible && !hdr->text.isEmpty()) {
    p->setFont(screenFont(hdr->font, report_.zoom()));
    const QColor tc = toColor(hdr->color, pal);
    p->setPen(tc.isValid() ? tc : pal.color(QPalette::ButtonText));
    // The font has to be set on the painter before this, because the layout measures with the
    // painter's current metrics.
    const auto [tr, text] = titleLayout(*hdr, rect, p->fontMetrics());
    p->drawText(tr, static_cast<int>(toQtAlignment(hdr->alignment) | Qt::AlignVCenter), text);
  }
  p->restore();
}

void DwHeader::paintEvent(QPaintEvent* event) {
  // The sections go first so that the lines end up on top of them, and the base class must finish
  // with its own painter before another opens on the viewport.
  QHeaderView::paintEvent(event);
  // Lines created in the header band (the sort indicator).
  QPainter p(viewport());
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const Object& o : report_.definition().objects) {
    if (o.type != ObjType::Line || o.band != Band::Header || !o.visible) continue;
    QColor c = toColor(o.pen_color, palette());
    if (!c.isValid()) continue;
    // Thin pens are held at one pixel: a width of 1 unit at 100 percent would otherwise round to
    // 0.
    const int w =
        std::max(1, static_cast<int>(std::lround(o.pen_width / 4.57 * report_.zoom() / 100.0)));
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(unitsToPixels(o.x1, o.y1), unitsToPixels(o.x2, o.y2));
  }
}

void DwHeader::mousePressEvent(QMouseEvent* event) {
  // Buttons other than the right one, the middle one included, are reported as a press of kind 0.
  emit mouseEvent(event->position().toPoint(), event->button() == Qt::RightButton ? 2 : 0);
  QHeaderView::mousePressEvent(event);
}

void DwHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  QHeaderView::mouseDoubleClickEvent(event);
  // A double-click on a section edge fits the column; elsewhere it is the grid's.
  const int pos = event->position().toPoint().x();
  const int idx = logicalIndexAt(pos);
  // Past the last section idx is -1; the edge test is skipped and the double-click is still
  // reported.
  if (idx >= 0) {
    const int left = sectionViewportPosition(idx), right = left + sectionSize(idx);
    // For a section from 100 to 180, positions 100 to 103 and 177 to 179 count as its edges.
    if (pos - left < 4 || right - pos < 4) return;
  }
  emit mouseEvent(event->position().toPoint(), 1);
}

void DwHeader::mouseMoveEvent(QMouseEvent* event) {
  emit pointerMoved(event->position().toPoint());
  const int idx = logicalIndexAt(event->position().toPoint());
  // Repaints on a change of section alone, not on each move within one.
  if (idx != hover_) {
    hover_ = idx;
    viewport()->update();
  }
  QHeaderView::mouseMoveEvent(event);
}

void DwHeader::leaveEvent(QEvent* event) {
  // -1 matches no logical index, so the highlight goes away.
  hover_ = -1;
  viewport()->update();
  QHeaderView::leaveEvent(event);
}

// ------------------------------------------------------------- row header

DwRowHeader::DwRowHeader(const Report& report, QWidget* parent)
    : QHeaderView(Qt::Vertical, parent), report_(report) {
  setSectionResizeMode(QHeaderView::Fixed);
  setSectionsClickable(false);
  setHighlightSections(false);
}

QSize DwRowHeader::sizeHint() const {
  return QSize(static_cast<int>(std::lround(20 * report_.zoom() / 100.0)), 0);
}

namespace {
// The row focus indicator: a hand pointing right at the current row, drawn
// to a shape of 16 by 10 as large as fits into `box` (the ink's outline on
// the paper's fill).
void drawHand(QPainter* p, const QRectF& box, const QColor& ink, const QColor& paper) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  // One scale for both directions keeps the shape's proportions: a box of 32 by 10 gives 1, not 2.
  // The translation then puts the shape's centre (8, 5) on the box's centre.
  const double s = std::min(box.width() / 16.0, box.height() / 10.0);
  p->translate(box.center() - QPointF(8 * s, 5 * s));
  p->scale(s, s);
  QPainterPath fist, finger, cuff;
  fist.addRoundedRect(QRectF(3.0, 1.5, 7.0, 8.0), 2.0, 2.0);
  finger.addRoundedRect(QRectF(6.0, 1.5, 9.5, 3.0), 1.5, 1.5);
  cuff.addRect(QRectF(0.5, 2.5, 2.0, 6.0));
  // Dividing by the scale cancels it, so the outline stays one pixel wide at any size.
  p->setPen(QPen(ink, 1.0 / s));
  p->setBrush(paper);
  // Uniting the two shapes removes the seam where the finger crosses the fist.
  p->drawPath((fist | finger).simplified());
  p->drawPath(cuff);
  // The folded fingers below the pointing one.
  p->drawLine(QPointF(7.0, 4.5), QPointF(10.0, 4.5));
  p->drawLine(QPointF(7.0, 6.5), QPointF(9.8, 6.5));
  p->restore();
}
}  // namespace

void DwRowHeader::paintSection(QPainter* p, const QRect& rect, int logical) const {
  const QPalette& pal = palette();
  p->fillRect(rect, pal.color(QPalette::Base));
  // Sections count from 0 and GetRow() from 1, so section 0 stands for row 1.
  if (logical + 1 != report_.GetRow()) return;
  const double z = report_.zoom() / 100.0;
  // The hand grows with the zoom but stays two pixels lower than the row.
  const double h = std::min(10.0 * z, rect.height() - 2.0);
  const QRectF box(rect.left() + 2.0, rect.center().y() + 0.5 - h / 2, rect.width() - 4.0, h);
  drawHand(p, box, pal.color(QPalette::Text), pal.color(QPalette::Base));
}

}  // namespace report::grid
