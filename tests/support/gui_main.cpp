// main() of the GUI tests: a QApplication on the offscreen platform and a
// FakeUi installed for the whole run, so that no dialog ever waits for a
// person; printing goes to the PDF stand-in only, never to a real printer.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QThreadPool>

#include "platform/print/printers.h"
#include "tests/support/fake_ui.h"
#include "tests/support/gui_test.h"

namespace testing_support {
FakeUi& globalUi() {
  static FakeUi ui;
  return ui;
}
}  // namespace testing_support

namespace {

// Threads of this process that the system still has, this one included.
int threads_alive() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return 1;
  int n = 0;
  while (const dirent* entry = ::readdir(tasks))
    if (entry->d_name[0] != '.') ++n;
  ::closedir(tasks);
  return n;
}

// Qt's thread pools (the painter rasterizes on one) end their threads when
// they are destroyed, but a pool's wait returns before the system has taken
// such a thread down. The leak check at exit stops every thread and reads
// its stack; one met halfway out brings the check itself down. So the run
// ends only once those threads are gone, for two seconds at most.
void wait_for_pooled_threads() {
  for (int waited_ms = 0; threads_alive() > 1 && waited_ms < 2000; waited_ms += 5) ::usleep(5000);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int result = 0;
  {
    QApplication app(argc, argv);
    platform::Ui::setCurrent(&testing_support::globalUi());
    platform::print::setPrinterSource(platform::print::PrinterSource::PdfStandIn);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
    QThreadPool::globalInstance()->waitForDone();
  }
  wait_for_pooled_threads();
  return result;
}
