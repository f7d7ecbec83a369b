#pragma once
// The rich-edit control of the block dump panes: a host frame with a
// rich-edit window (platform::RichEdit) that fills it, offering its text
// operations under the names of the platform's rich-text control, so that the
// menu-command service treats it as one (typeof answers 90 and the five edit
// commands, canundo, selectedtext and uf_get_displayonly are invokable by
// name).
//
// The owner sets the host's properties (textcolor, backcolor, scroll bars,
// font, border) and then raises constructor(), which builds the rich-edit
// window; until then pastetext and pastertf keep their text as the pending
// text. The keyboard focus lives in the rich-edit window; its parentWidget()
// is this control.
//
// Colours are 0x00BBGGRR values (a high byte of 0x02, 0x04 or 0x20 names the
// window-text, button-face or transparent colour).

#include <QFrame>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>

#include "controls/c_ms_rte.h"
#include "platform/richedit/rich_edit.h"

class ucst_ms_rte : public QFrame {
  Q_OBJECT

 public:
  static constexpr uint32_t kWindowText = 33554432;  // 0x02000000
  static constexpr uint32_t kButtonFace = 67108864;  // 0x04000000

  explicit ucst_ms_rte(QWidget* parent = nullptr);
  ~ucst_ms_rte() override;

  // Host properties (read at construction: scroll bars; textcolor is given
  // to the whole text then; backcolor answers the background request).
  uint32_t textcolor = kWindowText;
  uint32_t backcolor = kButtonFace;
  bool hscrollbar = false;
  bool vscrollbar = false;
  void setBorder(bool border);

  // The rich-edit window, null until constructed.
  platform::RichEdit* window() const { return il_hwnd; }
  bool isConstructed() const { return !il_hwnd.isNull(); }
  const QString& pendingText() const { return is_rtf_initial_paste; }

  // Platform events.
  Q_INVOKABLE void constructor();
  Q_INVOKABLE void destructor();
  Q_INVOKABLE bool enable(bool enable);
  Q_INVOKABLE void getfocus();
  Q_INVOKABLE void rbuttondown(uint32_t flags, int16_t xpos, int16_t ypos);
  // The notice protocol: nullopt when the notice is not handled, else the
  // answer (0 where the notice has none).
  Q_INVOKABLE std::optional<int32_t> parentnotify(uint32_t wparam, int32_t lparam);

  // Hooks, for holders that derive from the control.
  Q_INVOKABLE virtual void rte_constructor_pre() {}
  Q_INVOKABLE virtual void rte_constructor_post() {}
  Q_INVOKABLE virtual void rte_destructor() {}
  Q_INVOKABLE virtual void rte_resize(uint32_t, int16_t, int16_t) {}
  Q_INVOKABLE virtual void rte_getfocus() {}
  Q_INVOKABLE virtual void rte_rbuttondown(uint32_t, int16_t, int16_t) {}
  Q_INVOKABLE virtual void rte_selectionchanged() {}
  Q_INVOKABLE virtual void rte_editchanged() {}
  // 1: the Tab was dealt with.
  Q_INVOKABLE virtual int32_t rte_tabout(int32_t al_direction);
  Q_INVOKABLE virtual void rte_losefocus() {}

  // Functions.
  Q_INVOKABLE void uf_constructor();
  Q_INVOKABLE void uf_destructor();
  Q_INVOKABLE void uf_reset_font();
  Q_INVOKABLE bool uf_enable(bool ab_flag);

  // Text operations, under the rich-text control's names.
  Q_INVOKABLE int typeof() const { return 90; }
  Q_INVOKABLE int32_t cut();
  Q_INVOKABLE int32_t copy();
  Q_INVOKABLE int32_t paste();
  Q_INVOKABLE int32_t clear();
  Q_INVOKABLE int16_t undo();
  Q_INVOKABLE bool canundo() const;
  // Selects from line `fromline` (1-based) character `fromchar` to line
  // `toline` character `tochar`; a character number may reach past its line
  // (a row break counts one). -1 for arguments out of range.
  Q_INVOKABLE int32_t selecttext(int32_t fromline, int32_t fromchar, int32_t toline,
                                 int32_t tochar);
  Q_INVOKABLE int16_t settextcolor(uint32_t al_color, bool ab_selected);
  Q_INVOKABLE int16_t setbackcolor(uint32_t al_color, bool ab_selected);
  Q_INVOKABLE int16_t setcolor(uint32_t al_textcolor, uint32_t al_backcolor, bool ab_selected);
  Q_INVOKABLE int32_t pastetext(const QString& as_text, bool selected);
  Q_INVOKABLE int32_t pastertf(const QString& as_text, bool selected);
  Q_INVOKABLE int32_t pastertf(const QString& as_text);
  Q_INVOKABLE void uf_set_background(uint32_t al_color);
  Q_INVOKABLE QString selectedtext() const;
  Q_INVOKABLE QString copytext(bool ab_selected) const;
  Q_INVOKABLE bool uf_get_displayonly() const { return ib_displayonly; }
  // Makes the text read-only (and answers so): cut, paste, clear and undo
  // then change nothing.
  Q_INVOKABLE void uf_set_displayonly(bool ab_displayonly);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int32_t load(const QString& as_text, uint32_t format);
  int16_t charformat(bool ab_selected, const platform::RichEdit::CharFormat& format);
  void fitChild();

  bool ib_displayonly = false;
  QString is_rtf_initial_paste;
  QPointer<platform::RichEdit> il_hwnd;
  std::unique_ptr<c_ms_rte> inv_rtf_callback;
  // The procedures replaced at construction, put back at destruction.
  platform::RichEdit::Procedure stored_window_procedure_;
  platform::RichEdit::Procedure stored_parent_procedure_;
  bool procedures_replaced_ = false;
};
