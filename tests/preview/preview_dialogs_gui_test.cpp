// The preview's menu and toolbar, its zoom, go-to and print options dialogs,
// printing from it, the status window's pieces and the hidden mode's popup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/ui/layout_units.h"
#include "preview/m_printpreview.h"
#include "preview/udw_report.h"
#include "preview/unv_print_srv.h"
#include "preview/w_dw_print_options.h"
#include "preview/w_print_status_popup.h"
#include "preview/w_printpreview_goto.h"
#include "preview/w_printpreview_status.h"
#include "preview/w_printpreview_zoom.h"
#include "tests/preview/preview_util.h"
#include "tests/support/gui_test.h"
#include "tests/support/pdf_pages.h"

using namespace preview_test;

namespace {

// Opens a real preview frame over a 300-row grid for each test and drives it through its menu
// actions, dialogs and print calls, then reads the outcome from the status window, the report's
// properties or the files written. Much of the frame's work is posted, so a test calls settle()
// before it looks at such a result. File choosers and message boxes go to the shared fake UI: an
// answer is queued before the action that asks for it, and the messages are read afterwards. The
// modal options dialog is instead operated by a timer set before it opens.
class PreviewDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The fake UI is shared by the tests, so answers and messages left by an earlier one would
    // otherwise be taken for this one's.
    testing_support::globalUi().clear();
    grid = itemsGrid(300);
    frame = openPreviewOf(grid.get());
    // The pointer is null when the frame closed itself while opening, as it does without a default
    // printer. A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(frame);
    dw = frame->dw_report;
  }
  void TearDown() override {
    // Deleting a null pointer does nothing, so this also holds when SetUp stopped early or the
    // frame is already gone. It runs before the members are destroyed, so the source grid and the
    // directory outlive the frame and whatever settle() still delivers.
    delete frame.data();
    settle();
  }
  // Latin-1 names only; the result lies in the test's temporary directory, so no two tests share a
  // file.
  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  // Gives the texts in list order, so a comparison checks the sorting as well as the contents.
  QStringList zoomItems(w_printpreview_zoom& z) const {
    QStringList items;
    for (int i = 0; i < z.ddlb_zoom->count(); ++i) items << z.ddlb_zoom->itemText(i);
    return items;
  }

  // Declared first and therefore destroyed last, after the grid.
  QTemporaryDir dir;
  std::unique_ptr<report::grid::DataWindow> grid;
  QPointer<w_printpreview> frame;
  // Taken from the frame in SetUp. Unlike the QPointer above it does not turn null when the frame
  // is deleted.
  udw_report* dw = nullptr;
};

