#pragma once
// A print of a report: the pages its print settings select, in their print
// order (page range, odd or even, copies, collation), painted by the page
// painter onto a printer or into a PDF file. The job asks nobody anything:
// the printer, the file and the paper come from its caller, and the cancel
// is the caller's step, asked before each page. It reads the report only.

#include <QPageLayout>
#include <QString>

#include "report/report_page_painter.h"

class QPagedPaintDevice;

namespace report {

class Report;

// Where the pages of a print go.
struct PrintTarget {
  // The device of the printer the print goes to, made and set up for this
  // print by the caller (one copy: the copies are in the page order). Null
  // for the PDF stand-in, which prints into files only.
  QPagedPaintDevice* printer = nullptr;
  // The PDF file the pages are written into, whatever the printer; empty:
  // onto the printer itself.
  QString file;
  // The pages of the PDF file: the printer's sheet in the paper size and
  // orientation of the print settings.
  QPageLayout layout;
};

class ReportPrintJob {
 public:
  using PageStep = ReportPagePainter::PageStep;

  explicit ReportPrintJob(const Report& report) : report_(report) {}

  // The name the print goes by (the spooled document's name, the PDF file's
  // title): the print settings' document name, else the definition's name.
  QString title() const;

  // Prints into `target.file` when it names one, else onto
  // `target.printer`. The PDF file is written as every file of the engine is
  // (platform::os::openReplacement): it replaces the old one only when the
  // print is whole, never a file with a library suffix by its own name or at
  // the end of its links. `step` (may be empty) is asked before each page and
  // stops the print when it answers false. 1 printed; 0 stopped by `step`
  // (the file left as it was; what the printer took of the pages before is
  // the caller's to abort); -1 failed: no page selected, neither a file nor a
  // printer, the file refused, or the device failed.
  int print(const PrintTarget& target, const PageStep& step = {}) const;

 private:
  int printToFile(const QString& file, const QPageLayout& layout, const PageStep& step) const;

  const Report& report_;
};

}  // namespace report
