/*
 * Gives the block dump tests a library file to read and mouse clicks on a scroll bar's arrows. The
 * file lies in the temporary folder that LibraryFile owns and that goes with it, so the structure
 * must outlive the use of its path. Clicks are sent straight to the bar and handled before the
 * call returns, so a test can check the result at once.
 */
#include "tests/controls/blockdump_util.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace blockdump_test {

void writeLibrary(LibraryFile& file, uint32_t host_prefix) {
  fixtures::LibraryBuilder b;
  b.comment("Order entry library").time(0x3A2B1C0D).host_prefix(host_prefix);
  // The 700 filler characters make this entry's text longer than 512 bytes.
  b.add_entry("w_main.srw", std::string(700, 'x') + "forward\r\nglobal type w_main from window",
              "Main window", "0600", 0x39000000);
  b.add_entry("d_orders.srd", "release 6;\r\ndatawindow(units=0)", "", "0600", 0x39100000);
  b.add_entry("f_total.srf", "global function long f_total ()", "Sums \x01\x14\x15 up", "0600",
              0x39200000);
  file.path = file.dir.filePath(QStringLiteral("order.exe")).toStdString();
  file.lib = b.write(file.path);
}

void clickArrow(QScrollBar* bar, bool right, Qt::KeyboardModifiers mods) {
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.orientation = Qt::Horizontal;
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  opt.sliderPosition = opt.sliderValue = bar->value();
  opt.pageStep = bar->pageStep();
  opt.singleStep = bar->singleStep();
  opt.rect = QRect(QPoint(0, 0), bar->size());
  // The style decides where the arrows lie, so it is asked for the rectangle, using the bar's own
  // range and size.
  const QRect r = bar->style()->subControlRect(
      QStyle::CC_ScrollBar, &opt, right ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine,
      bar);
  const QPointF at = r.center();
  QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, mods);
  QApplication::sendEvent(bar, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, mods);
  QApplication::sendEvent(bar, &release);
}

}  // namespace blockdump_test
