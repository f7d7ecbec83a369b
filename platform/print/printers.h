#pragma once
// The printers the program prints on. The default printer is the one the
// printer setup chose last, else the system's default (QPrinterInfo, that is
// CUPS), else a stand-in named "PDF file": Qt's PDF writer, which prints into
// a PDF file, so that printing works on any machine. Tests never reach a
// real printer: they use the stand-in alone, or no printer at all.

#include <QPageLayout>
#include <QString>

namespace platform::print {

// The name of the PDF stand-in.
inline constexpr const char* kPdfPrinterName = "PDF file";

// Where the default printer comes from.
enum class PrinterSource {
  System,      // the setup's choice, the system's default, else the stand-in
  PdfStandIn,  // the stand-in only (tests)
  None,        // no printer at all (tests)
};
void setPrinterSource(PrinterSource source);
PrinterSource printerSource();

// The default printer's name; empty only when there is no printer at all.
QString defaultPrinterName();
// Whether `name` is the PDF stand-in (which prints into files only).
bool isPdfPrinter(const QString& name);

// The printer setup chose `name` (the stand-in's name for its PDF output).
void setChosenPrinter(const QString& name);
// Counts the changes of the default printer's choice, so that what was
// worked out from it (pages laid out on its paper) can tell it is stale.
int printerGeneration();

// The whole sheet of `printer` (empty: the default printer), margins 0, in
// `paper_size` (a paper code of the system's device record: 1 Letter,
// 5 Legal, 8 A3, 9 A4, 11 A5 ...; 0 or an unknown code: the printer's own
// paper) and `orientation` (1 landscape, 2 portrait, 0 the printer's own,
// which is portrait). The stand-in's own paper is A4, or Letter where the
// locale measures in inches.
QPageLayout pageLayout(const QString& printer, int paper_size, int orientation);

}  // namespace platform::print
