#pragma once
// The rich-edit window: a multi-line text control on QTextEdit that answers
// what the rich-edit host control (controls/ucst_ms_rte) asks of it.
//
// Positions count characters from the start of the text, and a row break is
// one position (the text is held as paragraphs; CR LF, a lone CR or LF each
// become one break). A "line" is a paragraph: the window does not wrap.
//
// Colours are 0x00BBGGRR values; a value whose high byte is not 0 names a
// system colour (0x02 window text, 0x04 button face, 0x20 transparent).
//
// Notices go out through two procedures that the host installs: the window
// procedure receives the control's own key and focus events, the parent
// procedure its change notifications:
//   window procedure: kNoticeTab (detail: 1 Tab, -1 Shift+Tab), kNoticeFocusLost
//   parent procedure: kNoticeBackground, kNoticeCommand (detail kChange / kSelChange)
// A procedure answers std::nullopt for "not handled", or the answer.

#include <QTextCharFormat>
#include <QTextEdit>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/text/ansi.h"

namespace platform {

class RichEdit : public QTextEdit {
  Q_OBJECT

 public:
  // Notice codes and details.
  static constexpr uint32_t kNoticeBackground = 1090;
  static constexpr uint32_t kNoticeCommand = 1091;
  static constexpr uint32_t kNoticeTab = 1092;
  static constexpr uint32_t kNoticeFocusLost = 1094;
  static constexpr int32_t kChange = 0x300;     // EN_CHANGE
  static constexpr int32_t kSelChange = 0x702;  // EN_SELCHANGE

  // Event mask bits (which command notices are sent).
  static constexpr uint32_t kMaskChange = 0x1;         // ENM_CHANGE
  static constexpr uint32_t kMaskSelChange = 0x80000;  // ENM_SELCHANGE

  // Stream formats.
  static constexpr uint32_t kStreamText = 1;            // SF_TEXT
  static constexpr uint32_t kStreamRtf = 2;             // SF_RTF
  static constexpr uint32_t kStreamPlainRtf = 0x4000;   // SFF_PLAINRTF
  static constexpr uint32_t kStreamSelection = 0x8000;  // SFF_SELECTION

  // Character-format mask bits.
  static constexpr uint32_t kFormatColor = 0x40000000;      // CFM_COLOR
  static constexpr uint32_t kFormatBackColor = 0x04000000;  // CFM_BACKCOLOR

  // The fields of a character-format request that this control takes.
  struct CharFormat {
    uint32_t dwmask = 0;
    uint32_t crtextcolor = 0;
    uint32_t crbackcolor = 0;
  };

  using Procedure = std::function<std::optional<int32_t>(uint32_t code, int32_t detail)>;

  // The text limit of a new window, in characters.
  static constexpr int kDefaultTextLimit = 32767;

  explicit RichEdit(QWidget* parent = nullptr);

  // Procedures. Each setter returns the procedure it replaces.
  Procedure setWindowProcedure(Procedure procedure);
  Procedure setParentProcedure(Procedure procedure);
  Procedure windowProcedure() const { return window_procedure_; }
  Procedure parentProcedure() const { return parent_procedure_; }

  void setEventMask(uint32_t mask) { event_mask_ = mask; }
  uint32_t eventMask() const { return event_mask_; }

  // Streaming. In: the text (plain, or RTF of which the plain text is kept)
  // replaces the selection when `format` holds kStreamSelection, else the
  // whole text; it is cut at the text limit. Out: plain text, rows joined by
  // CR LF; the selection only with kStreamSelection.
  void streamIn(uint32_t format, const QString& text);
  int streamOutLength(uint32_t format) const;
  QString streamOut(uint32_t format) const;

  // Position of the first character of `line` (0-based), -1 when there is no
  // such line.
  int lineIndex(int line) const;
  // Selects from `anchor` to `caret` (the caret may lie before the anchor);
  // positions past the end are taken as the end, -1 as anchor selects
  // nothing and -1 as caret selects to the end. Returns the caret position.
  int setSelection(int anchor, int caret);
  int selectionStart() const;
  int selectionEnd() const;
  int textLength() const;

  // Applies the colours named in `format.dwmask` to the selection, or to the
  // whole text. On an empty selection the colours apply to what is typed
  // next. Returns false when the mask names nothing this control takes.
  bool setCharFormat(bool selection_only, const CharFormat& format);

  // The most characters that streaming in leaves in the window.
  void setTextLimit(int limit);
  int textLimit() const { return text_limit_; }

  // Edit commands. A read-only window copies but does not change; undo and
  // canUndo answer false on it.
  void cutSelection();
  void copySelection() const;
  void pasteClipboard();
  void clearSelection();
  bool undoLast();
  bool canUndoLast() const;

  // Asks the parent procedure for the background colour and shows it.
  void refreshBackground();

  static QColor toQColor(uint32_t color, const QPalette& palette);

 signals:
  void rightButtonPressed(uint32_t flags, int x, int y);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::optional<int32_t> notifyWindow(uint32_t code, int32_t detail);
  std::optional<int32_t> notifyParent(uint32_t code, int32_t detail);

  Procedure window_procedure_;
  Procedure parent_procedure_;
  uint32_t event_mask_ = 0;
  int text_limit_ = kDefaultTextLimit;
  void noticeSelection();

  QTextCharFormat default_format_;  // what new text gets (set by whole-text formats)
  int last_anchor_ = 0;
  int last_position_ = 0;
  bool formatting_ = false;
};

// Reads the plain text of an RTF text: groups and control words are dropped,
// \par and \line become row breaks, \tab a tab, \'hh an ANSI character and
// \uN a Unicode character. Destinations (\*, font and colour tables, style
// sheets, document information, pictures) are skipped.
QString plainTextOfRtf(const QString& rtf);

}  // namespace platform
