/*
 * Asks the print dialog for the default printer and lets a grid print only when there is one.
 * uf_get_defaultprinter does the asking; uf_exists_defaultprinter and uf_print build on its
 * result, 1 or -1, and drop the name.
 */
#include "preview/unv_print_srv.h"

#include "report/grid/datawindow.h"
#include "services/gf_tst_trace.h"

bool unv_print_srv::printdlga(platform::print::s_printdlg& pd,
                              platform::print::PrintDialogRecords& records) {
  return platform::print::printdlga(pd, records);
}

uint32_t unv_print_srv::commdlgextendederror() {
  return platform::print::commdlgextendederror();
}

int16_t unv_print_srv::uf_get_defaultprinter(QString& as_defaultprinter) {
  // Stays -1 unless the dialog call succeeds, so the last trace line is written only for a missing
  // printer.
  int16_t li_rc = -1;
  platform::print::s_printdlg lstr_printdlg;
  platform::print::PrintDialogRecords lstr_records;
  lstr_printdlg.l_flags = platform::print::PD_RETURNDEFAULT;
  // The structure has to carry its own size before the call.
  lstr_printdlg.l_struct_size = sizeof(platform::print::s_printdlg);
  const QString prn = QStringLiteral("PRN");
  if (!printdlga(lstr_printdlg, lstr_records)) {
    // The extended error belongs to the latest dialog call, so it is read before any other.
    gf_tst_trace(this, prn,
                 QStringLiteral("PrintDlgA -> CommDlgExtendedError =") +
                     QString::number(commdlgextendederror()));
  } else {
    // The records are the program's own: the name comes whole, not cut to
    // the device record's 32 bytes.
    as_defaultprinter = lstr_records.device_name;
    gf_tst_trace(this, prn,
                 QStringLiteral("Standarddrucker aus PrintDlg ist ") + as_defaultprinter);
    li_rc = 1;
  }
  if (li_rc == -1) gf_tst_trace(this, prn, QStringLiteral("Drucker nicht vorhanden"));
  return li_rc;
}

bool unv_print_srv::uf_exists_defaultprinter() {
  QString ls_printer;
  return uf_get_defaultprinter(ls_printer) == 1;
}

int16_t unv_print_srv::uf_print(report::grid::DataWindow& adw_to_print, bool ab_canceldialog) {
  QString ls_printer;
  // Returns before the grid is touched, so this -1 looks the same to the caller as a failed print.
  if (uf_get_defaultprinter(ls_printer) != 1) return -1;
  return static_cast<int16_t>(adw_to_print.Print(ab_canceldialog));
}

int16_t unv_print_srv::uf_print(report::grid::DataWindow& adw_to_print) {
  return uf_print(adw_to_print, ib_canceldialog);
}
