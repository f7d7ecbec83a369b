/*
 * Checks the conversion of a platform file filter list to Qt's form, and the fake UI that other
 * tests can lean on. While a Scope lives, the fake is the current Ui: it answers from its queues
 * and records the calls, and the records stay readable after the Scope has ended.
 */
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include "tests/support/fake_ui.h"

namespace {

// A label that already shows its pattern stays as it is; a bare one gets its patterns in
// parentheses, with a blank for the semicolon.
TEST(UiFilter, PlatformListBecomesQtFilter) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Text Files (*.txt),*.txt", "Text Files (*.txt)"},
      {"PB Object Sources (*.SR*),*.SR*,All Files (*.*),*.*",
       "PB Object Sources (*.SR*);;All Files (*.*)"},
      {"Libraries,*.pbl;*.pbd", "Libraries (*.pbl *.pbd)"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::toQtFilter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(UiFake, ScopeInstallsAndAnswersInOrder) {
  testing_support::FakeUi fake;
  fake.message_answers = {2, 3};
  {
    testing_support::FakeUi::Scope scope(fake);
    auto& ui = platform::Ui::current();
    EXPECT_EQ(ui.messageBox("Save", "Replace?", platform::Icon::Question,
                            platform::Buttons::YesNoCancel, 2),
              2);
    EXPECT_EQ(ui.messageBox("Save", "Again?", platform::Icon::Question,
                            platform::Buttons::YesNoCancel, 2),
              3);
    // Both queued answers are used up, so the box gives 1, here also its default button.
    EXPECT_EQ(ui.messageBox("t", "x", platform::Icon::None, platform::Buttons::OK, 1), 1);
    QString path, name;
    // No file answer is queued: the dialog counts as cancelled but is still recorded.
    EXPECT_EQ(ui.getFileSaveName("Save", path, name, "", "All Files (*.*),*.*"), 0);
    ui.beep(2);
  }
  EXPECT_NE(&platform::Ui::current(), &fake);
  ASSERT_EQ(fake.messages.size(), 3u);
  EXPECT_EQ(fake.messages[0].default_button, 2);
  EXPECT_EQ(fake.messages[1].text, QStringLiteral("Again?"));
  ASSERT_EQ(fake.file_dialogs.size(), 1u);
  EXPECT_TRUE(fake.file_dialogs[0].save);
  EXPECT_EQ(fake.beeps, 2);
}

}  // namespace
