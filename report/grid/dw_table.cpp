/*
 * Turns a Qt table view into a report's grid: a delegate paints the cells, and the view's event
 * overrides report what the user does as signals. Both read the report through a reference they
 * don't own, so it has to outlive them. A model column is used as an index into the report's
 * display columns, so the two orders must agree. Rows go out in signals counted from 1, columns
 * from 0. Most overrides let QTableView act first and signal afterwards, so a receiver finds the
 * view already up to date.
 */
#include "report/grid/dw_table.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "report/report.h"

namespace report::grid {

namespace {

// Draws the cells; a drop-down column shows its arrow in the current row,
// the current cell has a frame while the grid has the focus (what the edit
// commands take), and a cell shows its text as a tooltip only when it cuts
// the text off.
class DwDelegate : public QStyledItemDelegate {
 public:
  DwDelegate(const Report& report, QObject* parent)
      : QStyledItemDelegate(parent), report_(report) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Model rows count from 0 and the report's from 1: index row 4 is report row 5. The arrow
    // follows the report's current row, not the view's.
    const bool arrow =
        index.row() + 1 == report_.GetRow() && report_.isDropDownColumn(index.column());
    QStyleOptionViewItem opt(option);
    // The current cell stands out of its selected row as a spreadsheet's
    // does: on the grid's background, in a frame.
    const bool current = option.state & QStyle::State_HasFocus;
    // Without the selected state the base class paints the text in its normal colour, which is the
    // one that reads on the base background filled here.
    if (current) {
      opt.state &= ~QStyle::State_Selected;
      p->fillRect(option.rect, option.palette.base());
    }
    // Read from opt after the flag may have been cleared, so the arrow of the current cell is
    // drawn in the text colour and gets no highlight behind it.
    const bool selected = opt.state & QStyle::State_Selected;
    // The text is laid out in the cell less 14 pixels, so a long value is elided beside the arrow.
    if (arrow) opt.rect.setRight(opt.rect.right() - 14);
    QStyledItemDelegate::paint(p, opt, index);
    if (arrow) {
      const QRect r(option.rect.right() - 14, option.rect.top(), 14, option.rect.height());
      p->save();
      // The base class painted the selection only in the narrowed rectangle; this carries it on
      // behind the arrow.
      if (selected) p->fillRect(r, option.palette.highlight());
      p->setRenderHint(QPainter::Antialiasing);
      QPen pen(selected ? option.palette.highlightedText().color() : option.palette.text().color(),
               1.4);
      p->setPen(pen);
      const QPointF c = QRectF(r).center();
      p->drawLine(QPointF(c.x() - 3.5, c.y() - 1.5), QPointF(c.x(), c.y() + 2));
      p->drawLine(QPointF(c.x(), c.y() + 2), QPointF(c.x() + 3.5, c.y() - 1.5));
      p->restore();
    }
    if (current) {
      p->save();
      QPen frame(option.palette.text().color(), 2);
      frame.setJoinStyle(Qt::MiterJoin);
      p->setPen(frame);
      p->setBrush(Qt::NoBrush);
      // A 2 pixel pen is centred on its path, so the path lies 1 pixel inside: in a cell 100 wide
      // it runs from 1 to 99 and the stroke covers 0 to 2 and 98 to 100.
      p->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
      p->restore();
    }
  }

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
      const QFontMetrics fm(index.data(Qt::FontRole).value<QFont>());
      // The 8 is the left and right item padding of 4 each in the style sheet below; change them
      // together. In a cell 100 wide, text of 92 fits and a tooltip left from another cell is
      // hidden.
      if (fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 8 <= option.rect.width()) {
        QToolTip::hideText();
        return true;
      }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }

 private:
  const Report& report_;
};

}  // namespace

DwTable::DwTable(const Report& report, QWidget* parent) : QTableView(parent), report_(report) {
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
  // Without tracking, move events come only while a button is held, and pointerMoved() would miss
  // plain hovering.
  setMouseTracking(true);
  setFrameShape(QFrame::NoFrame);
  setItemDelegate(new DwDelegate(report, this));
  setStyleSheet(
      QStringLiteral("QTableView { selection-background-color: palette(highlight); outline: 0; }"
                     "QTableView::item { padding-left: 4px; padding-right: 4px; border: 0; }"));
}

// The base class proposes a cell; from there the search goes on in the direction of the move to a
// column with a tab order.
QModelIndex DwTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  QModelIndex idx = QTableView::moveCursor(action, modifiers);
  // The Tab key and the arrows stop only in columns with a tab order.
  const auto& cols = report_.displayColumns();
  const auto& objects = report_.definition().objects;
  auto tabbable = [&](int c) {
    return objects[static_cast<size_t>(cols[static_cast<size_t>(c)].object)].tabsequence > 0;
  };
  if (!idx.isValid() || cols.empty()) return idx;
  const bool forward = action == MoveNext || action == MoveRight || action == MoveEnd;
  const bool backward = action == MovePrevious || action == MoveLeft || action == MoveHome;
  // Up, Down and the page moves keep the column that the base class chose.
  if (!forward && !backward) return idx;
  int c = idx.column();
  int r = idx.row();
  // The guard ends the search after one round when no column has a tab order. With tab orders on
  // columns 0 and 2 of four, Tab from 2 is proposed 3, passes the end and lands on column 0 of the
  // next row.
  for (size_t guard = 0; guard <= cols.size() && !tabbable(c); ++guard) {
    if (forward) {
      if (++c >= static_cast<int>(cols.size())) {
        if (action == MoveNext && r + 1 < model()->rowCount()) ++r;
        c = 0;
        if (action != MoveNext) {  // stay in the last tabbable column
          c = static_cast<int>(cols.size()) - 1;
          while (c > 0 && !tabbable(c)) --c;
          break;
        }
      }
    } else {
      if (--c < 0) {
        c = static_cast<int>(cols.size()) - 1;
        // Going back past the first column continues from the last column of the row above, if
        // there is one.
        if (action == MovePrevious && r > 0) --r;
      }
    }
  }
  return model()->index(r, c);
}

void DwTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // An invalid index, as when no cell is current any more, is not reported.
  if (current.isValid()) emit currentCellChanged(current.row() + 1, current.column());
}

void DwTable::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit pointerMoved(at);
  if (event->button() == Qt::RightButton) {
    emit mouseEvent(at, 2);
    // The right button never reaches the base class, so the press itself moves neither the current
    // cell nor the selection.
    return;
  }
  QTableView::mousePressEvent(event);
  // Sent after the base class has moved the current cell, so currentCellChanged() comes before the
  // press is reported.
  emit mouseEvent(at, 0);
}

void DwTable::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  emit mouseEvent(event->position().toPoint(), 1);
}

void DwTable::mouseMoveEvent(QMouseEvent* event) {
  emit pointerMoved(event->position().toPoint());
  QTableView::mouseMoveEvent(event);
}

void DwTable::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  emit focusEntered();
}

void DwTable::keyPressEvent(QKeyEvent* event) {
  const bool open_list = event->key() == Qt::Key_F4 ||
                         (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
  // In other columns F4 and Alt+Down go on to the base class like any key.
  if (open_list && currentIndex().isValid() && report_.isDropDownColumn(currentIndex().column())) {
    emit dropDownRequested(currentIndex().row() + 1, currentIndex().column());
    return;
  }
  QTableView::keyPressEvent(event);
  emit keyHandled();
}

}  // namespace report::grid
