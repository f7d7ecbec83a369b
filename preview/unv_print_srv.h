#pragma once
// The printer service of the preview: whether the system has a default
// printer and its name (asked through the print dialog in its mode that
// shows nothing), and printing a grid only when there is one. Each operation
// of the preview that checks the printer or prints uses an instance of its
// own, made and gone with the operation. It shows nothing; what it finds
// goes to the trace hook.

#include <QObject>
#include <QString>
#include <cstdint>

#include "platform/print/print_dialog.h"

namespace report::grid {
class DataWindow;
}

class unv_print_srv : public QObject {
  Q_OBJECT

 public:
  // Whether the one-argument uf_print shows the cancel box while printing.
  bool ib_canceldialog = false;

  // The system's print dialog and its extended error (platform/print).
  bool printdlga(platform::print::s_printdlg& pd, platform::print::PrintDialogRecords& records);
  uint32_t commdlgextendederror();

  // Prints the grid with its own print settings when there is a default
  // printer: the grid's print result (1 printed, 0 cancelled, -1 failed);
  // -1 without a default printer.
  int16_t uf_print(report::grid::DataWindow& adw_to_print, bool ab_canceldialog);
  int16_t uf_print(report::grid::DataWindow& adw_to_print);
  // 1 with the default printer's name in `as_defaultprinter`; -1 (the name
  // unchanged) when there is none.
  int16_t uf_get_defaultprinter(QString& as_defaultprinter);
  bool uf_exists_defaultprinter();
};
