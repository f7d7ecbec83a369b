#include "platform/mdi/mdi.h"

#include <QWidget>

#include "platform/mdi/named_event.h"

namespace platform::mdi {

namespace {
Frame* g_frame = nullptr;
MenuRouting* g_routing = nullptr;
}  // namespace

Frame* frame() {
  return g_frame;
}
void setFrame(Frame* f) {
  g_frame = f;
}

int postToFrame(const QString& event) {
  if (!g_frame) return -1;
  return platform::postEvent(g_frame->frameWindow(), event);
}

MenuRouting* menuRouting() {
  return g_routing;
}
void setMenuRouting(MenuRouting* routing) {
  g_routing = routing;
}

}  // namespace platform::mdi
