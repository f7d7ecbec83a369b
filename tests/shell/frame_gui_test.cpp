// The frame end to end: the open-file entry point, the menu and toolbar, the
// sheet-dependent items, the menu tag routing and printing.
#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <span>

#include "controls/w_blockdump.h"
#include "controls/w_lib_notepad.h"
#include "platform/mdi/mdi.h"
#include "platform/print/print.h"
#include "shell/m_frame.h"
#include "shell/unv_mnu_srv.h"
#include "shell/vendrak.h"
#include "shell/w_genapp_frame.h"
#include "tests/shell/shell_test_util.h"
#include "views/udw_pbl_dump.h"
#include "views/w_s_filemon.h"
#include "views/w_s_library_dump.h"

namespace {

using shell_test::FrameTest;
using shell_test::settle;
using kind = w_genapp_frame::sheet_kind;

// The kind depends on the name alone, so neither a frame nor a file is needed and none of these
// paths has to exist.
TEST(SheetKind, ByTheLastFourCharactersOfTheName) {
  const struct {
    const char* name;
    kind expected;
  } cases[] = {
      {"C:\\Libs\\App.PBL", kind::library_dump},
      {"/x/a.pbd", kind::library_dump},
      {"/x/host.DLL", kind::library_dump},
      {"/x/host.exe", kind::library_dump},
      {"a.pbl   ", kind::library_dump},  // blanks are trimmed for the key
      {"  a.log ", kind::filemon},
      {"a.pbl\t", kind::notepad},  // other white space is not
      {"a.pbl\n", kind::notepad},
      {"\ta.pbd", kind::library_dump},
      {"/x/trace.fil", kind::filemon},
      {"/x/TRACE.LOG", kind::filemon},
      {"/x/w_main.srw", kind::notepad},
      {"pbl", kind::notepad},
      {"", kind::notepad},
      {"/x/a.pbl.bak", kind::notepad},
  };
  // Blanks at the end are dropped before the last four characters are taken: "a.pbl   " gives
  // ".pbl". A tab stays, so "a.pbl\t" ends in "pbl\t" and goes to the text editor, while a tab in
  // front, as in "\ta.pbd", does not reach the last four. "pbl" lacks the dot, and "a.pbl.bak"
  // counts as ".bak".
  for (const auto& c : cases)
    EXPECT_EQ(w_genapp_frame::wf_sheet_kind(QString::fromUtf8(c.name)), c.expected) << c.name;
}

// Answers null for a sheet of another class, so callers can assert on the result.
w_s_library_dump* asDump(QWidget* w) {
  return qobject_cast<w_s_library_dump*>(w);
}

// One file is named in four ways and opens four sheets: a file that is open already is not looked
// up and reused.
TEST_F(FrameTest, LibraryNamesOpenAnEntryDumpSheetEachWithTheNameAsGiven) {
  const QString path = writeLibrary(QStringLiteral("my lib.pbl"));
  frame_->wf_open_file(path);
  frame_->wf_open_file(QLatin1Char('"') + path + QLatin1Char('"'));
  frame_->wf_open_file(QLatin1Char('\'') + path + QLatin1Char('\''));
  frame_->wf_open_file(path + QStringLiteral("  "));
  settle();
  const QList<QWidget*> open = sheets();
  ASSERT_EQ(open.size(), 4);
  for (QWidget* sheet : open) ASSERT_TRUE(asDump(sheet)) << sheet->metaObject()->className();
  EXPECT_EQ(open[0]->windowTitle(), path);
  EXPECT_EQ(open[1]->windowTitle(), path);
  EXPECT_EQ(open[2]->windowTitle(), path);
  // Quotes around the name are removed but trailing blanks are kept: they are ignored in choosing
  // the kind of sheet and still appear in the title.
  EXPECT_EQ(open[3]->windowTitle(), path + QStringLiteral("  "));
  EXPECT_EQ(frame_->mdi_1->subWindowList()[0]->windowTitle(), path);
}

TEST_F(FrameTest, AnUnclosedQuoteAlsoLosesTheLastCharacter) {
  // "C:\a.pbl without its closing quote becomes C:\a.pb: not a library, but
  // a file for the text editor, which does not exist.
  const QString path = writeLibrary(QStringLiteral("a.pbl"));
  // Only the opening quote is there, yet a character is taken from both ends, so the final "l"
  // goes with it.
  frame_->wf_open_file(QStringLiteral("\"") + path);
  settle();
  const QList<QWidget*> open = sheets();
  ASSERT_EQ(open.size(), 1);
  EXPECT_TRUE(qobject_cast<w_lib_notepad*>(open[0]));
  EXPECT_EQ(open[0]->windowTitle(), "New");
  // The sheet opens although the file does not exist; the failure shows as one message and the
  // title "New".
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].text, "Cannot open file");
}

