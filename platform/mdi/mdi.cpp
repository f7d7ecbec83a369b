/*
 * Queues a named event for the registered frame's window, or answers -1 without one.
 */
#include "platform/mdi/mdi.h"

#include <QWidget>

#include "platform/mdi/named_event.h"

namespace platform::mdi {

int postToFrame(const QString& event) {
  Frame* open = frame();
  if (!open) return -1;
  return platform::postEvent(open->frameWindow(), event);
}

}  // namespace platform::mdi
