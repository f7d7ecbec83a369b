#pragma once
// The base of the list grids of the library views: the grid control with the
// events that the main menu (by tag) and the row pop-up menu (posted) reach
// by name, and the references to the grid services that its sheet attaches.
// It tells its sheet, by name, when it gets the focus (ue_control_getfocus)
// and when its current cell's edit field becomes active
// (ue_control_editaction), so that the Edit and Data items follow it.

#include <QPointer>

#include "report/grid/datawindow.h"
#include "services/unv_dw_grid_srv.h"
#include "services/unv_dw_sort_srv.h"

class udw_base : public report::grid::DataWindow {
  Q_OBJECT
 public:
  explicit udw_base(QWidget* parent = nullptr);

  // The grid services that the sheet owns and attaches (grid_services.h);
  // null until then and once they are gone. The grid only uses them.
  QPointer<unv_dw_grid_srv> inv_dw_grid_srv;
  QPointer<unv_dw_sort_srv> inv_dw_sort_srv;

  Q_INVOKABLE void ue_saveas();
  Q_INVOKABLE void ue_sortdlg();
  Q_INVOKABLE void ue_filterdlg();
  // Opens the print preview of this grid (w_printpreview, a window of the
  // main frame; without one, of the grid's window), which shows a copy of
  // its definition and rows; nothing comes back to the grid.
  Q_INVOKABLE void ue_printpreview();
  Q_INVOKABLE void ue_font_small();
  Q_INVOKABLE void ue_font_large();
  Q_INVOKABLE void ue_font_medium();
  // Declared without an action and not invokable by name here: a grid
  // handles "ue_reload" only when its class declares its own Q_INVOKABLE one.
  virtual void ue_reload() {}

 protected:
  void getfocus() override;
  void editaction() override;
};