// Compares the items with literal values and not with the item table, so a wrong entry in that
// table is noticed here.
TEST_F(FrameTest, MenuHasTheItemsTextsTagsAndShortcuts) {
  const QStringList tops = {"&File", "&Edit", "&Data", "&Tools", "&Window", "&Help"};
  QStringList seen;
  for (QAction* top : frame_->menu()->top_level_items()) seen << top->text();
  EXPECT_EQ(seen, tops);
  // The text carries the key behind a tab for display, while the shortcut that works is a property
  // of its own. Both are listed, since either could change without the other. Trailing blanks
  // belong to the expected text.
  const struct {
    const char* name;
    const char* text;
    const char* tag;
    QKeySequence key;
    const char* microhelp;
  } items[] = {
      {"m_new", "&New\tCtrl+N", "", QKeySequence("Ctrl+N"), "New Textfile"},
      {"m_open", "&Open...\tCtrl+O", "", QKeySequence("Ctrl+O"), "Open File"},
      {"m_close", "&Close\tCtrl+W", "", QKeySequence("Ctrl+W"), "Close active sheet"},
      {"m_saveas", "&Save As\tCtrl+S", "Event:ue_saveas", QKeySequence("Ctrl+S"), ""},
      {"m_printersetup", "Print &Setup...            ", "", QKeySequence(), "Setup printer"},
      {"m_exit", "E&xit\tAlt+F4", "", QKeySequence("Alt+F4"), "Exit program"},
      {"m_clear", "&Clear\tDel", "", QKeySequence(Qt::Key_Delete), "Clear text"},
      {"m_sort", "&Sort...\tCtrl+Shift+S", "Event:ue_sortdlg", QKeySequence("Ctrl+Shift+S"),
       "Open Sort Dialog"},
      {"m_printpreview", "&PrintPreview...                       ", "Event:ue_printpreview",
       QKeySequence(), "Open Print Preview"},
      {"m_refresh", "&Reload\tF5", "Event:ue_reload;subscribe:1", QKeySequence("F5"),
       "Reload Data"},
      {"m_preferences", "&Preferences", "", QKeySequence(), "Genereal Preferences"},
      {"m_launchpb", "&Launch PB...\tCtrl+Shift+L", "Event:ue_launch_pb;subscribe:1",
       QKeySequence("Ctrl+Shift+L"), "Launch Powerbuilder with selected Datawindow"},
      {"m_showtoolbar", "Show &Toolbar", "", QKeySequence(), "Show/Hide Toolbars"},
      {"m_helpindex", "Help &Index\tF1", "", QKeySequence("F1"), "Display Help index"},
      {"m_aboutsaltmere", "&About...", "", QKeySequence(), "Display \"About\" window"},
  };
  for (const auto& i : items) {
    QAction* a = item(i.name);
    ASSERT_TRUE(a) << i.name;
    EXPECT_EQ(a->text(), QString::fromUtf8(i.text)) << i.name;
    EXPECT_EQ(a->property("tag").toString(), QString::fromUtf8(i.tag)) << i.name;
    EXPECT_EQ(a->shortcut(), i.key) << i.name;
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(i.microhelp)) << i.name;
  }
  // Only Sort has Ctrl+Shift+S.
  int with_key = 0;
  for (QAction* top : frame_->menu()->top_level_items())
    for (QAction* a : top->menu()->actions())
      with_key += a->shortcut() == QKeySequence("Ctrl+Shift+S");
  // Counts the items of all menus; a second item with this key would make the shortcut ambiguous,
  // and Qt would then trigger neither.
  EXPECT_EQ(with_key, 1);
}

// Walks the menus and the item table side by side. Both must have the same length and the same
// order, separators included, so a new item needs its row at the matching place.
TEST_F(FrameTest, EveryItemIsARowOfTheItemTableWithItsHandler) {
  // A frame that has not opened yet shows every item in its state at start.
  w_genapp_frame fresh;
  const std::span<const m_frame::item_row> rows = m_frame::item_table();
  size_t next = 0;
  for (m_frame* menu : {frame_->menu(), fresh.menu()}) {
    // Starts again at the first row for the second menu.
    next = 0;
    for (QAction* top : menu->top_level_items()) {
      for (QAction* a : top->menu()->actions()) {
        SCOPED_TRACE(a->objectName().toStdString());
        // Guards the index below: an item beyond the last row ends the test instead of reading
        // past the table.
        ASSERT_LT(next, rows.size()) << "an item without a row";
        const m_frame::item_row& row = rows[next++];
        // The rows hold pointers to members of m_frame and not widgets, which lets one table
        // describe both menus.
        EXPECT_EQ(menu->*(row.menu), top->menu());
        EXPECT_EQ(a->objectName(), QLatin1String(row.name));
        // A separator is a row without a member. It uses up its place in the table, and the
        // remaining checks are left out for it.
        EXPECT_EQ(a->isSeparator(), row.member == nullptr);
        if (!row.member) continue;
        EXPECT_EQ(menu->*(row.member), a);
        EXPECT_EQ(a->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(a->shortcut(),
                  QKeySequence(QLatin1String(row.shortcut), QKeySequence::PortableText));
        EXPECT_EQ(a->property("tag").toString(), QLatin1String(row.tag));
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(row.microhelp));
        if (menu == fresh.menu()) {
          // Checked for the unopened frame only: opening switches items, such as those with a
          // subscription, away from their state in the table.
          EXPECT_EQ(a->isEnabled(), row.enabled);
        }
        // Choosing an item runs its row's handler; the items with a tag, and
        // only those, hand themselves to the menu-command service.
        ASSERT_TRUE(row.clicked);
        EXPECT_EQ(*row.tag != '\0', row.clicked == &m_frame::hand_to_service);
      }
    }
    // The reverse of the check in the loop: a row left over has no item in the menus.
    EXPECT_EQ(next, rows.size()) << "a row without an item";
  }
}

// Compares labels and tooltips as lists, so the order counts as well as the content. Separators
// are skipped and do not shift the positions used below.
TEST_F(FrameTest, ToolbarHasTwentyTwoButtonsInMenuOrder) {
  QStringList labels;
  QStringList tips;
  for (QAction* a : frame_->menu()->toolbar()->actions()) {
    if (a->isSeparator()) continue;
    labels << a->iconText();
    tips << a->toolTip();
    EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
  }
  EXPECT_EQ(labels, QStringList({"New",        "Open",      "Saveas",   "Print",         "Exit",
                                 "Undo",       "Cut",       "Copy",     "Paste",         "Clear",
                                 "Select All", "Sort",      "Filter",   "Print Preview", "Reload",
                                 "Preference", "Launch PB", "Vertical", "Horizontal",    "Layer",
                                 "Cascade",    "Index"}));
  // The button's tooltip differs from the menu item's status text "New Textfile", so it is checked
  // separately.
  EXPECT_EQ(tips[0], "New TextFile");
  EXPECT_EQ(tips[14], "Reload Data");
  EXPECT_EQ(tips[17], "Arrange all as vertically tiled");
  EXPECT_EQ(tips[2], "Saveas");  // no comma: the label is the tooltip
}

