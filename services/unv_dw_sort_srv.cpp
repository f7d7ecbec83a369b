#include "services/unv_dw_sort_srv.h"

#include "report/report_types.h"

using report::Axis;

namespace {

// 16-bit conversions between the grid's units and pixels.
int32_t toPixels(int32_t units, Axis axis) {
  return static_cast<int16_t>(report::unitsToPixels(static_cast<int16_t>(units), axis));
}
int32_t toUnits(int32_t pixels, Axis axis) {
  return static_cast<int16_t>(report::pixelsToUnits(static_cast<int16_t>(pixels), axis));
}

// The commands are joined into one Modify text, so those after the first begin with a blank that
// separates them from the closing bracket before.
QString lineCommand(bool first, const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    const char* colour) {
  return QString::fromLatin1(first ? "create line(band=header x1=\""
                                   : " create line(band=header x1=\"") +
         QString::number(x1) + QStringLiteral("\" y1=\"") + QString::number(y1) +
         QStringLiteral("\" x2=\"") + QString::number(x2) + QStringLiteral("\" y2=\"") +
         QString::number(y2) + QStringLiteral("\" pen.style=\"0\" pen.width=\"5\" ") +
         QStringLiteral("pen.color=\"") + QString::fromLatin1(colour) +
         QStringLiteral("\"  background.mode=\"2\" ") +
         QStringLiteral("background.color=\"16777215\" name=") + QString::fromLatin1(name) +
         QStringLiteral(" )");
}

}  // namespace

unv_dw_sort_srv::unv_dw_sort_srv(QObject* parent) : unv_dw_base_srv(parent) {}

void unv_dw_sort_srv::of_set_requestor(report::grid::DataWindow* adw_requestor) {
  disconnect(sorted_);
  unv_dw_base_srv::of_set_requestor(adw_requestor);
  if (adw_requestor)
    sorted_ = connect(adw_requestor, &report::grid::DataWindow::sortApplied, this,
                      &unv_dw_sort_srv::showSortInEffect);
}

int16_t unv_dw_sort_srv::of_get_sortexpr(QString& as_sortexpr) {
  as_sortexpr = idw_requestor
                    ? idw_requestor->report().Describe(QStringLiteral("datawindow.table.sort"))
                    : QString();
  return as_sortexpr.isNull() || as_sortexpr.size() < 3 ? -1 : 1;
}

int16_t unv_dw_sort_srv::of_set_sortexpr(const QString& as_sortexpr) {
  if (as_sortexpr.isEmpty() || !idw_requestor) return 0;
  // This sets the criteria without calling Sort, so the rows keep their order until a sort
  // follows.
  return static_cast<int16_t>(idw_requestor->SetSort(as_sortexpr));
}

void unv_dw_sort_srv::of_load_sortexpr() {
  QString section, entry;
  if (of_get_profilenames(section, entry) != 1) return;
  const QString value = of_profilestring(section, entry + i_c_s_profile_sort_expr, QString());
  if (value.isNull() || value.size() < 3) return;
  // "NULL" stands for no sort; criteria that name no column of this grid
  // (left from an older definition) are not handed to it.
  if (value == u"NULL") return;
  bool names_a_column = false;
  for (const QString& item : value.split(u',')) {
    const QString name = item.trimmed().section(u' ', 0, 0);
    if (!name.isEmpty() && idw_requestor->report().definition().columnIndex(name) >= 0)
      names_a_column = true;
  }
  if (!names_a_column) return;
  of_set_sortexpr(value);
}

void unv_dw_sort_srv::of_save_sortexpr() {
  QString section, entry;
  if (of_get_profilenames(section, entry) != 1) return;
  QString expr;
  // "NULL" is written when there is no sort, so that an order saved earlier does not come back at
  // the next load.
  if (of_get_sortexpr(expr) == 1)
    of_setprofilestring(section, entry + i_c_s_profile_sort_expr, expr);
  else
    of_setprofilestring(section, entry + i_c_s_profile_sort_expr, QStringLiteral("NULL"));
}

void unv_dw_sort_srv::of_sort() {
  QString expr;
  if (of_get_sortexpr(expr) == 1)
    idw_requestor->report().Sort();  // the indicator follows (showSortInEffect)
}