TEST_F(PreviewDialogsTest, TheMenuHasItsItemsAndTheToolbarItsButtonsInTheirOwnOrder) {
  m_printpreview* menu = frame->menu();
  // A separator becomes "-" whatever its own text is, so the lists below check its position and
  // the loop after them checks that its text is empty.
  auto texts = [](const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? "-" : a->text());
    return out;
  };
  EXPECT_EQ(texts(frame->menuBar()->actions()), (QStringList{"&File", "&View", "?"}));
  EXPECT_EQ(texts(menu->m_file->actions()),
            (QStringList{"&Open...\tCtrl+O", "&Close", "-", "Save &as...\tCtrl+S", "-",
                         "Printer &Setup...", "&Print...\tCtrl+P", "-", "&Exit"}));
  EXPECT_EQ(texts(menu->m_view->actions()),
            (QStringList{"&Ruler", "&Zoom...", "-", "&First Page", "&Previous page", "&Next page",
                         "&Last page", "&Goto page...\tCtrl+G"}));
  EXPECT_EQ(texts(menu->m_hilfe->actions()), QStringList{"Topic"});
  // A separator is a line: the styles draw a separator's text beside it.
  for (QMenu* m : {menu->m_file, menu->m_view})
    for (QAction* a : m->actions())
      if (a->isSeparator()) {
        EXPECT_EQ(a->text(), "") << a->objectName().toStdString();
      }
  EXPECT_FALSE(menu->m_hilfe_topic->isEnabled());
  // The part of a menu text after the tab only displays a key. The action reacts to its shortcut
  // property, which is set apart from the text, so both are checked.
  EXPECT_EQ(menu->m_open->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(menu->m_saveas->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(menu->m_print_dialog->shortcut(), QKeySequence("Ctrl+P"));
  EXPECT_EQ(menu->m_page_goto->shortcut(), QKeySequence("Ctrl+G"));
  EXPECT_EQ(menu->m_page_goto->property("microhelp").toString(), "Goto page ");
  EXPECT_EQ(menu->m_print->property("microhelp").toString(), "Print Report immediately");
  // The toolbar: Open, Save, Close, gap, Print, gap, Ruler, Zoom, Height,
  // Width, gap, First, Previous, Next, Last, gap, Goto; hidden items keep
  // their buttons.
  QStringList bar;
  // Each button is written as its icon text and tool tip, which differ from the menu text of the
  // same action, and a gap as "|".
  for (QAction* a : menu->toolbar->actions())
    bar << (a->isSeparator() ? "|" : a->iconText() + ":" + a->toolTip());
  EXPECT_EQ(bar, (QStringList{"Open:Open Report", "Save:Save Report", "Close:Close Report", "|",
                              "Print:Print Report immediately", "|", "Ruler:Show/Hide Ruler",
                              "Zoom:Zoom Pagepreview", "Height:Full Height", "Width:Full Width",
                              "|", "First:First page", "Previous:Prvious page", "Next:Next page",
                              "Last:Last page", "|", "Goto:Goto page"}));
  for (QAction* a : menu->toolbar->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
  }
  // Highlighting shows the item's help, a blank for none.
  menu->m_page_next->hover();
  EXPECT_EQ(frame->iw_status->st_microhelp->text(), " Scroll to next page");
  menu->uf_setmicrohelp(menu->m_hilfe_topic);
  // Two blanks: the one that stands for a missing help text and the leading one that the status
  // window puts before its texts, as in " Scroll to next page" above.
  EXPECT_EQ(frame->iw_status->st_microhelp->text(), "  ");
  // A disabled item's button is disabled with it.
  menu->mf_set_scrolling(false, false);
  // The toolbar makes its own widget for an action, so the button has to be looked up to see that
  // it follows the action's state.
  QWidget* goto_button = menu->toolbar->widgetForAction(menu->m_page_goto);
  ASSERT_TRUE(goto_button);
  EXPECT_FALSE(goto_button->isEnabled());
}

// The calls build on each other: an absent value leaves its pair as the previous call set it, so
// changing their order changes the expected states.
TEST_F(PreviewDialogsTest, TheScrollingItemsGoInPairsAndGotoWithEither) {
  m_printpreview* menu = frame->menu();
  // One digit per item in the order first, previous, next, last, goto; "00111" means that only
  // moving forward and Goto are possible.
  auto state = [&] {
    QString s;
    for (QAction* a : {menu->m_page_first, menu->m_page_prev, menu->m_page_next, menu->m_page_last,
                       menu->m_page_goto})
      s += a->isEnabled() ? '1' : '0';
    return s.toStdString();
  };
  menu->mf_set_scrolling(true, true);
  EXPECT_EQ(state(), "11111");
  menu->mf_set_scrolling(false, false);
  EXPECT_EQ(state(), "00000");
  menu->mf_set_scrolling(false, true);
  EXPECT_EQ(state(), "00111");
  menu->mf_set_scrolling(std::nullopt, false);
  // The first value is absent, so first and previous stay off from the call before, while next and
  // last are switched off. Goto stays on although both pairs are now off.
  EXPECT_EQ(state(), "00001");
  menu->mf_set_scrolling(true, std::nullopt);
  // Only the first pair is given; next and last stay off from the call before.
  EXPECT_EQ(state(), "11001");
}

TEST_F(PreviewDialogsTest, TheZoomDialogKeepsItsListInOrderAndSendsZoomsToItsRequestor) {
  w_printpreview_zoom zoom(nullptr);
  EXPECT_EQ(zoom.windowTitle(), "Zoom");
  const QStringList initial{"50", "75", "90", "100", "125", "150", "200"};
  EXPECT_EQ(zoomItems(zoom), initial);
  // A zoom already listed is accepted with 1 but not entered twice.
  EXPECT_EQ(zoom.ue_set_zoom(100), 1);
  EXPECT_EQ(zoomItems(zoom), initial);
  zoom.ue_set_zoom(110);
  zoom.ue_set_zoom(10);
  zoom.ue_set_zoom(300);
  EXPECT_EQ(zoomItems(zoom),
            (QStringList{"10", "50", "75", "90", "100", "110", "125", "150", "200", "300"}));
  // Refused values return -1 and leave the list alone: the 7 initial entries plus 110, 10 and 300
  // still make 10.
  EXPECT_EQ(zoom.ue_set_zoom(0), -1);
  EXPECT_EQ(zoom.ue_set_zoom(5000), -1);
  EXPECT_EQ(zoom.ddlb_zoom->count(), 10);

  Requestor requestor;
  zoom.wf_set_requestor(nullptr, 80);  // nothing
  // Without a requestor the whole call is ignored; 80 is not even entered into the list.
  EXPECT_EQ(zoom.ddlb_zoom->count(), 10);
  zoom.wf_set_requestor(&requestor, 80);
  // The order is by number, not by text: 10, 50, 75, 80 puts the new entry at index 3.
  EXPECT_EQ(zoom.ddlb_zoom->itemText(3), "80");
  EXPECT_EQ(zoom.ddlb_zoom->currentText(), "80");
  // Being told the current zoom fills the dialog but must not send it back as if the user had
  // chosen it.
  EXPECT_TRUE(requestor.zooms.empty());
  // Typed and committed: into the list, then to the requestor two posts later.
  QLineEdit* edit = zoom.ddlb_zoom->lineEdit();
  // One value in range, one that is no number and one that is too large; the last two keep their
  // text in the field but reach neither the list nor the requestor.
  for (const char* typed : {"175", "abc", "1500"}) {
    edit->setText(QLatin1String(typed));
    // setText() clears the modified flag, which typing by a user would set, so it is set again by
    // hand.
    edit->setModified(true);
    emit edit->editingFinished();
    EXPECT_EQ(zoom.ddlb_zoom->currentText(), typed);  // the text stays as typed
    settle();
  }
  EXPECT_EQ(requestor.zooms, std::vector<int>{175});
  EXPECT_TRUE(zoomItems(zoom).contains("175"));
  EXPECT_EQ(zoomItems(zoom).indexOf("175"), zoomItems(zoom).indexOf("150") + 1);
  EXPECT_FALSE(zoomItems(zoom).contains("1500"));
  // Picked: sent.
  zoom.ddlb_zoom->setCurrentIndex(zoomItems(zoom).indexOf("50"));
  // Qt emits activated() only for a choice by the user, not for setCurrentIndex(), so the test
  // emits it itself.
  emit zoom.ddlb_zoom->activated(zoom.ddlb_zoom->currentIndex());
  settle();
  EXPECT_EQ(requestor.zooms, (std::vector<int>{175, 50}));
  // Typed with the keys and Enter: the text typed is the zoom, never a
  // longer item that begins with it, also when it is the current item.
  zoom.show();
  requestor.zooms.clear();
  // "50" is the current item, while "15", "20" and "7" begin the listed 150, 200 and 75, to which
  // a completing edit field could extend them.
  for (const char* typed : {"50", "15", "20", "7"}) {
    edit->selectAll();
    QTest::keyClicks(edit, QLatin1String(typed));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(edit->text(), typed);
  }
  EXPECT_EQ(requestor.zooms, (std::vector<int>{50, 15, 20, 7}));
}

TEST_F(PreviewDialogsTest, TheZoomAndGotoDialogsSteerThePreview) {
  frame->menu()->m_zoom->trigger();
  EXPECT_FALSE(frame->iw_zoom);  // posted
  settle();
  ASSERT_TRUE(frame->iw_zoom);
  // The dialog sends its zooms straight to the report control, not to the frame.
  EXPECT_EQ(frame->iw_zoom->ipo_requestor, dw);
  EXPECT_EQ(frame->iw_zoom->ddlb_zoom->currentText(), "100");
  frame->iw_zoom->ddlb_zoom->setCurrentIndex(0);
  emit frame->iw_zoom->ddlb_zoom->activated(0);
  settle();
  EXPECT_EQ(dw->report().Describe("datawindow.print.preview.zoom"), "50");
  EXPECT_EQ(frame->iw_status->st_zoom->text(), "50 % ");
  // The item again reuses the dialog with the current values.
  w_printpreview_zoom* first = frame->iw_zoom;
  frame->menu()->m_zoom->trigger();
  settle();
  EXPECT_EQ(frame->iw_zoom, first);

  // Moves off page 1 first, so that the "3" expected in the dialog proves it was given the current
  // page and not a fixed start value.
  dw->ue_scroll_to_page(3);
  frame->menu()->m_page_goto->trigger();
  settle();
  ASSERT_TRUE(frame->iw_goto);
  w_printpreview_goto* go = frame->iw_goto;
  EXPECT_EQ(go->windowTitle(), "Go to");
  EXPECT_EQ(go->em_page->text(), "3");
  EXPECT_EQ(go->em_page_range(), "1 ~ " + QString::number(dw->report().PageCount()));
  go->em_page->setValue(2);
  go->cb_1->click();
  settle();
  EXPECT_EQ(dw->report().Describe("Evaluate('Page()',0)"), "2");
  EXPECT_TRUE(go->isVisible());  // stays open
  EXPECT_EQ(frame->iw_status->st_seiten->text(), "2/" + QString::number(dw->report().PageCount()));
  // An empty field sends nothing; a requestor without the event is no error.
  Requestor requestor;
  go->wf_set_requestor(&requestor, 3, 12);
  // The new requestor comes with its own current page and last page, and the range follows the
  // last page.
  EXPECT_EQ(go->em_page_range(), "1 ~ 12");
  // The field holds a number, so only its inner editor can be emptied. A click must then send
  // nothing, not the number that stood there before.
  go->em_page->findChild<QLineEdit*>()->clear();
  go->cb_1->click();
  EXPECT_TRUE(requestor.pages.empty());
  go->em_page->setValue(7);
  go->cb_1->click();
  // The page has arrived right after the click, without settle(), unlike a zoom, which is posted.
  EXPECT_EQ(requestor.pages, std::vector<int>{7});
  QObject mute;
  // A plain QObject has no such event. Nothing is expected after the click except that it returns.
  go->wf_set_requestor(&mute, 1, 1);
  go->cb_1->click();
}

TEST_F(PreviewDialogsTest, ThePrintOptionsShowAndWriteTheGridsPrintProperties) {
  ASSERT_EQ(dw->report().Modify("datawindow.print.copies=0 datawindow.print.page.range='1,4,6-11' "
                                "datawindow.print.page.rangeinclude=1 datawindow.print.collate=no"),
            "");
  {
    w_dw_print_options dialog(*dw, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Print Preview Options");
    EXPECT_EQ(dialog.sle_printer->text(), "PDF file");
    // The property is 0 here, but the dialog shows at least one copy.
    EXPECT_EQ(dialog.em_copies->text(), "1");
    EXPECT_TRUE(dialog.rb_pages->isChecked());
    EXPECT_TRUE(dialog.sle_page_range->isEnabled());
    EXPECT_EQ(dialog.sle_page_range->text(), "1,4,6-11");
    EXPECT_EQ(dialog.ddlb_range->currentText(), "Event Pages");
    EXPECT_FALSE(dialog.cbx_collate->isChecked());
    EXPECT_FALSE(dialog.cbx_print_to_file->isChecked());
    // The dialog has not been shown, so isVisible() would be false for every control;
    // isVisibleTo() tells whether a control would appear with the dialog.
    EXPECT_FALSE(dialog.st_print_file->isVisibleTo(&dialog));
    // Every control shown stands inside the dialog, the print-to-file box
    // among them, in both states of the box.
    for (bool to_file : {false, true, false}) {
      // The first pass finds the box unchecked and leaves it; the second clicks it on and the
      // third off again, so the layout is also checked after going back.
      if (to_file != dialog.cbx_print_to_file->isChecked()) dialog.cbx_print_to_file->click();
      // Direct children only, because geometry() is relative to the parent and can be compared
      // with the dialog's rectangle for them alone.
      for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisibleTo(&dialog)) {
          EXPECT_TRUE(dialog.rect().contains(control->geometry()))
              << control->objectName().toStdString() << (to_file ? " to file" : "");
        }
      // The box's text is not covered by the file's field beside it.
      EXPECT_LE(dialog.cbx_print_to_file->sizeHint().width(), dialog.cbx_print_to_file->width());
      EXPECT_FALSE(
          dialog.cbx_print_to_file->geometry().intersects(dialog.st_print_file->geometry()));
    }
    // OK writes it all back in one command.
    dialog.em_copies->setValue(3);
    dialog.cbx_collate->setChecked(true);
    // The result tells how the dialog ended: 1 after OK, -1 after Cancel, and a 0 set by a test
    // stays while it has not ended.
    dialog.cb_ok_clicked();
    EXPECT_EQ(dialog.result(), 1);
  }
  // Describe gives one line per property in the order asked for. The line break at the end is
  // followed by the file name, which is still empty.
  EXPECT_EQ(dw->report().Describe("datawindow.print.copies datawindow.print.page.range "
                                  "datawindow.print.page.rangeinclude datawindow.print.collate "
                                  "datawindow.print.filename"),
            "3\n1,4,6-11\n1\nyes\n");
  // All pages, the current page, a file whose name has "~" and quotes.
  const QString file = dir.filePath("it's ~t \"odd\".pdf");
  {
    // A new dialog on the same report starts from what the previous one wrote back.
    w_dw_print_options dialog(*dw, nullptr);
    dialog.rb_current_page->click();
    EXPECT_FALSE(dialog.sle_page_range->isEnabled());
    // Choosing the current page empties the range field as well as disabling it.
    EXPECT_EQ(dialog.sle_page_range->text(), "");
    // The list index is not the value stored: index 1 is written as rangeinclude 2, as the check
    // after this block shows.
    dialog.ddlb_range->setCurrentIndex(1);  // Odd Pages
    dialog.cbx_print_to_file->click();
    dialog.st_print_file->setText(file);
    // The row changes after the button was clicked, yet page 3 is what gets written, so the
    // current page is determined at OK. With 40 rows per page this would be row 81, the first of
    // page 3.
    dw->SetRow(dw->report().pages().rowsPerPage() * 2 + 1);  // a row on page 3
    dialog.cb_ok_clicked();
    EXPECT_EQ(dialog.result(), 1);
  }
  EXPECT_EQ(dw->report().Describe("datawindow.print.page.range datawindow.print.page.rangeinclude "
                                  "datawindow.print.filename"),
            "3\n2\n" + file);
  {
    w_dw_print_options dialog(*dw, nullptr);
    EXPECT_TRUE(dialog.cbx_print_to_file->isChecked());
    EXPECT_EQ(dialog.st_print_file->text(), file);  // read back as the user named it
    EXPECT_EQ(dialog.ddlb_range->currentText(), "Odd Pages");
    dialog.rb_all->click();
    dialog.cb_ok_clicked();
  }
  EXPECT_EQ(dw->report().Describe("datawindow.print.page.range"), "");
  // Print to file without a name asks for one; cancelling keeps the dialog.
  testing_support::FakeUi& ui = testing_support::globalUi();
  {
    // The report still has the file name from before, so the box comes up checked and only its
    // field needs clearing.
    w_dw_print_options dialog(*dw, nullptr);
    dialog.st_print_file->clear();
    // A leading 0 means the user cancelled the file dialog; 1 together with a path means a file
    // was chosen.
    ui.file_answers.push_back({0, {}, {}});
    // A neutral value, so that the check after OK can tell a dialog that stayed open from one that
    // ended with 1 or -1.
    dialog.setResult(0);
    dialog.cb_ok_clicked();
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_FALSE(ui.file_dialogs.empty());
    EXPECT_EQ(ui.file_dialogs.back().title, "Print To File");
    // Cancel, Escape and the close button all count as Cancel.
    dialog.cb_cancel->click();
    EXPECT_EQ(dialog.result(), -1);
    dialog.setResult(0);
    // QDialog rejects on close() only while it is visible, so it has to be shown first.
    dialog.show();
    dialog.close();
    EXPECT_EQ(dialog.result(), -1);
  }
  // The field was cleared in the dialog, but a dialog that does not end with OK writes nothing
  // back.
  EXPECT_EQ(dw->report().Describe("datawindow.print.filename"), file);
}

TEST_F(PreviewDialogsTest, PrintingFromThePreviewWritesThePagesAndReportsAFailure) {
  testing_support::FakeUi& ui = testing_support::globalUi();
  // Print at once: the PDF printer asks for the file.
  ui.file_answers.push_back({1, path("all.pdf"), {}});
  frame->menu()->m_print->trigger();
  EXPECT_EQ(frame->iw_status->st_microhelp->text(), " Finished");
  EXPECT_EQ(testing_support::pdfPageCount(path("all.pdf")), dw->report().PageCount());
  // With the options: two copies of pages 1 to 2 into a file.
  QTimer::singleShot(0, [&] {
    // This runs inside the dialog's own event loop, because the trigger below does not return
    // until the dialog has closed; the timer must therefore be set first.
    auto* dialog = qobject_cast<w_dw_print_options*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    dialog->rb_pages->click();
    dialog->sle_page_range->setText("1-2");
    dialog->em_copies->setValue(2);
    dialog->cbx_print_to_file->click();
    dialog->st_print_file->setText(path("two.pdf"));
    dialog->cb_ok_clicked();
  });
  frame->menu()->m_print_dialog->trigger();
  // Pages 1 and 2, each printed twice, make 4 pages in the one file.
  EXPECT_EQ(testing_support::pdfPageCount(path("two.pdf")), 4);
  // Closed without OK: nothing printed.
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  // The report still names this file from the print before, so a print started by mistake would
  // create it again.
  QFile::remove(path("two.pdf"));
  frame->ue_dlg_printoptions();
  EXPECT_FALSE(QFile::exists(path("two.pdf")));
  // A print that fails is reported, not finished.
  ASSERT_EQ(::symlink(path("app.pbl").toLocal8Bit().constData(),
                      path("bad.pdf").toLocal8Bit().constData()),
            0);
  // The print file is a symbolic link to app.pbl, which does not exist. The print is expected to
  // fail instead of creating a file through the link.
  dw->report().Modify("datawindow.print.filename='" + path("bad.pdf") + "'");
  ui.messages.clear();
  frame->ue_print();
  EXPECT_EQ(frame->iw_status->st_microhelp->text(), " Print failed");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Print");
  EXPECT_TRUE(ui.messages[0].text.contains(path("bad.pdf")));
  // Had the print followed the link, the target would exist now.
  EXPECT_FALSE(QFile::exists(path("app.pbl")));
  // A page range that selects no page says so; nothing is written.
  const QString pages = QString::number(dw->report().PageCount()) + " pages";
  // Each case leaves no page to print for a different reason: a range past the last page, page 1
  // reduced to even pages, and pages 2 and 4 reduced to odd ones.
  struct Case {
    const char* range;
    int include;  // 0 every page, 1 even, 2 odd
    QString text;
  } cases[] = {
      {"200", 0, "The page range \"200\" selects no page of the report, which has " + pages + "."},
      {"1", 1,
       "The even pages of the page range \"1\" select no page of the report, which has " + pages +
           "."},
      {"2,4", 2,
       "The odd pages of the page range \"2,4\" select no page of the report, which has " + pages +
           "."},
  };
  // With a print file set, no file dialog comes up, and a file written by mistake would have a
  // known name.
  dw->report().Modify("datawindow.print.filename='" + path("none.pdf") + "'");
  for (const Case& c : cases) {
    ASSERT_EQ(dw->report().Modify(QStringLiteral("datawindow.print.page.range='%1' "
                                                 "datawindow.print.page.rangeinclude=%2")
                                      .arg(c.range)
                                      .arg(c.include)),
              "");
    // Cleared in each pass, so that the single message counted below belongs to this case.
    ui.messages.clear();
    frame->ue_print();
    EXPECT_EQ(frame->iw_status->st_microhelp->text(), " No page to print") << c.range;
    ASSERT_EQ(ui.messages.size(), 1u) << c.range;
    EXPECT_EQ(ui.messages[0].title, "Print");
    EXPECT_EQ(ui.messages[0].text.toStdString(), c.text.toStdString());
  }
  // The same through the options.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<w_dw_print_options*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    // The report still has the range and the odd pages of the last case, so the dialog opens with
    // them. Only the range is replaced, and the message therefore speaks of the odd pages of
    // "300".
    dialog->sle_page_range->setText("300");
    dialog->cb_ok_clicked();
  });
  ui.messages.clear();
  frame->ue_dlg_printoptions();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(
      ui.messages[0].text.startsWith("The odd pages of the page range \"300\" select no "
                                     "page"));
  // Covers the three prints of the loop and the one through the dialog, since they share this file
  // name.
  EXPECT_FALSE(QFile::exists(path("none.pdf")));
}

