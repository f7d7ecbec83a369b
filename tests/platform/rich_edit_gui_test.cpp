// The rich-edit window: positions, streaming, colours, edit commands and the
// notices it sends to its procedures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

#include "platform/richedit/rich_edit.h"

using platform::RichEdit;

namespace {

// Foreground and background of the character at `pos`.
QTextCharFormat formatAt(const RichEdit& w, int pos) {
  QTextCursor c(w.document());
  c.setPosition(pos);
  // charFormat() describes the character before the cursor's position, so the cursor must end at
  // pos + 1, which still has to be a position in the document.
  c.setPosition(pos + 1, QTextCursor::KeepAnchor);
  return c.charFormat();
}

// sendEvent() delivers both events before it returns, so a test can look at the result straight
// away. Tab alone carries its character, because a text editor inserts the text of the key event;
// other keys arrive with none.
void keyClick(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods,
                  key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(w, &release);
}

struct Notice {
  uint32_t code;
  int32_t detail;
};

}  // namespace

TEST(RichEditTest, RowBreaksCountOnePositionInEveryForm) {
  RichEdit w;
  // CR LF, a lone CR and a lone LF in one text. Each takes one position, so the lines start at 0,
  // 0 + 3 + 1 = 4, 4 + 3 + 1 = 8 and 8 + 2 + 1 = 11.
  w.streamIn(RichEdit::kStreamText, QStringLiteral("abc\r\ndef\rgh\nij"));
  EXPECT_EQ(w.textLength(), 3 + 1 + 3 + 1 + 2 + 1 + 2);
  EXPECT_EQ(w.lineIndex(0), 0);
  EXPECT_EQ(w.lineIndex(1), 4);
  EXPECT_EQ(w.lineIndex(2), 8);
  EXPECT_EQ(w.lineIndex(3), 11);
  EXPECT_EQ(w.lineIndex(4), -1);
  EXPECT_EQ(w.lineIndex(-1), -1);
  // Out again with CR LF.
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("abc\r\ndef\r\ngh\r\nij"));
  // Ten characters and three breaks of two: this length is that of the streamed form, not the 13
  // positions of textLength().
  EXPECT_EQ(w.streamOutLength(RichEdit::kStreamText), 16);
}

TEST(RichEditTest, SelectionMayRunBackwardsAndIsClampedToTheText) {
  RichEdit w;
  w.streamIn(RichEdit::kStreamText, QStringLiteral("0123456789"));
  EXPECT_EQ(w.setSelection(2, 5), 5);
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText | RichEdit::kStreamSelection), QStringLiteral("234"));
  // The first argument is the anchor and the second the caret. The result is where the caret
  // lands, so a backward selection answers its lower end.
  EXPECT_EQ(w.setSelection(5, 2), 2);
  EXPECT_EQ(w.textCursor().anchor(), 5);
  EXPECT_EQ(w.textCursor().position(), 2);
  EXPECT_EQ(w.setSelection(8, 99), 10);
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText | RichEdit::kStreamSelection), QStringLiteral("89"));
  // As the second argument -1 stands for the end of the text; as the first, further down, it
  // leaves nothing selected.
  EXPECT_EQ(w.setSelection(0, -1), 10);
  EXPECT_EQ(w.streamOutLength(RichEdit::kStreamText | RichEdit::kStreamSelection), 10);
  w.setSelection(-1, 0);
  EXPECT_FALSE(w.textCursor().hasSelection());
}

TEST(RichEditTest, StreamingReplacesTheSelectionOrEverything) {
  RichEdit w;
  w.streamIn(RichEdit::kStreamText, QStringLiteral("hello world"));
  w.setSelection(0, 5);
  w.streamIn(RichEdit::kStreamText | RichEdit::kStreamSelection, QStringLiteral("HELLO"));
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("HELLO world"));
  // An empty selection behind the last of the 11 characters turns the replacement into an append.
  w.setSelection(11, 11);
  w.streamIn(RichEdit::kStreamText | RichEdit::kStreamSelection, QStringLiteral("!"));
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("HELLO world!"));
  // Without kStreamSelection the whole text goes, and the undo history with it.
  w.streamIn(RichEdit::kStreamText, QStringLiteral("new"));
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("new"));
  EXPECT_FALSE(w.document()->isUndoAvailable());
  // RTF keeps its plain text.
  w.streamIn(RichEdit::kStreamRtf | RichEdit::kStreamPlainRtf,
             QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0"
                            "\\blue0;}\\f0\\cf1 caf\\'e9\\par second \\{x\\}\\tab end\\par}"));
  // The font and colour tables yield no text, \'e9 becomes one character, and the \par before the
  // closing brace adds no empty last line.
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("caf\u00e9\r\nsecond {x}\tend"));
}

