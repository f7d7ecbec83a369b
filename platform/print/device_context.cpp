/*
 * Answers the capability queries by taking the figures once, when a context is made, and returning
 * the stored numbers afterwards. DeviceContexts makes a printer context from a name or a screen
 * context from a window; neither keeps the QPrinter or the widget. A process-wide pointer decides
 * which DeviceContexts object hands them out.
 */
#include "platform/print/device_context.h"

#include <QPrinter>
#include <QWidget>

#include "platform/print/printers.h"

namespace platform::print {

namespace {

// A printer's capabilities, read once from a QPrinter for it.
class PrinterContext : public DeviceContext {
 public:
  explicit PrinterContext(const QString& name) {
    QPrinter printer(QPrinter::HighResolution);
    if (isPdfPrinter(name))
      printer.setOutputFormat(QPrinter::PdfFormat);
    else
      printer.setPrinterName(name);
    printer.setPageLayout(pageLayout(name, 0, 0));
    resolution_ = printer.resolution();
    // The resolution is read first because the sheet is converted with it: Letter, 8.5 by 11
    // inches, at 600 dpi gives 5100 by 6600. The full rectangle leaves margins out of account.
    sheet_ = printer.pageLayout().fullRectPixels(resolution_).size();
  }
  int getDeviceCaps(int index) const override {
    switch (index) {
      case LOGPIXELSX:
      case LOGPIXELSY:
        return resolution_;
      case PHYSICALWIDTH:
        return sheet_.width();
      case PHYSICALHEIGHT:
        return sheet_.height();
      default:
        return 0;
    }
  }

 private:
  int resolution_ = 0;
  QSize sheet_;
};

class ScreenContext : public DeviceContext {
 public:
  explicit ScreenContext(const QWidget& window)
      : dpi_x_(window.logicalDpiX()), dpi_y_(window.logicalDpiY()) {}
  int getDeviceCaps(int index) const override {
    return index == LOGPIXELSX ? dpi_x_ : index == LOGPIXELSY ? dpi_y_ : 0;
  }

 private:
  int dpi_x_, dpi_y_;
};

// Returned by reference so that setCurrent can assign through it. The pointer is neither locked
// nor owned, so an installed object must outlive its use.
DeviceContexts*& installed() {
  static DeviceContexts* contexts = nullptr;
  return contexts;
}

}  // namespace

std::unique_ptr<DeviceContext> DeviceContexts::printer(const QString& printer) const {
  if (printer.isEmpty()) return nullptr;
  return std::make_unique<PrinterContext>(printer);
}

std::unique_ptr<DeviceContext> DeviceContexts::screen(const QWidget* window) const {
  if (!window) return nullptr;
  return std::make_unique<ScreenContext>(*window);
}

DeviceContexts& DeviceContexts::current() {
  static DeviceContexts qt;
  return installed() ? *installed() : qt;
}

void DeviceContexts::setCurrent(DeviceContexts* contexts) {
  installed() = contexts;
}

}  // namespace platform::print
