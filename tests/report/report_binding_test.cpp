// Row binding: the same rows copied into a store (fill) and shared with one
// (share, the members read in place) give the same values, texts, sorts,
// filters, look-ups and copies; a shared store never writes the rows it reads,
// and lets go of them when it is emptied, refilled or no longer reads them.
#include "report/report_binding.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "report/report_expression.h"
#include "report/report_sort.h"

using namespace report;

namespace {

struct Rec {
  int32_t id = 0;
  char letter = 0;
  int16_t small = 0;
  std::string name;
  int32_t offset = 0;
  int16_t wide = 0;
};

// id long, letter char(4), small long, name char(20), offset ulong, and wide
// ulong: a 16-bit member that a ULong column does not read in place.
const std::vector<std::pair<ColType, int>> kTypes = {{ColType::Long, 0},  {ColType::Char, 4},
                                                     {ColType::Long, 0},  {ColType::Char, 20},
                                                     {ColType::ULong, 0}, {ColType::ULong, 0}};
const QStringList kNames = {"id", "letter", "small", "name", "offset", "wide"};

RowBinder<Rec> binder() {
  RowBinder<Rec> b;
  b.field(&Rec::id)
      .field(&Rec::letter)
      .field(&Rec::small)
      .column([](const Rec& r) -> const std::string& { return r.name; })
      .field(&Rec::offset)
      .field(&Rec::wide);
  return b;
}

// More rows than one pass of the binding takes at a time, and not a multiple
// of it; letters of every kind, Latin-1 ones and none among them.
std::shared_ptr<const std::vector<Rec>> randomRows(size_t n) {
  std::mt19937 rng(7);
  const char letters[] = {'D', 'N', 'F', 0, 'T', static_cast<char>(0xE9), 'D', 'H'};
  auto rows = std::make_shared<std::vector<Rec>>(n);
  for (size_t i = 0; i < n; ++i) {
    Rec& r = (*rows)[i];
    r.id = static_cast<int32_t>(i + 1);
    r.letter = letters[rng() % 8];
    r.small = static_cast<int16_t>(static_cast<int>(rng() % 200) - 100);
    r.name = "n" + std::to_string(rng() % 50);
    r.offset = static_cast<int32_t>(rng());  // the bits of an unsigned offset
    r.wide = static_cast<int16_t>(static_cast<int>(rng() % 7) - 3);
  }
  return rows;
}

class BindingTest : public ::testing::Test {
 protected:
  BindingTest() {
    schema.resolve = [](const QString& n) { return kNames.indexOf(n.toLower()); };
    for (const auto& t : kTypes) schema.types.push_back(t.first);
  }
  std::vector<uint8_t> filter(const RowStore& store, const QString& text) const {
    QString error;
    const auto e = Expression::parse(text, schema, &error);
    EXPECT_TRUE(e) << text.toStdString() << ": " << error.toStdString();
    return e ? filterRows(store, *e) : std::vector<uint8_t>{};
  }
  std::vector<uint32_t> sorted(const RowStore& store, const QString& criteria) const {
    std::vector<SortKey> keys;
    EXPECT_TRUE(parseSortCriteria(criteria, schema.resolve, 6, keys, nullptr));
    std::vector<uint32_t> order = store.order();
    sortRows(store, keys, order);
    return order;
  }

  Expression::Schema schema;
  std::shared_ptr<const std::vector<Rec>> rows = randomRows(1000);
  RowStore copied{kTypes};
  RowStore shared{kTypes};
};

TEST_F(BindingTest, SharedRowsReadInPlaceGiveWhatACopyGives) {
  ASSERT_TRUE(binder().fill(copied, *rows));
  ASSERT_TRUE(binder().share(shared, rows));
  // The members the columns take as they are are read from the rows: those
  // columns hold nothing of their own.
  const InPlace expected[] = {InPlace::Int32, InPlace::Letter, InPlace::Int16,
                              InPlace::None,  InPlace::UInt32, InPlace::None};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(shared.column(c).in_place, expected[c]) << c;
    EXPECT_EQ(copied.column(c).in_place, InPlace::None) << c;
  }
  EXPECT_TRUE(shared.column(0).i32.empty());
  EXPECT_TRUE(shared.column(1).bytes.empty());
  EXPECT_LT(shared.memoryBytes() * 2, copied.memoryBytes());

  ASSERT_EQ(shared.physicalCount(), rows->size());
  for (uint32_t r = 0; r < rows->size(); ++r) {
    for (int c = 0; c < 6; ++c) {
      ASSERT_EQ(shared.isNull(r, c), copied.isNull(r, c)) << r << "/" << c;
      if (kTypes[c].first == ColType::Char)
        ASSERT_EQ(shared.text(r, c), copied.text(r, c)) << r << "/" << c;
      else
        ASSERT_EQ(shared.integer(r, c), copied.integer(r, c)) << r << "/" << c;
      ASSERT_EQ(shared.number(r, c), copied.number(r, c)) << r << "/" << c;
    }
  }
  EXPECT_EQ(shared.text(0, 1), copied.text(0, 1));
  EXPECT_EQ(shared.integer(0, 4), static_cast<uint32_t>((*rows)[0].offset));  // unsigned
  EXPECT_EQ(shared.integer(0, 5), copied.integer(0, 5));

