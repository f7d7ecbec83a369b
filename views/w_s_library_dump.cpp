#include "views/w_s_library_dump.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QStyle>
#include <QVBoxLayout>

#include "engine/unv_library.h"
#include "platform/mdi/mdi.h"
#include "services/unv_dw_grid_srv.h"
#include "services/unv_dw_sort_srv.h"
#include "views/busy_load.h"
#include "views/udw_pbl_dump.h"

w_s_library_dump::w_s_library_dump(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("w_s_library_dump"));
  setWindowTitle(QStringLiteral("Untitled"));
  setWindowIcon(
      QIcon::fromTheme(QStringLiteral("x-office-spreadsheet"),
                       QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
  resize(1280, 720);
  dw_lib_blocks = new udw_pbl_dump(this);
  // The grid always fills the sheet.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(dw_lib_blocks);
  connect(dw_lib_blocks, &udw_pbl_dump::dumpDoubleClicked, this,
          &w_s_library_dump::dw_lib_blocks_doubleclicked);

  // open
  inv_library = std::make_unique<unv_library>();
  inv_mnu_ifc.uf_subscribe_event({QStringLiteral("ue_reload")});
  dw_lib_blocks->inv_dw_grid_srv = new unv_dw_grid_srv();
  dw_lib_blocks->inv_dw_grid_srv->of_set_requestor(dw_lib_blocks);
  dw_lib_blocks->inv_dw_grid_srv->of_load_gridlayout();
  dw_lib_blocks->inv_dw_sort_srv = new unv_dw_sort_srv();
  dw_lib_blocks->inv_dw_sort_srv->of_set_requestor(dw_lib_blocks);
  dw_lib_blocks->inv_dw_sort_srv->of_load_sortexpr();
  platform::mdi::postToFrame(QStringLiteral("ue_sheet_opened"));
}

w_s_library_dump::~w_s_library_dump() {
  // A sheet destroyed without being closed still lets its services and its
  // reader go (the grid only borrows them).
  if (!closed_) {
    delete dw_lib_blocks->inv_dw_grid_srv;
    delete dw_lib_blocks->inv_dw_sort_srv;
    dw_lib_blocks->inv_dw_grid_srv = nullptr;
    dw_lib_blocks->inv_dw_sort_srv = nullptr;
  }
  dw_lib_blocks->uf_set_library(nullptr);
  // The grid goes first and on its own: while the sheet window around it is
  // being torn down, its window's tree is no longer whole.
  dw_lib_blocks->setParent(nullptr);
  delete dw_lib_blocks;
  dw_lib_blocks = nullptr;
}

void w_s_library_dump::wf_set_filename(const QString& as_filename) {
  setWindowTitle(as_filename);
  inv_library->uf_set_filename(as_filename.toStdString());
  dw_lib_blocks->uf_set_library(inv_library.get());
  dw_lib_blocks->ue_reload();
}

void w_s_library_dump::activate() {
  inv_mnu_ifc.ue_activate();
  if (QApplication::focusWidget()) dw_lib_blocks->setFocus();
}

void w_s_library_dump::ue_control_getfocus() {
  inv_mnu_ifc.ue_control_getfocus();
}

void w_s_library_dump::ue_control_editaction() {
  inv_mnu_ifc.ue_control_getfocus();
}

void w_s_library_dump::dw_lib_blocks_doubleclicked() {
  if (dw_lib_blocks->inv_dw_sort_srv) dw_lib_blocks->inv_dw_sort_srv->of_clicked();
}

void w_s_library_dump::closeEvent(QCloseEvent* event) {
  // A load in progress reads through this sheet's reader: the sheet stays.
  if (views::busy_running()) {
    event->ignore();
    return;
  }
  if (!closed_) {
    closed_ = true;
    dw_lib_blocks->inv_dw_grid_srv->of_save_gridlayout();
    delete dw_lib_blocks->inv_dw_grid_srv;
    dw_lib_blocks->inv_dw_grid_srv = nullptr;
    dw_lib_blocks->inv_dw_sort_srv->of_save_sortexpr();
    delete dw_lib_blocks->inv_dw_sort_srv;
    dw_lib_blocks->inv_dw_sort_srv = nullptr;
    dw_lib_blocks->uf_set_library(nullptr);
    inv_library.reset();
    platform::mdi::postToFrame(QStringLiteral("ue_sheet_closed"));
  }
  event->accept();
}
