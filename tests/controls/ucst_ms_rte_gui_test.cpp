// The rich-edit host control: construction, the notice protocol and the text
// operations under the rich-text control's names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include "controls/ucst_ms_rte.h"
#include "tests/support/gui_test.h"

using platform::RichEdit;

namespace {

// Counts the hooks it raises.
class CountingRte : public ucst_ms_rte {
 public:
  // Stores the state as the hook sees it, so the test can show that this hook runs while the
  // control does not yet count as constructed.
  void rte_constructor_pre() override {
    ++pre;
    constructed_at_pre = isConstructed();
  }
  void rte_constructor_post() override { ++post; }
  void rte_selectionchanged() override { ++selection; }
  void rte_editchanged() override { ++edit; }
  void rte_losefocus() override { ++lose; }
  void rte_getfocus() override { ++get; }
  void rte_rbuttondown(uint32_t, int16_t, int16_t) override { ++rbutton; }
  // Returns whatever the test put in tab_answer, so one class can play both a host that deals with
  // Tab and one that does not.
  int32_t rte_tabout(int32_t direction) override {
    last_direction = direction;
    return tab_answer;
  }
  int pre = 0, post = 0, selection = 0, edit = 0, lose = 0, get = 0, rbutton = 0;
  // Starts as true so that a hook that never ran cannot pass the later check for false.
  bool constructed_at_pre = true;
  int32_t tab_answer = 0;
  int32_t last_direction = 0;
};

// Calls a method by name through Qt's meta-object system, which needs the return type to match the
// declared one. The odd start value shows up in the caller's comparison if the call fails to store
// a result.
int invokeInt(QObject* o, const char* name) {
  int32_t r = 12345;
  EXPECT_TRUE(QMetaObject::invokeMethod(o, name, Q_RETURN_ARG(int32_t, r))) << name;
  return r;
}

// QTextCursor::charFormat() describes the character before the cursor's position, so the cursor
// has to end at pos + 1 to read character pos. A character without a background brush reads as
// black, not white.
QColor backAt(ucst_ms_rte& c, int pos) {
  QTextCursor cur(c.window()->document());
  cur.setPosition(pos);
  cur.setPosition(pos + 1, QTextCursor::KeepAnchor);
  return cur.charFormat().background().color();
}

}  // namespace

TEST(UcstMsRteTest, ConstructionBuildsTheWindowAndPastesThePendingText) {
  CountingRte c;
  EXPECT_EQ(c.typeof(), 90);
  EXPECT_EQ(c.pastetext(QStringLiteral("first"), false), 5);
  // The answer is the length of the RTF source, 19 characters with its markup, not the 7
  // characters of the text it yields. It also replaces "first" as the pending text.
  EXPECT_EQ(c.pastertf(QStringLiteral("{\\rtf1 pending\\par}")), 19);
  EXPECT_EQ(c.pendingText(), QStringLiteral("{\\rtf1 pending\\par}")) << "one pending text";
  EXPECT_TRUE(c.copytext(false).isEmpty());
  // Without a window the two calls answer differently: selecting gives 0, colouring gives -1.
  EXPECT_EQ(c.selecttext(1, 0, 1, 0), 0);
  EXPECT_EQ(c.setcolor(0, 0xFFFFFF, false), -1);
  // Colours are 0x00BBGGRR, so 0x80 is a dark red. Both are set before constructor() because the
  // check below expects the pasted pending text to carry them already.
  c.textcolor = 0x00000080;
  c.backcolor = 0x00FFFFFF;
  c.resize(200, 100);
  c.constructor();
  ASSERT_TRUE(c.isConstructed());
  EXPECT_EQ(c.pre, 1);
  EXPECT_FALSE(c.constructed_at_pre);
  EXPECT_EQ(c.post, 1);
  EXPECT_EQ(c.copytext(false), QStringLiteral("pending"));
  EXPECT_TRUE(c.pendingText().isEmpty());
  EXPECT_EQ(c.typeof(), 90);
  // The window fills the host and follows its size.
  c.show();
  EXPECT_EQ(c.window()->geometry(), c.contentsRect());
  c.resize(300, 120);
  EXPECT_EQ(c.window()->geometry(), c.contentsRect());
  // Host colours: text colour on all text, background answered on request.
  EXPECT_EQ(c.window()->viewport()->palette().color(QPalette::Base), QColor(Qt::white));
  // Selects the first character, so that the cursor's format is that of real text.
  c.selecttext(1, 0, 1, 1);
  EXPECT_EQ(c.window()->textCursor().charFormat().foreground().color(), QColor(0x80, 0, 0));
  EXPECT_EQ(c.window()->font(), c.font());
}

