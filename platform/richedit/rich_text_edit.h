#pragma once
// The rich-text editor control on QTextEdit: a document of paragraphs in
// fonts, sizes and styles that the user edits with the control's own
// editing, undo and context menu, offering its operations under the names of
// the platform's rich-text control. typeof answers the rich-text kind (90),
// so that the menu-command service sends it the edit commands by name (cut,
// copy, paste, clear, undo) and asks it canundo, selectedtext and
// uf_get_displayonly, as it does the block dump's panes (ucst_ms_rte).
//
// Lines and characters count from 1; a line is a paragraph (the control does
// not wrap) and a paragraph break counts one character. What the clipboard
// pastes comes in as plain text in the formatting at the caret. The control
// reports its focus, its keystrokes and its mouse-button releases by signals.

#include <QByteArray>
#include <QTextEdit>
#include <cstdint>

namespace platform {

class RichTextEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit RichTextEdit(QWidget* parent = nullptr);

  // The object kind of a rich-text control.
  static constexpr int kRichTextKind = 90;
  Q_INVOKABLE int typeof() const { return kRichTextKind; }

  // Edit commands on the selection: the number of characters cut, copied,
  // pasted or removed (0 for none); a read-only control copies but never
  // changes. clear() removes the selection only, never the whole text.
  Q_INVOKABLE int32_t cut();
  Q_INVOKABLE int32_t copy();
  Q_INVOKABLE int32_t paste();
  Q_INVOKABLE int32_t clear();
  // Undoes the last change: 1, or -1 when there is none.
  Q_INVOKABLE int16_t undo();
  Q_INVOKABLE bool canundo() const;
  // The selected text (paragraph breaks as CR LF), empty when none.
  Q_INVOKABLE QString selectedtext() const;
  Q_INVOKABLE bool uf_get_displayonly() const { return isReadOnly(); }

  // Selects from line `fromline`, character `fromchar` to line `toline`,
  // character `tochar` (the caret at the latter; the same place twice
  // selects nothing). The number of characters selected, or -1 when a line
  // or a character lies outside the text.
  Q_INVOKABLE int32_t selecttext(int32_t fromline, int32_t fromchar, int32_t toline,
                                 int32_t tochar);
  // Selects the whole text; the number of characters.
  Q_INVOKABLE int32_t selecttextall();
  // Replaces the selection by the plain text `as_text` in the formatting of
  // the selection's first character (paragraph breaks: CR LF, CR or LF);
  // the new lines take the paragraph's format. The number of characters
  // inserted.
  Q_INVOKABLE int32_t replacetext(const QString& as_text);
  // The document becomes the plain text `as_text` in the formatting of its
  // first character and its first paragraph, with the caret at the start
  // and no undo history; it counts as modified. Fast also for a long text.
  void setPlainDocument(const QString& as_text);
  // The document becomes the rich text `as_rtf` (platform/richedit/rtf.h),
  // with the caret at the start and no undo history; it counts as modified.
  // When a paragraph of it is longer than `ai_longest` characters, nothing
  // changes and the result is false.
  bool setRichDocument(const QString& as_rtf, qsizetype ai_longest);
  // Inserts the rich text `as_rtf` at the caret in place of the selection
  // (platform/richedit/rtf.h); the number of characters inserted.
  Q_INVOKABLE int32_t pastertf(const QString& as_rtf);
  // The whole document as rich text.
  Q_INVOKABLE QByteArray copyrtf() const;

  // Drawing on or off, as the platform's redraw switch.
  Q_INVOKABLE void setredraw(bool ab_redraw);
  // The undo depth: 0 switches undo off and discards the history; any other
  // depth switches it on (the control then keeps every step).
  void setundodepth(int ai_depth);
  int undodepth() const { return undo_depth_; }
  // The modified flag: set by the user's changes.
  bool modified() const;
  void setmodified(bool ab_modified);

 signals:
  void gotFocus();
  // After a keystroke has been handled.
  void keyPressed();
  void mouseReleased();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The format of the character at `ai_position` (the one after it at the
  // start of a paragraph).
  QTextCharFormat firstFormat(int ai_position) const;
  // The position of character `ai_char` of line `ai_line`, or -1.
  int position(int32_t ai_line, int32_t ai_char) const;
  // A document of its own, with the defaults of the one shown, to be built
  // before it is shown (many times faster for a long text than building the
  // document on show, whose layout follows every paragraph).
  QTextDocument* newDocument();
  // Shows `replacement` in place of the document, with the caret at the
  // start; the document shown before goes.
  void showDocument(QTextDocument* replacement);

  int undo_depth_ = 0;
};

}  // namespace platform