  // Every sort path: one key of each kind, two 32-bit keys, the general compare.
  for (const char* criteria :
       {"id D", "letter A", "letter D", "small A", "offset D", "name A", "small A, id D",
        "letter A, small D", "name D, small A", "wide A, offset A"})
    EXPECT_EQ(sorted(shared, criteria), sorted(copied, criteria)) << criteria;
  for (const char* condition : {"letter = 'D'", "letter <> 'D'", "letter = ''", "letter = '\u00e9'",
                                "letter > 'E'", "small > 10 and letter = 'D'", "small + id > 500",
                                "offset < 100000000", "wide = -1", "name = 'n3' or letter = 'T'"})
    EXPECT_EQ(filter(shared, condition), filter(copied, condition)) << condition;

  // Look-ups and copies read the values in place too.
  for (int64_t v : {-100, 0, 17, 99})
    EXPECT_EQ(shared.findNumber(2, v), copied.findNumber(2, v)) << v;
  EXPECT_EQ(shared.findText(1, "N"), copied.findText(1, "N"));
  const std::vector<uint32_t> some = {999, 3, 512, 3};
  const auto a = shared.copyRows(some), b = copied.copyRows(some);
  for (uint32_t r = 0; r < some.size(); ++r)
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(a->column(c).in_place, InPlace::None);
      EXPECT_EQ(a->text(r, c), b->text(r, c));
      EXPECT_EQ(a->integer(r, c), b->integer(r, c));
    }
}

TEST_F(BindingTest, ASharedStoreNeverWritesTheRowsAndLetsThemGo) {
  const std::vector<Rec> before = *rows;
  ASSERT_TRUE(binder().share(shared, rows));
  EXPECT_EQ(rows.use_count(), 2);

  // A value written: that column takes values of its own, the others still
  // read the rows, and the rows stay as they were.
  shared.setInteger(5, 2, 4242);
  shared.setText(6, 1, "X");
  EXPECT_EQ(shared.column(2).in_place, InPlace::None);
  EXPECT_EQ(shared.column(1).in_place, InPlace::None);
  EXPECT_EQ(shared.column(0).in_place, InPlace::Int32);
  EXPECT_EQ(shared.integer(5, 2), 4242);
  EXPECT_EQ(shared.integer(6, 2), (*rows)[6].small);
  EXPECT_EQ(shared.text(6, 1), "X");
  EXPECT_EQ(shared.text(5, 1), RowStore::letterText(static_cast<unsigned char>((*rows)[5].letter)));
  for (size_t i = 0; i < rows->size(); ++i) {
    ASSERT_EQ((*rows)[i].small, before[i].small);
    ASSERT_EQ((*rows)[i].letter, before[i].letter);
  }

  // A row added: every column holds its own values, and the rows are let go.
  const uint32_t added = shared.appendRow();
  EXPECT_EQ(rows.use_count(), 1);
  EXPECT_EQ(shared.integer(0, 0), 1);
  EXPECT_EQ(shared.integer(added - 1, 4), static_cast<uint32_t>(rows->back().offset));
  EXPECT_TRUE(shared.isNull(added, 0));

  // Emptied or refilled with a copy, a store lets its rows go too.
  ASSERT_TRUE(binder().share(shared, rows));
  EXPECT_EQ(rows.use_count(), 2);
  shared.reset();
  EXPECT_EQ(rows.use_count(), 1);
  ASSERT_TRUE(binder().share(shared, rows));
  ASSERT_TRUE(binder().fill(shared, *rows));
  EXPECT_EQ(rows.use_count(), 1);
  EXPECT_EQ(shared.column(0).in_place, InPlace::None);
  // No rows at all share as well as many.
  ASSERT_TRUE(binder().share(shared, std::make_shared<const std::vector<Rec>>()));
  EXPECT_EQ(shared.physicalCount(), 0u);
}

TEST(BindingCopyTest, TextsAndNullsOfEveryRowAcrossThePasses) {
  struct Row {
    std::string text;
    std::optional<int32_t> number;
  };
  std::vector<Row> rows(700);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].text = i % 5 == 0 ? std::string("\xE9t\xE9") : "row " + std::to_string(i);
    if (i % 3) rows[i].number = static_cast<int32_t>(i);
  }
  RowBinder<Row> b;
  b.column([](const Row& r) -> const std::string& { return r.text; }).column([](const Row& r) {
    return r.number;
  });
  RowStore store{{{ColType::Char, 10}, {ColType::Long, 0}}};
  ASSERT_TRUE(b.fill(store, rows));
  for (uint32_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(store.text(r, 0), r % 5 == 0 ? "\u00e9t\u00e9" : "row " + std::to_string(r)) << r;
    ASSERT_EQ(store.isNull(r, 1), r % 3 == 0) << r;
    if (r % 3) {
      ASSERT_EQ(store.integer(r, 1), r);
    }
  }
  // A binder without one entry per column binds nothing.
  RowStore wider{{{ColType::Char, 10}, {ColType::Long, 0}, {ColType::Long, 0}}};
  EXPECT_FALSE(b.fill(wider, rows));
  EXPECT_EQ(wider.physicalCount(), 0u);
}

}  // namespace
