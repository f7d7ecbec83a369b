// The frame with library sheets as a user meets it: the keys of the menu,
// which sheet a click makes active, sheets opened while one is maximized,
// cascading, printing, the print preview, and requests that come while a
// load runs.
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
#include "views/w_s_library_dump.h"

namespace {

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
  // Waits until `window` is the active window.
  static bool activate(QWidget* window) {
    window->activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != window; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    settle();
    return QApplication::activeWindow() == window;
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

TEST_F(FrameSheetsTest, CtrlWOnTheGridClosesTheSheetThroughFileClose) {
  QMdiSubWindow* first = openLibrary(QStringLiteral("a.pbl"));
  openLibrary(QStringLiteral("b.pbl"));
  ASSERT_TRUE(activate(frame_));
  viewOf(frame_->mdi_1->currentSubWindow())->setFocus();
  ASSERT_TRUE(QApplication::focusWidget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
  settle();
  ASSERT_EQ(sheets().size(), 1);
  EXPECT_EQ(frame_->mdi_1->currentSubWindow(), first);
  // The sheet window's own menu keeps Ctrl+F4 for its Close.
  bool ctrl_f4 = false;
  for (QAction* action : first->actions())
    ctrl_f4 |= action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4));
  EXPECT_TRUE(ctrl_f4);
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
  EXPECT_EQ(preview->dw_report->dataObject(), "dw_lib_dump_objects");
  EXPECT_EQ(preview->dw_report->RowCount(), 5);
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
  EXPECT_EQ(qobject_cast<w_s_library_dump*>(sheets()[0])->dw_lib_blocks->RowCount(), 3);
}

}  // namespace
