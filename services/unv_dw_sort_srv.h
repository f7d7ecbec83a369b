#pragma once
// Keeps the sort order of a list grid in the settings file, sorts on a
// double-click on a column heading and draws the sort indicator (three
// lines in the header band beside the heading of the first sort column).

#include "services/unv_dw_base_srv.h"

class unv_dw_sort_srv : public unv_dw_base_srv {
  Q_OBJECT
 public:
  explicit unv_dw_sort_srv(QObject* parent = nullptr);

  const QString i_c_s_profile_sort_expr = QStringLiteral("_sort_expr");

  // Also follows the grid's sorts, so that the indicator always shows the
  // sort in effect.
  void of_set_requestor(report::grid::DataWindow* adw_requestor) override;

  virtual void of_load_sortexpr();
  // 0 for an empty text, else what the grid's SetSort answers.
  virtual int16_t of_set_sortexpr(const QString& as_sortexpr);
  // 1 when the grid has sort criteria (the description is given either way).
  virtual int16_t of_get_sortexpr(QString& as_sortexpr);
  virtual void of_save_sortexpr();
  virtual void of_set_sortindicator(const QString& as_column, const QString& as_sort);
  virtual void of_clicked();
  virtual void of_sort();

 private:
  void showSortInEffect();
  QMetaObject::Connection sorted_;
  bool drawing_ = false;
};
