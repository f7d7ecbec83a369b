#pragma once
// The common ground of the grid services: the grid a service serves, the
// place of its settings in vendrak.ini (section: the class of the grid's
// window; entry: the grid control's name) and reading object lists and
// properties out of the grid's definition.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "report/grid/datawindow.h"

class unv_dw_base_srv : public QObject {
  Q_OBJECT
 public:
  explicit unv_dw_base_srv(QObject* parent = nullptr);

  // The served grid; not owned. Null until of_set_requestor, and again once
  // the grid is gone.
  QPointer<report::grid::DataWindow> idw_requestor;

  virtual QString of_profilestring(const QString& as_section, const QString& as_key,
                                   const QString& as_default);
  virtual int16_t of_setprofilestring(const QString& as_section, const QString& as_key,
                                      const QString& as_value);
  virtual void of_set_requestor(report::grid::DataWindow* adw_requestor);
  // 1 with the section and the entry set, -1 without a requestor.
  virtual int16_t of_get_profilenames(QString& as_section, QString& as_entry);
  // The objects of the given type ("*": any) and band ("*": any), in the
  // order the definition lists them, into as_object from its first element;
  // with properties each element is "name\n" and the answer for them.
  virtual int16_t of_get_dw_objects_properties(QStringList& as_object, const QString& as_objecttype,
                                               const QString& as_band,
                                               const QString& as_properties);
  virtual QString of_get_dw_object_properties(const QString& as_object,
                                              const QString& as_properties);

  // The class name of an object as the settings use it (no namespace).
  static QString className(const QObject* object);
};