void unv_dw_sort_srv::of_clicked() {
  if (!idw_requestor) return;
  const QString object = idw_requestor->GetObjectAtPointer();
  if (!idw_requestor->GetBandAtPointer().startsWith(u'h')) return;  // headings only
  const qsizetype p = object.indexOf(QStringLiteral("_t\t"));
  const QString column = p < 0 ? QString() : object.left(p);
  // Away from any heading text (the indicator's own lines included) and on
  // "dummy_indicator" nothing is sorted, and the indicator stays as it is.
  if (column.isEmpty() || column == u"dummy_indicator") return;
  const QString criteria = QStringLiteral(", ") + idw_requestor->report().Describe(
                                                      QStringLiteral("datawindow.table.Sort"));
  const qsizetype at = criteria.indexOf(QStringLiteral(", ") + column + QLatin1Char(' '));
  QString direction = QStringLiteral("A");
  if (at >= 0 && criteria.mid(at + column.size() + 3, 1) == u"A") direction = QStringLiteral("D");
  if (idw_requestor->SetSort(column + QLatin1Char(' ') + direction) != 1) return;
  // The indicator is drawn once the rows are sorted and the redraw is back on.
  drawing_ = true;
  idw_requestor->SetRedraw(false);
  idw_requestor->report().Sort();
  idw_requestor->SetRedraw(true);
  drawing_ = false;
  of_set_sortindicator(column, direction);
}

void unv_dw_sort_srv::showSortInEffect() {
  if (!idw_requestor || drawing_) return;
  const QString criteria =
      idw_requestor->report().Describe(QStringLiteral("datawindow.table.sort"));
  const QString first = criteria.section(QStringLiteral(", "), 0, 0);
  const QString column = first.section(u' ', 0, 0);
  // No sort, or a first sort column without a heading (a hidden column): no
  // indicator.
  if (criteria.size() < 3 ||
      idw_requestor->report().Describe(column + QStringLiteral("_t.type")) != u"text") {
    idw_requestor->report().Modify(
        QStringLiteral("destroy sort_ln1 destroy sort_ln2 destroy sort_ln3"));
    return;
  }
  of_set_sortindicator(column, first.section(u' ', 1, 1));
}

void unv_dw_sort_srv::of_set_sortindicator(const QString& as_column, const QString& as_sort) {
  if (!idw_requestor) return;
  drawing_ = true;
  idw_requestor->SetRedraw(false);
  const int32_t ll_x1 =
      idw_requestor->report().Describe(as_column + QStringLiteral("_t.X")).toInt() + 5;
  const int32_t ll_y1 =
      idw_requestor->report().Describe(as_column + QStringLiteral("_t.Y")).toInt() + 3;
  idw_requestor->report().Modify(
      QStringLiteral("destroy sort_ln1 destroy sort_ln2 destroy sort_ln3"));
  const int32_t px = toPixels(ll_x1, Axis::X);
  const int32_t py = toPixels(ll_y1, Axis::Y);
  const int32_t ll_x2 = toUnits(px + 4, Axis::X), ll_x3 = toUnits(px + 3, Axis::X),
                ll_x4 = toUnits(px + 8, Axis::X);
  const int32_t ll_y2 = toUnits(py + 4, Axis::Y), ll_y3 = toUnits(py + 5, Axis::Y),
                ll_y4 = toUnits(py - 1, Axis::Y);
  const char* dark = "33554432";
  const char* light = "1089522856";
  QString command;
  if (as_sort == u"A") {
    command = lineCommand(true, "sort_ln1", ll_x1, ll_y1, ll_x4, ll_y1, dark) +
              lineCommand(false, "sort_ln2", ll_x1, ll_y1, ll_x2, ll_y2, dark) +
              lineCommand(false, "sort_ln3", ll_x4, ll_y1, ll_x3, ll_y3, light);
  } else {
    command = lineCommand(true, "sort_ln1", ll_x1, ll_y2, ll_x4, ll_y2, light) +
              lineCommand(false, "sort_ln2", ll_x1, ll_y2, ll_x2, ll_y1, dark) +
              lineCommand(false, "sort_ln3", ll_x4, ll_y2, ll_x3, ll_y4, light);
  }
  idw_requestor->report().Modify(command);
  idw_requestor->SetRedraw(true);
  drawing_ = false;
}
