#pragma once
// A window's side of the menu-command routing. Every window that takes part
// in the sheet contract holds one as `inv_mnu_ifc`, created and destroyed with
// the window (w_sheet does this for the sheets; the block dump window holds
// one that subscribes nothing):
//   open:     inv_mnu_ifc.uf_subscribe_event({"ue_reload"}) (lower case; a
//             sheet that answers no subscribable event passes {""});
//   activate: inv_mnu_ifc.ue_activate();
//   focus:    inv_mnu_ifc.ue_control_getfocus() when a control got the focus
//             or its selection may have changed.
// The reports reach the menu-command service that is registered
// (platform::mdi::menuRouting()); without one they go nowhere.

#include <QObject>
#include <QStringList>

class unv_mnu_ifc : public QObject {
  Q_OBJECT

 public:
  explicit unv_mnu_ifc(QObject* parent = nullptr);
  // Refreshes the Edit, Save As and Data items, so that they follow the focus
  // away from the closing window (nothing when no menu service exists).
  ~unv_mnu_ifc() override;

  // The tag events the window subscribes; a later call replaces the list.
  void uf_subscribe_event(const QStringList& as_event);

  // The subscribable menu items follow this window's subscriptions.
  Q_INVOKABLE void ue_activate();
  // The Edit, Save As and Data items follow the focused control.
  Q_INVOKABLE void ue_control_getfocus();
  Q_INVOKABLE void ue_control_edit();

  QStringList is_event;
};
