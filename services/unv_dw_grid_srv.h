#pragma once
// Keeps the column widths of a list grid in the settings file: written as the
// grid layout string "name width name width ... " when the sheet closes,
// applied with one Modify when it opens.

#include "services/unv_dw_base_srv.h"

class unv_dw_grid_srv : public unv_dw_base_srv {
  Q_OBJECT
 public:
  explicit unv_dw_grid_srv(QObject* parent = nullptr);

  const QString i_c_s_profile_grid_layout = QStringLiteral("_grid_layout");

  virtual void of_load_gridlayout();
  // 1 with the layout string set, -1 when the grid has no column.
  virtual int16_t of_get_gridlayout(QString& as_gridlayout);
  virtual void of_save_gridlayout();
  virtual int16_t of_set_gridlayout(QString as_gridlayout);
};