TEST(UcstMsRteTest, NoticesBecomeHooksWithTheirAnswers) {
  CountingRte c;
  c.backcolor = 0x00C0C0C0;
  c.constructor();
  struct Case {
    uint32_t code;
    int32_t detail;
    std::optional<int32_t> answer;
  };
  // Each row is a notice code, its detail and the expected answer; nullopt means the notice gets
  // no answer. Together the rows must raise the selection, edit and focus-loss hooks exactly once
  // each, which the counters confirm after the loop.
  const std::vector<Case> cases = {
      {1090, 0, 0x00C0C0C0}, {1091, 1794, 0}, {1091, 768, 0},          {1091, 5, std::nullopt},
      {1092, 1, 0},          {1094, 0, 0},    {1093, 0, std::nullopt}, {99, 0, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.code) + "/" + std::to_string(k.detail));
    EXPECT_EQ(c.parentnotify(k.code, k.detail), k.answer);
  }
  EXPECT_EQ(c.selection, 1);
  EXPECT_EQ(c.edit, 1);
  EXPECT_EQ(c.lose, 1);
  c.tab_answer = 1;
  EXPECT_EQ(c.parentnotify(1092, -1), 1);
  EXPECT_EQ(c.last_direction, -1);
  // A hook answer of 2 is not passed through: it comes back as 0, as if Tab had not been handled.
  c.tab_answer = 2;
  EXPECT_EQ(c.parentnotify(1092, 1), 0);
  // The colour is read when the notice arrives, so a change after construction shows in the next
  // answer.
  c.backcolor = 0x00FF0000;
  EXPECT_EQ(c.parentnotify(1090, 0), 0x00FF0000);
  // A plain control has no Tab handler.
  ucst_ms_rte plain;
  plain.constructor();
  EXPECT_EQ(plain.parentnotify(1092, 1), 0);
}

TEST(UcstMsRteTest, TheWindowsOwnEventsReachTheHooks) {
  QWidget top;
  // On the heap because the parent widget deletes its children.
  auto* c = new CountingRte;
  c->setParent(&top);
  auto* other = new QWidget(&top);
  other->setFocusPolicy(Qt::StrongFocus);
  c->constructor();
  top.show();
  c->pastetext(QStringLiteral("abc"), false);
  EXPECT_GE(c->edit, 1);
  // Taken after the paste, which may raise the hook itself. Setting anchor and caret together must
  // then add just one.
  const int sel = c->selection;
  c->selecttext(1, 1, 1, 2);
  EXPECT_EQ(c->selection, sel + 1);
  // The focus goes into the rich-edit window; the host stands for it.
  c->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), c->window());
  EXPECT_EQ(QApplication::focusWidget()->parentWidget(), c);
  EXPECT_GE(c->get, 1);
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(c->lose, 1);
  // getfocus hands the focus on and raises its hook once, focused or not.
  for (int i = 0; i < 2; ++i) {
    // In the first round the focus really moves, in the second the window already has it. One more
    // hook call in each round shows that it is neither doubled by the focus change nor dropped
    // without one.
    const int got = c->get;
    c->getfocus();
    EXPECT_EQ(QApplication::focusWidget(), c->window());
    EXPECT_EQ(c->get, got + 1);
  }
  other->setFocus();
  QApplication::processEvents();
  // A right click first takes the focus, then raises its hook.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5),
                    c->window()->mapToGlobal(QPointF(5, 5)), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(c->window()->viewport(), &press);
  EXPECT_EQ(c->rbutton, 1);
  EXPECT_EQ(QApplication::focusWidget(), c->window());
  // Tab: answered 1 it is dealt with.
  c->tab_answer = 1;
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  // The event carries a tab character, so an unhandled key could insert it; the unchanged "abc"
  // below rules that out.
  QApplication::sendEvent(c->window(), &tab);
  EXPECT_EQ(c->last_direction, 1);
  EXPECT_EQ(c->copytext(false), QStringLiteral("abc"));
}

