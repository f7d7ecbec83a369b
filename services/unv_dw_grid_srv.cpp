#include "services/unv_dw_grid_srv.h"

#include <cmath>

#include "platform/ui/ui.h"
#include "services/gf_get_token.h"

namespace {

// A width is a number when it reads as a finite one ("nan" and "inf" do not).
bool isNumber(const QString& s) {
  bool ok = false;
  const double d = s.toDouble(&ok);
  return ok && std::isfinite(d);
}

// The column names a layout string sets, read the way of_set_gridlayout reads it.
QStringList layoutNames(QString layout) {
  QStringList names;
  const QString blank(QLatin1Char(' '));
  while (layout.size() >= 1) {
    // Name and width are both taken before any test, so that skipping a pair keeps the following
    // ones in step. "NULL" has no width and therefore yields no name.
    const QString name = gf_get_token(layout, blank);
    const QString width = gf_get_token(layout, blank);
    if (name.contains(QLatin1String("dummy_no")) || width.isEmpty() || !isNumber(width)) continue;
    names << name;
  }
  return names;
}

}  // namespace

unv_dw_grid_srv::unv_dw_grid_srv(QObject* parent) : unv_dw_base_srv(parent) {}

void unv_dw_grid_srv::of_load_gridlayout() {
  QString section, entry;
  if (of_get_profilenames(section, entry) != 1) return;
  const QString layout = of_profilestring(section, entry + i_c_s_profile_grid_layout, QString());
  if (layout.isEmpty()) return;
  // A stored layout that names no column of this grid ("NULL", or the layout
  // of an older definition) is not sent to the grid.
  QStringList columns;
  // One matching name, in any letter case, is enough; the whole layout is then applied, including
  // names this grid lacks.
  const int16_t count = of_get_dw_objects_properties(columns, QStringLiteral("column"),
                                                     QStringLiteral("*"), QString());
  bool any = false;
  for (const QString& name : layoutNames(layout))
    for (int i = 0; i < count && !any; ++i)
      any = columns[i].compare(name, Qt::CaseInsensitive) == 0;
  if (!any) return;
  of_set_gridlayout(layout);
}

int16_t unv_dw_grid_srv::of_get_gridlayout(QString& as_gridlayout) {
  QStringList columns;
  const int16_t count = of_get_dw_objects_properties(columns, QStringLiteral("column"),
                                                     QStringLiteral("*"), QString());
  if (count < 1) return -1;
  QString request;
  for (int i = 0; i < count; ++i) request += columns[i] + QStringLiteral(".Width ");
  QString answer = idw_requestor->report().Describe(request);
  as_gridlayout = QString();
  const QString lf(QLatin1Char('\n'));
  for (int i = 0; i < count; ++i)
    as_gridlayout += columns[i] + QLatin1Char(' ') + gf_get_token(answer, lf) + QLatin1Char(' ');
  return 1;
}

void unv_dw_grid_srv::of_save_gridlayout() {
  QString section, entry;
  if (of_get_profilenames(section, entry) != 1) return;
  QString layout;
  // With no columns to save, "NULL" overwrites the stored layout, and of_load_gridlayout later
  // ignores it.
  if (of_get_gridlayout(layout) == 1)
    of_setprofilestring(section, entry + i_c_s_profile_grid_layout, layout);
  else
    of_setprofilestring(section, entry + i_c_s_profile_grid_layout, QStringLiteral("NULL"));
}

int16_t unv_dw_grid_srv::of_set_gridlayout(QString as_gridlayout) {
  if (!idw_requestor) return 1;
  QString command;
  const QString blank(QLatin1Char(' '));
  while (as_gridlayout.size() >= 1) {
    const QString name = gf_get_token(as_gridlayout, blank);
    if (name.contains(QLatin1String("dummy_no"))) {
      gf_get_token(as_gridlayout, blank);
      continue;
    }
    const QString width = gf_get_token(as_gridlayout, blank);
    if (width.isEmpty() || !isNumber(width)) continue;
    command += name + QStringLiteral(".Width=") + width + blank;
  }
  const QString answer = idw_requestor->report().Modify(command);
  if (answer.size() > 2)
    platform::Ui::current().messageBox(className(this) + QStringLiteral(".of_set_gridlayout"),
                                       answer);
  return 1;
}
