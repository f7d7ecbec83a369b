/*
 * Shows a DataWindow through Qt's table classes: a model that reads cells from the row store on
 * demand, two headers, a cell delegate and the table view. None of them keeps rows or columns
 * itself; they share the DataWindow pointer and read its display columns, definition and zoom when
 * asked. Input goes the other way: the column header and the table turn mouse, focus and key
 * events into calls on the DataWindow, with positions in its coordinates. Model rows count from 0
 * and the DataWindow's from 1, so calls and comparisons between them add one.
 */
#include "platform/dw/dw_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>

#include "platform/dw/datawindow.h"

namespace platform::dw {

namespace {
QFont fontOf(const Font& f, int zoom) {
  return screenFont(f, zoom);
}
// Gives the horizontal part only; callers add Qt::AlignVCenter.
Qt::Alignment alignOf(Align a) {
  switch (a) {
    case Align::Right:
      return Qt::AlignRight;
    case Align::Center:
      return Qt::AlignHCenter;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft;
}
}  // namespace

// ------------------------------------------------------------------ model

DwModel::DwModel(DataWindow* dw) : QAbstractTableModel(dw), dw_(dw) {}

// A cell of a flat table has no rows below it, so a valid parent gives 0. The count is that of the
// store's primary rows, the same list that data() indexes by row.
int DwModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(dw_->store().primary().size());
}

int DwModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(dw_->displayColumns().size());
}

// The model column picks a display column, and that one's `object` index picks the object in the
// definition that supplies font, colours and alignment for the whole column; the row matters only
// for the text. Row and column must lie within the present counts, which is why refresh() has to
// follow a change of them.
QVariant DwModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto& dc = dw_->displayColumns()[static_cast<size_t>(index.column())];
  const Object& obj = dw_->def_.objects[static_cast<size_t>(dc.object)];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
      const uint32_t phys = dw_->store().primary()[static_cast<size_t>(index.row())];
      QString text = dw_->formatValue(obj, phys, dc.data_column);
      if (role == Qt::ToolTipRole) {
        // Only for texts that the cell cuts off.
        const QFontMetrics fm(fontOf(obj.font, dw_->zoom()));
        // The 8 pixels are the padding of 4 on each side set by the table's style sheet. In a
        // column of 100 pixels a text of 92 fits and gets no tooltip, while one of 93 gets it.
        if (fm.horizontalAdvance(text) + 8 <= dw_->table_->columnWidth(index.column())) return {};
      }
      return text;
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(alignOf(obj.alignment) | Qt::AlignVCenter);
    case Qt::FontRole:
      return fontOf(obj.font, dw_->zoom());
    case Qt::ForegroundRole: {
      const QColor c = toColor(obj.color, dw_->palette());
      // An empty QVariant leaves the choice of the text colour to the view.
      return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::BackgroundRole:
      if (obj.background_mode == 0 && !isTransparent(obj.background_color))
        return toColor(obj.background_color, dw_->palette());
      return {};
    default:
      return {};
  }
}

QVariant DwModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
    return {};
  const auto& cols = dw_->displayColumns();
  if (section < 0 || static_cast<size_t>(section) >= cols.size()) return {};
  const int h = cols[static_cast<size_t>(section)].header;
  // A negative `header` means that the column has no title object; its title is then empty.
  return h < 0 ? QString() : dw_->def_.objects[static_cast<size_t>(h)].text;
}

Qt::ItemFlags DwModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void DwModel::refresh() {
  // Nothing stands between the two calls because the model holds no copy of the data. A reset
  // makes the attached views forget their current cell and selection, so a caller that wants to
  // keep the current row has to select it again.
  beginResetModel();
  endResetModel();
}

// ----------------------------------------------------------------- header

