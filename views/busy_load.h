#pragma once
// Long loads that must not freeze the window. The library engine reads a file
// synchronously; run_busy() runs such a load on a worker thread and waits for
// it, so that the caller still sees a synchronous call with the engine's own
// results. A load that is done within `delay_ms` is waited for without
// touching the event loop at all. A longer one shows a busy progress dialog
// over `parent` and keeps the windows painting until it is done; user input is
// held back meanwhile, so nothing can reach the object being loaded.
//
// `work` must not touch widgets: it runs on the worker thread. Whatever it
// throws is thrown again on the calling thread.

#include <QString>
#include <functional>

class QWidget;

namespace views {

void run_busy(QWidget* parent, const QString& label, const std::function<void()>& work,
              int delay_ms = 400);

// True while run_busy() waits for a load (a sheet refuses to close meanwhile).
bool busy_running();

}  // namespace views
