#pragma once
// The open parameter of the print preview (w_printpreview::uf_open), handed
// over as a QVariant holding it; a parameter of any other type is ignored.

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

struct s_w_printpreview {
  // A report definition by name.
  QString s_datawindowname;
  // A report definition as syntax text.
  QString s_dwsyntax;
  // A grid control (report::grid::DataWindow) or a data store
  // (report::Report) whose rows, and when neither text above is given
  // whose definition, the preview copies; objects of other kinds are ignored.
  QPointer<QObject> apo_datasource;
  // Beginning with "invisible" in any letter case: the hidden mode.
  QString s_command;
  // A report file, loaded after all of the above.
  QString s_psrfile;
};

Q_DECLARE_METATYPE(s_w_printpreview)
