// The row store on its own: values by column type and their nulls, texts read
// by type, the display order from sort order and filter, the drop-down
// look-ups after a change, copies, and the packed date-times.
#include "report/report_rowstore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace report;

namespace {

enum Col { kText, kLong, kULong, kDateTime, kTime, kNumber };

class RowStoreTest : public ::testing::Test {
 protected:
  RowStore store{{{ColType::Char, 10},
                  {ColType::Long, 0},
                  {ColType::ULong, 0},
                  {ColType::DateTime, 0},
                  {ColType::Time, 0},
                  {ColType::Number, 0}}};
};

TEST_F(RowStoreTest, AppendedRowsHoldNullsUntilWritten) {
  const uint32_t r = store.appendRow();
  EXPECT_FALSE(store.isNull(r, kText));  // a text starts empty
  EXPECT_EQ(store.text(r, kText), "");
  for (int c : {kLong, kULong, kDateTime, kTime, kNumber}) EXPECT_TRUE(store.isNull(r, c)) << c;

  store.setInteger(r, kLong, -5);
  store.setInteger(r, kULong, 4294967295u);
  store.setNumber(r, kNumber, 7.9);
  EXPECT_FALSE(store.isNull(r, kLong));
  EXPECT_EQ(store.integer(r, kLong), -5);
  EXPECT_EQ(store.integer(r, kULong), 4294967295);  // unsigned, not -1
  EXPECT_EQ(store.number(r, kNumber), 7.9);
  store.setNumber(r, kLong, 7.9);  // a whole-number column drops the fraction
  EXPECT_EQ(store.integer(r, kLong), 7);
  store.setInteger(r, kText, 42);  // a number written to a text column is its text
  EXPECT_EQ(store.text(r, kText), "42");

  store.setNull(r, kText);
  EXPECT_TRUE(store.isNull(r, kText));
  EXPECT_EQ(store.text(r, kText), "");
  // A second row: the null flags of the first stay as they are.
  const uint32_t r2 = store.appendRow();
  EXPECT_TRUE(store.isNull(r, kText));
  EXPECT_FALSE(store.isNull(r2, kText));
  EXPECT_TRUE(store.isNull(r2, kLong));
  EXPECT_FALSE(store.isNull(r, kLong));
  EXPECT_EQ(store.physicalCount(), 2u);
  EXPECT_EQ(store.shownRows(), (std::vector<uint32_t>{0, 1}));
}

TEST_F(RowStoreTest, TextsAreReadByTheColumnsType) {
  struct Case {
    int column;
    const char* text;
    bool ok;
    double value;
  };
  const double ms = 1;
  const Case cases[] = {
      {kLong, "12", true, 12},
      {kLong, " 12 ", true, 12},
      {kLong, "+7", true, 7},
      {kLong, "-3", true, -3},
      {kLong, "12.9", true, 12},
      {kLong, "x", false, 0},
      {kLong, "", false, 0},
      {kULong, "4294967295", true, 4294967295.0},
      {kNumber, "1.5", true, 1.5},
      {kNumber, "1e3", true, 1000},
      {kNumber, "abc", false, 0},
      {kTime, "1:02", true, 3720000 * ms},
      {kTime, "13:04:05.5", true, 47045500 * ms},
      {kTime, "1:02:03 PM", true, 46923000 * ms},
      {kTime, "12:00 AM", true, 0},
      {kTime, "12:30 PM", true, 45000000 * ms},
      {kTime, "25:00", false, 0},
      {kTime, "1:60", false, 0},
      {kTime, "1:02 XM", false, 0},
      {kDateTime, "2001-02-03", true, static_cast<double>(packDateTime({2001, 2, 3, 0, 0, 0}))},
      {kDateTime, "2001/02/03 04:05:06", true,
       static_cast<double>(packDateTime({2001, 2, 3, 4, 5, 6}))},
      {kDateTime, "2001-13-01", false, 0},
      {kDateTime, "2001-02-03 25:00", false, 0},
  };
  const uint32_t r = store.appendRow();
  for (const Case& c : cases) {
    store.setInteger(r, c.column, 1);  // a value a failed read must not leave behind
    EXPECT_EQ(store.setFromText(r, c.column, c.text), c.ok) << c.text;
    EXPECT_EQ(store.isNull(r, c.column), !c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(store.number(r, c.column), c.value) << c.text;
    }
  }
}

TEST_F(RowStoreTest, TheDisplayOrderIsTheSortOrderLessTheFilteredRows) {
  int order_signals = 0, reset_signals = 0;
  QObject::connect(&store, &RowStore::orderChanged, [&] { ++order_signals; });
  QObject::connect(&store, &RowStore::dataReset, [&] { ++reset_signals; });
  auto load = [&](size_t n) {
    store.beginBulk(n);
    for (uint32_t r = 0; r < n; ++r) {
      RowStore::putArithmetic(store.column(kLong), r, static_cast<int>(r * 10));
      RowStore::putLatin1(store.column(kText), r, r == 0 ? "\xe9t\xe9" : "row");
    }
    store.endBulk();
  };
  load(5);
  EXPECT_EQ(reset_signals, 1);
  EXPECT_EQ(store.text(0, kText), "\xc3\xa9t\xc3\xa9");  // Latin-1 bytes kept as UTF-8
  EXPECT_EQ(store.integer(4, kLong), 40);
  store.setOrder({4, 3, 2, 1, 0});
  store.setPass({1, 0, 1, 0, 1});
  EXPECT_EQ(store.shownRows(), (std::vector<uint32_t>{4, 2, 0}));
  EXPECT_EQ(store.order().size(), 5u);  // filtered rows keep their place in the order
  EXPECT_EQ(store.filteredCount(), 2u);
  store.setPass({1, 1, 1, 1, 1});
  EXPECT_EQ(store.shownRows(), (std::vector<uint32_t>{4, 3, 2, 1, 0}));
  EXPECT_EQ(order_signals, 3);
  // Rows loaded anew all show, in the order they were given.
  load(3);
  EXPECT_EQ(store.shownRows(), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(store.filteredCount(), 0u);
  // An appended row shows at the end, also while a filter is in effect.
  store.setPass({0, 1, 1});
  const uint32_t r = store.appendRow();
  EXPECT_EQ(store.shownRows(), (std::vector<uint32_t>{1, 2, r}));
}

TEST_F(RowStoreTest, LookUpsFollowTheValues) {
  for (int i = 0; i < 3; ++i) {
    const uint32_t r = store.appendRow();
    store.setInteger(r, kLong, i + 1);
    store.setText(r, kText, i == 0 ? "a" : i == 1 ? "b" : "c");
  }
  EXPECT_EQ(store.findNumber(kLong, 2), 1);
  EXPECT_EQ(store.findText(kText, "c"), 2);
  EXPECT_EQ(store.findNumber(kLong, 9), -1);
  EXPECT_EQ(store.findText(kText, "z"), -1);
  // A changed value is found where it is now, and no longer where it was.
  store.setInteger(1, kLong, 9);
  store.setText(2, kText, "z");
  EXPECT_EQ(store.findNumber(kLong, 9), 1);
  EXPECT_EQ(store.findNumber(kLong, 2), -1);
  EXPECT_EQ(store.findText(kText, "z"), 2);
  // The first of equal values; a null is never found.
  const uint32_t r = store.appendRow();
  store.setInteger(r, kLong, 9);
  EXPECT_EQ(store.findNumber(kLong, 9), 1);
  store.setNull(0, kLong);
  EXPECT_EQ(store.findNumber(kLong, 1), -1);
  store.reset();
  EXPECT_EQ(store.findNumber(kLong, 9), -1);
}

TEST_F(RowStoreTest, CopiesHoldTheGivenRowsAndTheirNulls) {
  for (int i = 0; i < 3; ++i) {
    const uint32_t r = store.appendRow();
    store.setText(r, kText, std::string(1, static_cast<char>('a' + i)));
    if (i != 1) store.setInteger(r, kLong, 100 + i);
  }
  store.setNull(2, kText);
  auto copy = store.copyRows({2, 1});
  ASSERT_EQ(copy->physicalCount(), 2u);
  EXPECT_EQ(copy->shownRows(), (std::vector<uint32_t>{0, 1}));
  EXPECT_TRUE(copy->isNull(0, kText));
  EXPECT_EQ(copy->integer(0, kLong), 102);
  EXPECT_EQ(copy->text(1, kText), "b");
  EXPECT_TRUE(copy->isNull(1, kLong));
  EXPECT_TRUE(copy->isNull(1, kDateTime));
  EXPECT_EQ(copy->column(kText).bytes.size(), 1u);  // only the copied texts
  store.setText(1, kText, "changed");
  EXPECT_EQ(copy->text(1, kText), "b");
}

TEST(PackedDateTimeTest, KeepsTheOrderAndReadsBack) {
  const DateTime times[] = {
      {1, 1, 1, 0, 0, 0},         {1899, 12, 31, 23, 59, 59}, {1900, 2, 28, 12, 0, 0},
      {1900, 3, 1, 0, 0, 0},      {1969, 12, 31, 23, 59, 59}, {1970, 1, 1, 0, 0, 0},
      {2000, 2, 29, 6, 30, 0},    {2000, 3, 1, 0, 0, 0},      {2038, 1, 19, 3, 14, 8},
      {9999, 12, 31, 23, 59, 59},
  };
  for (size_t i = 0; i < std::size(times); ++i) {
    EXPECT_EQ(unpackDateTime(packDateTime(times[i])), times[i]) << i;
    if (i > 0) {
      EXPECT_LT(packDateTime(times[i - 1]), packDateTime(times[i])) << i;
    }
  }
  EXPECT_EQ(packDateTime({2000, 3, 1, 0, 0, 0}) - packDateTime({2000, 2, 29, 0, 0, 0}), 86400);
}

}  // namespace
