// Objects shared by all instances of a class: made with the first, destroyed
// with the last, made anew by a later first one, and kept apart per class.
#include "services/class_shared.h"

#include <gtest/gtest.h>

namespace {

// Counts how many are alive.
struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  ~Counted() { --alive; }
};

class Window {
  class_shared<Window, Counted> inv_shared;

 public:
  static Counted* shared() { return decltype(inv_shared)::get(); }
  static int count() { return decltype(inv_shared)::count(); }
};

class Scroller {
  class_shared<Scroller, Counted> inv_shared;

 public:
  static Counted* shared() { return decltype(inv_shared)::get(); }
};

TEST(ClassShared, FromTheFirstInstanceToTheLastAndPerClass) {
  EXPECT_EQ(Window::shared(), nullptr);
  EXPECT_EQ(Window::count(), 0);
  Counted* first = nullptr;
  {
    Window a;
    first = Window::shared();
    ASSERT_NE(first, nullptr);
    {
      Window b;
      Scroller c;
      EXPECT_EQ(Window::count(), 2);
      EXPECT_EQ(Window::shared(), first);
      // Another class sharing the same kind of object has its own.
      EXPECT_NE(Scroller::shared(), first);
      EXPECT_EQ(Counted::alive, 2);
    }
    EXPECT_EQ(Window::shared(), first);
    EXPECT_EQ(Scroller::shared(), nullptr);
    EXPECT_EQ(Counted::alive, 1);
  }
  EXPECT_EQ(Window::shared(), nullptr);
  EXPECT_EQ(Counted::alive, 0);
  // A later first instance makes them anew.
  Window again;
  EXPECT_NE(Window::shared(), nullptr);
  EXPECT_EQ(Window::count(), 1);
  EXPECT_EQ(Counted::alive, 1);
}

}  // namespace