TEST(UcstMsRteTest, SelectTextCountsPositionsFromLineOneAcrossRowBreaks) {
  ucst_ms_rte c;
  c.constructor();
  // Line 2 begins at position 17.
  c.pastetext(QStringLiteral("0123456789ABCDEF\r\nGHIJKLMNOPQRSTUV\r\nWXYZ"), false);
  auto selection = [&] {
    const QTextCursor cur = c.window()->textCursor();
    return std::pair<int, int>(cur.anchor(), cur.position());
  };
  struct Case {
    int fl, fc, tl, tc;
    std::pair<int, int> anchor_caret;
  };
  const std::vector<Case> cases = {
      {1, 0, 1, 0, {0, 0}},     {2, 3, 0, 0, {20, 20}}, {2, 3, 0, 5, {20, 0}},
      {1, 20, 1, 30, {20, 30}}, {9, 0, 9, 5, {0, 0}},   {1, 2, 9, 5, {2, 0}},
      {3, 1, 3, 3, {35, 37}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.fl << "," << k.fc << "," << k.tl << "," << k.tc);
    c.selecttext(k.fl, k.fc, k.tl, k.tc);
    EXPECT_EQ(selection(), k.anchor_caret);
  }
  c.selecttext(1, 20, 1, 30);
  EXPECT_EQ(c.selectedtext(), QStringLiteral("JKLMNOPQRS"));
  // Positions 15 to 18 span three positions but yield four characters, since the break is copied
  // out as CR LF.
  c.selecttext(1, 15, 1, 18);
  EXPECT_EQ(c.selectedtext(), QStringLiteral("F\r\nG"));
  // Out of range: -1 and the selection stays.
  for (const Case& k : std::vector<Case>{
           {0, 0, 1, 0, {}}, {1, -1, 1, 0, {}}, {1, 0, -1, 0, {}}, {1, 0, 1, -1, {}}}) {
    // A start line of 0 is refused, although the table above accepts 0 as the end line. The
    // selection compared against is the one made just before the loop.
    EXPECT_EQ(c.selecttext(k.fl, k.fc, k.tl, k.tc), -1);
    EXPECT_EQ(selection(), std::make_pair(15, 18));
  }
}

TEST(UcstMsRteTest, ColoursOfTheSelectionAndOfEverything) {
  ucst_ms_rte c;
  c.constructor();
  c.pastetext(QStringLiteral("abcdef"), false);
  EXPECT_EQ(c.setcolor(0, 0x00FFFFFF, false), 1);
  c.selecttext(1, 1, 1, 3);
  // The last argument limits the change to the selection: 1 to 3 covers characters 1 and 2 only.
  // 0x0080FFFF is red FF, green FF, blue 80.
  EXPECT_EQ(c.setbackcolor(0x0080FFFF, true), 1);
  EXPECT_EQ(backAt(c, 0), QColor(Qt::white));
  EXPECT_EQ(backAt(c, 1), QColor(0xFF, 0xFF, 0x80));
  EXPECT_EQ(backAt(c, 2), QColor(0xFF, 0xFF, 0x80));
  EXPECT_EQ(backAt(c, 3), QColor(Qt::white));
  // setcolor on all recolours whatever is selected.
  EXPECT_EQ(c.setcolor(0, 0x00FFFFFF, false), 1);
  EXPECT_EQ(backAt(c, 1), QColor(Qt::white));
  c.selecttext(1, 4, 1, 6);
  EXPECT_EQ(c.setcolor(0x00FF0000, 0x000000FF, true), 1);
  EXPECT_EQ(backAt(c, 3), QColor(Qt::white));
  EXPECT_EQ(backAt(c, 4), QColor(Qt::red));
  EXPECT_EQ(c.settextcolor(0x0000FF00, false), 1);
}

TEST(UcstMsRteTest, LongTextsRaiseTheTextLimit) {
  ucst_ms_rte c;
  c.constructor();
  EXPECT_EQ(c.pastetext(QString(32000, u'a'), false), 32000);
  EXPECT_EQ(c.window()->textLimit(), RichEdit::kDefaultTextLimit);
  EXPECT_EQ(c.pastetext(QString(32001, u'b'), false), 32001);
  // The new limit is the pasted length plus 32000: 32001 gives 64001, and 40000 below gives 72000.
  // The text being replaced does not count, or the latter would be 72001.
  EXPECT_EQ(c.window()->textLimit(), 64001);
  EXPECT_EQ(c.copytext(false).size(), 32001);
  // Never lowered again.
  c.pastetext(QString(40000, u'c'), false);
  EXPECT_EQ(c.window()->textLimit(), 72000);
  c.pastetext(QStringLiteral("d"), false);
  EXPECT_EQ(c.window()->textLimit(), 72000);
}