DwHeader::DwHeader(DataWindow* dw, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), dw_(dw) {
  setSectionsClickable(false);
  setHighlightSections(false);
  setSortIndicatorShown(false);
  setSectionResizeMode(QHeaderView::Interactive);
  setStretchLastSection(false);
  setMinimumSectionSize(4);
  // Without tracking, move events arrive only while a button is held, and neither the hover
  // highlight nor the pointer position would follow the mouse.
  setMouseTracking(true);
  setDefaultAlignment(Qt::AlignCenter);
}

std::pair<QRect, QString> DwHeader::titleLayout(const Object& hdr, const QRect& rect,
                                                const QFontMetrics& fm) {
  // A title keeps a margin of 4 pixels while it has the room; one that needs
  // more takes the section up to its edge lines, as a title takes the whole
  // width of its text object. Only what is wider still is cut off.
  QRect tr = rect.adjusted(4, 0, -4, 0);
  // In a section of 100 pixels the title has 92 with the margin. One of 95 pixels gets the wider
  // rectangle of 97 and is still shown whole; one of 98 is cut off with an ellipsis.
  if (fm.horizontalAdvance(hdr.text) > tr.width()) tr = rect.adjusted(1, 0, -2, 0);
  return {tr, fm.elidedText(hdr.text, Qt::ElideRight, tr.width())};
}

QString DwHeader::shownTitle(int logical) const {
  const auto& cols = dw_->displayColumns();
  if (logical < 0 || static_cast<size_t>(logical) >= cols.size()) return {};
  const int h = cols[static_cast<size_t>(logical)].header;
  if (h < 0) return {};
  const Object& hdr = dw_->def_.objects[static_cast<size_t>(h)];
  // The rectangle can start at 0,0 because only its width decides where the title is cut. Sharing
  // titleLayout() and the font with paintSection() keeps this answer equal to what is drawn.
  const QRect rect(0, 0, sectionSize(logical), height());
  return titleLayout(hdr, rect, QFontMetrics(fontOf(hdr.font, dw_->zoom()))).second;
}

QSize DwHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  s.setHeight(dw_->headerPixelHeight());
  return s;
}

void DwHeader::paintSection(QPainter* p, const QRect& rect, int logical) const {
  const auto& cols = dw_->displayColumns();
  if (logical < 0 || static_cast<size_t>(logical) >= cols.size() || !rect.isValid()) return;
  const int h = cols[static_cast<size_t>(logical)].header;
  const Object* hdr = h < 0 ? nullptr : &dw_->def_.objects[static_cast<size_t>(h)];
  const QPalette& pal = palette();
  // The header paints its sections with one painter, so the pen and font set here are put back at
  // the end.
  p->save();
  QColor bg = pal.color(QPalette::Button);
  // The gradient, the edge lines and the raised edge are all shades of `bg`, so they follow the
  // title object's own colour when it has one.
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
    p->setFont(fontOf(hdr->font, dw_->zoom()));
    const QColor tc = toColor(hdr->color, pal);
    p->setPen(tc.isValid() ? tc : pal.color(QPalette::ButtonText));
    const auto [tr, text] = titleLayout(*hdr, rect, p->fontMetrics());
    p->drawText(tr, static_cast<int>(alignOf(hdr->alignment) | Qt::AlignVCenter), text);
  }
  p->restore();
}

void DwHeader::paintEvent(QPaintEvent* event) {
  // The sections are painted first; lines drawn before them would be covered by their backgrounds.
  QHeaderView::paintEvent(event);
  // Lines created in the header band (the sort indicator).
  QPainter p(viewport());
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const Object& o : dw_->def_.objects) {
    if (o.type != ObjType::Line || o.band != Band::Header || !o.visible) continue;
    QColor c = toColor(o.pen_color, palette());
    if (!c.isValid()) continue;
    // Pen widths are in the definition's units, 4.57 to a pixel at 100 percent zoom. A width of 9
    // at 150 percent is 9 / 4.57 * 1.5 = 2.95, so 3 pixels; the lower limit of 1 keeps thin lines
    // visible at small zooms.
    const int w =
        std::max(1, static_cast<int>(std::lround(o.pen_width / 4.57 * dw_->zoom() / 100.0)));
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(dw_->table_->headerUnitsToPixels(o.x1, o.y1),
               dw_->table_->headerUnitsToPixels(o.x2, o.y2));
  }
}