// Shows the frame without a sheet: only the items that need neither a sheet nor a control are on.
TEST_F(FrameTest, StartStateAndSubscribableItemsAfterTheFrameOpened) {
  for (const char* on : {"m_new", "m_open", "m_printersetup", "m_exit", "m_preferences",
                         "m_showtoolbar", "m_aboutsaltmere"})
    EXPECT_TRUE(item(on)->isEnabled()) << on;
  for (const char* off :
       {"m_close",          "m_saveas",       "m_print",   "m_undo",      "m_cut",
        "m_copy",           "m_paste",        "m_clear",   "m_selectall", "m_sort",
        "m_filter",         "m_printpreview", "m_refresh", "m_launchpb",  "m_tilevertical",
        "m_tilehorizontal", "m_layer",        "m_cascade", "m_helpindex", "m_search"})
    EXPECT_FALSE(item(off)->isEnabled()) << off;
  EXPECT_TRUE(item("m_showtoolbar")->isChecked());
  // The entries follow the menu order, with Reload before Launch PB. The count is kept beside the
  // list, and both are read by index from 0.
  ASSERT_EQ(gnv_mnu_srv->i_i_subscript_cnt, 2);
  EXPECT_EQ(gnv_mnu_srv->istr_menu_subscription[0].mn_item, item("m_refresh"));
  EXPECT_EQ(gnv_mnu_srv->istr_menu_subscription[0].s_event, "ue_reload");
  EXPECT_EQ(gnv_mnu_srv->istr_menu_subscription[1].s_event, "ue_launch_pb");
}

// The items that need a sheet come on with the first one and go off with the last, and the two
// happen at different moments: opening is reported later, closing at once.
TEST_F(FrameTest, SheetItemsFollowSheetsOpeningAndClosing) {
  const char* sheet_items[] = {"m_print",          "m_close", "m_tilevertical",
                               "m_tilehorizontal", "m_layer", "m_cascade"};
  frame_->wf_open_file(writeLibrary(QStringLiteral("a.pbl")));
  // The sheet's report is posted: the items follow once it has run.
  EXPECT_FALSE(item("m_print")->isEnabled());
  settle();
  for (const char* name : sheet_items) EXPECT_TRUE(item(name)->isEnabled()) << name;
  EXPECT_TRUE(item("m_refresh")->isEnabled());
  // Has a subscription like Reload, but the entry dump does not subscribe its event, so it stays
  // off.
  EXPECT_FALSE(item("m_launchpb")->isEnabled());

  frame_->wf_open_file(writeLibrary(QStringLiteral("b.pbl")));
  settle();
  // Closes b.pbl, the active sheet, while a.pbl stays open.
  item("m_close")->trigger();
  // One sheet is left: nothing changes.
  for (const char* name : sheet_items) EXPECT_TRUE(item(name)->isEnabled()) << name;
  settle();
  ASSERT_EQ(sheets().size(), 1);
  // Closing the last one switches the items off at once, before its report.
  item("m_close")->trigger();
  for (const char* name : sheet_items) EXPECT_FALSE(item(name)->isEnabled()) << name;
  EXPECT_FALSE(item("m_refresh")->isEnabled());
  settle();
  EXPECT_TRUE(sheets().isEmpty());
  for (const char* name : sheet_items) EXPECT_FALSE(item(name)->isEnabled()) << name;
}

// Switches between sheets with different subscriptions; Reload has to follow the active sheet and
// not remember an earlier one.
TEST_F(FrameTest, SubscribableItemsFollowTheActiveSheet) {
  frame_->wf_open_file(writeLibrary(QStringLiteral("a.pbl")));
  settle();
  // Kept so that the first sheet can be activated again after others have been opened.
  QMdiSubWindow* dump = frame_->mdi_1->currentSubWindow();
  EXPECT_TRUE(item("m_refresh")->isEnabled());
  auto* editor_like = new shell_test::TestSheet({QString(QLatin1String(""))});
  ASSERT_TRUE(frame_->openSheet(editor_like));
  settle();
  EXPECT_FALSE(item("m_refresh")->isEnabled());
  // No settle() follows: the item has changed by the time the activation returns.
  frame_->mdi_1->setActiveSubWindow(dump);
  EXPECT_TRUE(item("m_refresh")->isEnabled());
  // A sheet subscribing the event in capitals does not match the lower-case tag.
  ASSERT_TRUE(frame_->openSheet(new shell_test::TestSheet({QStringLiteral("UE_RELOAD")})));
  EXPECT_FALSE(item("m_refresh")->isEnabled());
}

// The sheet and the control inside it count the events they receive, so the counters show which of
// them was asked and that a handled event goes no further.
TEST_F(FrameTest, TagEventsGoToTheActiveSheetThenToTheFocusedControl) {
  // Subscribes ue_reload only to have Reload enabled; a disabled item could not be triggered
  // below.
  auto* saving = new shell_test::SavingSheet({QStringLiteral("ue_reload")});
  auto* edit = new shell_test::SavingEdit(saving);
  ASSERT_TRUE(frame_->openSheet(saving));
  settle();
  // Set after the sheet has settled, since opening a sheet may move the focus.
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  // The sheet handles ue_saveas: the control never gets it.
  EXPECT_EQ(gnv_mnu_srv->uf_clicked(item("m_saveas")), 1);
  EXPECT_EQ(saving->saves, 1);
  EXPECT_EQ(edit->saves, 0);
  // The sheet has no ue_filterdlg: the focused control gets it.
  EXPECT_EQ(gnv_mnu_srv->uf_clicked(item("m_filter")), 1);
  EXPECT_EQ(edit->filters, 1);
  // Reload through the menu item itself (enabled by the subscription).
  ASSERT_TRUE(item("m_refresh")->isEnabled());
  // Goes through the item's own handler, while the calls above hand the item to the service
  // directly.
  item("m_refresh")->trigger();
  EXPECT_EQ(saving->reloads, 1);
  // Nobody answers ue_printpreview: 0 and no message.
  EXPECT_EQ(gnv_mnu_srv->uf_clicked(item("m_printpreview")), 0);
  EXPECT_TRUE(ui().messages.empty());
}

