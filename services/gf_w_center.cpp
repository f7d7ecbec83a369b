/*
 * Centres a widget on the primary screen or in the frame's MDI client area and reports the outcome
 * as a code. gf_window_type classifies the widget; gf_w_center picks the area from that type,
 * tests the size against it and moves the widget. For a sheet, size, state and movement belong to
 * its sub-window, while the type and the active-sheet test use the widget that was passed in.
 */
#include "services/gf_w_center.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include "platform/mdi/mdi.h"

namespace {

// The middle of an area for a size: the difference halved and truncated
// toward zero, `offset` added before the truncation.
int middle(int area, int size, int offset = 0) {
  // For area 1000, size 301 and offset 20 this is 349.5 + 20 = 369.5, so 369. A size larger than
  // the area gives a negative position.
  return static_cast<int>(static_cast<double>(area - size) / 2.0 + offset);
}

QSize windowSize(const QWidget* w) {
  return w->isWindow() ? w->frameGeometry().size() : w->size();
}

bool fits(const QSize& size, int width, int height) {
  return size.width() <= width && size.height() <= height;
}

}  // namespace

int gf_window_type(const QWidget* w) {
  const QVariant type = w->property(kWindowTypeProperty);
  // The property wins over the widget's own nature. A number outside pb_windowtype is passed on
  // and ends in the default branch of gf_w_center.
  if (type.isValid()) return type.toInt();
  if (!w->isWindow()) return static_cast<int>(pb_windowtype::child);
  // Tested before the window flags, which would class a modal dialog as a plain pop-up.
  if (auto dialog = qobject_cast<const QDialog*>(w))
    return static_cast<int>(dialog->isModal() ? pb_windowtype::response : pb_windowtype::popup);
  const Qt::WindowType kind = w->windowType();
  if (kind == Qt::Dialog || kind == Qt::Popup || kind == Qt::Tool || kind == Qt::Sheet)
    return static_cast<int>(pb_windowtype::popup);
  return static_cast<int>(pb_windowtype::main);
}

int16_t gf_w_center(QWidget* aw_window) {
  if (!aw_window || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  const int screen_width = screen->geometry().width();
  const int screen_height = screen->geometry().height();
  // A sheet's position, size and state are those of the MDI sub-window that
  // holds it.
  QWidget* placed = aw_window;
  // Only the sub-window's own content widget is swapped for it; another child of the sub-window is
  // moved by itself.
  if (auto sub = qobject_cast<QMdiSubWindow*>(aw_window->parentWidget()))
    if (sub->widget() == aw_window) placed = sub;
  const QSize size = windowSize(placed);

  // The frame while it is open (the reference `w_genapp_frame`).
  const platform::mdi::Frame* frame = platform::mdi::frame();
  if (!frame) {
    // Neither state nor size is tested on this path, so a window larger than the screen gets
    // negative coordinates.
    placed->move(middle(screen_width, size.width()), middle(screen_height, size.height()));
    return -2;
  }
  const QRect mdi = frame->mdiClientGeometry();
  const QWidget* sheet = frame->activeSheet();
  const bool active_sheet = sheet && sheet == aw_window;

  if (placed->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
    return -2;

  int area_width = 0, area_height = 0, offset = 0;
  switch (static_cast<pb_windowtype>(gf_window_type(aw_window))) {
    case pb_windowtype::main:
    case pb_windowtype::popup:
    case pb_windowtype::response:
      area_width = active_sheet ? mdi.width() : screen_width;
      area_height = active_sheet ? mdi.height() : screen_height;
      break;
    case pb_windowtype::child:
      area_width = mdi.width();
      area_height = mdi.height();
      // Only a child that is not the active sheet is shifted down by the client area's top. With
      // top 40, area height 600 and window height 200, y is 200 + 40 = 240.
      if (!active_sheet) offset = mdi.y();
      break;
    case pb_windowtype::mdi:
    case pb_windowtype::mdihelp:
      area_width = screen_width;
      area_height = screen_height;
      break;
    default:
      placed->move(1, 1);
      return -1;
  }
  if (!fits(size, area_width, area_height)) {
    // The offset is zero except for such a child, so the corner is otherwise (1, 1).
    placed->move(1, offset + 1);
    return -1;
  }
  placed->move(middle(area_width, size.width()), middle(area_height, size.height(), offset));
  return 1;
}
