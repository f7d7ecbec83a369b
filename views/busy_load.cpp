#include "views/busy_load.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <exception>
#include <memory>

namespace views {

namespace {
int g_running = 0;

struct RunningGuard {
  RunningGuard() { ++g_running; }
  ~RunningGuard() { --g_running; }
};
}  // namespace

bool busy_running() {
  return g_running > 0;
}

void run_busy(QWidget* parent, const QString& label, const std::function<void()>& work,
              int delay_ms) {
  RunningGuard guard;
  std::exception_ptr failure;
  std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  thread->start();

  if (!thread->wait(QDeadlineTimer(delay_ms < 0 ? 0 : delay_ms))) {
    QProgressDialog progress(label, QString(), 0, 0, parent);
    progress.setWindowTitle(QCoreApplication::applicationName().isEmpty()
                                ? QStringLiteral("Vendrak")
                                : QCoreApplication::applicationName());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setCancelButton(nullptr);  // the engine's load cannot be interrupted
    progress.setAutoClose(false);
    progress.show();
    while (!thread->wait(QDeadlineTimer(30)))
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 30);
    progress.hide();
  }
  thread.reset();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace views
