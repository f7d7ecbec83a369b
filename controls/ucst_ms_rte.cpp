/*
 * Runs a rich-edit window inside a frame and turns what it reports into rte_ events.
 * uf_constructor builds the helper, then the window; until then text given to load waits in
 * is_rtf_initial_paste and the other text operations have no effect. Notices return through the
 * helper's procedures to parentnotify, while focus gain comes through eventFilter and the right
 * button through a signal. uf_destructor takes this apart again.
 */
#include "controls/ucst_ms_rte.h"

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>

#include "controls/layout_units.h"

using platform::RichEdit;

ucst_ms_rte::ucst_ms_rte(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  resize(layout_units::x(1696), layout_units::y(708));
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(8);
  f.setStyleHint(QFont::SansSerif);
  setFont(f);
}

ucst_ms_rte::~ucst_ms_rte() {
  destructor();
}

void ucst_ms_rte::setBorder(bool border) {
  setFrameStyle(border ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
  // A changed frame style changes the contents rectangle without a resize of this widget, so the
  // child is fitted here.
  fitChild();
}

void ucst_ms_rte::constructor() {
  uf_constructor();
}

void ucst_ms_rte::destructor() {
  // uf_destructor leaves both members empty, so an explicit call followed by the C++ destructor
  // tears down once.
  if (inv_rtf_callback || il_hwnd) uf_destructor();
}

void ucst_ms_rte::uf_constructor() {
  if (inv_rtf_callback) return;  // built once
  inv_rtf_callback = std::make_unique<c_ms_rte>(
      [this](uint32_t wparam, int32_t lparam) { return parentnotify(wparam, lparam); });
  rte_constructor_pre();

  auto* hwnd = new RichEdit(this);
  hwnd->setObjectName(QStringLiteral("richedit"));
  hwnd->setHorizontalScrollBarPolicy(hscrollbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  hwnd->setVerticalScrollBarPolicy(vscrollbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  hwnd->setReadOnly(ib_displayonly);
  if (ib_displayonly) {
    hwnd->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  // Set before the calls below, because fitChild, uf_reset_font and charformat skip their work
  // while il_hwnd is null.
  il_hwnd = hwnd;
  fitChild();
  setFocusProxy(hwnd);
  hwnd->installEventFilter(this);
  connect(hwnd, &RichEdit::rightButtonPressed, this, [this](uint32_t flags, int x, int y) {
    rbuttondown(flags, static_cast<int16_t>(x), static_cast<int16_t>(y));
  });

  uf_reset_font();
  uf_set_background(backcolor);
  settextcolor(textcolor, false);

  stored_parent_procedure_ = hwnd->setParentProcedure(inv_rtf_callback->uf_get_new_wndproc(2));
  stored_window_procedure_ = hwnd->setWindowProcedure(inv_rtf_callback->uf_get_new_wndproc(1));
  procedures_replaced_ = true;
  // uf_set_background ran before the procedures were in place; from here on parentnotify can
  // answer a background request with backcolor.
  hwnd->refreshBackground();

  if (!is_rtf_initial_paste.isEmpty()) {
    const QString pending = is_rtf_initial_paste;
    pastertf(pending);
    is_rtf_initial_paste.clear();
  }
  // Change and selection notices are requested only after the initial text has gone in.
  hwnd->setEventMask(RichEdit::kMaskSelChange | RichEdit::kMaskChange);
  // Qt shows children together with their parent, but a child added to a parent already visible
  // stays hidden until it is shown itself.
  if (isVisible()) hwnd->show();
  rte_constructor_post();
}

void ucst_ms_rte::uf_destructor() {
  rte_destructor();
  // The procedures call back into this control through a bare pointer, so the earlier ones return
  // before the window is deleted. rte_destructor has run by then, with the window still whole.
  if (il_hwnd && procedures_replaced_) {
    il_hwnd->setParentProcedure(stored_parent_procedure_);
    il_hwnd->setWindowProcedure(stored_window_procedure_);
  }
  procedures_replaced_ = false;
  if (il_hwnd) {
    setFocusProxy(nullptr);
    il_hwnd->removeEventFilter(this);
    delete il_hwnd.data();
  }
  il_hwnd = nullptr;
  // The helper goes last: load and copytext test only il_hwnd and then use the helper unchecked,
  // so a window must never exist without it.
  inv_rtf_callback.reset();
}

void ucst_ms_rte::uf_reset_font() {
  if (il_hwnd) il_hwnd->setFont(font());
}

// Switches the child alone; the frame's own enabled state stays as it is. The result is the flag
// passed in, with or without a window.
bool ucst_ms_rte::uf_enable(bool ab_flag) {
  if (il_hwnd) il_hwnd->setEnabled(ab_flag);
  return ab_flag;
}

bool ucst_ms_rte::enable(bool enable) {
  return uf_enable(enable);
}

// When the child already has the focus, or does not get it, no focus-in arrives and the event is
// raised directly.
void ucst_ms_rte::getfocus() {
  if (il_hwnd && !il_hwnd->hasFocus()) {
    il_hwnd->setFocus(Qt::OtherFocusReason);
    if (il_hwnd->hasFocus()) return;  // its focus-in has raised rte_getfocus
  }
  rte_getfocus();
}

void ucst_ms_rte::rbuttondown(uint32_t flags, int16_t xpos, int16_t ypos) {
  QWidget* focused = QApplication::focusWidget();
  // The focus moves before the event is raised, and only if it lies elsewhere, so a click in the
  // focused window does not raise rte_getfocus again.
  if (!focused || (focused != this && focused != il_hwnd)) {
    if (il_hwnd) il_hwnd->setFocus(Qt::MouseFocusReason);
  }
  rte_rbuttondown(flags, xpos, ypos);
}

int32_t ucst_ms_rte::rte_tabout(int32_t) {
  return 0;
}

std::optional<int32_t> ucst_ms_rte::parentnotify(uint32_t wparam, int32_t lparam) {
  switch (wparam) {
    case RichEdit::kNoticeBackground:
      return static_cast<int32_t>(backcolor);
    case RichEdit::kNoticeCommand:
      if (lparam == RichEdit::kSelChange) {
        rte_selectionchanged();
        return 0;
      }
      if (lparam == RichEdit::kChange) {
        rte_editchanged();
        return 0;
      }
      return std::nullopt;
    case RichEdit::kNoticeTab:
      // Only an answer of exactly 1 is passed on as 1; 2 or -1 becomes 0.
      return rte_tabout(lparam) == 1 ? 1 : 0;
    case RichEdit::kNoticeFocusLost:
      rte_losefocus();
      return 0;
    default:
      return std::nullopt;
  }
}

void ucst_ms_rte::fitChild() {
  if (il_hwnd) il_hwnd->setGeometry(contentsRect());
}

void ucst_ms_rte::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  fitChild();
  rte_resize(0, static_cast<int16_t>(event->size().width()),
             static_cast<int16_t>(event->size().height()));
}

void ucst_ms_rte::changeEvent(QEvent* event) {
  // This also arrives when an ancestor is enabled or disabled, and it replaces a state set earlier
  // through uf_enable.
  if (event->type() == QEvent::EnabledChange) uf_enable(isEnabled());
  QFrame::changeEvent(event);
}

bool ucst_ms_rte::eventFilter(QObject* watched, QEvent* event) {
  if (watched == il_hwnd && event->type() == QEvent::FocusIn) rte_getfocus();
  return QFrame::eventFilter(watched, event);
}

// --- text operations ---------------------------------------------------------

int32_t ucst_ms_rte::cut() {
  if (il_hwnd) il_hwnd->cutSelection();
  return 0;
}

int32_t ucst_ms_rte::copy() {
  if (il_hwnd) il_hwnd->copySelection();
  return 0;
}

int32_t ucst_ms_rte::paste() {
  if (il_hwnd) il_hwnd->pasteClipboard();
  return 0;
}

int32_t ucst_ms_rte::clear() {
  if (il_hwnd) il_hwnd->clearSelection();
  return 0;
}

int16_t ucst_ms_rte::undo() {
  return (il_hwnd && il_hwnd->undoLast()) ? 1 : -1;
}

bool ucst_ms_rte::canundo() const {
  return il_hwnd && il_hwnd->canUndoLast();
}

int32_t ucst_ms_rte::selecttext(int32_t fromline, int32_t fromchar, int32_t toline,
                                int32_t tochar) {
  if (fromline < 1 || fromchar < 0) return -1;
  if (toline < 0 || tochar < 0) return -1;
  if (!il_hwnd) return 0;
  int32_t start = 0;
  int32_t end = 0;
  const int from_index = il_hwnd->lineIndex(fromline - 1);
  if (from_index >= 0) start = from_index + fromchar;
  if (toline > 0) {
    const int to_index = il_hwnd->lineIndex(toline - 1);
    if (to_index >= 0) end = to_index + tochar;
  } else if (tochar == 0) {
    end = start;
  }
  return il_hwnd->setSelection(start, end);
}

int16_t ucst_ms_rte::charformat(bool ab_selected, const RichEdit::CharFormat& format) {
  if (!il_hwnd) return -1;
  return il_hwnd->setCharFormat(ab_selected, format) ? 1 : -1;
}

int16_t ucst_ms_rte::settextcolor(uint32_t al_color, bool ab_selected) {
  // The mask names the colour that counts; the 0 only fills the place of the background colour.
  return charformat(ab_selected, {RichEdit::kFormatColor, al_color, 0});
}

int16_t ucst_ms_rte::setbackcolor(uint32_t al_color, bool ab_selected) {
  return charformat(ab_selected, {RichEdit::kFormatBackColor, 0, al_color});
}

int16_t ucst_ms_rte::setcolor(uint32_t al_textcolor, uint32_t al_backcolor, bool ab_selected) {
  return charformat(ab_selected, {RichEdit::kFormatColor | RichEdit::kFormatBackColor, al_textcolor,
                                  al_backcolor});
}

int32_t ucst_ms_rte::load(const QString& as_text, uint32_t format) {
  const int32_t n = static_cast<int32_t>(as_text.size());
  if (!il_hwnd) {
    is_rtf_initial_paste = as_text;
    return n;
  }
  // The limit only grows: a text of 50,000 characters raises it to at least 82,000, and a higher
  // limit stays. Texts up to 32,000 leave it alone.
  if (n > 32000) il_hwnd->setTextLimit(std::max(il_hwnd->textLimit(), n + 32000));
  inv_rtf_callback->uf_streamin(il_hwnd, format, as_text);
  return n;
}

int32_t ucst_ms_rte::pastetext(const QString& as_text, bool selected) {
  return load(as_text, RichEdit::kStreamText | (selected ? RichEdit::kStreamSelection : 0));
}

int32_t ucst_ms_rte::pastertf(const QString& as_text, bool selected) {
  return load(as_text, RichEdit::kStreamRtf | RichEdit::kStreamPlainRtf |
                           (selected ? RichEdit::kStreamSelection : 0));
}

int32_t ucst_ms_rte::pastertf(const QString& as_text) {
  return pastertf(as_text, true);
}

void ucst_ms_rte::uf_set_background(uint32_t al_color) {
  // Stored first, since parentnotify answers background requests from this member.
  backcolor = al_color;
  QPalette p = palette();
  p.setColor(QPalette::Window, RichEdit::toQColor(al_color, palette()));
  setPalette(p);
  setAutoFillBackground(true);
  if (il_hwnd) il_hwnd->refreshBackground();
}

QString ucst_ms_rte::selectedtext() const {
  return copytext(true);
}

QString ucst_ms_rte::copytext(bool ab_selected) const {
  if (!il_hwnd) return QString();
  const uint32_t format = RichEdit::kStreamText | (ab_selected ? RichEdit::kStreamSelection : 0);
  // Length and text are asked for with the same format, so n caps the copy at the full text.
  // Nothing selected gives n = 0 and an empty string.
  const int32_t n = inv_rtf_callback->uf_streamout_len(il_hwnd, format);
  if (n < 1) return QString();
  QString text(n, u' ');
  inv_rtf_callback->uf_streamout(il_hwnd, format, text, n);
  return text;
}

void ucst_ms_rte::uf_set_displayonly(bool ab_displayonly) {
  // Kept even without a window, for uf_constructor to apply later.
  ib_displayonly = ab_displayonly;
  if (!il_hwnd) return;
  il_hwnd->setReadOnly(ab_displayonly);
  // Qt's text edits reset the interaction flags in setReadOnly, leaving out keyboard selection
  // when read-only, so the wanted flags must come after it.
  il_hwnd->setTextInteractionFlags(ab_displayonly
                                       ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::TextEditorInteraction);
}
