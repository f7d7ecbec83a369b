/*
 * Checks that there are pages to print and somewhere to put them, then has ReportPagePainter paint
 * them. A printer takes the pages directly, a file through a PDF writer on a replacement file that
 * is committed only after a complete print. The painter's result code is passed on to the caller.
 */
#include "report/report_print_job.h"

#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>
#include <memory>

#include "platform/os/os.h"
#include "report/report.h"

namespace report {

QString ReportPrintJob::title() const {
  const QString& name = report_.definition().print.documentname;
  return name.isEmpty() ? report_.dataObject() : name;
}

int ReportPrintJob::print(const PrintTarget& target, const PageStep& step) const {
  if (report_.printPages().empty()) return -1;
  if (!target.file.isEmpty()) return printToFile(target.file, target.layout, step);
  if (!target.printer) return -1;  // the PDF stand-in needs a file
  return ReportPagePainter(report_).print(*target.printer, step);
}

int ReportPrintJob::printToFile(const QString& file, const QPageLayout& layout,
                                const PageStep& step) const {
  std::unique_ptr<QSaveFile> out = platform::os::openReplacement(file);
  if (!out) return -1;
  int rc = -1;
  {
    // The block ends the writer before the file is cancelled or committed below, because the
    // writer works on that file by pointer.
    QPdfWriter writer(out.get());
    writer.setPageLayout(layout);
    writer.setResolution(600);
    writer.setTitle(title());
    writer.setCreator(QStringLiteral("Vendrak"));
    rc = ReportPagePainter(report_).print(writer, step);
  }
  if (rc != 1) {
    out->cancelWriting();
    return rc;
  }
  return out->commit() ? 1 : -1;
}

}  // namespace report