TEST(RichEditTest, TheTextLimitCutsWhatIsStreamedIn) {
  RichEdit w;
  EXPECT_EQ(w.textLimit(), RichEdit::kDefaultTextLimit);
  w.setTextLimit(5);
  // Text over the limit is shortened, not refused. The limit covers the whole text, so the later
  // replacement has 5 - 1 = 4 characters kept and takes only the X.
  w.streamIn(RichEdit::kStreamText, QStringLiteral("abcdefgh"));
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("abcde"));
  w.setSelection(1, 2);  // one character replaced: room for one
  w.streamIn(RichEdit::kStreamText | RichEdit::kStreamSelection, QStringLiteral("XYZ"));
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("aXcde"));
}

TEST(RichEditTest, ColoursApplyToTheSelectionOrToAllAndToNewText) {
  RichEdit w;
  w.streamIn(RichEdit::kStreamText, QStringLiteral("ab\r\ncd"));
  // 0x00BBGGRR: red in the low byte.
  ASSERT_TRUE(w.setCharFormat(
      false, {RichEdit::kFormatColor | RichEdit::kFormatBackColor, 0x00000080, 0x00FFFFFF}));
  // Position 2 is the paragraph break between "ab" and "cd", so it is left out.
  for (int pos : {0, 1, 3, 4}) {
    EXPECT_EQ(formatAt(w, pos).foreground().color(), QColor(0x80, 0, 0)) << pos;
    EXPECT_EQ(formatAt(w, pos).background().color(), QColor(Qt::white)) << pos;
  }
  w.setSelection(1, 4);
  // The selection from 1 to 4 covers b, the break and c, but not d at 4. In 0x0080FFC0 the low
  // byte C0 is red, FF green and 80 blue.
  ASSERT_TRUE(w.setCharFormat(true, {RichEdit::kFormatBackColor, 0, 0x0080FFC0}));
  EXPECT_EQ(formatAt(w, 0).background().color(), QColor(Qt::white));
  EXPECT_EQ(formatAt(w, 1).background().color(), QColor(0xC0, 0xFF, 0x80));
  EXPECT_EQ(formatAt(w, 3).background().color(), QColor(0xC0, 0xFF, 0x80));
  EXPECT_EQ(formatAt(w, 4).background().color(), QColor(Qt::white));
  // The text colour was not in that mask.
  EXPECT_EQ(formatAt(w, 1).foreground().color(), QColor(0x80, 0, 0));
  // An empty selection colours nothing that is there.
  w.setSelection(0, 0);
  // The call still succeeds with nothing selected; the character next to the caret must keep its
  // white background.
  ASSERT_TRUE(w.setCharFormat(true, {RichEdit::kFormatBackColor, 0, 0x000000FF}));
  EXPECT_EQ(formatAt(w, 0).background().color(), QColor(Qt::white));
  // A whole text streamed in later takes the colours given to all.
  w.streamIn(RichEdit::kStreamText, QStringLiteral("xy"));
  EXPECT_EQ(formatAt(w, 0).foreground().color(), QColor(0x80, 0, 0));
  // A mask that names no attribute is answered with false.
  EXPECT_FALSE(w.setCharFormat(false, {0, 0, 0}));
  // System colours.
  EXPECT_EQ(RichEdit::toQColor(0x02000000, w.palette()), w.palette().color(QPalette::WindowText));
  EXPECT_EQ(RichEdit::toQColor(0x04000000, w.palette()), w.palette().color(QPalette::Button));
  EXPECT_EQ(RichEdit::toQColor(536870912, w.palette()).alpha(), 0);
}