// Uses an action that is in no menu, which works because the service reads only its tag property.
TEST_F(FrameTest, TagsAreReadCaseInsensitivelyAndTriedEntryByEntry) {
  auto* sheet = new shell_test::TestSheet({QStringLiteral("ue_reload")});
  auto* edit = new shell_test::SavingEdit(sheet);
  ASSERT_TRUE(frame_->openSheet(sheet));
  settle();
  edit->setFocus();
  QAction probe;
  probe.setProperty("tag", QStringLiteral("EVENT:UE_SAVEAS"));
  EXPECT_EQ(gnv_mnu_srv->uf_clicked(&probe), 1);
  EXPECT_EQ(edit->saves, 1);
  // The entries are tried from left to right: nobody answers ue_nothing, the sheet answers
  // ue_sortdlg, and ue_saveas is not reached. The control's save count therefore stays at the 1
  // from the first click.
  probe.setProperty("tag", QStringLiteral("Event:ue_nothing;Event:ue_sortdlg;Event:ue_saveas"));
  EXPECT_EQ(gnv_mnu_srv->uf_clicked(&probe), 1);
  EXPECT_EQ(sheet->sorts, 1);
  EXPECT_EQ(edit->saves, 1);  // the click ended with the first handled entry
  // Qt's own members are never tag events.
  probe.setProperty("tag", QStringLiteral("Event:close"));
  EXPECT_EQ(gnv_mnu_srv->uf_clicked(&probe), 0);
  // close() is a slot of every QWidget and could be called by name like an event. The sheet still
  // being visible shows that it was not.
  EXPECT_TRUE(sheet->isVisible());
}

// With no sheet open the event starts at the frame, which does not answer ue_saveas, and so
// reaches the control.
TEST_F(FrameTest, WithoutASheetTheFrameAndThenTheFocusedControlAreAsked) {
  auto* edit = new shell_test::SavingEdit(frame_);
  edit->show();
  edit->setFocus();
  EXPECT_EQ(gnv_mnu_srv->uf_clicked(item("m_saveas")), 1);
  EXPECT_EQ(edit->saves, 1);
  // Deleting a child takes it out of its parent, so the frame does not delete it a second time.
  delete edit;
}

TEST_F(FrameTest, ATagWithoutAnEventShowsNoEventFound) {
  // Different ways to have no event name. In the last one an event is named and not answered, and
  // the entry after it has no name: that ends in the message too, whereas an unanswered event
  // alone stays silent.
  const char* tags[] = {
      "", "   ", "subscribe:1", "Event:", "event:;", "nothing here", "Event:ue_nothing;event:"};
  for (const char* tag : tags) {
    // Empties the recorded messages so that the count of one below belongs to this tag.
    ui().clear();
    QAction probe;
    probe.setProperty("tag", QString::fromUtf8(tag));
    EXPECT_EQ(gnv_mnu_srv->uf_clicked(&probe), 0) << tag;
    ASSERT_EQ(ui().messages.size(), 1u) << tag;
    EXPECT_EQ(ui().messages[0].title, "Menu Error");
    EXPECT_EQ(ui().messages[0].text, "No Event Found!");
    EXPECT_EQ(ui().messages[0].buttons, platform::Buttons::OK);
  }
}

// Adds a small menu of its own to the subscriptions of the running frame and takes it out again at
// the end.
TEST_F(FrameTest, SubscriptionsAreRecordedFromTheTagsWithASubscribeEntry) {
  QMenu menu;
  QAction* zero = menu.addAction(QStringLiteral("a"));
  // Recorded although the number is 0: having a subscribe entry is what counts, not its value.
  zero->setProperty("tag", QStringLiteral("Event:ue_reload;subscribe:0"));
  QAction* bare = menu.addAction(QStringLiteral("b"));
  bare->setProperty("tag", QStringLiteral("subscribe:1"));
  QAction* plain = menu.addAction(QStringLiteral("c"));
  plain->setProperty("tag", QStringLiteral("Event:ue_saveas"));
  const int before = gnv_mnu_srv->i_i_subscript_cnt;
  // The entries are appended after the two the frame recorded, which is why the checks index from
  // `before`.
  gnv_mnu_srv->uf_init_subscriptions(menu.menuAction());
  ASSERT_EQ(gnv_mnu_srv->i_i_subscript_cnt, before + 2);
  EXPECT_EQ(gnv_mnu_srv->istr_menu_subscription[before].s_event, "ue_reload");
  EXPECT_EQ(gnv_mnu_srv->istr_menu_subscription[before + 1].s_event, "");
  // Recording an item also switches it off until a sheet subscribes its event; an item without a
  // subscribe entry is left alone.
  EXPECT_FALSE(zero->isEnabled());
  EXPECT_FALSE(bare->isEnabled());
  EXPECT_TRUE(plain->isEnabled());
  gnv_mnu_srv->uf_change_by_subscription({QString(QLatin1String(""))});
  EXPECT_TRUE(bare->isEnabled());
  EXPECT_FALSE(zero->isEnabled());
  // The two added entries point to actions of the local menu, which dies with this test. The list
  // and its counter are cut back together, because the service keeps the length in both.
  gnv_mnu_srv->istr_menu_subscription.resize(before);
  gnv_mnu_srv->i_i_subscript_cnt = static_cast<int16_t>(before);
}

