#pragma once
// The ancestor of the sheets that take part in the sheet contract (the
// entry-dump, cross-reference, file-monitor and text-editor sheets). It holds
// the sheet's menu interface and keeps the contract:
//   open (construction):  subscribes the tag events the sheet answers, then
//                         posts ue_sheet_opened to the frame;
//   activate:             the subscribable menu items follow the sheet;
//   ue_control_getfocus,  its controls' focus reports (triggered by name):
//   ue_control_editaction the Edit and Data items follow the focus;
//   close (closeEvent):   closequery may keep the sheet open; otherwise
//                         wf_close runs and ue_sheet_closed is posted.
//
//   class w_s_filemon : public w_sheet {
//    public:
//     w_s_filemon() : w_sheet({QString(QLatin1String(""))}) { ... }
//    protected:
//     void wf_close() override { ... }  // save the grid's settings
//   };
//
// What a sheet owns it holds as a member or a Qt child, so that it goes with
// the sheet; wf_close only saves what must outlive it.

#include <QStringList>
#include <QWidget>

#include "platform/mdi/unv_mnu_ifc.h"

class w_sheet : public QWidget {
  Q_OBJECT

 public:
  // `as_event`: the tag events the sheet answers, in lower case; a sheet
  // that answers none passes a list of one empty name.
  explicit w_sheet(const QStringList& as_event, QWidget* parent = nullptr);

  // The frame triggers it whenever the sheet becomes the active one.
  Q_INVOKABLE virtual void activate();
  // Reports of the sheet's controls: the control that has the focus, or its
  // edit field, may have changed.
  Q_INVOKABLE void ue_control_getfocus();
  Q_INVOKABLE void ue_control_editaction();

  unv_mnu_ifc inv_mnu_ifc;

 protected:
  // Asked before the sheet closes: 1 keeps it open.
  virtual int closequery() { return 0; }
  // What closing does before the frame is told (saving settings, letting
  // go of readers). Runs at every close the sheet accepts.
  virtual void wf_close() {}

  void closeEvent(QCloseEvent* event) override;
};
