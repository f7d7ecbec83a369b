/*
 * Keeps a pointer, not ownership, to the registered frame; a later registration replaces it, and
 * unregistering another frame leaves it alone.
 */
#include "services/unv_frame_ifc.h"

namespace {
unv_frame_ifc* g_open_frame = nullptr;
}

unv_frame_ifc::~unv_frame_ifc() {
  uf_unregister(this);
}

unv_frame_ifc* unv_frame_ifc::uf_open_frame() {
  return g_open_frame;
}

void unv_frame_ifc::uf_register(unv_frame_ifc* frame) {
  g_open_frame = frame;
}

void unv_frame_ifc::uf_unregister(unv_frame_ifc* frame) {
  if (g_open_frame == frame) g_open_frame = nullptr;
}
