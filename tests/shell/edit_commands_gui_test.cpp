// The Edit menu on the control that has the focus: which items each kind of
// control and each state of it enables (with the clipboard holding text and
// empty), and each edit command reaching the focused control.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <functional>

#include "controls/ucst_ms_rte.h"
#include "controls/w_blockdump.h"
#include "report/grid/datawindow.h"
#include "shell/m_frame.h"
#include "shell/unv_mnu_srv.h"
#include "shell/vendrak.h"
#include "shell/w_genapp_frame.h"
#include "tests/shell/shell_test_util.h"
#include "views/grid_rows.h"
#include "views/udw_pbl_dump.h"
#include "views/udw_pbl_xref.h"
#include "views/w_s_library_dump.h"
#include "views/w_s_library_xref.h"

namespace {

using shell_test::settle;

// A grid that records the selection the Select All command asks of it.
class SelectionGrid : public report::grid::DataWindow {
  Q_OBJECT

 public:
  using DataWindow::DataWindow;
  // Q_INVOKABLE puts the method in the meta-object, where a call by name can find it. It notes the
  // range it was asked for and selects nothing. Its answer of 1 is not passed on by the command:
  // the grid test below expects 0 from selectall.
  Q_INVOKABLE int selecttext(long start, long length) {
    selections.append({start, length});
    return 1;
  }
  // Each pair is a 1-based start and a length, so a whole text of six characters is {1, 6}. A list
  // that stays empty shows that no selection was asked for.
  QList<std::pair<long, long>> selections;
};

// The items the edit half sets, by the names the tables below use.
const char* const kItems[] = {"m_undo",      "m_cut",  "m_copy",   "m_paste",        "m_clear",
                              "m_selectall", "m_sort", "m_filter", "m_printpreview", "m_saveas"};

// Puts every kind of control under one frame: three library sheets with grids, and one test sheet
// that carries the plain controls. The tables below walk the focus from one to the next within a
// single test, so a control keeps the text, selection and read-only state that an earlier case
// gave it. Several cases build on that, which makes the order of the table rows part of the test.
class EditCommandsTest : public shell_test::FrameTest {
 protected:
  // The base set-up has to come first because frame_ is used from the second statement on. A fatal
  // assertion in here keeps GoogleTest from running the test body, so the tests can use the
  // pointers without checking them again.
  void SetUp() override {
    FrameTest::SetUp();
    // Three entries, opened twice: once as an entry dump and once as a cross-reference, so two
    // grids with different columns show the same file.
    const QString library = writeLibrary(QStringLiteral("a.pbl"), 3);
    dump = w_s_library_dump::uf_open(library, frame_);
    xref = w_s_library_xref::uf_open(library, frame_);
    // A library without entries gives a grid with no rows and therefore no current column, which
    // is a state of its own in the menu table.
    empty = w_s_library_dump::uf_open(writeLibrary(QStringLiteral("empty.pbl"), 0), frame_);
    sheet = new shell_test::TestSheet({QStringLiteral("")});
    // The && stops at the first null pointer, so the test sheet is opened only when the three
    // library sheets exist.
    ASSERT_TRUE(dump && xref && empty && frame_->openSheet(sheet));
    settle();
    ASSERT_EQ(dump->dw_lib_blocks->report().RowCount(), 3);
    // This grid does not have one row per entry: its first row is HDR*, as a case below reads, so
    // the count has to exceed the three entries.
    ASSERT_GT(xref->dw_lib->report().RowCount(), 3);
    ASSERT_EQ(empty->dw_lib_blocks->report().RowCount(), 0);

    int y = 40;
    // Stacks the controls in one column: 26 high at a step of 30, so the first is at 40, the
    // second at 70, with 4 pixels between them. The show() is needed because a child added to a
    // parent that is already visible stays hidden, and a hidden widget cannot take the focus.
    auto place = [&](QWidget* w) {
      w->setGeometry(10, y, 300, 26);
      y += 30;
      w->show();
    };
    masked = new QLineEdit(sheet);
    // The input mask is what makes this line edit an edit-mask field; it accepts up to four
    // digits. Without it the control would be a second plain line edit.
    masked->setInputMask(QStringLiteral("9999"));
    place(masked);
    mle = new QPlainTextEdit(sheet);
    place(mle);
    list = new QComboBox(sheet);
    list->addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
    place(list);
    // Unlike the list above, this one has a line edit of its own, which the cases reach through
    // lineEdit() to select text.
    editable_list = new QComboBox(sheet);
    editable_list->setEditable(true);
    editable_list->addItems({QStringLiteral("gamma"), QStringLiteral("delta")});
    place(editable_list);
    spin = new QSpinBox(sheet);
    spin->setRange(0, 9999);
    place(spin);
    button = new QPushButton(QStringLiteral("Push"), sheet);
    place(button);
    // A block dump pane (display-only, as the block dump makes them) and an
    // editable rich-text control.
    for (ucst_ms_rte** rte : {&pane, &rich}) {
      *rte = new ucst_ms_rte(sheet);
      place(*rte);
      (*rte)->constructor();
      (*rte)->pastetext(QStringLiteral("0000 4E4F4445"), false);
    }
    // Comes after the loop, so both controls were filled by the same steps and differ only in this
    // setting. Both hold "0000 4E4F4445": columns 0 to 4 are "0000" and columns 5 to 9 are "4E4F",
    // the ranges the cases select.
    pane->uf_set_displayonly(true);
    grid = new SelectionGrid(sheet);
    // The grid gets its columns here but no rows. The Select All test relies on that for its first
    // half and binds a row itself.
    grid->report().setDataObject(QStringLiteral("dw_lib_dump_objects"));
    place(grid);
    settle();
  }