TEST(UcstMsRteTest, EditCommandsByNameOnAnEditableAndAReadOnlyControl) {
  ucst_ms_rte c;
  c.constructor();
  c.pastetext(QStringLiteral("abcdef"), false);
  EXPECT_EQ(c.uf_get_displayonly(), false);
  EXPECT_FALSE(c.canundo());
  // undo returns int16_t, so it cannot go through invokeInt.
  int16_t undone = 0;
  ASSERT_TRUE(QMetaObject::invokeMethod(&c, "undo", Q_RETURN_ARG(int16_t, undone)));
  EXPECT_EQ(undone, -1);
  EXPECT_EQ(invokeInt(&c, "cut"), 0) << "nothing selected";
  c.selecttext(1, 0, 1, 2);
  // cut answers 0 with or without a selection, so only the text shows whether it worked.
  EXPECT_EQ(invokeInt(&c, "cut"), 0);
  EXPECT_EQ(c.copytext(false), QStringLiteral("cdef"));
  EXPECT_TRUE(c.canundo());
  c.selecttext(1, 4, 1, 4);
  EXPECT_EQ(invokeInt(&c, "paste"), 0);
  EXPECT_EQ(c.copytext(false), QStringLiteral("cdefab"));
  c.selecttext(1, 0, 1, 1);
  EXPECT_EQ(invokeInt(&c, "clear"), 0);
  EXPECT_EQ(c.copytext(false), QStringLiteral("defab"));
  // Takes back only the last command, the clear, and leaves the paste in place.
  EXPECT_EQ(c.undo(), 1);
  EXPECT_EQ(c.copytext(false), QStringLiteral("cdefab"));
  int type = 0;
  ASSERT_TRUE(QMetaObject::invokeMethod(&c, "typeof", Q_RETURN_ARG(int, type)));
  EXPECT_EQ(type, 90);

  ucst_ms_rte ro;
  ro.uf_set_displayonly(true);
  ro.constructor();
  ro.pastetext(QStringLiteral("file bytes"), false);
  EXPECT_TRUE(ro.uf_get_displayonly());
  // Puts different text on the clipboard first, so that finding "file" there proves the cut copied
  // it.
  QApplication::clipboard()->setText(QStringLiteral("other"));
  ro.selecttext(1, 0, 1, 4);
  EXPECT_EQ(ro.selectedtext(), QStringLiteral("file"));
  EXPECT_EQ(invokeInt(&ro, "cut"), 0);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("file")) << "cut copies";
  ro.selecttext(1, 0, 1, 4);
  EXPECT_EQ(invokeInt(&ro, "paste"), 0);
  EXPECT_EQ(invokeInt(&ro, "clear"), 0);
  EXPECT_EQ(ro.copytext(false), QStringLiteral("file bytes"));
  // Pasting "file" over the selected "file" would leave the text looking the same, so the undo
  // state is checked too.
  EXPECT_FALSE(ro.canundo());
  EXPECT_EQ(ro.undo(), -1);
  ro.selecttext(1, 0, 1, 0);
  EXPECT_TRUE(ro.selectedtext().isEmpty());
}

TEST(UcstMsRteTest, DestructionEndsTheWindowAndKeepsLaterTextPending) {
  ucst_ms_rte c;
  c.constructor();
  QPointer<RichEdit> w = c.window();
  ASSERT_TRUE(w->parentProcedure());
  ASSERT_TRUE(w->windowProcedure());
  // This is an ordinary method, not the C++ destructor: the object lives on and goes back to
  // holding pasted text as pending, as before constructor().
  c.destructor();
  EXPECT_TRUE(w.isNull()) << "the window goes with the control's destruction";
  EXPECT_FALSE(c.isConstructed());
  EXPECT_EQ(c.pastetext(QStringLiteral("later"), false), 5);
  EXPECT_EQ(c.pendingText(), QStringLiteral("later"));
}