// Changes the selection and the read-only state of one line edit and asks for the items after each
// step.
TEST_F(FrameTest, EditAndDataItemsFollowTheFocusedControl) {
  auto* sheet = new shell_test::TestSheet({QStringLiteral("ue_reload")});
  ASSERT_TRUE(frame_->openSheet(sheet));
  settle();
  sheet->sle->setText(QStringLiteral("some text"));
  sheet->sle->setFocus();
  sheet->sle->selectAll();
  // Selecting text does not move the focus, so the sheet's event is raised by hand to have the
  // items follow.
  sheet->inv_mnu_ifc.ue_control_getfocus();
  EXPECT_TRUE(item("m_copy")->isEnabled());
  EXPECT_TRUE(item("m_cut")->isEnabled());
  EXPECT_TRUE(item("m_clear")->isEnabled());
  EXPECT_TRUE(item("m_selectall")->isEnabled());
  EXPECT_FALSE(item("m_sort")->isEnabled());
  EXPECT_FALSE(item("m_saveas")->isEnabled());
  sheet->sle->setReadOnly(true);
  // The second way to ask for the items, for a control that changed while it kept the focus.
  sheet->inv_mnu_ifc.ue_control_edit();
  EXPECT_TRUE(item("m_copy")->isEnabled());
  EXPECT_FALSE(item("m_cut")->isEnabled());
  EXPECT_FALSE(item("m_clear")->isEnabled());
  EXPECT_FALSE(item("m_paste")->isEnabled());
  EXPECT_FALSE(item("m_selectall")->isEnabled());
  // Copy through the menu puts the text on the clipboard; Paste follows.
  item("m_copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "some text");
  sheet->sle->setReadOnly(false);
  sheet->sle->deselect();
  sheet->inv_mnu_ifc.ue_control_getfocus();
  EXPECT_TRUE(item("m_paste")->isEnabled());
  // The text just copied turns Paste on, while dropping the selection turns Copy off.
  EXPECT_FALSE(item("m_copy")->isEnabled());
}

TEST_F(FrameTest, PasteAndClearThroughTheirItemsReachTheFocusedControl) {
  auto* sheet = new shell_test::TestSheet({QStringLiteral("ue_reload")});
  ASSERT_TRUE(frame_->openSheet(sheet));
  settle();
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  sheet->sle->setText(QStringLiteral("some text"));
  sheet->sle->setFocus();
  // Selects "some", so the paste makes "pasted text". The later selection of 5 characters from
  // position 6 is " text" with its blank, which Clear removes to leave "pasted".
  sheet->sle->setSelection(0, 4);
  sheet->inv_mnu_ifc.ue_control_getfocus();
  ASSERT_TRUE(item("m_paste")->isEnabled());
  item("m_paste")->trigger();
  EXPECT_EQ(sheet->sle->text(), "pasted text");
  sheet->sle->setSelection(6, 5);
  sheet->inv_mnu_ifc.ue_control_getfocus();
  ASSERT_TRUE(item("m_clear")->isEnabled());
  item("m_clear")->trigger();
  EXPECT_EQ(sheet->sle->text(), "pasted");
}

// Prints into a PDF file, so that the presence and size of the file show whether anything was
// drawn.
TEST_F(FrameTest, PrintDrawsTheActiveSheetAndDoesNothingWithoutOne) {
  const QString pdf = dir_.filePath(QStringLiteral("printed.pdf"));
  platform::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
  platform::currentPrinter().setOutputFileName(pdf);
  // No sheet is open yet, so the call must return without creating the file.
  frame_->wf_print_active_sheet();
  EXPECT_FALSE(QFileInfo::exists(pdf));
  frame_->wf_open_file(writeLibrary(QStringLiteral("a.pbl")));
  settle();
  item("m_print")->trigger();
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  // A failed print leaves a message in the status bar; an empty one means that none was reported.
  EXPECT_TRUE(frame_->statusBar()->currentMessage().isEmpty());
  // The printer is shared by the whole program, so the file name is taken back for the tests that
  // follow.
  platform::currentPrinter().setOutputFileName(QString());
}

// Tries to print over a library in three ways and checks the files themselves, not just the
// message.
TEST_F(FrameTest, PrintIntoAFileNeverWritesALibrary) {
  const QString library = dir_.filePath(QStringLiteral("app.pbd"));
  {
    // Lives in a block of its own, so the file is closed and its bytes are written before anything
    // is printed.
    QFile f(library);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("HDR*");
  }
  // The link has a harmless-looking extension but leads to the library, so a check of the name
  // alone would let it through.
  ASSERT_TRUE(QFile::link(library, dir_.filePath(QStringLiteral("printed.pdf"))));
  frame_->wf_open_file(writeLibrary(QStringLiteral("a.pbl")));
  settle();
  platform::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
  // The link, the existing library, and a library name for which no file exists yet. All three
  // must be refused.
  for (const char* name : {"printed.pdf", "app.pbd", "new.DLL"}) {
    platform::currentPrinter().setOutputFileName(dir_.filePath(QLatin1String(name)));
    item("m_print")->trigger();
    EXPECT_EQ(frame_->statusBar()->currentMessage(), "The active sheet could not be printed.")
        << name;
  }
  QFile f(library);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "HDR*");
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("new.DLL"))));
  // Still a link, so it was neither replaced by a real file nor written through.
  EXPECT_TRUE(QFileInfo(dir_.filePath(QStringLiteral("printed.pdf"))).isSymLink());
  platform::currentPrinter().setOutputFileName(QString());
}

// The dialog is recorded and not shown, so the count tells that the item reached it.
TEST_F(FrameTest, PrintSetupGoesThroughTheDialogs) {
  item("m_printersetup")->trigger();
  EXPECT_EQ(ui().print_setups, 1);
}