  // Gives `w` the keyboard focus in its sheet, which becomes the active one.
  void focus(QWidget* w) {
    // A fatal assertion returns from this helper only, not from the test that called it; the
    // failure is recorded and the caller goes on.
    ASSERT_TRUE(w);
    // The sub-window is activated before the focus is set, because activating one can itself move
    // the focus to a widget inside it. In the other order the wanted control could lose the focus
    // again.
    for (QMdiSubWindow* sub : frame_->mdi_1->subWindowList())
      if (sub->isAncestorOf(w)) frame_->mdi_1->setActiveSubWindow(sub);
    w->setFocus();
    settle();
    ASSERT_TRUE(QApplication::focusWidget());
    // The focus may land on a widget inside the control, as with a grid whose table view takes the
    // keys, so a descendant counts as well.
    ASSERT_TRUE(w == QApplication::focusWidget() || w->isAncestorOf(QApplication::focusWidget()))
        << w->metaObject()->className();
  }

  // Makes the current cell of a library grid the one in row 1 and column
  // `column` (0-based, as shown).
  static void currentCell(report::grid::DataWindow* g, int column) {
    auto* view = g->findChild<QTableView*>();
    ASSERT_TRUE(view);
    // Model rows count from 0 and report rows from 1, so index 0 here is row 1. The index must
    // exist: in a grid without rows it is invalid and leaves no current cell.
    view->setCurrentIndex(view->model()->index(0, column));
  }

  // Splits the entry-dump grid, makes its name in row 1 the current cell and
  // answers the right pane.
  QWidget* splitRightPane() {
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and this
    // one answers the pane.
    EXPECT_EQ(dump->dw_lib_blocks->setSplit(150), 1);
    // Column 2 is the name column; in row 1 it reads "e0.srw", which the copy case for the right
    // pane expects on the clipboard.
    currentCell(dump->dw_lib_blocks, 2);
    return dump->dw_lib_blocks->rightPane();
  }

  // An empty text is not set but cleared: setText("") would still leave a text entry in the
  // clipboard data, while the cases with an empty clipboard mean one that has no text at all.
  static void setClipboard(const QString& text) {
    if (text.isEmpty())
      QApplication::clipboard()->clear();
    else
      QApplication::clipboard()->setText(text);
  }

  // Drops the "m_" prefix, so "m_undo" is listed as "undo". The names come out in the order of
  // kItems, and the expected lists must keep that order because the two are compared as joined
  // strings.
  QStringList enabledItems() const {
    QStringList on;
    for (const char* name : kItems)
      if (item(name)->isEnabled()) on << QString::fromLatin1(name + 2);
    return on;
  }

