#include "views/busy_load.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/ui/input_blocker.h"
#include "platform/ui/ui.h"

namespace views {

namespace {

// A count and not a flag: a handler run during the wait may call run_busy() itself, and the outer
// load is still running when the inner one ends.
int g_running = 0;

struct idle_call {
  QPointer<QObject> context;
  std::function<void()> fn;
};
// Calls that came due while a load was running; posted again when it ends.
std::vector<idle_call> g_waiting;

void post_idle(QObject* context, std::function<void()> fn) {
  QMetaObject::invokeMethod(
      context,
      [context, fn = std::move(fn)]() mutable {
        // A load may have begun since it was queued: its wait runs posted
        // calls too.
        if (busy_running())
          g_waiting.push_back({context, std::move(fn)});
        else
          fn();
      },
      Qt::QueuedConnection);
}

struct RunningGuard {
  RunningGuard() { ++g_running; }
  ~RunningGuard() {
    if (--g_running > 0) return;
    // The list is emptied before the calls are posted. Each one goes through the event queue
    // again, so its busy check is repeated in case another load has begun by then.
    std::vector<idle_call> due = std::exchange(g_waiting, {});
    for (idle_call& call : due)
      if (call.context) post_idle(call.context, std::move(call.fn));
  }
};

}  // namespace

hourglass::hourglass() {
  platform::Ui::current().setPointer(platform::Pointer::HourGlass);
}

hourglass::~hourglass() {
  platform::Ui::current().setPointer(platform::Pointer::Arrow);
}

bool busy_running() {
  return g_running > 0;
}

void run_when_idle(QObject* context, std::function<void()> fn) {
  if (context && fn) post_idle(context, std::move(fn));
}

void tell_when_idle(QObject* context, const QString& text) {
  run_when_idle(context, [text] {
    platform::Ui::current().messageBox(QStringLiteral("FileOpen"), text,
                                       platform::Icon::Exclamation);
  });
}

bool defer_while_busy(QObject* context, std::function<void()> fn) {
  if (!busy_running()) return false;
  // The answer is true even for a null context or an empty fn, although nothing is queued then.
  run_when_idle(context, std::move(fn));
  return true;
}

namespace {

bool out_of_memory(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (const std::length_error&) {  // more than a container can ever hold
    return true;
  } catch (...) {
    return false;
  }
}

// Runs `work` behind the busy dialog; what it threw, or null.
std::exception_ptr run_waiting(QWidget* parent, const QString& label,
                               const std::function<void()>& work, int delay_ms) {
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
    // A title and nothing to press: the load cannot be interrupted, and a
    // box that waits has nothing to minimize, maximize or resize.
    QProgressDialog progress(label, QString(), 0, 0, parent,
                             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    progress.setWindowTitle(QStringLiteral("Vendrak"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setCancelButton(nullptr);
    progress.setAutoClose(false);
    progress.setFixedSize(progress.sizeHint());
    progress.show();
    {
      platform::InputBlocker blocker(&progress);
      while (!thread->wait(QDeadlineTimer(30)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    }
    progress.hide();
  }
  thread.reset();
  return failure;
}

// "<subject> <done>[: not enough memory].", `done` being "could not be read"
// or the like.
QString failure_text(const QString& subject, const QString& done,
                     const std::exception_ptr& failure) {
  QString text = subject + QLatin1Char(' ') + done;
  if (out_of_memory(failure)) text += QStringLiteral(": not enough memory");
  return text + QLatin1Char('.');
}

// Tells the user that the work on `subject` failed, once the handler that
// ran it has returned.
bool told(const std::exception_ptr& failure, const QString& subject, const QString& done) {
  if (!failure) return true;
  tell_when_idle(qApp, failure_text(subject, done, failure));
  return false;
}

}  // namespace

QString read_failure_text(const QString& subject, const std::exception_ptr& failure) {
  return failure_text(subject, QStringLiteral("could not be read"), failure);
}

bool run_busy(QWidget* parent, const QString& label, const QString& subject,
              const std::function<void()>& work, int delay_ms) {
  return told(run_waiting(parent, label, work, delay_ms), subject,
              QStringLiteral("could not be read"));
}

bool run_busy(QWidget* parent, const QString& label, const std::function<void()>& work,
              int delay_ms) {
  QString what = label;
  if (what.endsWith(QLatin1String(" ..."))) what.chop(4);
  return told(run_waiting(parent, label, work, delay_ms), what,
              QStringLiteral("could not be finished"));
}

}  // namespace views
