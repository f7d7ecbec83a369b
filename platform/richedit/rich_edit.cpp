/*
 * Gives a QTextEdit the behaviour of a rich-edit window whose text is plain apart from its text
 * and background colours. Text enters through streamIn(), which strips RTF, unifies row breaks,
 * applies the text limit and inserts the rest; it leaves through streamOut() with CR LF breaks.
 * Qt's change and cursor signals become notices to the parent procedure, filtered by the event
 * mask, while Tab and focus loss go to the window procedure. The formatting_ flag ties
 * setCharFormat() to the change handler, and default_format_ carries whole-text colours over to
 * the next text streamed in.
 */
#include "platform/richedit/rich_edit.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {

namespace {

// Row breaks in any of the three forms become the document's paragraph break.
QString normalizeBreaks(const QString& text) {
  // A CR looks one character ahead and takes a following LF with it, so "a\r\nb\rc" comes out as
  // "a\nb\nc".
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u'\n';
    } else {
      out += c;
    }
  }
  return out;
}

// The document's raw text with its paragraph breaks as CR LF.
QString withCrLf(QString raw) {
  // Qt hands out raw and selected text with U+2029 between paragraphs and U+2028 for a break
  // inside one; both become CR LF here.
  raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  raw.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return raw;
}

}  // namespace

// The change handler is connected to the document present now, so its notices would stop if
// another document were set later. default_format_ starts from the format of the fresh control,
// for a streamIn() that comes before any setCharFormat().
RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  default_format_ = currentCharFormat();

  connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
    // Recolouring also arrives here, with equal non-zero counts, so the counts alone cannot tell
    // it from an edit; formatting_ filters it out.
    if (formatting_ || (removed == 0 && added == 0)) return;
    if (event_mask_ & kMaskChange) notifyParent(kNoticeCommand, kChange);
  });
  // One caret move can raise both signals; noticeSelection() compares positions so that the parent
  // hears of it once.
  connect(this, &QTextEdit::cursorPositionChanged, this, &RichEdit::noticeSelection);
  connect(this, &QTextEdit::selectionChanged, this, &RichEdit::noticeSelection);
}

RichEdit::Procedure RichEdit::setWindowProcedure(Procedure procedure) {
  // The swap leaves the former procedure in the parameter, which is then returned. Setting an
  // empty function uninstalls the procedure, and notices then count as not handled.
  std::swap(window_procedure_, procedure);
  return procedure;
}

RichEdit::Procedure RichEdit::setParentProcedure(Procedure procedure) {
  std::swap(parent_procedure_, procedure);
  return procedure;
}

std::optional<int32_t> RichEdit::notifyWindow(uint32_t code, int32_t detail) {
  if (!window_procedure_) return std::nullopt;
  return window_procedure_(code, detail);
}

std::optional<int32_t> RichEdit::notifyParent(uint32_t code, int32_t detail) {
  if (!parent_procedure_) return std::nullopt;
  return parent_procedure_(code, detail);
}

// The positions are stored before the parent is told, so a call that comes back here from within
// the notice finds nothing new and ends. They are also stored while the mask bit is off, so
// switching it on does not report an old move.
void RichEdit::noticeSelection() {
  const QTextCursor c = textCursor();
  if (c.anchor() == last_anchor_ && c.position() == last_position_) return;
  last_anchor_ = c.anchor();
  last_position_ = c.position();
  if (event_mask_ & kMaskSelChange) notifyParent(kNoticeCommand, kSelChange);
}

void RichEdit::streamIn(uint32_t format, const QString& text) {
  QString plain = (format & kStreamRtf) ? plainTextOfRtf(text) : text;
  // Breaks are unified before the limit is applied, so a CR LF uses up one place of it and not
  // two.
  plain = normalizeBreaks(plain);
  const bool selection = format & kStreamSelection;
  QTextCursor c = textCursor();
  // Text that the selection will give up does not count against the limit: with a limit of 10, 8
  // characters present and 3 of them selected, kept is 5 and room is 5. When kept exceeds the
  // limit, room is 0 and the selection is replaced by nothing.
  const int kept = selection ? textLength() - (c.selectionEnd() - c.selectionStart()) : 0;
  const int room = std::max(0, text_limit_ - kept);
  if (plain.size() > room) plain.truncate(room);
  if (selection) {
    c.insertText(plain);
    setTextCursor(c);
  } else {
    c.select(QTextCursor::Document);
    // The edit block joins removal and insertion into one edit, so the parent gets no separate
    // notice for the emptied text in between.
    c.beginEditBlock();
    c.removeSelectedText();
    c.setCharFormat(default_format_);
    c.insertText(plain, default_format_);
    c.endEditBlock();
    c.setPosition(0);
    setTextCursor(c);
    // A whole new text starts a new history.
    document()->clearUndoRedoStacks();
  }
}

int RichEdit::streamOutLength(uint32_t format) const {
  // Can exceed textLength(): "a", a break and "b" are 3 positions but stream out as 4 characters.
  return static_cast<int>(streamOut(format).size());
}