TEST_F(PreviewDialogsTest, ThePrinterServiceFindsTheDefaultPrinterOrNone) {
  unv_print_srv service;
  QString name = "kept";
  EXPECT_EQ(service.uf_get_defaultprinter(name), 1);
  EXPECT_EQ(name, "PDF file");
  EXPECT_TRUE(service.uf_exists_defaultprinter());
  // From here on there is no default printer, so the order of the two halves of this test matters.
  PrinterSourceScope none(platform::print::PrinterSource::None);
  name = "kept";
  EXPECT_EQ(service.uf_get_defaultprinter(name), -1);
  // On failure the caller's string is left as it was, so only the return value tells whether the
  // name is valid.
  EXPECT_EQ(name, "kept");
  EXPECT_FALSE(service.uf_exists_defaultprinter());
  // With a file name set, a missing name cannot be the cause of the -1 below; only the missing
  // printer remains.
  dw->report().Modify("datawindow.print.filename='" + path("never.pdf") + "'");
  EXPECT_EQ(service.uf_print(*dw), -1);
  EXPECT_EQ(service.uf_print(*dw, true), -1);
  EXPECT_FALSE(QFile::exists(path("never.pdf")));
}

TEST_F(PreviewDialogsTest, TheStatusWindowsColourAndProgressGrid) {
  struct Case {
    const char* rgb;
    // Red is the lowest byte, then green, then blue: "0 0 128" gives 65536 * 128 = 8388608. Blanks
    // around the numbers are accepted, while anything but three numbers from 0 to 255 gives the
    // default button face.
    int32_t colour;
  } cases[] = {
      {"212 208 200", 212 + 256 * 208 + 65536 * 200},
      {" 0 0 128 ", 8388608},
      {"12 34", w_printpreview_status::kDefaultButtonFace},  // two numbers
      {"", w_printpreview_status::kDefaultButtonFace},
      {"1 2 x", w_printpreview_status::kDefaultButtonFace},
      {"256 0 0", w_printpreview_status::kDefaultButtonFace},  // above 255
      {"-1 0 0", w_printpreview_status::kDefaultButtonFace},
  };
  for (const Case& c : cases) EXPECT_EQ(w_printpreview_status::wf_color(c.rgb), c.colour) << c.rgb;
  // The scheme's button face, from the palette.
  const QColor face = QApplication::palette().color(QPalette::Button);
  w_printpreview_status* status = frame->iw_status;
  EXPECT_EQ(status->il_buttonface, face.red() + 256 * face.green() + 65536 * face.blue());
  // System colours by their high byte: the default button face, window text,
  // transparent.
  const QPalette pal = QApplication::palette();
  EXPECT_EQ(report::toColor(w_printpreview_status::kDefaultButtonFace, pal), face);
  // High byte 2 selects the window text colour, and the lower bytes are ignored.
  EXPECT_EQ(report::toColor(0x02123456, pal), pal.color(QPalette::WindowText));
  EXPECT_FALSE(report::toColor(0x20ABCDEF, pal).isValid());
  // With a high byte of 0 the value is a plain colour with blue in the third byte, so 0x00FF0000
  // is blue and not red.
  EXPECT_EQ(report::toColor(0x00FF0000, pal), QColor(0, 0, 255));
  EXPECT_FALSE(status->isEnabled());
  // The progress grid: its four columns, one row in the empty state, the bar
  // and the percentage field with their expressions.
  report::grid::DataWindow* progress = status->dw_progress;
  EXPECT_EQ(progress->report().Describe(
                "datawindow.column.count t_bar.band c_percent.band datawindow.color"),
            "4\nbackground\nforeground\n" + QString::number(status->il_buttonface));
  ASSERT_EQ(progress->report().RowCount(), 1);
  // The empty state is -1 rather than 0, out of a maximum of 100.
  EXPECT_EQ(progress->report().GetItemNumber(1, "value"), -1);
  EXPECT_EQ(progress->report().GetItemNumber(1, "maxvalue"), 100);
  // The longest the bar can get, in layout units: the control's width less 10.
  EXPECT_EQ(progress->report().GetItemNumber(1, "maxdim"),
            layout_units::fromX(progress->width()) - 10);
  // 16711680 is 65536 * 255, full blue in this byte order.
  EXPECT_EQ(progress->report().Describe("t_bar.width t_bar.background.color"), "28\n16711680");
  // The bar's width is computed by the report itself from the row's values: with value 50,
  // maxvalue 100 and maxdim 1000 it is 500. Progress is therefore shown by setting items, not by
  // resizing the bar.
  EXPECT_TRUE(
      progress->report().Describe("datawindow.syntax").contains("int(value*maxdim/maxvalue)"));
  // The four columns only hold the numbers; what is drawn is the bar and the percentage field.
  EXPECT_TRUE(progress->report().displayColumns().empty());
  EXPECT_EQ(status->st_seiten->height(), status->st_microhelp->height());
}

// The popup centres and shows itself on construction; the test calls neither move() nor show().
TEST_F(PreviewDialogsTest, TheHiddenModesPopupStandsInTheMiddleOfTheScreen) {
  w_print_status_popup popup(nullptr);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect box = popup.frameGeometry();
  // Whole-number halves of the space left over: a box 400 wide on a screen 1920 wide stands at
  // 760. The frame geometry is used, so a window border would count too.
  EXPECT_EQ(box.x(), (screen.width() - box.width()) / 2);
  EXPECT_EQ(box.y(), (screen.height() - box.height()) / 2);
  EXPECT_TRUE(popup.isVisible());
  EXPECT_EQ(popup.uo_3d_meter->st_bar->width(), 0);
  EXPECT_EQ(popup.uo_3d_meter->st_bar->height(), popup.uo_3d_meter->height());
  popup.uo_3d_meter->resize(300, 40);
  // Resizing the meter must keep the bar at its share of the width, and with no progress that
  // share stays 0.
  EXPECT_EQ(popup.uo_3d_meter->st_bar->width(), 0);
}

}  // namespace
