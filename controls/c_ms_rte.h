#pragma once
// The rich-edit control's helper object: the procedures through which the
// rich-edit window reports its notices to the host control, and the streaming
// of text into and out of the window. One per ucst_ms_rte, created before the
// rich-edit window and destroyed after it.

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/richedit/rich_edit.h"

class c_ms_rte {
 public:
  // The host's notice entry: code and detail in, nullopt (not handled) or the
  // answer out.
  using ParentNotify = std::function<std::optional<int32_t>(uint32_t wparam, int32_t lparam)>;

  explicit c_ms_rte(ParentNotify parentnotify);
  ~c_ms_rte();
  c_ms_rte(const c_ms_rte&) = delete;
  c_ms_rte& operator=(const c_ms_rte&) = delete;

  // The procedure with the given id: 1 for the rich-edit window itself (Tab
  // and focus loss), 2 for its host (background request, change and
  // selection change). Both hand their notices to the host's parentnotify.
  platform::RichEdit::Procedure uf_get_new_wndproc(int16_t ai_wndproc_id) const;

  // Puts `as_text` into the window in `al_formatoptions` (plain or RTF; the
  // selection only with the selection flag). Returns 1, or -1 without window.
  int16_t uf_streamin(platform::RichEdit* al_hwnd, uint32_t al_formatoptions,
                      const QString& as_text) const;
  // The number of characters that uf_streamout yields in that format.
  int32_t uf_streamout_len(const platform::RichEdit* al_hwnd, uint32_t al_formatoptions) const;
  // Writes the window's text (plain; the selection only with the selection
  // flag) into `as_text`, at most `al_maxsize` characters. Returns the count.
  int32_t uf_streamout(const platform::RichEdit* al_hwnd, uint32_t al_formatoptions,
                       QString& as_text, int32_t al_maxsize) const;

  uint32_t thishandle() const { return thishandle_; }

 private:
  uint32_t thishandle_;
  ParentNotify parentnotify_;
};
