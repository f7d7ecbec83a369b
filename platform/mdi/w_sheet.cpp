/*
 * Ties a sheet's construction, activation, focus reports and accepted close to its menu interface
 * and to events posted to the frame.
 */
#include "platform/mdi/w_sheet.h"

#include <QCloseEvent>

#include "platform/mdi/mdi.h"

w_sheet::w_sheet(const QStringList& as_event, QWidget* parent) : QWidget(parent) {
  inv_mnu_ifc.uf_subscribe_event(as_event);
  platform::mdi::postToFrame(QStringLiteral("ue_sheet_opened"));
}

void w_sheet::activate() {
  inv_mnu_ifc.ue_activate();
}

void w_sheet::ue_control_getfocus() {
  inv_mnu_ifc.ue_control_getfocus();
}

void w_sheet::ue_control_editaction() {
  inv_mnu_ifc.ue_control_getfocus();
}

void w_sheet::closeEvent(QCloseEvent* event) {
  // A refusal returns before wf_close, so nothing is saved or reported for a sheet that stays
  // open.
  if (closequery() == 1) {
    event->ignore();
    return;
  }
  wf_close();
  platform::mdi::postToFrame(QStringLiteral("ue_sheet_closed"));
  event->accept();
}
