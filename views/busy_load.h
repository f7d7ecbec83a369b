#pragma once
// Long loads that must not freeze the window. The library engine reads a file
// synchronously; run_busy() runs such a load on a worker thread and waits for
// it, so that the caller still sees a synchronous call with the engine's own
// results. A load that is done within `delay_ms` is waited for without
// touching the event loop at all. A longer one shows a busy progress dialog
// over `parent` and keeps the windows painting and the timers and sockets
// served until it is done; user input that arrives meanwhile is discarded, so
// nothing the user does can reach the object being loaded (a dialog that some
// other handler opens during the wait still takes its input).
//
// Whatever would start another load or show a dialog meanwhile waits until
// the load has ended: callers queue it with run_when_idle() or
// defer_while_busy(). Everything here runs on the user-interface thread.
//
// `work` must not touch widgets: it runs on the worker thread. Nothing it
// throws leaves run_busy(): the failure is told in a message box titled
// "FileOpen" ("<subject> could not be read: not enough memory." for a lack of
// memory, else "<subject> could not be read."), shown once the current
// event's handler has returned and no load runs, and run_busy() answers
// false; true when the work ran to its end.

#include <QString>
#include <exception>
#include <functional>

class QObject;
class QWidget;

namespace views {

// `subject`: what the work reads (a file's path), named in the message.
bool run_busy(QWidget* parent, const QString& label, const QString& subject,
              const std::function<void()>& work, int delay_ms = 400);
// The same without a subject: the message reads "<label> could not be
// finished." (the label without its closing " ...").
bool run_busy(QWidget* parent, const QString& label, const std::function<void()>& work,
              int delay_ms = 400);

// The hourglass pointer while it lives (around work on the user-interface
// thread that may take a moment).
struct hourglass {
  hourglass();
  ~hourglass();
  hourglass(const hourglass&) = delete;
  hourglass& operator=(const hourglass&) = delete;
};

// What run_busy() tells when work on `subject` threw `failure`:
// "<subject> could not be read: not enough memory." for a lack of memory,
// else "<subject> could not be read.".
QString read_failure_text(const QString& subject, const std::exception_ptr& failure);

// True while run_busy() waits for a load (a sheet refuses to close meanwhile).
bool busy_running();

// Runs `fn` once the current event's handler has returned and no load is
// running, in the order queued; not at all when `context` is destroyed first.
void run_when_idle(QObject* context, std::function<void()> fn);

// Shows `text` in a message box titled "FileOpen" with the exclamation
// icon, queued as run_when_idle() queues it.
void tell_when_idle(QObject* context, const QString& text);

// While a load is running: queues `fn` as run_when_idle() does and answers
// true. Otherwise false, and the caller goes on at once.
bool defer_while_busy(QObject* context, std::function<void()> fn);

}  // namespace views
