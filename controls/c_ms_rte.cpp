/*
 * Passes the notices of a rich-edit window on to its host and moves text into and out of that
 * window, which the caller hands in with each streaming call. The object keeps just a running
 * number and the notice function, so streaming changes nothing in it.
 */
#include "controls/c_ms_rte.h"

namespace {
uint32_t next_handle = 0;
}

c_ms_rte::c_ms_rte(ParentNotify parentnotify)
    : thishandle_(++next_handle), parentnotify_(std::move(parentnotify)) {}

c_ms_rte::~c_ms_rte() = default;

platform::RichEdit::Procedure c_ms_rte::uf_get_new_wndproc(int16_t ai_wndproc_id) const {
  if (ai_wndproc_id != 1 && ai_wndproc_id != 2) return {};
  // The procedure holds its own copy of the function instead of this object, so it stays callable
  // after the helper is gone.
  ParentNotify notify = parentnotify_;
  return [notify](uint32_t code, int32_t detail) -> std::optional<int32_t> {
    if (!notify) return std::nullopt;
    return notify(code, detail);
  };
}

int16_t c_ms_rte::uf_streamin(platform::RichEdit* al_hwnd, uint32_t al_formatoptions,
                              const QString& as_text) const {
  if (!al_hwnd) return -1;
  al_hwnd->streamIn(al_formatoptions, as_text);
  return 1;
}

int32_t c_ms_rte::uf_streamout_len(const platform::RichEdit* al_hwnd,
                                   uint32_t al_formatoptions) const {
  if (!al_hwnd) return 0;
  return al_hwnd->streamOutLength(al_formatoptions);
}

int32_t c_ms_rte::uf_streamout(const platform::RichEdit* al_hwnd, uint32_t al_formatoptions,
                               QString& as_text, int32_t al_maxsize) const {
  if (!al_hwnd || al_maxsize < 1) return 0;
  QString text = al_hwnd->streamOut(al_formatoptions);
  if (text.size() > al_maxsize) text.truncate(al_maxsize);
  as_text = text;
  return static_cast<int32_t>(text.size());
}