// Runs the item twice: without a queued answer, which counts as cancelled, and then with a chosen
// file.
TEST_F(FrameTest, FileOpenShowsTheDialogAndOpensTheChosenFile) {
  item("m_open")->trigger();
  ASSERT_EQ(ui().file_dialogs.size(), 1u);
  // A reference into the recorded dialogs. It is read only before the second trigger, which
  // records another dialog and may move the entries.
  const auto& asked = ui().file_dialogs[0];
  EXPECT_EQ(asked.title, "Select File");
  EXPECT_EQ(asked.default_extension, "PBL");
  EXPECT_FALSE(asked.save);
  // One string of pairs, a description followed by its pattern, all separated by commas; the order
  // is part of what is checked.
  EXPECT_EQ(asked.filter,
            "PowerBuilder Library (*.PBL),*.PBL,PowerBuilder Library DLL (*.DLL),*.DLL,"
            "PBL Backup Files (*.BAK),*.BAK,PowerBuilder DynamicLibrary (*.PBD),*.PBD,"
            "PowerBuilder EXE (*.EXE),*.EXE,FileMon Data (*.FIL),*.FIL,"
            "FileMon Log (*.LOG),*.LOG,PowerBuilder Target (*.PBT),*.PBT,"
            "PowerBuilder Workspace (*.PBW),*.PBW,Export File (*.S*),*.S*");
  EXPECT_TRUE(sheets().isEmpty());  // cancelled

  const QString path = writeLibrary(QStringLiteral("chosen.pbl"));
  // 1 stands for a file that was chosen, followed by its path.
  ui().file_answers.push_back({1, path, {}});
  item("m_open")->trigger();
  settle();
  ASSERT_EQ(sheets().size(), 1);
  EXPECT_EQ(sheets()[0]->windowTitle(), path);
}

// The check mark and the visibility of the toolbar must change together, so both are looked at
// after each trigger.
TEST_F(FrameTest, ShowToolbarHidesAndShowsTheToolbar) {
  QAction* show = item("m_showtoolbar");
  show->trigger();
  EXPECT_FALSE(show->isChecked());
  EXPECT_FALSE(frame_->menu()->toolbar()->isVisible());
  show->trigger();
  EXPECT_TRUE(show->isChecked());
  EXPECT_TRUE(frame_->menu()->toolbar()->isVisible());
  // The frame's own context menu offers no other way to hide it, which
  // would leave the check mark set over a hidden toolbar.
  std::unique_ptr<QMenu> popup(frame_->createPopupMenu());
  // createPopupMenu() hands its menu to the caller, hence the unique_ptr, and may answer null when
  // there is nothing to offer.
  EXPECT_TRUE(!popup || !popup->actions().contains(frame_->menu()->toolbar()->toggleViewAction()));
}

// Checks the geometry right after each item, with two sheets in the order in which they were
// opened.
TEST_F(FrameTest, ArrangementItemsTileAndLayerTheSheets) {
  ASSERT_TRUE(frame_->openSheet(new shell_test::TestSheet({})));
  ASSERT_TRUE(frame_->openSheet(new shell_test::TestSheet({})));
  settle();
  const QRect area = frame_->mdi_1->viewport()->rect();
  const QList<QMdiSubWindow*> windows = frame_->mdi_1->subWindowList();
  item("m_tilevertical")->trigger();
  EXPECT_EQ(windows[0]->geometry().height(), area.height());
  // QRect::right() is the last column inside the rectangle: a window at 0 with width 400 has
  // right() 399, so the neighbour starts at 400 with no gap and no overlap. bottom() below works
  // the same way.
  EXPECT_EQ(windows[1]->geometry().left(), windows[0]->geometry().right() + 1);
  item("m_tilehorizontal")->trigger();
  EXPECT_EQ(windows[0]->geometry().width(), area.width());
  EXPECT_EQ(windows[1]->geometry().top(), windows[0]->geometry().bottom() + 1);
  item("m_layer")->trigger();
  // Layered sheets each fill the whole client area and lie on top of one another.
  EXPECT_EQ(windows[0]->geometry(), area);
  EXPECT_EQ(windows[1]->geometry(), area);
}

TEST_F(FrameTest, ExitClosesTheSheetsAndTheFrame) {
  frame_->wf_open_file(writeLibrary(QStringLiteral("a.pbl")));
  settle();
  // A QPointer turns null when its object is destroyed, so it can tell that the frame is gone and
  // not just hidden.
  QPointer<w_genapp_frame> frame = frame_;
  item("m_exit")->trigger();
  settle();
  EXPECT_TRUE(frame.isNull());
  EXPECT_EQ(gw_frame(), nullptr);
  EXPECT_EQ(platform::mdi::frame(), nullptr);
  // The object no longer exists, so the fixture must not keep its address.
  frame_ = nullptr;
}

}  // namespace

