#pragma once
// The MDI side of the platform as the sheets see it. The frame registers
// itself here when it opens; sheets and their controls, which live below the
// shell, reach it only through this interface: to open a further sheet, to
// ask for the active sheet and to post their reports (ue_sheet_opened,
// ue_sheet_closed) to it. The menu-command service registers itself likewise,
// so that a sheet's menu interface (unv_mnu_ifc) can forward its reports.
//
// The sheet contract in Qt terms: a sheet is a QWidget shown in a
// QMdiSubWindow of the frame. The frame triggers the sheet's event
// `activate` (a Q_INVOKABLE member) each time its sheet window becomes the
// active one; the sheet's closeEvent is its `close` (ignoring the event
// refuses to close).

#include <QString>
#include <QStringList>

class QWidget;

namespace platform::mdi {

class Frame {
 public:
  virtual ~Frame() = default;
  // The frame window; events posted "to the frame" go to it.
  virtual QWidget* frameWindow() = 0;
  // The active sheet (the widget inside the active sheet window), or null
  // when no sheet is open.
  virtual QWidget* activeSheet() const = 0;
  // Opens `sheet` as a new sheet of the frame at its own size and activates
  // it; the frame owns it from then on. False (and `sheet` deleted) when it
  // could not be opened.
  virtual bool openSheet(QWidget* sheet) = 0;
};

// The frame that is open, or null.
Frame* frame();
// Registers the open frame; null when it closes.
void setFrame(Frame* frame);
// Posts the named event to the frame window; -1 when no frame is open or the
// frame has no such event.
int postToFrame(const QString& event);

// What a sheet's menu interface forwards to the menu-command service.
class MenuRouting {
 public:
  virtual ~MenuRouting() = default;
  // The subscribable menu items follow the active sheet's subscriptions.
  virtual void changeBySubscription(const QStringList& events) = 0;
  // The Edit, Save As and Data items follow the control that has the focus.
  virtual void controlGetFocus() = 0;
};

MenuRouting* menuRouting();
void setMenuRouting(MenuRouting* routing);

}  // namespace platform::mdi
