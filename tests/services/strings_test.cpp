/*
 * Pins the string helpers' results at their edges: positions found from the right, tokens cut off
 * the front, replacement, splitting, element lookup and blank trimming. Most tests run a table of
 * cases through one helper and compare the result with the expected value. QString's == takes null
 * and empty text as equal, so where that difference is part of the contract the tests also ask
 * isNull(). The two token functions share one set of tests, run once for each of them.
 */
#include <gtest/gtest.h>

#include "services/gf_get_token.h"
#include "services/nvo_string_functions.h"
#include "services/text_null.h"
#include "services/unv_stringf.h"

namespace {

// A default-constructed QString is null, which the literal "" is not, although the two compare
// equal.
const QString kNull;

TEST(Rpos, LastOccurrenceAtOrBeforeTheBorder) {
  struct Case {
    QString text, find;
    // Highest 1-based position where a match may start; zero, a negative value and no value all
    // search the whole text. In "abcabc" the "bc" at 5 is found with border 5, while border 4
    // falls back to the one at 2.
    std::optional<int32_t> border;
    // 1-based start of the match, or 0 when there is none or either text is empty or null. "aaa"
    // with "aa" expects 1, although "aa" also starts at 2: overlapping matches do not count.
    int32_t expected;
  } cases[] = {
      {"a/b/c", "/", 0, 4},   {"a/b/c", "/", 3, 2},     {"a/b/c", "/", 1, 0},
      {"a/b/c", "/", -5, 4},  {"a/b/c", "/", {}, 4},    {"abcabc", "bc", 0, 5},
      {"ab", "ab", 0, 1},     {"aaa", "aa", 0, 1},      {"", "/", 0, 0},
      {kNull, "/", 0, 0},     {"abc", "x", 0, 0},       {"abcabc", "bc", 4, 2},
      {"abcabc", "bc", 5, 5}, {"a\"b c\"", "\"", 0, 6}, {"abc", "", 0, 0},
      {"abc", kNull, 0, 0},
  };
  nvo_string_functions f;
  for (const auto& c : cases)
    EXPECT_EQ(f.rpos(c.text, c.find, c.border), c.expected)
        << c.text.toStdString() << " / " << c.find.toStdString();
}

// Both members of the token family give the same results.
using TokenFn = QString (*)(QString&, const QString&);
// Gives the member function the plain signature TokenFn needs. The object is new on each call, so
// the only state carried from one cut to the next is the shortened source.
QString memberToken(QString& s, const QString& sep) {
  return nvo_string_functions().uf_get_token(s, sep);
}

class Token : public ::testing::TestWithParam<TokenFn> {};

TEST_P(Token, CutsTokensOffTheFront) {
  const TokenFn cut = GetParam();
  struct Case {
    QString source, separator;
    QStringList tokens;  // taken one after another until the source is empty
  } cases[] = {
      {"abc", ";", {"abc"}},      {";abc", ";", {"", "abc"}},
      {"a;b;", ";", {"a", "b"}},  {"name1 120 name2 80 ", " ", {"name1", "120", "name2", "80"}},
      {"a--b", "--", {"a", "b"}}, {"x\ty\t", "\t", {"x", "y"}},
      {"a;b", "", {"a;b"}},  // an empty separator takes the whole text
  };
  for (const auto& c : cases) {
    QString source = c.source;
    QStringList got;
    // "a;b;" gives "a" and leaves "b;", then gives "b" and leaves nothing, so a closing separator
    // adds no empty token. The limit of 10 ends the loop if a cut stops shortening the source; the
    // token list then fails the comparison.
    while (!source.isEmpty() && got.size() < 10) {
      const QString token = cut(source, c.separator);
      EXPECT_FALSE(token.isNull());
      EXPECT_FALSE(source.isNull());
      got << token;
    }
    EXPECT_EQ(got, c.tokens) << c.source.toStdString();
  }
}

TEST_P(Token, DdeCommandAndNulls) {
  const TokenFn cut = GetParam();
  // Only the first blank is used up; the blanks inside the quoted path stay in the remainder.
  QString command = "open \"C:\\My Libs\\a b.pbl\"";
  EXPECT_EQ(cut(command, " "), "open");
  EXPECT_EQ(command, "\"C:\\My Libs\\a b.pbl\"");

  QString none = "single";
  EXPECT_EQ(cut(none, " "), "single");
  EXPECT_TRUE(none.isEmpty());

  QString null_source;
  EXPECT_TRUE(cut(null_source, " ").isNull());
  EXPECT_TRUE(null_source.isNull());
  QString source = "a b";
  // A null separator makes the source null too, unlike an empty one, which takes the whole text as
  // the token.
  EXPECT_TRUE(cut(source, kNull).isNull());
  EXPECT_TRUE(source.isNull());
}

INSTANTIATE_TEST_SUITE_P(Family, Token, ::testing::Values(&memberToken, &gf_get_token));

TEST(ReplaceAll, EveryOccurrenceFromTheLeft) {
  struct Case {
    QString input, search, replace, expected;
  } cases[] = {
      {"x,y,z", ",", "+", "x+y+z"},
      {"a b c", " ", "", "abc"},
      {"abcabc", "bc", "X", "aXaX"},
      {"", ",", "+", ""},
      {"abc", ",", "+", "abc"},
      {"aaa", "aa", "b", "ba"},
      {"dw_1.name", "dw_1.", "", "name"},
      {"a,b", ",", ",,", "a,,b"},
      {"abc", "", "+", "abc"},
      {"abc", kNull, "+", "abc"},
      {"abc", "x", kNull, "abc"},
  };
  // The scan goes on behind each replacement: "aaa" becomes "ba", and the commas put into "a,,b"
  // are not replaced again.
  unv_stringf f;
  for (const auto& c : cases) {
    const QString got = f.uf_replace_all(c.input, c.search, c.replace);
    EXPECT_EQ(got, c.expected) << c.input.toStdString();
    EXPECT_FALSE(got.isNull()) << c.input.toStdString();
  }
  EXPECT_TRUE(f.uf_replace_all(kNull, ",", "+").isEmpty());
  EXPECT_FALSE(f.uf_replace_all(kNull, ",", "+").isNull());
  // A null replacement makes the result null once something matches; the table's "abc" without a
  // match comes back unchanged.
  EXPECT_TRUE(f.uf_replace_all("a,b", ",", kNull).isNull());
}

TEST(ParseToArray, PiecesAtACaseInsensitiveDelimiter) {
  struct Case {
    QString source, delimiter;
    int32_t count;
    QStringList pieces;
  } cases[] = {
      {"Event:ue_saveas;subscribe:1", ";", 2, {"Event:ue_saveas", "subscribe:1"}},
      {"a;;b;", ";", 3, {"a", "", "b"}},
      {"aXb", "x", 2, {"a", "b"}},
      {"axbXc", "X", 3, {"a", "b", "c"}},
      {";a", ";", 2, {"", "a"}},
      {" a ; b ", ";", 2, {" a ", " b "}},
      {"AbcAND def", "and", 2, {"Abc", " def"}},
      {"a;b", "", 1, {"a;b"}},
  };
  // "a;;b;" counts 3: the empty piece in the middle is kept, while nothing is added after the
  // closing delimiter.
  unv_stringf f;
  for (const auto& c : cases) {
    QStringList array;
    EXPECT_EQ(f.uf_parse_to_array(c.source, c.delimiter, array), c.count) << c.source.toStdString();
    EXPECT_EQ(array, c.pieces) << c.source.toStdString();
    for (const QString& piece : array) EXPECT_FALSE(piece.isNull());
  }
}

TEST(ParseToArray, LeavesTheArrayAloneOrKeepsItsTail) {
  unv_stringf f;
  QStringList array = {"keep"};
  EXPECT_EQ(f.uf_parse_to_array("   ", ";", array), 0);
  EXPECT_EQ(f.uf_parse_to_array("", ";", array), 0);
  EXPECT_EQ(f.uf_parse_to_array(kNull, ";", array), std::nullopt);
  EXPECT_EQ(f.uf_parse_to_array("a;b", kNull, array), std::nullopt);
  EXPECT_EQ(array, QStringList{"keep"});

  // Two pieces written over five replace only the first two elements, so a caller must go by the
  // returned count and not by the array's size.
  ASSERT_EQ(f.uf_parse_to_array("1;2;3;4;5", ";", array), 5);
  EXPECT_EQ(f.uf_parse_to_array("x;y", ";", array), 2);
  EXPECT_EQ(array, (QStringList{"x", "y", "3", "4", "5"}));
  // Tabs are not blanks here: a lone tab is one piece.
  QStringList tab;
  EXPECT_EQ(f.uf_parse_to_array("\t", ";", tab), 1);
}

TEST(Exists, ExactElementMatch) {
  unv_stringf f;
  const QStringList events = {"ue_save", "ue_print"};
  EXPECT_TRUE(f.uf_exists(events, "ue_print"));
  EXPECT_FALSE(f.uf_exists(events, "UE_PRINT"));
  EXPECT_FALSE(f.uf_exists(events, "ue_prin"));
  EXPECT_FALSE(f.uf_exists({}, "ue_print"));
  // A null search text matches nothing, not even a null element.
  EXPECT_FALSE(f.uf_exists(events, kNull));
  EXPECT_FALSE(f.uf_exists({kNull, "x"}, kNull));
  EXPECT_FALSE(f.uf_exists({kNull}, ""));  // a null element is not the empty text
  EXPECT_TRUE(f.uf_exists({kNull, ""}, ""));
}

TEST(TrimBlanks, OnlySpacesGoAndTheResultIsNeverNull) {
  const std::pair<QString, QString> cases[] = {
      {"  a b  ", "a b"}, {"\ta ", "\ta"}, {"a\n", "a\n"}, {"   ", ""}, {"", ""}, {kNull, ""},
  };
  for (const auto& [text, expected] : cases) {
    const QString trimmed = text_null::trimBlanks(text);
    EXPECT_EQ(trimmed, expected) << text.toStdString();
    EXPECT_FALSE(trimmed.isNull()) << text.toStdString();
  }
}

}  // namespace