TEST(RichEditTest, ReadOnlyWindowCopiesButNeverChanges) {
  RichEdit w;
  w.streamIn(RichEdit::kStreamText, QStringLiteral("bytes"));
  w.setReadOnly(true);
  // A known clipboard content shows that the cut still copies: "by" has to take the place of
  // "pasted".
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  w.setSelection(0, 2);
  w.cutSelection();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("by"));
  // Selected again, so that clearing and pasting would both have something to remove if they were
  // let through.
  w.setSelection(0, 2);
  w.clearSelection();
  w.pasteClipboard();
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("bytes"));
  EXPECT_FALSE(w.canUndoLast());
  EXPECT_FALSE(w.undoLast());
}

TEST(RichEditTest, EditableWindowCutsPastesClearsAndUndoes) {
  RichEdit w;
  w.streamIn(RichEdit::kStreamText, QStringLiteral("abcdef"));
  // Streaming in is not an edit the user can take back.
  EXPECT_FALSE(w.canUndoLast());
  w.setSelection(0, 2);
  w.cutSelection();
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("cdef"));
  w.setSelection(4, 4);
  w.pasteClipboard();
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("cdefab"));
  w.setSelection(0, 1);
  w.clearSelection();
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("defab"));
  ASSERT_TRUE(w.canUndoLast());
  EXPECT_TRUE(w.undoLast());
  // One undo takes back the clearing alone; the cut and the paste before it stay.
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("cdefab"));
}

TEST(RichEditTest, NoticesReachTheirProceduresAsTheMaskAllows) {
  RichEdit w;
  std::vector<Notice> window_notices, parent_notices;
  // Captured by reference, so the test can change the reply to Tab between key presses without
  // setting a new procedure.
  std::optional<int32_t> tab_answer;
  w.setWindowProcedure([&](uint32_t code, int32_t detail) -> std::optional<int32_t> {
    window_notices.push_back({code, detail});
    return code == RichEdit::kNoticeTab ? tab_answer : std::nullopt;
  });
  w.setParentProcedure([&](uint32_t code, int32_t detail) -> std::optional<int32_t> {
    parent_notices.push_back({code, detail});
    // A reply to the background notice is a colour with red in the low byte: 0x00FFC080 is red 80,
    // green C0, blue FF, as checked below.
    if (code == RichEdit::kNoticeBackground) return 0x00FFC080;
    return std::nullopt;
  });
  w.streamIn(RichEdit::kStreamText, QStringLiteral("abc"));
  w.setSelection(0, 2);
  EXPECT_TRUE(parent_notices.empty()) << "no mask, no change or selection notice";

  w.setEventMask(RichEdit::kMaskChange | RichEdit::kMaskSelChange);
  w.streamIn(RichEdit::kStreamText, QStringLiteral("xyz"));
  auto count = [&](int32_t detail) {
    int n = 0;
    for (const Notice& x : parent_notices)
      n += x.code == RichEdit::kNoticeCommand && x.detail == detail;
    return n;
  };
  // At least one, since replacing a whole text may be reported in several steps; moving the
  // selection below must give exactly one notice.
  EXPECT_GE(count(RichEdit::kChange), 1);
  parent_notices.clear();
  w.setSelection(1, 2);
  EXPECT_EQ(count(RichEdit::kSelChange), 1);
  EXPECT_EQ(count(RichEdit::kChange), 0);
  parent_notices.clear();
  // Colouring is no change of the text.
  w.setCharFormat(false, {RichEdit::kFormatBackColor, 0, 0x00FFFFFF});
  // Qt's document signals a content change for formatting too, so the control has to tell the two
  // apart before it sends kChange.
  EXPECT_EQ(count(RichEdit::kChange), 0);

  // Background request.
  w.refreshBackground();
  EXPECT_EQ(w.viewport()->palette().color(QPalette::Base), QColor(0x80, 0xC0, 0xFF));

  // Tab: answered 1 it is consumed, otherwise the window goes on as usual.
  w.setSelection(3, 3);
  tab_answer = 1;
  keyClick(&w, Qt::Key_Tab);
  // Stops the test here if no notice came, as back() on an empty vector is undefined.
  ASSERT_FALSE(window_notices.empty());
  EXPECT_EQ(window_notices.back().code, RichEdit::kNoticeTab);
  EXPECT_EQ(window_notices.back().detail, 1);
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("xyz"));
  // The answer 0 counts as not consumed, so the Tab reaches the editor and is inserted.
  tab_answer = 0;
  keyClick(&w, Qt::Key_Tab);
  EXPECT_EQ(w.streamOut(RichEdit::kStreamText), QStringLiteral("xyz\t"));
  keyClick(&w, Qt::Key_Backtab, Qt::ShiftModifier);
  // The detail gives the direction: 1 for Tab, -1 for Shift+Tab.
  EXPECT_EQ(window_notices.back().detail, -1);

  // Focus loss.
  QWidget top;
  auto* other = new QWidget(&top);
  other->setFocusPolicy(Qt::StrongFocus);
  // Focus can only move between widgets of a shown window, so the editor joins a sibling that
  // accepts focus.
  w.setParent(&top);
  top.show();
  w.setFocus();
  // Lets the window show and take focus before the list is cleared, so that what is found later
  // comes from the move to the sibling.
  QApplication::processEvents();
  window_notices.clear();
  other->setFocus();
  QApplication::processEvents();
  ASSERT_FALSE(window_notices.empty());
  EXPECT_EQ(window_notices.back().code, RichEdit::kNoticeFocusLost);
  // The top window is declared after w and so is destroyed first. As its child, w would be deleted
  // by it although it lives on the stack.
  w.setParent(nullptr);
}

