#pragma once
// The MDI side of the platform as the layers below the shell see it. The
// frame registers itself here while it is open, and the menu-command service
// while it lives; sheets, their controls and window placement reach them only
// through this interface: to open a further sheet, to ask for the active
// sheet and the client area, to post their reports (ue_sheet_opened,
// ue_sheet_closed) to the frame, and to hand their menu reports to the menu
// (through unv_mnu_ifc).
//
// The sheet contract in Qt terms: a sheet is a QWidget shown in a
// QMdiSubWindow of the frame (w_sheet, platform/mdi/w_sheet.h, is its
// ancestor). The frame triggers the sheet's event `activate` (a Q_INVOKABLE
// member) each time its sheet window becomes the active one; the sheet's
// closeEvent is its `close` (ignoring the event refuses to close).

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform::mdi {

class Frame {
 public:
  virtual ~Frame() = default;
  // The frame window; events posted "to the frame" go to it, and windows of
  // the frame (the block dump) belong to it.
  virtual QWidget* frameWindow() = 0;
  // The active sheet (the widget inside the active sheet window), or null
  // when no sheet is open.
  virtual QWidget* activeSheet() const = 0;
  // Opens `sheet` as a new sheet of the frame at its own size and activates
  // it; the frame owns it from then on. False (and `sheet` deleted) when it
  // could not be opened.
  virtual bool openSheet(QWidget* sheet) = 0;
  // The MDI client area: X, Y, Width and Height in pixels, X and Y within
  // the frame's client area (below its menu bar).
  virtual QRect mdiClientGeometry() const = 0;
  // Shows `text` in the frame's status line (its microhelp).
  virtual void setMicrohelp(const QString& /*text*/) {}
};

// What a sheet's menu interface forwards to the menu-command service.
class MenuRouting {
 public:
  virtual ~MenuRouting() = default;
  // The subscribable menu items follow the active sheet's subscriptions.
  virtual void changeBySubscription(const QStringList& events) = 0;
  // The Edit, Save As and Data items follow the control that has the focus.
  virtual void controlGetFocus() = 0;
};

// While it lives, `object` is the registered one of its kind. A registration
// made later takes its place; one that ends after another has taken over
// leaves that one registered.
template <class T>
class Registration {
 public:
  explicit Registration(T* object) : object_(object) { slot() = object; }
  ~Registration() {
    if (slot() == object_) slot() = nullptr;
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

  // The registered object, or null.
  static T* current() { return slot(); }

 private:
  static T*& slot() {
    static T* registered = nullptr;
    return registered;
  }
  T* object_;
};

using FrameRegistration = Registration<Frame>;
using MenuRoutingRegistration = Registration<MenuRouting>;

// The frame that is open, or null.
inline Frame* frame() {
  return FrameRegistration::current();
}
// The menu-command service, or null.
inline MenuRouting* menuRouting() {
  return MenuRoutingRegistration::current();
}
// Posts the named event to the frame window; -1 when no frame is open or the
// frame has no such event.
int postToFrame(const QString& event);

}  // namespace platform::mdi
