/*
 * Gives services a common base for working on one DataWindow, the requestor, and for reaching the
 * settings file. The requestor has to be set before its objects can be queried; until then those
 * methods return a failure value or nothing. Settings calls need no requestor and pass through
 * gnv_app, falling back to the default or -1 while it is null. Object queries are built as
 * Describe requests to the requestor's report.
 */
#include "services/unv_dw_base_srv.h"

#include "services/gf_get_token.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_stringf.h"

unv_dw_base_srv::unv_dw_base_srv(QObject* parent) : QObject(parent) {}

QString unv_dw_base_srv::className(const QObject* object) {
  if (!object) return {};
  QString name = QString::fromLatin1(object->metaObject()->className());
  // Drops any namespace: "a::b" gives "b". Without a colon lastIndexOf gives -1, so the whole name
  // is kept.
  return name.mid(name.lastIndexOf(u':') + 1);
}

QString unv_dw_base_srv::of_profilestring(const QString& as_section, const QString& as_key,
                                          const QString& as_default) {
  if (!gnv_app) return as_default;
  return gnv_app->uf_profilestring(as_section, as_key, as_default);
}

int16_t unv_dw_base_srv::of_setprofilestring(const QString& as_section, const QString& as_key,
                                             const QString& as_value) {
  if (!gnv_app) return -1;
  return static_cast<int16_t>(gnv_app->uf_setprofilestring(as_section, as_key, as_value));
}

void unv_dw_base_srv::of_set_requestor(report::grid::DataWindow* adw_requestor) {
  idw_requestor = adw_requestor;
}

// The section is the class name of the requestor's parent and the entry that of the requestor
// itself. Without a requestor both arguments stay as they were.
int16_t unv_dw_base_srv::of_get_profilenames(QString& as_section, QString& as_entry) {
  if (!idw_requestor) return -1;
  as_section = className(idw_requestor->GetParent());
  as_entry = idw_requestor->ClassName();
  return 1;
}

// Matches overwrite as_object from the front and the list grows only when too short. With five old
// entries and three matches the last two old ones remain, so callers must go by the returned
// count.
int16_t unv_dw_base_srv::of_get_dw_objects_properties(QStringList& as_object,
                                                      const QString& as_objecttype,
                                                      const QString& as_band,
                                                      const QString& as_properties) {
  if (!idw_requestor) return 0;
  QString list = idw_requestor->report().Describe(QStringLiteral("datawindow.objects"));
  const QString tab(QLatin1Char('\t'));
  int16_t count = 0;
  QString name = gf_get_token(list, tab);
  while (!name.isEmpty()) {
    const QString type = idw_requestor->report().Describe(name + QStringLiteral(".type"));
    const QString band = idw_requestor->report().Describe(name + QStringLiteral(".band"));
    if ((type == as_objecttype || as_objecttype == u"*") && (band == as_band || as_band == u"*")) {
      ++count;
      while (as_object.size() < count) as_object.append(QString());
      as_object[count - 1] = name;
    }
    name = gf_get_token(list, tab);
  }
  // Properties are added in a second pass, once the names are complete; each entry becomes the
  // name, a line feed and the answers.
  if (as_properties.size() >= 1) {
    for (int i = 0; i < count; ++i)
      as_object[i] = as_object[i] + QLatin1Char('\n') +
                     of_get_dw_object_properties(as_object[i], as_properties);
  }
  return count;
}

QString unv_dw_base_srv::of_get_dw_object_properties(const QString& as_object,
                                                     const QString& as_properties) {
  if (!idw_requestor) return {};
  auto replace_all = [](const QString& in, const QString& what, const QString& with) {
    if (gnv_stringf) return gnv_stringf->uf_replace_all(in, what, with);
    QString out = in;
    return out.replace(what, with);
  };
  // Blanks go first so that each property directly follows its "object." prefix, and the leading
  // comma gives the first property a prefix too. For object l_1, "type, x" becomes ",type,x" and
  // then " l_1.type l_1.x".
  QString request = replace_all(as_properties, QStringLiteral(" "), QStringLiteral(""));
  request = QStringLiteral(",") + request;
  request = replace_all(request, QStringLiteral(","),
                        QStringLiteral(" ") + as_object + QStringLiteral("."));
  return idw_requestor->report().Describe(request);
}
