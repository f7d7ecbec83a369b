#include "views/w_s_library_xref.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QPointer>
#include <QStyle>

#include "controls/layout_units.h"
#include "engine/unv_library.h"
#include "platform/mdi/mdi.h"
#include "platform/mdi/named_event.h"
#include "services/unv_dw_grid_srv.h"
#include "views/busy_load.h"
#include "views/udw_pbl_xref.h"

w_s_library_xref::w_s_library_xref(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("w_s_library_xref"));
  setWindowTitle(QStringLiteral("Library XRef"));
  setWindowIcon(
      QIcon::fromTheme(QStringLiteral("view-list-details"),
                       QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView)));
  resize(layout_units::x(1870), layout_units::y(1568));
  dw_lib_ = new udw_pbl_xref(this);
  dw_lib_->setGeometry(rect());

  // open
  inv_library = std::make_unique<unv_library>();
  inv_mnu_ifc.uf_subscribe_event({QStringLiteral("ue_reload")});
  inv_dw_grid_srv = new unv_dw_grid_srv;
  dw_lib_->inv_dw_grid_srv = inv_dw_grid_srv;
  inv_dw_grid_srv->of_set_requestor(dw_lib_);
  inv_dw_grid_srv->of_load_gridlayout();
  platform::mdi::postToFrame(QStringLiteral("ue_sheet_opened"));
}

w_s_library_xref::~w_s_library_xref() {
  wf_close();
}

w_s_library_xref* w_s_library_xref::uf_open(const QString& as_filename) {
  platform::mdi::Frame* frame = platform::mdi::frame();
  if (!frame) return nullptr;
  QPointer<w_s_library_xref> sheet = new w_s_library_xref;
  if (!frame->openSheet(sheet)) return nullptr;
  if (sheet) sheet->wf_set_filename(as_filename);
  return sheet;
}

void w_s_library_xref::wf_set_filename(const QString& as_filename) {
  setWindowTitle(as_filename);
  if (!inv_library) return;
  inv_library->uf_set_filename(as_filename.toStdString());
  dw_lib_->uf_set_library(inv_library.get());
  platform::triggerEvent(dw_lib_, QStringLiteral("ue_reload"));
}

void w_s_library_xref::activate() {
  inv_mnu_ifc.ue_activate();
  if (QApplication::focusWidget()) dw_lib_->setFocus();
}

void w_s_library_xref::ue_control_getfocus() {
  inv_mnu_ifc.ue_control_getfocus();
}

void w_s_library_xref::ue_control_editaction() {
  inv_mnu_ifc.ue_control_getfocus();
}

void w_s_library_xref::closeEvent(QCloseEvent* event) {
  // A load in progress reads through this sheet's reader: the sheet stays.
  if (views::busy_running()) {
    event->ignore();
    return;
  }
  wf_close();
  event->accept();
}

void w_s_library_xref::wf_close() {
  if (ib_closed) return;
  ib_closed = true;
  if (inv_dw_grid_srv) {
    inv_dw_grid_srv->of_save_gridlayout();
    dw_lib_->inv_dw_grid_srv = nullptr;
    delete inv_dw_grid_srv;
    inv_dw_grid_srv = nullptr;
  }
  dw_lib_->uf_set_library(nullptr);
  inv_library.reset();
  platform::mdi::postToFrame(QStringLiteral("ue_sheet_closed"));
}

void w_s_library_xref::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  dw_lib_->setGeometry(0, 0, width(), height());
}
