/*
 * Discards user input across the application through an event filter that sits on qApp from
 * construction to destruction. eventFilter lets other kinds of event go on, steps aside for a
 * different modal dialog, and last asks withinBox whether the box may keep its own input.
 */
#include "platform/ui/input_blocker.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

InputBlocker::InputBlocker(QWidget* box, BoxInput box_input) : box_(box), box_input_(box_input) {
  qApp->installEventFilter(this);
}

InputBlocker::~InputBlocker() {
  qApp->removeEventFilter(this);
}

bool InputBlocker::isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
      return true;
    default:
      return false;
  }
}

bool InputBlocker::withinBox(const QObject* watched) const {
  if (!box_ || !watched) return false;
  // A dialog parented to the box is a window of its own, so its widgets do not count as the box's.
  if (watched->isWidgetType()) return static_cast<const QWidget*>(watched)->window() == box_.data();
  // Input reaches the box's window first, then its widgets.
  return watched->isWindowType() && box_->windowHandle() == watched;
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
  if (!isUserInput(event->type())) return false;
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != box_) return false;  // a dialog above the box
  // True ends the delivery. With Discarded even the box's own widgets get nothing; with Taken a
  // click on its button passes and one elsewhere is dropped.
  return !(box_input_ == BoxInput::Taken && withinBox(watched));
}

}  // namespace platform