void DwHeader::mousePressEvent(QMouseEvent* event) {
  // Any button but the right one is reported as kind 0. The base class gets the event as well,
  // since it starts the dragging of a section edge.
  dw_->mouseEventAt(mapTo(dw_, event->position().toPoint()),
                    event->button() == Qt::RightButton ? 2 : 0);
  QHeaderView::mousePressEvent(event);
}

void DwHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  QHeaderView::mouseDoubleClickEvent(event);
  // A double-click on a section edge fits the column; elsewhere it is the grid's.
  const int pos = event->position().toPoint().x();
  const int idx = logicalIndexAt(pos);
  if (idx >= 0) {
    // For a section from 100 to 180, x = 103 and x = 177 are 3 pixels from an edge and stay with
    // the header, while x = 104 and x = 176 are passed on. A click beyond the last section has no
    // index and is passed on too.
    const int left = sectionViewportPosition(idx), right = left + sectionSize(idx);
    if (pos - left < 4 || right - pos < 4) return;
  }
  dw_->mouseEventAt(mapTo(dw_, event->position().toPoint()), 1);
}

void DwHeader::mouseMoveEvent(QMouseEvent* event) {
  dw_->setPointerPosition(mapTo(dw_, event->position().toPoint()));
  const int idx = logicalIndexAt(event->position().toPoint());
  // Repaints only when the pointer enters another section, not at each move within one.
  if (idx != hover_) {
    hover_ = idx;
    viewport()->update();
  }
  QHeaderView::mouseMoveEvent(event);
}

void DwHeader::leaveEvent(QEvent* event) {
  hover_ = -1;
  viewport()->update();
  QHeaderView::leaveEvent(event);
}

// ------------------------------------------------------------- row header

DwRowHeader::DwRowHeader(DataWindow* dw, QWidget* parent)
    : QHeaderView(Qt::Vertical, parent), dw_(dw) {
  setSectionResizeMode(QHeaderView::Fixed);
  setSectionsClickable(false);
  setHighlightSections(false);
}

QSize DwRowHeader::sizeHint() const {
  // Gives 20 pixels at 100 percent zoom and 30 at 150.
  return QSize(static_cast<int>(std::lround(20 * dw_->zoom() / 100.0)), 0);
}

namespace {
// The row focus indicator: a hand pointing right at the current row, drawn
// to a shape of 16 by 10 as large as fits into `box` (the ink's outline on
// the paper's fill).
void drawHand(QPainter* p, const QRectF& box, const QColor& ink, const QColor& paper) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  // The smaller of the two ratios keeps the proportions: a box of 26 by 15 gives min(1.625, 1.5) =
  // 1.5. The translation then puts the shape's middle, (8, 5), on the centre of the box.
  const double s = std::min(box.width() / 16.0, box.height() / 10.0);
  p->translate(box.center() - QPointF(8 * s, 5 * s));
  p->scale(s, s);
  QPainterPath fist, finger, cuff;
  fist.addRoundedRect(QRectF(3.0, 1.5, 7.0, 8.0), 2.0, 2.0);
  finger.addRoundedRect(QRectF(6.0, 1.5, 9.5, 3.0), 1.5, 1.5);
  cuff.addRect(QRectF(0.5, 2.5, 2.0, 6.0));
  // The painter is scaled by `s`, so a width of 1 / s comes out as one pixel at any size.
  p->setPen(QPen(ink, 1.0 / s));
  p->setBrush(paper);
  // Uniting the two shapes removes the outline where the finger overlaps the fist.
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
  // The background is filled before this test, so a row that is no longer current loses its hand
  // when it is repainted.
  if (logical + 1 != dw_->GetRow()) return;
  const double z = dw_->zoom() / 100.0;
  const double h = std::min(10.0 * z, rect.height() - 2.0);
  // QRect::center() gives a whole pixel: for a row of 21 pixels from 0 it is 10, while the true
  // middle is 10.5, hence the added half.
  const QRectF box(rect.left() + 2.0, rect.center().y() + 0.5 - h / 2, rect.width() - 4.0, h);
  drawHand(p, box, pal.color(QPalette::Text), pal.color(QPalette::Base));
}

