/*
 * Selections and carets are worked out on copies of the control's cursor and take effect in the
 * control through setTextCursor(). Line and character numbers become document positions in
 * position(), which also does the range checks. Whole new contents take another path:
 * newDocument() makes a document that is filled unseen, and showDocument() then swaps it in.
 * undo_depth_ outlives such a swap and decides whether the incoming document records undo steps.
 */
#include "platform/richedit/rich_text_edit.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>

#include "platform/richedit/rtf.h"

namespace platform {

RichTextEdit::RichTextEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  // A new document records undo steps by default, so the initial depth of 0 has to be applied to
  // it here.
  setundodepth(0);
}

int32_t RichTextEdit::cut() {
  // Counted before the cut, which leaves no selection to measure.
  const int32_t n = static_cast<int32_t>(textCursor().selectedText().size());
  if (isReadOnly())
    QTextEdit::copy();
  else
    QTextEdit::cut();
  return n;
}

int32_t RichTextEdit::copy() {
  const int32_t n = static_cast<int32_t>(textCursor().selectedText().size());
  QTextEdit::copy();
  return n;
}

int32_t RichTextEdit::paste() {
  if (isReadOnly()) return 0;
  // The selection is subtracted because the paste replaces it: with a count of 11, 3 characters
  // selected and 5 pasted, before is 8, the new count 13 and the result 5.
  const int before = document()->characterCount() - textCursor().selectedText().size();
  QTextEdit::paste();
  return static_cast<int32_t>(document()->characterCount() - before);
}

int32_t RichTextEdit::clear() {
  if (isReadOnly()) return 0;
  QTextCursor cursor = textCursor();
  const int32_t n = static_cast<int32_t>(cursor.selectedText().size());
  cursor.removeSelectedText();
  setTextCursor(cursor);
  return n;
}

int16_t RichTextEdit::undo() {
  if (!canundo()) return -1;
  QTextEdit::undo();
  return 1;
}

bool RichTextEdit::canundo() const {
  return !isReadOnly() && document()->isUndoAvailable();
}

QString RichTextEdit::selectedtext() const {
  QString text = textCursor().selectedText();
  // A paragraph break is one character in the document but two here, so this text can be longer
  // than the count copy() returns.
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return text;
}

int RichTextEdit::position(int32_t ai_line, int32_t ai_char) const {
  if (ai_line < 1 || ai_char < 1) return -1;
  const QTextBlock block = document()->findBlockByNumber(ai_line - 1);
  if (!block.isValid()) return -1;
  // The paragraph break after the line is its last character.
  if (ai_char - 1 > block.length()) return -1;
  // block.length() includes the paragraph break, so one place past it is accepted: in "abc"
  // (length 4) character 5 is the start of the next line. On the last line that place does not
  // exist, and the minimum brings it back to the end of the text.
  return std::min(block.position() + ai_char - 1, document()->characterCount() - 1);
}