namespace {

using shell_test::FrameTest;
using shell_test::settle;

// Puts the focus in the grid of a library sheet and uses the Data items and Reload from there.
TEST_F(FrameTest, TheFocusedEntryDumpGridEnablesTheDataItemsAndAnswersReload) {
  const QString path = writeLibrary(QStringLiteral("a.pbl"), 3);
  frame_->wf_open_file(path);
  settle();
  auto* sheet = qobject_cast<w_s_library_dump*>(activeSheet());
  ASSERT_TRUE(sheet);
  sheet->dw_lib_blocks->setFocus();
  settle();
  for (const char* name : {"m_sort", "m_filter", "m_printpreview", "m_saveas"})
    EXPECT_TRUE(item(name)->isEnabled()) << name;
  ASSERT_EQ(sheet->dw_lib_blocks->report().RowCount(), 3);
  // Writes the same file again with five entries while the grid still shows three, so only a real
  // reload can change the row count.
  writeLibrary(QStringLiteral("a.pbl"), 5);
  // F5: the sheet has no ue_reload, its focused grid has.
  item("m_refresh")->trigger();
  EXPECT_EQ(sheet->dw_lib_blocks->report().RowCount(), 5);
  // The focus moves to a line edit: the Data items follow it.
  auto* edit = new QLineEdit(sheet);
  edit->show();
  edit->setFocus();
  sheet->inv_mnu_ifc.ue_control_getfocus();
  for (const char* name : {"m_sort", "m_filter", "m_printpreview", "m_saveas"})
    EXPECT_FALSE(item(name)->isEnabled()) << name;
}

// Tries to start a second frame beside the one of the fixture. It must report the failure, destroy
// itself and leave the first one registered.
TEST_F(FrameTest, AFrameWhoseServerCannotStartSaysSoAndCloses) {
  // A channel name longer than a local socket path may be cannot be served.
  const QByteArray before = qgetenv("VENDRAK_INSTANCE");
  // 200 characters are more than the path of a local socket can hold, so listening is bound to
  // fail.
  qputenv("VENDRAK_INSTANCE", QByteArray(200, 'x'));
  auto* other = new w_genapp_frame();
  QPointer<w_genapp_frame> guard = other;
  other->show();
  EXPECT_FALSE(other->open(QStringLiteral("murgalith"), QString()));
  // Put back right after the attempt and before the assertions, so a failing one cannot leave the
  // long name behind.
  qputenv("VENDRAK_INSTANCE", before);
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].title, "Vendrak - DDE");
  EXPECT_EQ(ui().messages[0].text, "StartServer DDE Failed");
  settle();
  // The frame was created on the heap and nobody here deletes it; it has gone by itself after the
  // failed start.
  EXPECT_TRUE(guard.isNull());
  // The running frame is still the registered one.
  EXPECT_EQ(platform::mdi::frame(), frame_);
}

}  // namespace

namespace {

using shell_test::FrameTest;
using shell_test::settle;

// The block dump is a window of its own beside the sheets. While it is active Reload must be off,
// and it comes back with the sheet.
TEST_F(FrameTest, TheBlockDumpWindowSubscribesNothing) {
  frame_->wf_open_file(writeLibrary(QStringLiteral("a.pbl")));
  settle();
  auto* sheet = qobject_cast<w_s_library_dump*>(activeSheet());
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(item("m_refresh")->isEnabled());
  // The row has to be set first, as it decides which block is dumped.
  sheet->dw_lib_blocks->SetRow(1);
  sheet->dw_lib_blocks->ue_dumpblock();
  QPointer<w_blockdump> dump = sheet->dw_lib_blocks->iw_blockdump;
  ASSERT_TRUE(dump);
  dump->activate();
  EXPECT_FALSE(item("m_refresh")->isEnabled());
  sheet->activate();
  EXPECT_TRUE(item("m_refresh")->isEnabled());
  // Removed here because the window does not close with its sheet, as the next test shows.
  delete dump;
}

// Closes the sheet a block dump was opened from and goes on using the window, which must not
// depend on the grid any more.
TEST_F(FrameTest, TheBlockDumpWindowOutlivesItsSheetAndGoesWithTheFrame) {
  frame_->wf_open_file(writeLibrary(QStringLiteral("a.pbl"), 3));
  settle();
  auto* sheet = qobject_cast<w_s_library_dump*>(activeSheet());
  ASSERT_TRUE(sheet);
  sheet->dw_lib_blocks->SetRow(2);
  sheet->dw_lib_blocks->ue_dumpblock();
  QPointer<w_blockdump> dump = sheet->dw_lib_blocks->iw_blockdump;
  ASSERT_TRUE(dump);
  // Taken while the sheet is still there; the same block is read again once it is gone.
  const uint32_t offset = dump->offset();
  item("m_close")->trigger();
  settle();
  ASSERT_TRUE(sheets().isEmpty());
  ASSERT_TRUE(dump);
  EXPECT_TRUE(dump->isVisible());
  // It goes on reading through the reader the grid lent it.
  EXPECT_EQ(dump->wf_read_block(0), 1);
  EXPECT_EQ(dump->wf_read_block(static_cast<int32_t>(offset)), 1);
  item("m_exit")->trigger();
  settle();
  // Closing the frame ends the window too, although closing its sheet did not.
  EXPECT_TRUE(dump.isNull());
  frame_ = nullptr;
}

TEST_F(FrameTest, TheWindowMenuListsTheOpenSheets) {
  const QString a = writeLibrary(QStringLiteral("a.pbl"));
  const QString b = writeLibrary(QStringLiteral("b.pbl"));
  frame_->wf_open_file(a);
  frame_->wf_open_file(b);
  settle();
  // The list of sheets is filled when the menu is about to show, so the signal is raised by hand
  // and no menu has to open.
  emit frame_->menu()->m_window->aboutToShow();
  QStringList listed;
  for (QAction* action : frame_->menu()->m_window->actions())
    if (action->isCheckable() && action != item("m_showtoolbar"))
      listed << action->text() + (action->isChecked() ? "*" : "");
  // The number in front is the mnemonic. The star is added by the loop above for a checked action:
  // only b.pbl, opened last and so the active sheet, has one. Show Toolbar is checkable as well
  // and is therefore left out.
  EXPECT_EQ(listed, QStringList({"&1 " + a, "&2 " + b + "*"}));
}

}  // namespace