TEST(RichEditTest, ReplacingAProcedureHandsBackThePreviousOne) {
  RichEdit w;
  int first = 0;
  w.setParentProcedure([&](uint32_t, int32_t) -> std::optional<int32_t> {
    ++first;
    return 1;
  });
  RichEdit::Procedure previous =
      w.setParentProcedure([](uint32_t, int32_t) -> std::optional<int32_t> { return 2; });
  ASSERT_TRUE(previous);
  // The returned procedure is still callable by itself, which is how a new procedure can pass on
  // what it does not handle.
  EXPECT_EQ(previous(RichEdit::kNoticeBackground, 0), 1);
  EXPECT_EQ(first, 1);
  w.setParentProcedure(previous);
  w.refreshBackground();
  // One call was made directly and one through refreshBackground(), which shows that the old
  // procedure is installed again.
  EXPECT_EQ(first, 2);
}

TEST(RichEditTest, AnsiCharactersFollowTheWindowsCodePage) {
  EXPECT_EQ(platform::ansiChar(0x41), QChar(u'A'));
  EXPECT_EQ(platform::ansiChar(0x15), QChar(0x15));
  // In Windows code page 1252, 0x80 is the euro sign and 0x9F is U+0178. The unassigned 0x81 and
  // the control 0x15 keep their own values, as do bytes from 0xA0 up such as 0xE9.
  EXPECT_EQ(platform::ansiChar(0x80), QChar(0x20AC));
  EXPECT_EQ(platform::ansiChar(0x81), QChar(0x81));
  EXPECT_EQ(platform::ansiChar(0x9F), QChar(0x178));
  EXPECT_EQ(platform::ansiChar(0xE9), QChar(0xE9));
}

TEST(RichEditTest, RtfPlainTextSkipsDestinationsAndTakesUnicode) {
  EXPECT_EQ(platform::plainTextOfRtf(QStringLiteral("{\\rtf1{\\*\\generator x;}{\\info{\\title t}}"
                                                    "a\\u8364?b\\line c\\~d}")),
            QStringLiteral("a\u20acb\nc\u00a0d"));
  // Input without an RTF header comes back as it is.
  EXPECT_EQ(platform::plainTextOfRtf(QStringLiteral("plain")), QStringLiteral("plain"));
  // Unbalanced braces do not stop the reading.
  EXPECT_EQ(platform::plainTextOfRtf(QStringLiteral("}}x{")), QStringLiteral("x"));
}
