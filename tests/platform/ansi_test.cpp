/*
 * Checks that converting the 256 byte values to text and back loses nothing, and that text holding
 * a character without a byte gives no value at all, not a shortened one.
 */
#include "platform/text/ansi.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TEST(Ansi, EveryByteHasACharacterOfItsOwnAndComesBack) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = platform::fromAnsi(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text[0x80], QChar(0x20AC));  // the euro sign
  EXPECT_EQ(text[0x81], QChar(0x81));    // undefined in the code page: kept
  EXPECT_EQ(text[0x9F], QChar(0x178));
  EXPECT_EQ(text[0xA0], QChar(0xA0));
  EXPECT_EQ(text[0xFF], QChar(0xFF));
  EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256);
  EXPECT_EQ(platform::toAnsi(text), all);
}

TEST(Ansi, ACharacterWithoutAByteGivesNoBytes) {
  EXPECT_EQ(platform::toAnsi(u"caf\u00E9 \u20AC"), QByteArray("caf\xE9 \x80"));
  EXPECT_FALSE(platform::toAnsi(u"a \u2192 b"));
  EXPECT_FALSE(platform::toAnsi(u"\u0100"));
  // Empty text succeeds with an empty array, which differs from the missing value of a failed
  // conversion.
  EXPECT_EQ(platform::toAnsi(u""), QByteArray());
}

}  // namespace
