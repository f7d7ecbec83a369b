// Events raised by name: declared by the class or an ancestor, run now or
// queued; nothing else counts as an event. Functions called by name give
// back what they return.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/mdi/named_event.h"
#include "tests/platform/named_event_probe_util.h"

namespace {

TEST(NamedEvent, TriggerRunsAnEventOfTheClassOrAnAncestor) {
  named_event_derived receiver;
  // The 1 says that the event was found and run, not what it returned: ue_with_result returns 0
  // and still gives 1. The counters below show that each handler ran exactly once.
  EXPECT_EQ(platform::triggerEvent(&receiver, QStringLiteral("ue_own")), 1);
  EXPECT_EQ(platform::triggerEvent(&receiver, QStringLiteral("ue_inherited")), 1);
  EXPECT_EQ(platform::triggerEvent(&receiver, QStringLiteral("ue_with_result")), 1);
  EXPECT_EQ(receiver.own, 1);
  EXPECT_EQ(receiver.inherited, 1);
  EXPECT_EQ(receiver.with_result, 1);
  // ue_own belongs to the derived class, so a plain base object does not have it.
  named_event_base base;
  EXPECT_EQ(platform::triggerEvent(&base, QStringLiteral("ue_own")), -1);
}

TEST(NamedEvent, OnlyArgumentFreeInvokableMembersAreEvents) {
  named_event_derived receiver;
  // None of these is an event: a_slot and deleteLater are slots, destroyed is a signal,
  // ue_with_argument needs a value, ue_missing and the empty name match nothing, and "ue_own()" is
  // a signature rather than a bare name.
  for (const char* name :
       {"a_slot", "deleteLater", "destroyed", "ue_with_argument", "ue_missing", "", "ue_own()"}) {
    EXPECT_FALSE(platform::hasEvent(&receiver, QString::fromUtf8(name))) << name;
    EXPECT_EQ(platform::triggerEvent(&receiver, QString::fromUtf8(name)), -1) << name;
  }
  EXPECT_EQ(receiver.slots_run, 0);
  EXPECT_EQ(receiver.with_argument, 0);
  EXPECT_EQ(platform::triggerEvent(nullptr, QStringLiteral("ue_own")), -1);
  EXPECT_EQ(platform::postEvent(nullptr, QStringLiteral("ue_own")), -1);
}

TEST(NamedEvent, AnEventWithOneArgumentTakesAValueThatConvertsToItsParameter) {
  named_event_derived receiver;
  EXPECT_EQ(platform::triggerEvent(&receiver, QStringLiteral("ue_with_argument"), 7), 1);
  EXPECT_EQ(receiver.argument, 7);
  // The parameter is an int, so the text "-4" is converted before the call.
  EXPECT_EQ(platform::triggerEvent(&receiver, QStringLiteral("ue_with_argument"), QString("-4")),
            1);
  EXPECT_EQ(receiver.argument, -4);
  // No such event, an argument-free one, a value that is no number, a slot.
  EXPECT_EQ(platform::triggerEvent(&receiver, QStringLiteral("ue_missing"), 1), -1);
  EXPECT_EQ(platform::triggerEvent(&receiver, QStringLiteral("ue_own"), 1), -1);
  EXPECT_EQ(platform::triggerEvent(&receiver, QStringLiteral("ue_with_argument"), QString("x")),
            -1);
  EXPECT_EQ(platform::triggerEvent(&receiver, QStringLiteral("deleteLater"), 1), -1);
  // Two, for the values 7 and "-4". The refused text "x" must not have reached the handler.
  EXPECT_EQ(receiver.with_argument, 2);
  EXPECT_EQ(platform::postEvent(&receiver, QStringLiteral("ue_with_argument"), 9), 1);
  // Still the value of the last trigger: the posted 9 arrives only when the event loop runs.
  EXPECT_EQ(receiver.argument, -4);
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.argument, 9);
}

TEST(NamedEvent, PostRunsAfterTheCurrentHandlerAndNeverOnADestroyedReceiver) {
  named_event_derived receiver;
  EXPECT_EQ(platform::postEvent(&receiver, QStringLiteral("ue_own")), 1);
  // The name is checked when posting, so an unknown event is reported at once and not later from
  // the queue.
  EXPECT_EQ(platform::postEvent(&receiver, QStringLiteral("ue_none")), -1);
  EXPECT_EQ(receiver.own, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.own, 1);

  auto* gone = new named_event_derived;
  EXPECT_EQ(platform::postEvent(gone, QStringLiteral("ue_own")), 1);
  // Deleted while the call is still queued. Qt drops the events posted to an object when it is
  // destroyed.
  delete gone;
  QCoreApplication::processEvents();  // nothing runs, nothing breaks
}

TEST(NamedEvent, AFunctionCalledByNameGivesBackItsResult) {
  named_event_derived receiver;
  const struct {
    const char* name;
    QVariant expected;
  } cases[] = {
      {"undo", QVariant::fromValue<int16_t>(-1)},
      {"selectedtext", QStringLiteral("picked")},
      {"canundo", true},
      {"ue_with_result", 0},   // an ancestor's
      {"ue_own", QVariant()},  // no result
  };
  for (const auto& c : cases) {
    // Starts with a value no function returns, so the ue_own row shows that a call without a
    // result clears the variable.
    QVariant result = QStringLiteral("unset");
    EXPECT_EQ(platform::callFunction(&receiver, QString::fromUtf8(c.name), &result), 1) << c.name;
    EXPECT_EQ(result, c.expected) << c.name;
  }
  // The ue_own row of the loop has run the handler once. The next call leaves out the result
  // pointer, which is optional, and makes it two.
  EXPECT_EQ(receiver.own, 1);
  EXPECT_EQ(platform::callFunction(&receiver, QStringLiteral("ue_own")), 1);
  EXPECT_EQ(receiver.own, 2);
  QVariant untouched = 7;
  for (const char* name : {"a_slot", "ue_with_argument", "ue_missing"})
    EXPECT_EQ(platform::callFunction(&receiver, QString::fromUtf8(name), &untouched), -1) << name;
  // A failed call leaves the caller's variable as it was.
  EXPECT_EQ(untouched, 7);
  EXPECT_EQ(platform::callFunction(nullptr, QStringLiteral("undo")), -1);
}

}  // namespace