int32_t RichTextEdit::selecttext(int32_t fromline, int32_t fromchar, int32_t toline,
                                 int32_t tochar) {
  const int anchor = position(fromline, fromchar);
  const int caret = position(toline, tochar);
  if (anchor < 0 || caret < 0) return -1;
  QTextCursor cursor(document());
  cursor.setPosition(anchor);
  cursor.setPosition(caret, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  // The caret may lie before the anchor when the range is given backwards, hence the absolute
  // value.
  return static_cast<int32_t>(std::abs(caret - anchor));
}

int32_t RichTextEdit::selecttextall() {
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  setTextCursor(cursor);
  return static_cast<int32_t>(cursor.selectedText().size());
}

int32_t RichTextEdit::replacetext(const QString& as_text) {
  QTextCursor cursor = textCursor();
  // Read before the removal, which may take away the text that carries this format.
  const QTextCharFormat format = firstFormat(cursor.selectionStart());
  // The edit block makes removal and insertion a single undo step.
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  const int start = cursor.position();
  // An empty paragraph has no characters to hold a format, so it is kept on the block and survives
  // even when as_text is empty.
  if (cursor.atBlockStart() && cursor.atBlockEnd()) cursor.setBlockCharFormat(format);
  cursor.insertText(as_text, format);
  cursor.endEditBlock();
  setTextCursor(cursor);
  return static_cast<int32_t>(cursor.position() - start);
}

QTextDocument* RichTextEdit::newDocument() {
  // The control as parent marks the document as one that showDocument() may delete later.
  auto* replacement = new QTextDocument(this);
  replacement->setDefaultFont(document()->defaultFont());
  replacement->setDefaultTextOption(document()->defaultTextOption());
  replacement->setUndoRedoEnabled(false);
  return replacement;
}

void RichTextEdit::showDocument(QTextDocument* replacement) {
  // Switched on only after the text is in, so that filling the document is not itself an undoable
  // step.
  replacement->setUndoRedoEnabled(undo_depth_ > 0);
  replacement->setModified(true);
  // The guarded pointer turns null if setDocument() has already deleted the old document, which
  // prevents a second deletion below.
  const QPointer<QTextDocument> previous = document();
  setDocument(replacement);
  // The document shown before goes (Qt deletes its own first one).
  if (previous && previous->parent() == this) delete previous;
}

void RichTextEdit::setPlainDocument(const QString& as_text) {
  // Both formats are copied out first, because showDocument() may delete the document they come
  // from.
  const QTextCharFormat format = firstFormat(0);
  const QTextBlockFormat paragraph = document()->begin().blockFormat();
  QTextDocument* replacement = newDocument();
  QTextCursor in(replacement);
  in.setBlockFormat(paragraph);
  in.setBlockCharFormat(format);
  in.insertText(as_text, format);
  showDocument(replacement);
}

bool RichTextEdit::setRichDocument(const QString& as_rtf, qsizetype ai_longest) {
  QTextDocument* replacement = newDocument();
  QTextCursor in(replacement);
  rtf::insert(in, as_rtf);
  for (QTextBlock block = replacement->begin(); block.isValid(); block = block.next()) {
    // The block's length counts its paragraph break, which is left out: "hello" has length 6 and
    // passes a limit of 5.
    if (block.length() - 1 > ai_longest) {
      delete replacement;
      return false;
    }
  }
  showDocument(replacement);
  return true;
}

QTextCharFormat RichTextEdit::firstFormat(int ai_position) const {
  // At the start of a paragraph a cursor tells the format of the character
  // after it.
  QTextCursor at(document());
  at.setPosition(ai_position);
  return at.charFormat();
}

int32_t RichTextEdit::pastertf(const QString& as_rtf) {
  QTextCursor cursor = textCursor();
  const int n = rtf::insert(cursor, as_rtf);
  setTextCursor(cursor);
  // Typing after the insertion continues in the formatting at its end.
  setCurrentCharFormat(cursor.charFormat());
  return n;
}

QByteArray RichTextEdit::copyrtf() const {
  return rtf::write(*document());
}

void RichTextEdit::setredraw(bool ab_redraw) {
  setUpdatesEnabled(ab_redraw);
  if (ab_redraw) viewport()->update();
}

void RichTextEdit::setundodepth(int ai_depth) {
  // A negative depth counts as 0. The setting reaches the current document here and later ones
  // through showDocument().
  undo_depth_ = std::max(0, ai_depth);
  document()->setUndoRedoEnabled(undo_depth_ > 0);
}

bool RichTextEdit::modified() const {
  return document()->isModified();
}

void RichTextEdit::setmodified(bool ab_modified) {
  document()->setModified(ab_modified);
}

void RichTextEdit::focusInEvent(QFocusEvent* event) {
  // The base class goes first, so receivers of the signal find the event already handled.
  QTextEdit::focusInEvent(event);
  emit gotFocus();
}

void RichTextEdit::keyPressEvent(QKeyEvent* event) {
  QTextEdit::keyPressEvent(event);
  emit keyPressed();
}

void RichTextEdit::mouseReleaseEvent(QMouseEvent* event) {
  QTextEdit::mouseReleaseEvent(event);
  emit mouseReleased();
}

}  // namespace platform
