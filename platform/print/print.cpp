#include "platform/print/print.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "platform/os/os.h"
#include "platform/print/printers.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {

std::unique_ptr<QPrinter>& printer_slot() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

// A new printer with the settings of `old`.
std::unique_ptr<QPrinter> renewed(const QPrinter& old) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(old.outputFormat());
  if (old.outputFormat() == QPrinter::NativeFormat) printer->setPrinterName(old.printerName());
  printer->setOutputFileName(old.outputFileName());
  printer->setPageLayout(old.pageLayout());
  printer->setCopyCount(old.copyCount());
  printer->setCollateCopies(old.collateCopies());
  printer->setDuplex(old.duplex());
  printer->setColorMode(old.colorMode());
  printer->setPageOrder(old.pageOrder());
  printer->setFullPage(old.fullPage());
  printer->setDocName(old.docName());
  return printer;
}

}  // namespace

QPrinter& currentPrinter() {
  std::unique_ptr<QPrinter>& printer = printer_slot();
  if (!printer) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  } else if (printer->printerState() != QPrinter::Idle) {
    // A job that could not be opened or did not end leaves the printer
    // active (or aborted, or in error) for good: it would refuse every later
    // job and every change of its settings.
    printer = renewed(*printer);
  }
  return *printer;
}

int printSetup() {
  QPrinter& printer = currentPrinter();
  const int rc = Ui::current().printSetup(printer);
  // The printer chosen becomes the program's default printer.
  if (rc == 1)
    print::setChosenPrinter(printer.outputFormat() == QPrinter::PdfFormat
                                ? QString::fromLatin1(print::kPdfPrinterName)
                                : printer.printerName());
  return rc;
}

int printWindow(QWidget* window, int x, int y) {
  if (!window) return -1;
  QPrinter& printer = currentPrinter();
  // Into a file as every save writes one: never a library, by its name or
  // behind a link, and never through a link that may not be followed; the
  // job writes the file the name finally leads to.
  const QString file = printer.outputFileName();
  if (!file.isEmpty()) {
    const os::WriteTarget target = os::writeTarget(file);
    if (os::isLibraryName(file) || os::isLibraryName(target.path) ||
        target.kind == os::WriteTarget::Kind::Other)
      return -1;
    printer.setOutputFileName(target.path);
  }
  struct RestoreName {
    QPrinter& printer;
    QString file;
    ~RestoreName() {
      if (!file.isEmpty() && printer.printerState() != QPrinter::Active)
        printer.setOutputFileName(file);
    }
  } restore{printer, file};
  QPainter painter;
  if (!painter.begin(&printer)) return -1;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const double dpi = printer.resolution();
  const QPointF origin(x * dpi / 1000.0, y * dpi / 1000.0);
  // The window's screen pixels become printer pixels at the screen's density.
  const double screen_dpi = std::max(1, window->logicalDpiX());
  double scale = dpi / screen_dpi;
  const QSizeF printed(window->width() * scale, window->height() * scale);
  const double fit = std::min({1.0, (page.width() - origin.x()) / printed.width(),
                               (page.height() - origin.y()) / printed.height()});
  if (fit > 0) scale *= fit;
  painter.translate(origin);
  painter.scale(scale, scale);
  window->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  return painter.end() ? 1 : -1;
}

}  // namespace platform
