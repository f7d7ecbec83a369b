#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "views/busy_load.h"

namespace {

// Looks for a visible progress dialog while the load runs.
struct ProgressWatch {
  bool seen = false;
  QString label;
  QTimer timer;
  ProgressWatch() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
          seen = true;
          label = p->labelText();
        }
    });
    timer.start(10);
  }
};

TEST(BusyLoad, QuickLoadRunsWithoutTheEventLoop) {
  QWidget parent;
  bool ran = false;
  bool posted_ran = false;
  QTimer::singleShot(0, [&] { posted_ran = true; });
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

TEST(BusyLoad, FailureOfTheWorkReachesTheCaller) {
  QWidget parent;
  EXPECT_THROW(views::run_busy(&parent, "x", [] { throw std::runtime_error("boom"); }),
               std::runtime_error);
  EXPECT_FALSE(views::busy_running());
}

}  // namespace
