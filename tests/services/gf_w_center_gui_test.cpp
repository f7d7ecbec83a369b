/*
 * Checks where gf_w_center puts a window and what it returns: 1 when centred, -1 when too large,
 * -2 when maximized or minimized or when no frame is registered, 0 for null. FakeFrame supplies
 * the client area and the active sheet, and a FrameRegistration makes it the current frame while
 * it lives. A registration left over would break the first test, which needs none. The last test
 * covers gf_window_type, which reads the same property the other tests set.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <memory>

#include "platform/mdi/mdi.h"
#include "services/gf_w_center.h"

namespace {

class FakeFrame : public platform::mdi::Frame {
 public:
  // The odd width makes truncation show: a window 400 wide lands at (801 - 400) / 2 = 200.
  QRect mdi{0, 30, 801, 400};
  QWidget* active = nullptr;
  QWidget* frameWindow() override { return nullptr; }
  QWidget* activeSheet() const override { return active; }
  bool openSheet(QWidget*) override { return false; }
  QRect mdiClientGeometry() const override { return mdi; }
};

class Centre : public ::testing::Test {
 protected:
  int sw = 0, sh = 0;
  void SetUp() override {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    sw = screen.width();
    sh = screen.height();
    // The cases take up to 100 off the screen's size, and the window must still have some width
    // and height.
    ASSERT_GT(sw, 100);
    ASSERT_GT(sh, 100);
  }
  // The type comes from the property, so a plain unshown QWidget can stand for a pop-up, a child
  // or an MDI frame.
  std::unique_ptr<QWidget> window(int type, int w, int h) {
    auto widget = std::make_unique<QWidget>();
    widget->setProperty(kWindowTypeProperty, type);
    widget->setGeometry(500, 500, w, h);
    return widget;
  }
};

TEST_F(Centre, WithoutAFrameEverythingGoesToTheMiddleOfTheScreen) {
  ASSERT_EQ(platform::mdi::frame(), nullptr);
  // Without a frame size does not matter: x is (sw - (sw + 101)) / 2 = -50.5 and y is 10 / 2 = 5.
  auto wide = window(2, sw + 101, sh - 10);
  EXPECT_EQ(gf_w_center(wide.get()), -2);
  EXPECT_EQ(wide->pos(), QPoint(-50, 5));  // -50.5 truncated toward zero
  auto maximized = window(0, 100, 100);
  maximized->setWindowState(Qt::WindowMaximized);
  EXPECT_EQ(gf_w_center(maximized.get()), -2);
  // Not tested for its state: moved (its frame, when it has one, counts).
  const QSize frame = maximized->frameGeometry().size();
  EXPECT_EQ(maximized->pos(), QPoint((sw - frame.width()) / 2, (sh - frame.height()) / 2));
  EXPECT_EQ(gf_w_center(nullptr), 0);
}

TEST_F(Centre, ByWindowTypeWithAFrameOpen) {
  FakeFrame frame;
  auto registration = std::make_unique<platform::mdi::FrameRegistration>(&frame);
  auto sheet = window(0, 0, 0);  // the frame's active sheet, some other window
  frame.active = sheet.get();
  // An active sheet is centred in the client area without its Y: height 101 gives (400 - 101) / 2
  // = 149. A child that is not active gets the Y of 30 on top, 179, or 1 + 30 = 31 when too large.
  // The MDI frame types use the screen even when active.
  struct Case {
    const char* what;
    int type, w, h;
    bool is_active_sheet;
    int result;
    QPoint pos;
  } cases[] = {
      {"pop-up as large as the screen", 2, sw, sh, false, 1, {0, 0}},
      {"pop-up one unit wider", 2, sw + 1, sh, false, -1, {1, 1}},
      {"response, screen middle", 3, sw - 11, sh - 20, false, 1, {5, 10}},
      {"main window as active sheet: MDI client", 0, 400, 100, true, 1, {200, 150}},
      {"pop-up as active sheet too large for the client", 2, 802, 100, true, -1, {1, 1}},
      {"child, active sheet", 1, 400, 101, true, 1, {200, 149}},
      {"child, not active: client Y added", 1, 400, 101, false, 1, {200, 179}},
      {"child, not active, too large", 1, 802, 100, false, -1, {1, 31}},
      {"MDI frame, active sheet ignored", 5, sw - 100, sh - 100, true, 1, {50, 50}},
      {"MDI frame too large", 4, sw, sh + 1, false, -1, {1, 1}},
      {"unknown type", 9, 10, 10, false, -1, {1, 1}},
  };
  for (const auto& c : cases) {
    auto w = window(c.type, c.w, c.h);
    frame.active = c.is_active_sheet ? w.get() : sheet.get();
    EXPECT_EQ(gf_w_center(w.get()), c.result) << c.what;
    EXPECT_EQ(w->pos(), c.pos) << c.what;
  }

  frame.active = nullptr;  // no sheet open
  auto small = window(1, 400, 101);
  EXPECT_EQ(gf_w_center(small.get()), 1);
  EXPECT_EQ(small->pos(), QPoint(200, 179));

  // With a frame registered the state is tested, so the window stays put; without one the same -2
  // comes with a move.
  for (auto state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
    auto w = window(2, 100, 100);
    w->setWindowState(state);
    const QPoint before = w->pos();
    EXPECT_EQ(gf_w_center(w.get()), -2);
    EXPECT_EQ(w->pos(), before);
  }
  // Dropped by hand, so that the return to no frame can be checked inside the test.
  registration.reset();
  EXPECT_EQ(platform::mdi::frame(), nullptr);
}

TEST_F(Centre, AnMdiSheetMovesWithItsSubWindow) {
  FakeFrame frame;
  platform::mdi::FrameRegistration registration(&frame);
  QMdiArea area;
  area.resize(frame.mdi.size());
  auto* sheet = new QWidget;
  sheet->setProperty(kWindowTypeProperty, 0);
  // The area owns the sub-window and that owns the sheet, so neither is deleted here.
  QMdiSubWindow* sub = area.addSubWindow(sheet);
  // The width of 401 gives (801 - 401) / 2 = 200; measuring the sheet inside would give another
  // place.
  sub->setGeometry(300, 300, 401, 100);
  area.show();
  frame.active = sheet;
  const QPoint inside = sheet->pos();
  EXPECT_EQ(gf_w_center(sheet), 1);
  EXPECT_EQ(sub->pos(), QPoint(200, 150));  // the sub-window, measured with its frame
  EXPECT_EQ(sheet->pos(), inside);          // the sheet keeps its place inside it

  sub->showMaximized();
  const QRect maximized = sub->geometry();
  EXPECT_EQ(gf_w_center(sheet), -2);
  EXPECT_EQ(sub->geometry(), maximized);
}

TEST(FrameReference, ValidExactlyWhileTheFrameIsRegistered) {
  {
    FakeFrame frame;
    auto registration = std::make_unique<platform::mdi::FrameRegistration>(&frame);
    EXPECT_EQ(platform::mdi::frame(), &frame);
    FakeFrame other;
    // Declared after `other`, so the registration ends before the frame it points to is destroyed.
    platform::mdi::FrameRegistration takes_over(&other);
    registration.reset();  // no longer the registered one: no effect
    EXPECT_EQ(platform::mdi::frame(), &other);
  }
  EXPECT_EQ(platform::mdi::frame(), nullptr);
}

TEST(WindowType, DerivedFromTheWidget) {
  QWidget top;
  QWidget child(&top);
  QDialog modal;
  modal.setModal(true);
  QDialog modeless;
  QWidget tool(nullptr, Qt::Tool);
  QWidget marked;
  // The property wins over the widget's own traits: unmarked, this top-level QWidget would give 0
  // like `top`.
  marked.setProperty(kWindowTypeProperty, 5);
  EXPECT_EQ(gf_window_type(&top), 0);
  EXPECT_EQ(gf_window_type(&child), 1);
  EXPECT_EQ(gf_window_type(&modal), 3);
  EXPECT_EQ(gf_window_type(&modeless), 2);
  EXPECT_EQ(gf_window_type(&tool), 2);
  EXPECT_EQ(gf_window_type(&marked), 5);
}

}  // namespace