// ---------------------------------------------------------------- delegate

// Draws the cells; a drop-down column shows its arrow in the current row.
class DwDelegate : public QStyledItemDelegate {
 public:
  DwDelegate(DataWindow* dw, QObject* parent) : QStyledItemDelegate(parent), dw_(dw) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool arrow = index.row() + 1 == dw_->GetRow() && dw_->isDropDownColumn(index.column());
    QStyleOptionViewItem opt(option);
    // The base class gets a cell narrowed by 14 pixels, so that it cuts a long text off before the
    // arrow instead of under it.
    if (arrow) opt.rect.setRight(opt.rect.right() - 14);
    QStyledItemDelegate::paint(p, opt, index);
    if (!arrow) return;
    const QRect r(option.rect.right() - 14, option.rect.top(), 14, option.rect.height());
    p->save();
    // The base class painted the selection only in the narrowed cell; the strip under the arrow
    // has to be filled here.
    if (option.state & QStyle::State_Selected) p->fillRect(r, option.palette.highlight());
    p->setRenderHint(QPainter::Antialiasing);
    QPen pen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                   : option.palette.text().color(),
             1.4);
    p->setPen(pen);
    const QPointF c = QRectF(r).center();
    p->drawLine(QPointF(c.x() - 3.5, c.y() - 1.5), QPointF(c.x(), c.y() + 2));
    p->drawLine(QPointF(c.x(), c.y() + 2), QPointF(c.x() + 3.5, c.y() - 1.5));
    p->restore();
  }

 private:
  DataWindow* dw_;
};

// ------------------------------------------------------------------ table

DwTable::DwTable(DataWindow* dw) : QTableView(dw), dw_(dw) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(false);
  setShowGrid(false);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setCornerButtonEnabled(false);
  setMouseTracking(true);
  setFrameShape(QFrame::NoFrame);
  setItemDelegate(new DwDelegate(dw, this));
  // The padding of 4 pixels on each side is also counted in DwModel::data(), where it decides on
  // the tooltip. Both have to change together.
  setStyleSheet(
      QStringLiteral("QTableView { selection-background-color: palette(highlight); outline: 0; }"
                     "QTableView::item { padding-left: 4px; padding-right: 4px; border: 0; }"));
}

QPointF DwTable::headerUnitsToPixels(int x, int y) const {
  const Definition& def = dw_->def_;
  const auto& cols = dw_->displayColumns();
  const double z = dw_->zoom() / 100.0;
  auto* h = horizontalHeader();
  // This plain conversion from units, less the scroll offset, stands only for an `x` left of every
  // column.
  double px = x / 4.57 * z - h->offset();
  int best = -1, best_x = 0;
  for (size_t i = 0; i < cols.size(); ++i) {
    const Object& o =
        def.objects[static_cast<size_t>(cols[i].header >= 0 ? cols[i].header : cols[i].object)];
    // Finds the column that starts nearest to the left of `x`, measured at its title object, or at
    // the cell object if it has no title.
    if (o.x <= x && (best < 0 || o.x > best_x)) {
      best = static_cast<int>(i);
      best_x = o.x;
    }
  }
  // Anchoring at the real section keeps a line with its column when section widths differ from the
  // definition. With a column at 457 units whose section starts at pixel 100, x = 503 at 100
  // percent gives 100 + 46 / 4.57, about 110.
  if (best >= 0) px = h->sectionViewportPosition(best) + (x - best_x) / 4.57 * z;
  // Header units are stretched to the header's actual height: with 100 units shown on 40 pixels, y
  // = 50 becomes 20.
  const double py = def.header_height > 0
                        ? y * static_cast<double>(dw_->headerPixelHeight()) / def.header_height
                        : 0;
  return QPointF(px, py);
}

