// The frame with library sheets as a user meets it: the keys of the menu,
// which sheet a click makes active, sheets opened while one is maximized,
// cascading, printing, the print preview, and requests that come while a
// load runs.
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include "platform/print/print.h"
#include "preview/udw_report.h"
#include "preview/w_printpreview.h"
#include "shell/m_frame.h"
#include "shell/w_genapp_frame.h"
#include "tests/shell/shell_test_util.h"
#include "views/busy_load.h"
#include "views/udw_pbl_dump.h"
#include "views/udw_pbl_xref.h"
#include "views/w_s_library_dump.h"
#include "views/w_s_library_xref.h"

namespace {

using shell_test::activate;
using shell_test::FrameTest;
using shell_test::settle;

class FrameSheetsTest : public FrameTest {
 protected:
  // Opens a library of `entries` entries through the open-file entry point;
  // its sheet window.
  QMdiSubWindow* openLibrary(const QString& name, int entries = 3) {
    frame_->wf_open_file(writeLibrary(name, entries));
    settle();
    return frame_->mdi_1->currentSubWindow();
  }
  static w_s_library_dump* dumpOf(QMdiSubWindow* window) {
    return qobject_cast<w_s_library_dump*>(window->widget());
  }
  static QTableView* viewOf(QMdiSubWindow* window) {
    return dumpOf(window)->dw_lib_blocks->findChild<QTableView*>();
  }
  // Runs `during` from a timer while a long load runs.
  void whileALoadRuns(const std::function<void()>& during) {
    bool ran = false;
    QTimer::singleShot(40, [&] {
      during();
      ran = true;
    });
    views::run_busy(
        frame_, "Loading", [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }, 10);
    EXPECT_TRUE(ran);
  }
};

TEST_F(FrameSheetsTest, CtrlWClosesTheSheetThroughFileCloseAndCtrlF4ThroughItsOwnClose) {
  QMdiSubWindow* first = openLibrary(QStringLiteral("a.pbl"));
  openLibrary(QStringLiteral("b.pbl"));
  ASSERT_TRUE(activate(frame_));
  viewOf(frame_->mdi_1->currentSubWindow())->setFocus();
  ASSERT_TRUE(QApplication::focusWidget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
  settle();
  ASSERT_EQ(sheets().size(), 1);
  EXPECT_EQ(frame_->mdi_1->currentSubWindow(), first);

  // The sheet window's own Close has Ctrl+F4 alone, whatever keys the
  // platform gives it: Qt gives it Ctrl+F4 and Ctrl+W on some platforms and
  // only Ctrl+W on X11, and Ctrl+W is File > Close's. A sheet window that
  // comes with the keys of X11 gets Ctrl+F4 too.
  auto closeKeys = [](QMdiSubWindow* window) {
    for (QAction* action : window->actions())
      if (action->text().remove(QLatin1Char('&')) == QLatin1String("Close"))
        return action->shortcuts();
    return QList<QKeySequence>();
  };
  const QList<QKeySequence> ctrl_f4 = {QKeySequence(Qt::CTRL | Qt::Key_F4)};
  EXPECT_EQ(closeKeys(first), ctrl_f4);
  auto* x11 = new QMdiSubWindow;
  x11->setWidget(new shell_test::TestSheet({QStringLiteral("")}));
  for (QAction* action : x11->actions())
    if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
      action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W)});
  ASSERT_TRUE(frame_->openSheet(x11));
  settle();
  EXPECT_EQ(closeKeys(x11), ctrl_f4);
  // The key closes the active sheet window, and only that one.
  for (int left : {1, 0}) {
    ASSERT_TRUE(activate(frame_));
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame_;
    QTest::keyClick(target, Qt::Key_F4, Qt::ControlModifier);
    settle();
    EXPECT_EQ(sheets().size(), left);
  }
}