QString RichEdit::streamOut(uint32_t format) const {
  if (format & kStreamSelection) {
    return withCrLf(textCursor().selectedText());
  }
  return withCrLf(document()->toRawText());
}

int RichEdit::lineIndex(int line) const {
  if (line < 0) return -1;
  const QTextBlock block = document()->findBlockByNumber(line);
  return block.isValid() ? block.position() : -1;
}

int RichEdit::textLength() const {
  // Qt also counts the separator that ends the last paragraph, so an empty document has
  // characterCount() 1 and length 0.
  return document()->characterCount() - 1;
}

int RichEdit::setSelection(int anchor, int caret) {
  const int length = textLength();
  QTextCursor c = textCursor();
  if (anchor < 0) {
    c.clearSelection();
    setTextCursor(c);
    return c.position();
  }
  anchor = std::min(anchor, length);
  caret = (caret < 0) ? length : std::min(caret, length);
  // The first call moves anchor and caret together, the second drags the caret alone. In a text of
  // 10 characters, (8, 3) selects positions 3 to 8 with the caret at 3, and (0, -1) selects
  // everything and returns 10.
  c.setPosition(anchor);
  c.setPosition(caret, QTextCursor::KeepAnchor);
  setTextCursor(c);
  return caret;
}

int RichEdit::selectionStart() const {
  return textCursor().selectionStart();
}
int RichEdit::selectionEnd() const {
  return textCursor().selectionEnd();
}

QColor RichEdit::toQColor(uint32_t color, const QPalette& palette) {
  // Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. An unlisted high byte
  // is ignored and the rest read as a plain colour.
  switch (color >> 24) {
    case 0x00:
      return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    case 0x02:
      return palette.color(QPalette::WindowText);
    case 0x04:
      return palette.color(QPalette::Button);
    case 0x20:
      return QColor(Qt::transparent);
    default:
      return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  }
}

bool RichEdit::setCharFormat(bool selection_only, const CharFormat& format) {
  if (!(format.dwmask & (kFormatColor | kFormatBackColor))) return false;
  QTextCharFormat modifier;
  if (format.dwmask & kFormatColor) modifier.setForeground(toQColor(format.crtextcolor, palette()));
  if (format.dwmask & kFormatBackColor) {
    modifier.setBackground(toQColor(format.crbackcolor, palette()));
  }
  // Merging a format makes the document report a content change. The flag must be up around the
  // merges to silence that, and down again afterwards, or later edits would go unreported.
  formatting_ = true;
  QTextCursor c = textCursor();
  if (!selection_only) {
    // The colours go to three places: default_format_ for later whole-text streaming, the present
    // text, and the caret's format for typing. A separate cursor does the selecting, so the user's
    // selection stays.
    default_format_.merge(modifier);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(modifier);
    mergeCurrentCharFormat(modifier);
  } else if (c.hasSelection()) {
    c.mergeCharFormat(modifier);
  } else {
    mergeCurrentCharFormat(modifier);
  }
  formatting_ = false;
  return true;
}

void RichEdit::setTextLimit(int limit) {
  // Text already in the window stays, even when it is longer; the next streamIn() applies the new
  // limit.
  text_limit_ = std::max(0, limit);
}

void RichEdit::cutSelection() {
  if (isReadOnly()) {
    copySelection();
    return;
  }
  cut();
}

void RichEdit::copySelection() const {
  // QTextEdit::copy() is not const although it leaves the text alone, hence the cast.
  const_cast<RichEdit*>(this)->copy();
}

void RichEdit::pasteClipboard() {
  if (!isReadOnly()) paste();
}

void RichEdit::clearSelection() {
  if (isReadOnly()) return;
  QTextCursor c = textCursor();
  c.removeSelectedText();
  setTextCursor(c);
}

bool RichEdit::undoLast() {
  if (!canUndoLast()) return false;
  undo();
  return true;
}

bool RichEdit::canUndoLast() const {
  return !isReadOnly() && document()->isUndoAvailable();
}

void RichEdit::refreshBackground() {
  // The answer is a colour in the form that toQColor() takes. Without a parent procedure, or when
  // it does not handle the notice, the palettes stay as they are.
  const std::optional<int32_t> answer = notifyParent(kNoticeBackground, 0);
  if (!answer) return;
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Base, toQColor(static_cast<uint32_t>(*answer), palette()));
  viewport()->setPalette(p);
  viewport()->setAutoFillBackground(true);
  QPalette own = palette();
  own.setColor(QPalette::Base, p.color(QPalette::Base));
  setPalette(own);
}

void RichEdit::keyPressEvent(QKeyEvent* event) {
  // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift; both are reported as -1. With
  // Ctrl or Alt held the procedure is not asked. Any answer but 1 lets QTextEdit handle the key.
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    const std::optional<int32_t> answer = notifyWindow(kNoticeTab, back ? -1 : 1);
    if (answer && *answer == 1) {
      event->accept();
      return;
    }
  }
  QTextEdit::keyPressEvent(event);
}

