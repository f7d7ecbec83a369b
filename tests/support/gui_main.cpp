// main() of the GUI tests: a QApplication on the offscreen platform and a
// FakeUi installed for the whole run, so that no dialog ever waits for a
// person; printing goes to the PDF stand-in only, never to a real printer.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/print/printers.h"
#include "tests/support/fake_ui.h"
#include "tests/support/gui_test.h"

namespace testing_support {
FakeUi& globalUi() {
  static FakeUi ui;
  return ui;
}
}  // namespace testing_support

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::Ui::setCurrent(&testing_support::globalUi());
  platform::print::setPrinterSource(platform::print::PrinterSource::PdfStandIn);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