TEST_F(FrameSheetsTest, CopyAndSelectAllFollowTheGridsCurrentCellAtOnce) {
  ASSERT_TRUE(activate(frame_));
  QMdiSubWindow* window = openLibrary(QStringLiteral("a.pbl"));
  auto* grid = dumpOf(window)->dw_lib_blocks;
  ASSERT_TRUE(viewOf(window)->hasFocus());
  // As soon as the rows are there, Copy takes the current cell.
  ASSERT_EQ(grid->gettext(), "Window");
  EXPECT_TRUE(item("m_copy")->isEnabled());
  EXPECT_TRUE(item("m_selectall")->isEnabled());
  QApplication::clipboard()->clear();
  item("m_copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "Window");

  // In the cross-reference a click on another column of the current row
  // moves what Copy and Select All take: the object column (a drop-down)
  // copies, but selects nothing.
  grid->ue_show_xref();
  settle();
  auto* xref = qobject_cast<w_s_library_xref*>(activeSheet());
  ASSERT_TRUE(xref);
  auto* view = xref->dw_lib->findChild<QTableView*>();
  ASSERT_TRUE(view->hasFocus());
  ASSERT_EQ(xref->dw_lib->GetColumnName(), "blockid");
  EXPECT_TRUE(item("m_selectall")->isEnabled());
  const int objectid = 3;
  auto click = [&](int column) {
    const QRect cell = view->visualRect(view->model()->index(0, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center() - QPoint(8, 0));
    settle();
  };
  click(objectid);
  ASSERT_EQ(xref->dw_lib->report().GetRow(), 1);
  ASSERT_EQ(xref->dw_lib->GetColumnName(), "objectid");
  EXPECT_TRUE(item("m_copy")->isEnabled());
  EXPECT_FALSE(item("m_selectall")->isEnabled());
  item("m_copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "HDR*");
  click(0);
  EXPECT_TRUE(item("m_selectall")->isEnabled());
  item("m_copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "1");
}

TEST_F(FrameSheetsTest, TheSheetClickedAfterAnotherWindowIsTheActiveOne) {
  QMdiSubWindow* a = openLibrary(QStringLiteral("a.pbl"));
  QMdiSubWindow* b = openLibrary(QStringLiteral("b.pbl"));
  frame_->mdi_1->setActiveSubWindow(a);
  ASSERT_TRUE(activate(frame_));
  ASSERT_EQ(activeSheet(), a->widget());
  // Another window of the program (the block dump window, say) with a
  // control that takes the focus.
  QWidget other;
  auto* edit = new QLineEdit(&other);
  other.show();
  ASSERT_TRUE(activate(&other));
  edit->setFocus();
  // A click on a row of the other sheet: the press arrives before the frame
  // is the active window again, as window managers do it.
  QTableView* view = viewOf(b);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(1, 1)).center());
  ASSERT_TRUE(activate(frame_));
  settle();
  EXPECT_EQ(activeSheet(), b->widget());
  EXPECT_TRUE(b->isAncestorOf(QApplication::focusWidget()));
  // The menu follows that sheet (Reload, which the other window had off).
  EXPECT_TRUE(item("m_refresh")->isEnabled());
}

TEST_F(FrameSheetsTest, WhileASheetIsMaximizedANewOneOpensMaximizedInItsPlace) {
  frame_->resize(1800, 1200);  // room for more than one place on the diagonal
  settle();
  QMdiSubWindow* first = openLibrary(QStringLiteral("a.pbl"));
  const QRect normal = first->geometry();
  first->showMaximized();
  settle();
  QMdiSubWindow* second = openLibrary(QStringLiteral("b.pbl"));
  ASSERT_NE(second, first);
  const QRect area = frame_->mdi_1->viewport()->rect();
  EXPECT_TRUE(second->isMaximized());
  EXPECT_EQ(second->geometry(), area);
  // The other one is back at its own place and size, title bar and all.
  EXPECT_FALSE(first->isMaximized());
  EXPECT_EQ(first->geometry(), normal);
  EXPECT_GT(first->height(), first->widget()->height());
  // Restored, the new one is where and as large as it would have opened.
  second->showNormal();
  settle();
  EXPECT_EQ(second->widget()->size(), first->widget()->size());
  EXPECT_GT(second->pos().x(), first->pos().x());
  EXPECT_TRUE(area.contains(second->geometry()));
}

TEST_F(FrameSheetsTest, CascadeKeepsTwoThirdsOfTheAreaAndTheActiveSheetInFront) {
  QMdiSubWindow* a = openLibrary(QStringLiteral("a.pbl"));
  QMdiSubWindow* b = openLibrary(QStringLiteral("b.pbl"));
  QMdiSubWindow* c = openLibrary(QStringLiteral("c.pbl"));
  b->showMaximized();
  settle();
  frame_->mdi_1->setActiveSubWindow(b);
  item("m_cascade")->trigger();
  settle();
  const QSize area = frame_->mdi_1->viewport()->size();
  for (QMdiSubWindow* w : {a, b, c}) {
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(w->size(), QSize(area.width() * 2 / 3, area.height() * 2 / 3));
    EXPECT_EQ(w->pos().x(), w->pos().y());
  }
  EXPECT_EQ(frame_->mdi_1->currentSubWindow(), b);
  // In front, so last on the diagonal.
  EXPECT_GT(b->pos().x(), a->pos().x());
  EXPECT_GT(b->pos().x(), c->pos().x());
  EXPECT_EQ(frame_->mdi_1->subWindowList(QMdiArea::StackingOrder).last(), b);
}

TEST_F(FrameSheetsTest, AFailedPrintIsReportedAndTheNextOneStartsFromACleanPrinter) {
  openLibrary(QStringLiteral("a.pbl"));
  QPrinter& before = platform::currentPrinter();
  before.setOutputFormat(QPrinter::PdfFormat);
  before.setPageOrientation(QPageLayout::Landscape);
  before.setOutputFileName(dir_.filePath(QStringLiteral("no/such/folder/out.pdf")));
  item("m_print")->trigger();
  EXPECT_EQ(frame_->statusBar()->currentMessage(), "The active sheet could not be printed.");

  // Print Setup and the next print work, with the settings kept.
  item("m_printersetup")->trigger();
  ASSERT_TRUE(ui().setup_printer);
  EXPECT_EQ(ui().setup_printer->printerState(), QPrinter::Idle);
  EXPECT_EQ(ui().setup_printer->pageLayout().orientation(), QPageLayout::Landscape);
  const QString pdf = dir_.filePath(QStringLiteral("out.pdf"));
  platform::currentPrinter().setOutputFileName(pdf);
  item("m_print")->trigger();
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  EXPECT_TRUE(frame_->statusBar()->currentMessage().isEmpty());
  platform::currentPrinter().setOutputFileName(QString());
}

TEST_F(FrameSheetsTest, PrintPreviewShowsTheFocusedGridAndGoesWithTheFrame) {
  QMdiSubWindow* window = openLibrary(QStringLiteral("a.pbl"), 5);
  ASSERT_TRUE(activate(frame_));
  viewOf(window)->setFocus();
  settle();
  ASSERT_TRUE(item("m_printpreview")->isEnabled());
  item("m_printpreview")->trigger();
  settle();
  QPointer<w_printpreview> preview = frame_->findChild<w_printpreview*>();
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->isWindow());
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->dw_report->report().dataObject(), "dw_lib_dump_objects");
  EXPECT_EQ(preview->dw_report->report().RowCount(), 5);
  // A hidden preview goes with the frame too, so the program can end.
  preview->hide();
  frame_->close();
  settle();
  EXPECT_FALSE(preview);
}

TEST_F(FrameSheetsTest, AFileOpenedDuringALoadOpensOnceTheLoadHasEnded) {
  const QString path = writeLibrary(QStringLiteral("later.pbl"));
  int during = -1;
  whileALoadRuns([&] {
    frame_->wf_open_file(path);
    during = static_cast<int>(sheets().size());
  });
  EXPECT_EQ(during, 0);
  settle();
  ASSERT_EQ(sheets().size(), 1);
  EXPECT_EQ(qobject_cast<w_s_library_dump*>(sheets()[0])->dw_lib_blocks->report().RowCount(), 3);
}

}  // namespace
