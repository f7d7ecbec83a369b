/*
 * Exercises views::run_busy, which does its work on another thread, and the calls that go with it,
 * run_when_idle and defer_while_busy. Timers started before a load serve as probes: they fire only
 * while run_busy runs the event loop, and then look for the progress dialog, type, click, open a
 * dialog or queue calls in the middle of the load. What a load leaves behind, queued calls or a
 * failure message, is checked twice: absent when run_busy returns, present after processEvents().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/gui_test.h"
#include "views/busy_load.h"

namespace {

// Looks for a visible progress dialog while the load runs.
struct ProgressWatch {
  bool seen = false;
  QString label;
  QTimer timer;
  ProgressWatch() {
    // The lambda holds this, and the connection ends with the timer, a member, so it cannot
    // outlive the struct.
    QObject::connect(&timer, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
          seen = true;
          label = p->labelText();
        }
    });
    // The timer needs this thread's event loop, so seen stays false if run_busy only blocks.
    timer.start(10);
  }
};

TEST(BusyLoad, QuickLoadRunsWithoutTheEventLoop) {
  QWidget parent;
  bool ran = false;
  bool posted_ran = false;
  // With parent as context the pending call is dropped when parent is destroyed, so it cannot run
  // on dead locals after the test.
  QTimer::singleShot(0, &parent, [&] { posted_ran = true; });
  views::run_busy(
      &parent, "Loading", [&] { ran = true; }, 2000);
  EXPECT_TRUE(ran);
  // Nothing posted before the call ran while it waited.
  EXPECT_FALSE(posted_ran);
  EXPECT_FALSE(views::busy_running());
}

TEST(BusyLoad, LongLoadShowsProgressAndKeepsPainting) {
  QWidget parent;
  parent.show();
  ProgressWatch watch;
  std::atomic<bool> on_worker{false};
  const auto ui_thread = std::this_thread::get_id();
  // A plain bool is enough: the worker writes it and this thread reads it only after run_busy has
  // returned.
  bool running_inside = false;
  views::run_busy(
      &parent, "Reading the cross-reference",
      [&] {
        on_worker = std::this_thread::get_id() != ui_thread;
        running_inside = views::busy_running();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      },
      20);
  EXPECT_TRUE(on_worker);
  EXPECT_TRUE(running_inside);
  EXPECT_TRUE(watch.seen);
  EXPECT_EQ(watch.label, "Reading the cross-reference");
  EXPECT_FALSE(views::busy_running());
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* p = qobject_cast<QProgressDialog*>(w)) {
      EXPECT_FALSE(p->isVisible());
    }
  }
}

// Work that takes `ms` on the worker thread.
std::function<void()> sleeping(int ms) {
  return [ms] { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

TEST(BusyLoad, UserInputDuringALongLoadIsDiscarded) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* button = new QPushButton(QStringLiteral("Reload"), &window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(edit);
  layout->addWidget(button);
  window.show();
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  bool typed = false;
  // 50 ms lies after the 10 ms delay, when the event loop is running, and well before the work
  // ends at 300 ms.
  QTimer::singleShot(50, [&] {
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::mouseClick(button, Qt::LeftButton);
    typed = true;
  });
  views::run_busy(&window, "Loading", sleeping(300), 10);
  ASSERT_TRUE(typed);  // the input came while the load ran
  EXPECT_EQ(edit->text(), "");
  EXPECT_EQ(clicks, 0);
  // Afterwards the windows take input again.
  QTest::keyClicks(edit, QStringLiteral("d"));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(edit->text(), "d");
  EXPECT_EQ(clicks, 1);
}

TEST(BusyLoad, ADialogThatOpensDuringTheLoadTakesItsInput) {
  QWidget window;
  window.show();
  QString answer;
  QTimer::singleShot(50, [&] {
    QDialog dialog(&window);
    auto* edit = new QLineEdit(&dialog);
    QTimer::singleShot(20, &dialog, [&] {
      QTest::keyClicks(edit, QStringLiteral("ok"));
      QTest::keyClick(edit, Qt::Key_Escape);  // closes the dialog
    });
    QTimer::singleShot(3000, &dialog, &QDialog::reject);  // were its keys lost
    // A nested event loop inside the one of run_busy; the keys come at about 70 ms, while the work
    // is still running.
    dialog.exec();
    answer = edit->text();
  });
  views::run_busy(&window, "Loading", sleeping(300), 10);
  EXPECT_EQ(answer, "ok");
}

TEST(BusyLoad, CallsQueuedDuringALoadRunOnceItHasEndedInTheirOrder) {
  QWidget window;
  QStringList ran;
  // With no load running the call is refused and not kept: false tells the caller to go on itself,
  // and "never" must not turn up in ran.
  EXPECT_FALSE(views::defer_while_busy(&window, [&] { ran << "never"; }));
  auto gone = std::make_unique<QObject>();
  QStringList during;
  QTimer::singleShot(30, [&] {
    views::run_when_idle(&window, [&] { ran << "first"; });
    EXPECT_TRUE(views::defer_while_busy(&window, [&] { ran << "second"; }));
    views::run_when_idle(gone.get(), [&] { ran << "gone"; });
    // The context object dies before the load ends, so its queued call is dropped and "gone" is
    // missing from the result.
    gone.reset();
  });
  // Snapshot at 150 ms, after the calls were queued at 30 ms and before the load ends at 300 ms.
  QTimer::singleShot(150, [&] { during = ran; });
  views::run_busy(&window, "Loading", sleeping(300), 10);
  EXPECT_TRUE(during.isEmpty());
  EXPECT_TRUE(ran.isEmpty());  // not inside the handler that ran the load
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, QStringList({"first", "second"}));
}

TEST(BusyLoad, AFailureOfTheWorkEndsInAMessageOnceTheHandlerHasReturned) {
  QWidget parent;
  struct Case {
    QString subject;  // empty: the label's
    std::function<void()> work;
    int delay_ms;
    QString text;
  };
  // A delay of 400 lets the work throw before the progress dialog is due, 0 makes it due at once.
  // The oversized reserve() throws std::length_error, which must read like std::bad_alloc; throw 1
  // is no std::exception and must be caught all the same.
  const Case cases[] = {
      {"/data/x.pbl", [] { throw std::bad_alloc(); }, 400,
       "/data/x.pbl could not be read: not enough memory."},
      {"/data/x.pbl",
       [] {
         std::vector<char> more_than_a_vector_holds;
         more_than_a_vector_holds.reserve(more_than_a_vector_holds.max_size() + 1);
       },
       0, "/data/x.pbl could not be read: not enough memory."},
      {"/data/x.pbl", [] { throw std::runtime_error("boom"); }, 400,
       "/data/x.pbl could not be read."},
      {"", [] { throw 1; }, 0, "Reading the source of w_main.srw could not be finished."},
      {"", [] { throw std::bad_alloc(); }, 400,
       "Reading the source of w_main.srw could not be finished: not enough memory."},
  };
  for (const Case& c : cases) {
    testing_support::globalUi().clear();
    // Without a subject the message is built from the label less its trailing dots: "Reading the
    // source of w_main.srw ..." gives "Reading the source of w_main.srw could not be finished."
    const QString label = QStringLiteral("Reading the source of w_main.srw ...");
    bool finished = true;
    if (c.subject.isEmpty())
      finished = views::run_busy(&parent, label, c.work, c.delay_ms);
    else
      finished = views::run_busy(&parent, label, c.subject, c.work, c.delay_ms);
    EXPECT_FALSE(finished) << c.text.toStdString();
    EXPECT_FALSE(views::busy_running());
    EXPECT_TRUE(testing_support::globalUi().messages.empty());  // not inside the handler
    QCoreApplication::processEvents();
    ASSERT_EQ(testing_support::globalUi().messages.size(), 1u) << c.text.toStdString();
    EXPECT_EQ(testing_support::globalUi().messages[0].title, "FileOpen");
    EXPECT_EQ(testing_support::globalUi().messages[0].text, c.text);
  }
  EXPECT_TRUE(views::run_busy(&parent, "x", [] {}));
  QCoreApplication::processEvents();
  // Still the one message of the last case: work that succeeds adds none.
  EXPECT_EQ(testing_support::globalUi().messages.size(), 1u);
}

}  // namespace
