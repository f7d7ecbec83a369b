/*
 * Carries a library sheet from construction to close. The constructor makes the reader,
 * wf_set_grid must then supply the grid, and wf_set_filename points the reader at the file before
 * the grid loads through it.
 */
#include "views/w_s_library_base.h"

#include <QApplication>
#include <QVBoxLayout>

#include "engine/unv_library.h"
#include "views/busy_load.h"
#include "views/udw_pbl_base.h"

w_s_library_base::w_s_library_base(QWidget* parent)
    : w_sheet({QStringLiteral("ue_reload")}, parent),
      inv_library(std::make_shared<unv_library>()) {}

void w_s_library_base::wf_set_grid(udw_pbl_base* adw_grid, grid_services::sort sort) {
  idw_grid = adw_grid;
  // The grid always fills the sheet.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(adw_grid);
  inv_grid_services.emplace(*adw_grid, sort);
}

void w_s_library_base::wf_set_filename(const QString& as_filename) {
  setWindowTitle(as_filename);
  // wf_close has dropped the reader by the time the sheet is closed; a later call changes only the
  // title.
  if (!inv_library) return;
  inv_library->uf_set_filename(as_filename.toStdString());
  idw_grid->uf_set_library(inv_library);
  idw_grid->ue_reload();
}

void w_s_library_base::activate() {
  w_sheet::activate();
  if (QApplication::focusWidget()) idw_grid->setFocus();
}

int w_s_library_base::closequery() {
  return views::busy_running() ? 1 : 0;
}

void w_s_library_base::wf_close() {
  // Saving needs the live services, so it comes before the reset; on a second call the optional is
  // empty and nothing is saved.
  if (inv_grid_services) inv_grid_services->of_save();
  inv_grid_services.reset();
  inv_library.reset();
}