QModelIndex DwTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  QModelIndex idx = QTableView::moveCursor(action, modifiers);
  // The Tab key and the arrows stop only in columns with a tab order.
  const auto& cols = dw_->displayColumns();
  auto tabbable = [&](int c) {
    return dw_->def_.objects[static_cast<size_t>(cols[static_cast<size_t>(c)].object)].tabsequence >
           0;
  };
  if (!idx.isValid() || cols.empty()) return idx;
  const bool forward = action == MoveNext || action == MoveRight || action == MoveEnd;
  const bool backward = action == MovePrevious || action == MoveLeft || action == MoveHome;
  // Moves up, down and by page keep the column that the base class chose.
  if (!forward && !backward) return idx;
  int c = idx.column();
  int r = idx.row();
  // The base class has already made one step; this goes on from there until a column has a tab
  // order. The guard ends the search when no column has one.
  for (size_t guard = 0; guard <= cols.size() && !tabbable(c); ++guard) {
    if (forward) {
      if (++c >= static_cast<int>(cols.size())) {
        if (action == MoveNext && r + 1 < model()->rowCount()) ++r;
        c = 0;
        // With tab orders only in columns 0 and 2 of four, the right arrow in column 2 first
        // arrives at 3, runs past the end and comes back to 2. Tab in the same place goes to
        // column 0 of the next row.
        if (action != MoveNext) {  // stay in the last tabbable column
          c = static_cast<int>(cols.size()) - 1;
          while (c > 0 && !tabbable(c)) --c;
          break;
        }
      }
    } else {
      if (--c < 0) {
        c = static_cast<int>(cols.size()) - 1;
        if (action == MovePrevious && r > 0) --r;
      }
    }
  }
  return model()->index(r, c);
}

void DwTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // The row is passed counted from 1, the column as the display index from 0. An invalid index,
  // meaning no current cell, is not reported.
  if (current.isValid()) dw_->cellActivated(current.row() + 1, current.column());
}

void DwTable::mousePressEvent(QMouseEvent* event) {
  const QPoint at = viewport()->mapTo(dw_, event->position().toPoint());
  // The pointer position is set before anything is reported, so that code run by the click already
  // finds the new one.
  dw_->setPointerPosition(at);
  if (event->button() == Qt::RightButton) {
    dw_->mouseEventAt(at, 2);
    // A right click does not reach the base class, so it leaves the current cell and the selection
    // alone.
    return;
  }
  // The base class moves the current cell first, so cellActivated() for a newly clicked cell comes
  // before the click itself is reported.
  QTableView::mousePressEvent(event);
  dw_->mouseEventAt(at, 0);
}

void DwTable::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  dw_->mouseEventAt(viewport()->mapTo(dw_, event->position().toPoint()), 1);
}

void DwTable::mouseMoveEvent(QMouseEvent* event) {
  dw_->setPointerPosition(viewport()->mapTo(dw_, event->position().toPoint()));
  QTableView::mouseMoveEvent(event);
}

void DwTable::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  dw_->focusReceived();
}

void DwTable::keyPressEvent(QKeyEvent* event) {
  const bool open_list = event->key() == Qt::Key_F4 ||
                         (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
  // In a column without a drop-down list both keys go on to the base class like any other key.
  if (open_list && currentIndex().isValid() && dw_->isDropDownColumn(currentIndex().column())) {
    dw_->showDropDown(currentIndex().row() + 1, currentIndex().column());
    return;
  }
  // editaction() follows the base class, so it runs after the key has moved the current cell.
  // Opening a list returns earlier and does not call it.
  QTableView::keyPressEvent(event);
  dw_->editaction();
}

}  // namespace platform::dw
