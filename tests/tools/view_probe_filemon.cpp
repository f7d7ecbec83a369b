// view_probe's filemon and objectinfo commands: the rows of the file-monitor
// sheet after the mapping, and of the version-control sheet, one a line, the
// grid's data columns in their order, tab-separated.
#include <QStringList>
#include <cstdio>

#include "report/grid/datawindow.h"
#include "tests/tools/view_probe.h"
#include "views/udw_base.h"
#include "views/w_s_filemon.h"
#include "views/w_s_library_object_info.h"

namespace view_probe {

namespace {

void print_rows(const report::grid::DataWindow& grid, int columns) {
  for (long row = 1; row <= grid.report().RowCount(); ++row) {
    QStringList fields;
    for (int column = 1; column <= columns; ++column)
      fields << grid.report().GetItemString(row, column);
    std::fputs(fields.join(QLatin1Char('\t')).toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
  }
}

}  // namespace

int run_filemon(const QStringList& args) {
  if (args.size() != 1) {
    std::fputs("usage: view_probe filemon LOG\n", stderr);
    return 2;
  }
  w_s_filemon sheet;
  sheet.wf_load_file(args[0]);
  // sequence, time, process, request, path, result, other, object
  print_rows(*sheet.dw_filemon, 8);
  return 0;
}

int run_objectinfo(const QStringList& args) {
  if (args.size() != 1) {
    std::fputs("usage: view_probe objectinfo FILE\n", stderr);
    return 2;
  }
  w_s_library_object_info sheet;
  sheet.wf_set_filename(args[0]);
  // library, object, user, flag
  print_rows(*sheet.dw_1, 4);
  return 0;
}

}  // namespace view_probe