void RichEdit::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  notifyWindow(kNoticeFocusLost, 0);
}

void RichEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The flags combine as Win32 mouse-key bits: the right button with Ctrl gives 0x2 | 0x8 = 0xA.
    // The signal goes out before QTextEdit handles the press, so a receiver still finds the
    // selection as it was.
    uint32_t flags = 0x2;  // MK_RBUTTON
    if (event->modifiers() & Qt::ShiftModifier) flags |= 0x4;
    if (event->modifiers() & Qt::ControlModifier) flags |= 0x8;
    if (event->buttons() & Qt::LeftButton) flags |= 0x1;
    const QPoint p = event->position().toPoint();
    emit rightButtonPressed(flags, p.x(), p.y());
  }
  QTextEdit::mousePressEvent(event);
}

void RichEdit::showEvent(QShowEvent* event) {
  refreshBackground();
  QTextEdit::showEvent(event);
}

// --- RTF -------------------------------------------------------------------

QString plainTextOfRtf(const QString& rtf) {
  // One pass with a stack of groups: '{' copies the current state and '}' returns to the one
  // before, so a skipped destination ends with its group. For example "{\rtf1{\fonttbl{\f0
  // Arial;}}a\tab b\par}" gives "a", a tab and "b".
  QString out;
  struct Group {
    bool skip = false;
    int uc = 1;  // characters that follow a \uN as its ANSI stand-in
  };
  std::vector<Group> groups{Group{}};
  int skip_chars = 0;  // ANSI stand-ins still to drop after a \uN
  const qsizetype n = rtf.size();
  auto emit_char = [&](QChar c) {
    if (skip_chars > 0) {
      --skip_chars;
      return;
    }
    if (!groups.back().skip) out += c;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = rtf[i];
    if (c == u'{') {
      groups.push_back(groups.back());
      skip_chars = 0;
      continue;
    }
    if (c == u'}') {
      // The outermost state stays, so a surplus '}' cannot empty the stack that groups.back()
      // reads.
      if (groups.size() > 1) groups.pop_back();
      skip_chars = 0;
      continue;
    }
    if (c == u'\r' || c == u'\n') continue;
    if (c != u'\\') {
      emit_char(c);
      continue;
    }
    // A control symbol or word.
    if (++i >= n) break;
    const QChar s = rtf[i];
    if (s == u'\\' || s == u'{' || s == u'}') {
      emit_char(s);
      continue;
    }
    if (s == u'\'') {
      bool ok = false;
      const int code = rtf.mid(i + 1, 2).toInt(&ok, 16);
      i += 2;
      if (ok) emit_char(ansiChar(static_cast<uint8_t>(code)));
      continue;
    }
    if (s == u'*') {
      groups.back().skip = true;
      continue;
    }
    if (s == u'~') {
      emit_char(QChar(0xA0));
      continue;
    }
    if (s == u'\r' || s == u'\n') {
      emit_char(u'\n');
      continue;
    }
    if (!s.isLetter()) continue;  // other control symbols carry no text
    qsizetype j = i;
    while (j < n && rtf[j].isLetter()) ++j;
    const QString word = rtf.mid(i, j - i);
    qsizetype k = j;
    if (k < n && (rtf[k] == u'-' || rtf[k].isDigit())) {
      ++k;
      while (k < n && rtf[k].isDigit()) ++k;
    }
    bool has_param = k > j;
    const int param = has_param ? rtf.mid(j, k - j).toInt() : 0;
    // The loop's own ++i steps past the word, so i rests on its last character or on the one blank
    // that ends it. A second blank is text.
    i = k - 1;
    if (i + 1 < n && rtf[i + 1] == u' ') ++i;  // the delimiter belongs to the word
    static const QStringList kDestinations = {QStringLiteral("fonttbl"),
                                              QStringLiteral("colortbl"),
                                              QStringLiteral("stylesheet"),
                                              QStringLiteral("info"),
                                              QStringLiteral("pict"),
                                              QStringLiteral("header"),
                                              QStringLiteral("footer"),
                                              QStringLiteral("object"),
                                              QStringLiteral("generator"),
                                              QStringLiteral("listtable"),
                                              QStringLiteral("listoverridetable")};
    if (kDestinations.contains(word)) {
      groups.back().skip = true;
    } else if (word == u"par" || word == u"line" || word == u"sect" || word == u"page") {
      emit_char(u'\n');
    } else if (word == u"tab") {
      emit_char(u'\t');
    } else if (word == u"uc" && has_param) {
      groups.back().uc = param;
    } else if (word == u"u" && has_param) {
      // The parameter is a signed 16-bit number: -10179 stands for 55357 (0xD83D).
      const int code = param < 0 ? param + 65536 : param;
      emit_char(QChar(static_cast<char16_t>(code)));
      skip_chars = groups.back().uc;
    }
  }
  // A paragraph mark closes the last paragraph; it is no row of its own.
  if (out.endsWith(u'\n')) out.chop(1);
  return out;
}

}  // namespace platform
