#include "platform/print/print.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

#include "platform/ui/ui.h"

namespace platform {

QPrinter& currentPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

int printSetup() {
  return Ui::current().printSetup(currentPrinter());
}

int printWindow(QWidget* window, int x, int y) {
  if (!window) return -1;
  QPrinter& printer = currentPrinter();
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
  painter.end();
  return 1;
}

}  // namespace platform