  // The sheets live in the frame and the controls below are children of the test sheet, so Qt's
  // parent ownership deletes them and the fixture holds plain pointers.
  w_s_library_dump* dump = nullptr;
  w_s_library_xref* xref = nullptr;
  w_s_library_dump* empty = nullptr;
  shell_test::TestSheet* sheet = nullptr;
  QLineEdit* masked = nullptr;
  QPlainTextEdit* mle = nullptr;
  QComboBox* list = nullptr;
  QComboBox* editable_list = nullptr;
  QSpinBox* spin = nullptr;
  QPushButton* button = nullptr;
  // pane and rich are the same class with the same text; only the display-only setting tells them
  // apart, so a difference in their results comes from it.
  ucst_ms_rte* pane = nullptr;
  ucst_ms_rte* rich = nullptr;
  SelectionGrid* grid = nullptr;
};

// Each case puts a control into a state, focuses it, sets the clipboard and compares the whole set
// of enabled items, so an item that is wrongly on fails as surely as one that is wrongly off.
TEST_F(EditCommandsTest, TheEditItemsFollowTheKindAndStateOfTheFocusedControl) {
  // Typing gives a control something to undo.
  auto typed = [](QWidget* w, const char* text) { QTest::keyClicks(w, QLatin1String(text)); };
  const struct {
    const char* what;
    // Runs before the focus is set. A null result stands for the case in which nothing has the
    // focus.
    std::function<QWidget*()> prepare;  // the control to focus, in its state
    const char* clipboard;
    // Names without "m_", in the order of kItems. An item that is not listed must be off.
    QStringList enabled;
  } cases[] = {
      {"no focused control", [] { return nullptr; }, "clip", {}},
      {"a push button", [&] { return button; }, "clip", {}},
      {"single-line edit, typed and selected",
       [&] {
         // Starts from an empty text so that only the typed letters are there. Typing, unlike
         // setText(), leaves an undo step, which is why Undo is expected here and in the next
         // case, which reuses this state.
         sheet->sle->clear();
         typed(sheet->sle, "abc");
         sheet->sle->selectAll();
         return sheet->sle;
       },
       "clip",
       {"undo", "cut", "copy", "paste", "clear", "selectall"}},
      {"the same with an empty clipboard",
       [&] { return sheet->sle; },
       "",
       {"undo", "cut", "copy", "clear", "selectall"}},
      {"single-line edit, nothing selected",
       [&] {
         // setText() drops both the selection and the undo history of a line edit, so Undo, Cut,
         // Copy and Clear all go off and only Paste and Select All remain.
         sheet->sle->setText(QStringLiteral("abc"));
         return sheet->sle;
       },
       "clip",
       {"paste", "selectall"}},
      {"display-only single-line edit with a selection",
       [&] {
         // Read-only leaves just Copy, although the clipboard holds text and there is text to
         // select. The control stays read-only for the rest of this test.
         sheet->sle->setReadOnly(true);
         sheet->sle->selectAll();
         return sheet->sle;
       },
       "clip",
       {"copy"}},
      {"multi-line edit, typed and selected",
       [&] {
         typed(mle, "line");
         mle->selectAll();
         return mle;
       },
       "",
       {"undo", "cut", "copy", "clear", "selectall"}},
      {"display-only multi-line edit",
       [&] {
         // The selection from the case before is still there, which is what keeps Copy on.
         mle->setReadOnly(true);
         return mle;
       },
       "clip",
       {"copy"}},
      {"edit-mask field, as the multi-line edit",
       [&] {
         typed(masked, "12");
         masked->selectAll();
         return masked;
       },
       "",
       {"undo", "cut", "copy", "clear", "selectall"}},
      {"display-only edit-mask field without a selection",
       [&] {
         masked->setReadOnly(true);
         // Without a selection even Copy goes, so a read-only field can end up with no item at
         // all.
         masked->deselect();
         return masked;
       },
       "clip",
       {}},
      {"spin box, an edit-mask field",
       [&] {
         // The value is set by code and not typed, so Undo is not expected, in contrast to the
         // typed cases above.
         spin->setValue(42);
         spin->selectAll();
         return spin;
       },
       "clip",
       {"cut", "copy", "paste", "clear", "selectall"}},
      {"drop-down list that takes no typing", [&] { return list; }, "clip", {"copy"}},
      {"drop-down list that takes typing, typed and selected",
       [&] {
         // Selecting first makes the typed "eps" replace the shown item instead of being added to
         // it. Undo is not in the expected list although text was typed: this kind of control does
         // not enable it.
         editable_list->lineEdit()->selectAll();
         typed(editable_list, "eps");
         editable_list->lineEdit()->selectAll();
         return editable_list;
       },
       "clip",
       {"cut", "copy", "paste", "clear", "selectall"}},
      {"entry-dump grid, an edit column",
       [&] {
         currentCell(dump->dw_lib_blocks, 0);
         return dump->dw_lib_blocks;
       },
       "clip",
       {"copy", "selectall", "sort", "filter", "printpreview", "saveas"}},
      {"entry-dump grid split in two, its right pane",
       [&] { return splitRightPane(); },
       "clip",
       {"copy", "selectall", "sort", "filter", "printpreview", "saveas"}},
      {"cross-reference grid, its drop-down column objectid",
       [&] {
         // The 0-based index of the column. The two checks on name and text make sure that the
         // current cell really is the drop-down column, since Select All is off for it and on for
         // the edit column of the entry dump.
         const int objectid = 3;
         currentCell(xref->dw_lib, objectid);
         EXPECT_EQ(xref->dw_lib->GetColumnName(), "objectid");
         EXPECT_EQ(xref->dw_lib->gettext(), "HDR*");
         return xref->dw_lib;
       },
       "clip",
       {"copy", "sort", "filter", "printpreview", "saveas"}},
      {"grid without rows: no current column",
       [&] { return empty->dw_lib_blocks; },
       "clip",
       {"sort", "filter", "printpreview", "saveas"}},
      {"block dump pane (display-only rich text) with a selection",
       [&] {
         pane->selecttext(1, 0, 1, 4);
         return pane->window();
       },
       "clip",
       {"copy", "saveas"}},
      {"rich-text control, typed and selected",
       [&] {
         typed(rich->window(), "x");
         rich->selecttext(1, 0, 1, 4);
         return rich->window();
       },
       "clip",
       {"undo", "cut", "copy", "paste", "clear", "saveas"}},
      {"rich-text control, nothing selected, empty clipboard",
       [&] {
         // Start and end are equal, so nothing is selected. Undo stays on because of the letter
         // typed in the case before.
         rich->selecttext(1, 0, 1, 0);
         return rich->window();
       },
       "",
       {"undo", "saveas"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every item on before: each one the control leaves off is switched off.
    for (const char* name : kItems) item(name)->setEnabled(true);
    // Has to follow the loop that enables all items and precede the focus change, since the focus
    // is set on the control it answers.
    QWidget* control = c.prepare();
    if (control) {
      focus(control);
    } else if (QWidget* focused = QApplication::focusWidget()) {
      // Only the case without a control gets here. Whatever had the focus gives it up, and the
      // assertion makes sure that no other widget picked it up.
      focused->clearFocus();
      ASSERT_FALSE(QApplication::focusWidget());
    }
    setClipboard(QString::fromLatin1(c.clipboard));
    // The clipboard was changed after the focus moved, so the items are asked for once more;
    // otherwise Paste could still reflect the clipboard of the case before.
    sheet->inv_mnu_ifc.ue_control_getfocus();
    EXPECT_EQ(enabledItems().join(u' ').toStdString(), c.enabled.join(u' ').toStdString());
  }
}

// Checks four things per command: the answer, what the control shows, the clipboard and, through
// them, that a command a control does not take leaves both untouched.
TEST_F(EditCommandsTest, EachEditCommandReachesTheFocusedControl) {
  // Undoes the read-only state an earlier case may have left, then selects `length` characters
  // from the 0-based position `from`: in "hello world", 6 and 5 give "world". A length of 0 only
  // places the cursor.
  auto line = [&](const char* text, int from, int length) {
    sheet->sle->setReadOnly(false);
    sheet->sle->setText(QLatin1String(text));
    sheet->sle->setSelection(from, length);
    return sheet->sle;
  };
  // The same, read-only.
  auto read_only = [&](const char* text, int from, int length) {
    // Read-only is set last, since line() switches it off first. Cut on such a control still
    // copies: the text stays "hello world" and "world" arrives on the clipboard.
    line(text, from, length)->setReadOnly(true);
    return sheet->sle;
  };
  auto rtf = [&](ucst_ms_rte* c, int from, int to) {
    c->selecttext(1, from, 1, to);
    return c->window();
  };
  const struct {
    const char* what;
    std::function<QWidget*()> prepare;
    const char* command;
    const char* clipboard;            // before the command
    // Called after the command, so it reads the state the command left and not the one in which
    // the table was built.
    std::function<QString()> result;  // what the control shows afterwards
    const char* expected;
    const char* clipboard_after;
    // 0 in most cases, even when the command had an effect. Undo on the rich-text control and Copy
    // on a grid answer 1, the control's own result.
    int16_t answer;  // the command's result
  } cases[] = {
      {"cut", [&] { return line("hello world", 6, 5); }, "cut", "",
       [&] { return sheet->sle->text(); }, "hello ", "world", 0},
      {"a command word in capitals", [&] { return line("hello world", 0, 5); }, "COPY", "",
       [&] { return sheet->sle->text(); }, "hello world", "hello", 0},
      {"paste over the selection", [&] { return line("hello world", 6, 5); }, "paste", "there",
       [&] { return sheet->sle->text(); }, "hello there", "there", 0},
      {"clear takes the selection only", [&] { return line("hello world", 5, 6); }, "clear", "keep",
       [&] { return sheet->sle->text(); }, "hello", "keep", 0},
      {"clear without a selection changes nothing", [&] { return line("hello", 2, 0); }, "clear",
       "keep", [&] { return sheet->sle->text(); }, "hello", "keep", 0},
      {"undo",
       [&] {
         // The cursor goes behind "abc" and the typed letters make "abcde". One undo takes back
         // both letters, as they were typed in one run.
         line("abc", 3, 0);
         QTest::keyClicks(sheet->sle, QStringLiteral("de"));
         return sheet->sle;
       },
       "undo", "", [&] { return sheet->sle->text(); }, "abc", "", 0},
      {"a read-only line edit only copies: cut", [&] { return read_only("hello world", 6, 5); },
       "cut", "", [&] { return sheet->sle->text(); }, "hello world", "world", 0},
      {"a read-only line edit only copies: paste", [&] { return read_only("hello world", 6, 5); },
       "paste", "there", [&] { return sheet->sle->text(); }, "hello world", "there", 0},
      {"a read-only line edit only copies: clear", [&] { return read_only("hello world", 5, 6); },
       "clear", "keep", [&] { return sheet->sle->text(); }, "hello world", "keep", 0},
      {"a read-only line edit only copies: undo",
       [&] {
         line("abc", 3, 0);
         QTest::keyClicks(sheet->sle, QStringLiteral("de"));
         sheet->sle->setReadOnly(true);
         return sheet->sle;
       },
       "undo", "", [&] { return sheet->sle->text(); }, "abcde", "", 0},
      {"a read-only spin box: paste",
       [&] {
         spin->setReadOnly(true);
         // Read-only blocks the user's edits but not setValue(), so 42 can still be set here. The
         // 7 on the clipboard would be a valid value, so only the read-only state can keep it out.
         spin->setValue(42);
         spin->selectAll();
         return spin;
       },
       "paste", "7", [&] { return spin->text(); }, "42", "7", 0},
      {"select all does nothing on a line edit", [&] { return line("hello", 1, 2); }, "selectall",
       "", [&] { return sheet->sle->selectedText(); }, "el", "", 0},
      {"an unknown word does nothing", [&] { return line("hello", 0, 5); }, "erase", "",
       [&] { return sheet->sle->text(); }, "hello", "", 0},
      {"multi-line edit: clear",
       [&] {
         mle->setPlainText(QStringLiteral("one\ntwo"));
         QTextCursor cursor = mle->textCursor();
         // Position 3 is the end of "one", before the line break. The selection runs over the
         // break and "two", so Clear leaves exactly "one" without an empty second line.
         cursor.setPosition(3);
         cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
         mle->setTextCursor(cursor);
         return mle;
       },
       "clear", "", [&] { return mle->toPlainText(); }, "one", "", 0},
      {"a read-only multi-line edit: undo",
       [&] {
         // Types behind the "one" that the case before left, which gives "onex"; the undo must not
         // remove the letter from the read-only control.
         QTest::keyClicks(mle, QStringLiteral("x"));
         mle->setReadOnly(true);
         return mle;
       },
       "undo", "", [&] { return mle->toPlainText(); }, "onex", "", 0},
      {"drop-down list that takes typing: paste",
       [&] {
         editable_list->setEditText(QStringLiteral("gamma"));
         editable_list->lineEdit()->selectAll();
         return editable_list;
       },
       "paste", "zeta", [&] { return editable_list->currentText(); }, "zeta", "zeta", 0},
      {"drop-down list that takes no typing: copy its item",
       [&] {
         // Index 1 is "beta". The next case does not choose an item and relies on this one still
         // being current.
         list->setCurrentIndex(1);
         return list;
       },
       "copy", "", [&] { return list->currentText(); }, "beta", "beta", 0},
      {"drop-down list that takes no typing: paste changes nothing", [&] { return list; }, "paste",
       "zeta", [&] { return list->currentText(); }, "beta", "zeta", 0},
      {"rich-text control: cut, by name", [&] { return rtf(rich, 0, 5); }, "cut", "",
       [&] { return rich->copytext(false); }, "4E4F4445", "0000 ", 0},
      {"rich-text control: undo answers 1 when it undid",
       [&] {
         // pastetext() replaces the whole content: the "4E4F4445" left by the cut case is gone,
         // and undoing the two typed letters leaves "text".
         rich->pastetext(QStringLiteral("text"), false);
         QTest::keyClicks(rich->window(), QStringLiteral("ab"));
         return rich->window();
       },
       "undo", "", [&] { return rich->copytext(false); }, "text", "", 1},
      {"block dump pane: paste changes nothing", [&] { return rtf(pane, 0, 4); }, "paste", "xx",
       [&] { return pane->copytext(false); }, "0000 4E4F4445", "xx", 0},
      {"block dump pane: copy", [&] { return rtf(pane, 5, 9); }, "copy", "",
       [&] { return pane->copytext(false); }, "0000 4E4F4445", "4E4F", 0},
      {"the right pane of a split grid: copy its current cell", [&] { return splitRightPane(); },
       "copy", "", [&] { return dump->dw_lib_blocks->gettext(); }, "e0.srw", "e0.srw", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The clipboard is filled before the control is prepared and focused, so it holds the starting
    // text when the command runs.
    setClipboard(QString::fromLatin1(c.clipboard));
    focus(c.prepare());
    EXPECT_EQ(gnv_mnu_srv->uf_do_edit_command(QString::fromLatin1(c.command)), c.answer);
    EXPECT_EQ(c.result().toStdString(), c.expected);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.clipboard_after);
  }
}

// Follows one grid from no current cell to a current cell, because Select All depends on the edit
// text that only a current cell provides.
TEST_F(EditCommandsTest, OnAGridSelectAllSelectsTheEditTextAndCopyCopiesIt) {
  // Without a current cell the edit text is empty: nothing is selected.
  focus(grid);
  EXPECT_EQ(gnv_mnu_srv->uf_do_edit_command(QStringLiteral("SelectAll")), 0);
  EXPECT_TRUE(grid->selections.isEmpty());
  // With one: from position 1 over the whole text.
  s_libentry entry;
  entry.s_objecttype = "Window";
  entry.s_objectname = "w_main.srw";
  // The grid had its columns but no rows until here; with one row bound there is a cell that can
  // become current.
  ASSERT_EQ(bind_rows(grid->report(), std::vector<s_libentry>{entry}), 1);
  currentCell(grid, 0);
  const QString text = grid->gettext();
  ASSERT_FALSE(text.isEmpty());
  EXPECT_EQ(gnv_mnu_srv->uf_do_edit_command(QStringLiteral("selectall")), 0);
  // Exactly one entry: the first command, without a current cell, must not have added any. The
  // start is 1 and the length is that of the edit text.
  EXPECT_EQ(grid->selections, (QList<std::pair<long, long>>{{1L, long(text.size())}}));
  // Copy is the grid's own, by name: its result comes back.
  QApplication::clipboard()->clear();
  EXPECT_EQ(gnv_mnu_srv->uf_do_edit_command(QStringLiteral("copy")), 1);
  EXPECT_EQ(QApplication::clipboard()->text(), text);
  // The clipboard holds text, yet Paste answers 0 and the cell keeps its value: a grid does not
  // take this command.
  EXPECT_EQ(gnv_mnu_srv->uf_do_edit_command(QStringLiteral("paste")), 0);
  EXPECT_EQ(grid->gettext(), text);
}

// Runs the commands through their menu items and looks at the items straight afterwards, so the
// refresh after a command is tested and not only the one on a focus change.
TEST_F(EditCommandsTest, AfterEveryCommandTheItemsFollowTheControl) {
  // Copy puts the selection on the clipboard: Paste is on at once; Cut
  // takes it away, so Copy, Cut and Clear go off.
  QApplication::clipboard()->clear();
  sheet->sle->setText(QStringLiteral("some text"));
  focus(sheet->sle);
  sheet->sle->selectAll();
  // The text was selected after the focus had arrived, so the items are asked to look at the
  // control again before the first check.
  sheet->inv_mnu_ifc.ue_control_getfocus();
  EXPECT_FALSE(item("m_paste")->isEnabled());
  item("m_copy")->trigger();
  EXPECT_TRUE(item("m_paste")->isEnabled());
  item("m_cut")->trigger();
  EXPECT_EQ(sheet->sle->text(), "");
  EXPECT_FALSE(item("m_copy")->isEnabled());
  EXPECT_FALSE(item("m_cut")->isEnabled());
  EXPECT_FALSE(item("m_clear")->isEnabled());
  // Cut emptied the line edit, which leaves an undo step; the undo below brings "some text" back.
  EXPECT_TRUE(item("m_undo")->isEnabled());
  item("m_undo")->trigger();
  EXPECT_EQ(sheet->sle->text(), "some text");
  // The Data items follow as well: a grid gets the focus, a command runs.
  focus(dump->dw_lib_blocks);
  // No refresh is called by hand here. Sort and Save As come on although the command that ran was
  // Copy.
  item("m_copy")->trigger();
  EXPECT_TRUE(item("m_sort")->isEnabled());
  EXPECT_TRUE(item("m_saveas")->isEnabled());
}

// Moves between the frame and the separate block dump window to check that the edit target follows
// the user's work and not merely the window that is active.
TEST_F(EditCommandsTest, TheEditMenuActsOnTheControlTheUserWorkedInLast) {
  // Text selected in a pane of the block dump window, with the mouse.
  auto* grid = dump->dw_lib_blocks;
  focus(grid);
  currentCell(grid, 0);
  // Dumps the block of the grid's current row and keeps the window in iw_blockdump, which is why a
  // current cell is set first.
  grid->ue_dumpblock();
  settle();
  w_blockdump* window = grid->iw_blockdump;
  ASSERT_TRUE(window);
  ASSERT_TRUE(shell_test::activate(window));
  QWidget* hex = window->uo_hexdata->window();
  QTest::mouseClick(hex, Qt::LeftButton, {}, QPoint(4, 4));
  // Comes after the click, since a click into the text would drop an existing selection. Columns 0
  // to 8 give the eight characters checked below.
  window->uo_hexdata->selecttext(1, 0, 1, 8);
  const QString selected = window->uo_hexdata->selectedtext();
  ASSERT_EQ(selected.size(), 8);
  // A click on the frame's menu or toolbar makes the frame the active window
  // first, and its grid has the focus again: the Edit menu still acts on the
  // pane.
  ASSERT_TRUE(shell_test::activate(frame_));
  ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
  // These are the items of a display-only pane with a selection. The grid would have added Select
  // All, Sort, Filter and Print Preview.
  EXPECT_EQ(enabledItems().join(u' ').toStdString(), "copy saveas");
  QApplication::clipboard()->clear();
  item("m_copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), selected);
  // Once the user works in the frame (a click on a cell), it acts on the grid.
  auto* view = grid->findChild<QTableView*>();
  // The click goes to the viewport because visualRect() answers viewport coordinates. Index (1, 2)
  // is the name in row 2, "e1.srd", so a copy from row 1 would be noticed.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(1, 2)).center());
  settle();
  EXPECT_TRUE(item("m_selectall")->isEnabled());
  item("m_copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), grid->gettext());
  EXPECT_EQ(grid->gettext(), "e1.srd");
  // Back in the pane, and the block dump closed: the grid again.
  ASSERT_TRUE(shell_test::activate(window));
  QTest::mouseClick(hex, Qt::LeftButton, {}, QPoint(4, 4));
  // The pane becomes the target once more and then goes away. The copy below must fall back to the
  // grid, whose current cell is still "e1.srd".
  window->close();
  settle();
  ASSERT_TRUE(shell_test::activate(frame_));
  QApplication::clipboard()->clear();
  item("m_copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "e1.srd");
}

}  // namespace

#include "edit_commands_gui_test.moc"
