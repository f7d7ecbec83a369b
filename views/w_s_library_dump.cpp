#include "views/w_s_library_dump.h"

#include <QCloseEvent>

#include "platform/mdi/mdi.h"

w_s_library_dump::w_s_library_dump(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("w_s_library_dump"));
  setWindowTitle(QStringLiteral("Untitled"));
  resize(900, 560);
  inv_mnu_ifc.uf_subscribe_event({QStringLiteral("ue_reload")});
  platform::mdi::postToFrame(QStringLiteral("ue_sheet_opened"));
}

w_s_library_dump::~w_s_library_dump() = default;

void w_s_library_dump::wf_set_filename(const QString& as_filename) {
  setWindowTitle(as_filename);
}

void w_s_library_dump::activate() { inv_mnu_ifc.ue_activate(); }

void w_s_library_dump::ue_control_getfocus() { inv_mnu_ifc.ue_control_getfocus(); }

void w_s_library_dump::ue_control_editaction() { inv_mnu_ifc.ue_control_getfocus(); }

void w_s_library_dump::closeEvent(QCloseEvent* event) {
  platform::mdi::postToFrame(QStringLiteral("ue_sheet_closed"));
  event->accept();
}
