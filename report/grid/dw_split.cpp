#include "report/grid/dw_split.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace report::grid {

// ----------------------------------------------------------------- handle

DwSplitHandle::DwSplitHandle(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setCursor(Qt::SplitHCursor);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The box keeps its width beside the scroll bar.
  if (kind == Kind::Box) setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  setToolTip(kind == Kind::Box
                 ? QStringLiteral("Drag to split the grid into two panes that scroll sideways")
                 : QStringLiteral("Drag to move the split; double-click or drag to an edge to "
                                  "remove it"));
}

QSize DwSplitHandle::sizeHint() const {
  return kind_ == Kind::Box ? QSize(10, 16) : QSize(7, 16);
}

void DwSplitHandle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const QRect r = rect();
  // A shade darker than the scroll bars, so that it stands out beside them
  // and between the white panes; the box raised (light at the left and the
  // top, dark at the right and the bottom), the divider edged dark.
  p.fillRect(r, pal.color(QPalette::Button).darker(115));
  const QColor light = pal.color(QPalette::Light), dark = pal.color(QPalette::Dark).darker(115);
  p.setPen(kind_ == Kind::Box ? light : dark);
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(dark);
  p.drawLine(r.topRight(), r.bottomRight());
  if (kind_ == Kind::Box) {
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
  }
  // The grip: two grooves down the middle.
  const int h = kind_ == Kind::Box ? std::max(4, r.height() - 8) : std::min(24, r.height() - 8);
  if (h <= 0) return;
  const int top = r.center().y() - h / 2 + 1;
  if (kind_ == Kind::Bar) {
    p.setPen(dark);
    for (const int gx : {r.center().x() - 1, r.center().x() + 1})
      p.drawLine(gx, top, gx, top + h - 1);
    return;
  }
  for (const int gx : {r.center().x() - 2, r.center().x() + 1}) {
    p.setPen(dark);
    p.drawLine(gx, top, gx, top + h - 1);
    p.setPen(light);
    p.drawLine(gx + 1, top, gx + 1, top + h - 1);
  }
}

void DwSplitHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  moved_ = false;
  grab_x_ = event->position().toPoint().x();
  press_global_ = event->globalPosition().toPoint().x();
}

void DwSplitHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return QWidget::mouseMoveEvent(event);
  const int global = event->globalPosition().toPoint().x();
  if (std::abs(global - press_global_) >= QApplication::startDragDistance()) moved_ = true;
  emit dragged(global - grab_x_, moved_);
}

void DwSplitHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  emit released(moved_);
}

void DwSplitHandle::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  // The second press of a double-click starts no drag.
  pressed_ = false;
  emit doubleClicked();
}

// ------------------------------------------------------------------ panes

DwPanes::DwPanes(QWidget* parent) : QWidget(parent) {}

void DwPanes::setPanes(QWidget* left, QWidget* bar, QWidget* right) {
  left_ = left;
  bar_ = bar;
  right_ = right;
  layoutPanes();
}

void DwPanes::setSplit(int left_width) {
  split_ = std::max(0, left_width);
  layoutPanes();
}

int DwPanes::leftWidth() const {
  return left_ ? left_->width() : 0;
}

QSize DwPanes::sizeHint() const {
  return left_ ? left_->sizeHint() : QWidget::sizeHint();
}

QSize DwPanes::minimumSizeHint() const {
  return left_ ? left_->minimumSizeHint() : QWidget::minimumSizeHint();
}

void DwPanes::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutPanes();
}

void DwPanes::layoutPanes() {
  if (!left_) return;
  const int w = width(), h = height();
  if (!bar_ || !right_) {
    left_->setGeometry(0, 0, w, h);
    return;
  }
  // The right pane keeps room for its scroll bars when the area is narrower
  // than the split; the left pane gives it up.
  const int bar = bar_->sizeHint().width();
  const int room = std::min(right_->minimumSizeHint().width(), std::max(0, w - bar));
  const int left = std::clamp(split_, 0, std::max(0, w - bar - room));
  left_->setGeometry(0, 0, left, h);
  bar_->setGeometry(left, 0, bar, h);
  right_->setGeometry(left + bar, 0, std::max(0, w - left - bar), h);
}

}  // namespace report::grid