namespace {

using shell_test::FrameTest;
using shell_test::settle;

// Deletes the frame with two sheets still open, one of them opened from the other's grid.
TEST_F(FrameTest, TheFrameGoesWithEverySheetOpenIncludingOnesOpenedFromAGrid) {
  // The name has an ampersand, which in a menu text marks a mnemonic; it has to be doubled there
  // to be shown, so "a&b.pbl" is listed as "a&&b.pbl".
  frame_->wf_open_file(writeLibrary(QStringLiteral("a&b.pbl")));
  settle();
  auto* sheet = qobject_cast<w_s_library_dump*>(activeSheet());
  ASSERT_TRUE(sheet);
  sheet->dw_lib_blocks->ue_show_xref();
  settle();
  EXPECT_EQ(sheets().size(), 2);
  emit frame_->menu()->m_window->aboutToShow();
  bool listed = false;
  for (QAction* action : frame_->menu()->m_window->actions())
    listed |= action->text().endsWith(QStringLiteral("a&&b.pbl"));
  EXPECT_TRUE(listed);
  // Destroyed without closing first: the sheets and their grids go with it.
  delete frame_;
  frame_ = nullptr;
  // The global pointer must be reset by the destructor as well, not only on the way through Exit.
  EXPECT_EQ(gw_frame(), nullptr);
}

}  // namespace

namespace {

using shell_test::FrameTest;
using shell_test::settle;

TEST_F(FrameTest, NewSheetsOpenCascadedAtTheirSizeInsideTheClientArea) {
  // Twelve sheets, enough for a cascade that only ever moved on to run out of the client area.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(frame_->openSheet(new shell_test::TestSheet({})));
  settle();
  const QRect area = frame_->mdi_1->viewport()->rect();
  // In order of creation and not of stacking, so index 0 is the sheet that was opened first.
  const QList<QMdiSubWindow*> windows = frame_->mdi_1->subWindowList(QMdiArea::CreationOrder);
  EXPECT_EQ(windows[0]->pos(), QPoint(0, 0));
  EXPECT_GT(windows[1]->pos().x(), 0);
  // The step is the same to the right and down, so the second sheet lies on the diagonal.
  EXPECT_EQ(windows[1]->pos().x(), windows[1]->pos().y());
  for (QMdiSubWindow* window : windows) {
    EXPECT_TRUE(area.contains(window->geometry())) << window->geometry().x();
    // The size of the sheet itself; its window is larger by the frame and title bar, and it is the
    // window that must fit the area.
    EXPECT_EQ(window->widget()->size(), QSize(400, 300));  // the designed size
  }
}

}  // namespace

namespace {

using shell_test::FrameTest;
using shell_test::settle;

// Opens four libraries and a log in one go and settles once, so the sheets are also checked for
// not mixing up their files.
TEST_F(FrameTest, EveryLibraryKindOpensAnEntryDumpWithItsEntries) {
  const struct {
    const char* name;
    int entries;
    // 0 for the plain library files. The DLL and the EXE pass a non-zero prefix, and their entries
    // must be found all the same.
    uint32_t host_prefix;
  } files[] = {
      {"plain.PBL", 3, 0}, {"dyn.pbd", 4, 0}, {"host.DLL", 2, 4096}, {"host.exe", 5, 2048}};
  for (const auto& f : files)
    frame_->wf_open_file(writeLibrary(QString::fromUtf8(f.name), f.entries, f.host_prefix));
  // A log opens the file-monitor sheet (empty for a log that is not there).
  frame_->wf_open_file(dir_.filePath(QStringLiteral("trace.log")));
  settle();
  const QList<QWidget*> open = sheets();
  ASSERT_EQ(open.size(), 5);
  EXPECT_TRUE(qobject_cast<w_s_filemon*>(open[4]));
  for (int i = 0; i < 4; ++i) {
    auto* dump = qobject_cast<w_s_library_dump*>(open[i]);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->windowTitle(), dir_.filePath(QString::fromUtf8(files[i].name)));
    // Every file has a different number of entries, so a sheet that showed the wrong library would
    // fail here.
    EXPECT_EQ(dump->dw_lib_blocks->report().RowCount(), files[i].entries) << files[i].name;
  }
  // A missing log gives an empty sheet without a message, unlike a missing text file.
  EXPECT_TRUE(ui().messages.empty());
}

// Three sheets of the same class come from three sources: an existing file, a missing one and the
// New item.
TEST_F(FrameTest, OtherFilesAndFileNewOpenTheTextEditor) {
  const QString source = dir_.filePath(QStringLiteral("w_main.srw"));
  QFile file(source);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Written with carriage returns; the editor's plain text has line feeds only, as the comparison
  // below expects.
  file.write("forward\r\nend forward\r\n");
  file.close();
  frame_->wf_open_file(QLatin1Char('"') + source + QLatin1Char('"'));
  frame_->wf_open_file(dir_.filePath(QStringLiteral("missing.txt")));
  item("m_new")->trigger();
  settle();
  const QList<QWidget*> open = sheets();
  ASSERT_EQ(open.size(), 3);
  QStringList titles;
  for (QWidget* sheet : open) {
    ASSERT_TRUE(qobject_cast<w_lib_notepad*>(sheet));
    titles << sheet->windowTitle();
  }
  // A file that cannot be opened leaves its sheet empty and named "New".
  EXPECT_EQ(titles, QStringList({source, "New", "New"}));
  EXPECT_EQ(qobject_cast<w_lib_notepad*>(open[0])->rte_notepad->toPlainText(),
            "forward\nend forward\n");
  // One message, from the missing file. The New item opens no file and raises none.
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].text, "Cannot open file");
  // With the editor focused, Save As is on and reaches the sheet.
  EXPECT_EQ(QApplication::focusWidget(), qobject_cast<w_lib_notepad*>(open[2])->rte_notepad);
  EXPECT_TRUE(item("m_saveas")->isEnabled());
  EXPECT_FALSE(item("m_sort")->isEnabled());
  EXPECT_FALSE(item("m_refresh")->isEnabled());
  // Nothing is queued for the dialog, so it counts as cancelled and no file is written; that it
  // was asked for is enough.
  item("m_saveas")->trigger();
  ASSERT_EQ(ui().file_dialogs.size(), 1u);
  EXPECT_EQ(ui().file_dialogs[0].title, "Save");
}

}  // namespace
