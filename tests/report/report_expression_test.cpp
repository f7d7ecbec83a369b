// Expressions, filters and sorts straight on a row store: batches of rows in
// any order, three-valued logic, the fast comparison of a column with a
// constant against the general one, computed texts, and every sort path
// against a plain stable sort.
#include "report/report_expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "report/report_sort.h"

using namespace report;

namespace {

// Columns: n long, u ulong, t char(8), d datetime, k char(2) (one letter), x long.
class ExpressionTest : public ::testing::Test {
 protected:
  ExpressionTest() {
    schema.resolve = [this](const QString& name) {
      const int i = names.indexOf(name.toLower());
      return i;
    };
    schema.types = {ColType::Long,     ColType::ULong, ColType::Char,
                    ColType::DateTime, ColType::Char,  ColType::Long};
  }

  std::unique_ptr<Expression> parse(const QString& text) {
    QString error;
    auto e = Expression::parse(text, schema, &error);
    EXPECT_TRUE(e) << text.toStdString() << ": " << error.toStdString();
    return e;
  }

  // The rows (physical numbers) for which `condition` holds, in store order.
  std::vector<uint32_t> passing(const QString& condition) {
    auto e = parse(condition);
    if (!e) return {};
    std::vector<uint32_t> out;
    const std::vector<uint8_t> pass = filterRows(store, *e);
    for (uint32_t r = 0; r < pass.size(); ++r)
      if (pass[r]) out.push_back(r);
    return out;
  }

  // `n` rows of random values with nulls in every column but x.
  void fillRandom(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    store.beginBulk(n);
    for (int c = 0; c < 5; ++c) store.column(c).null.assign(n, 0);
    const char* texts[] = {"", "a", "ab", "abc", "b", "ba", "W", "WW"};
    for (uint32_t r = 0; r < n; ++r) {
      RowStore::putArithmetic(store.column(0), r, static_cast<int>(rng() % 7) - 3);
      RowStore::putArithmetic(store.column(1), r, rng() % 3 == 0 ? 4294967290u : rng() % 5);
      RowStore::putUtf8(store.column(2), r, texts[rng() % 8]);
      RowStore::putArithmetic(store.column(3), r, static_cast<int64_t>(rng() % 4) * 86400);
      RowStore::putUtf8(store.column(4), r, texts[rng() % 8]);
      RowStore::putArithmetic(store.column(5), r, static_cast<int>(rng() % 4));
      for (int c = 0; c < 5; ++c) store.column(c).null[r] = rng() % 6 == 0;
    }
    store.endBulk();
  }

  QStringList names{"n", "u", "t", "d", "k", "x"};
  Expression::Schema schema;
  RowStore store{{{ColType::Long, 0},
                  {ColType::ULong, 0},
                  {ColType::Char, 8},
                  {ColType::DateTime, 0},
                  {ColType::Char, 2},
                  {ColType::Long, 0}}};
};

TEST_F(ExpressionTest, ConditionsRunOverBatchesOfRowsInAnyOrder) {
  const uint32_t n = 5000;  // more than two batches of 2048
  store.beginBulk(n);
  for (uint32_t r = 0; r < n; ++r) RowStore::putArithmetic(store.column(0), r, r);
  store.endBulk();
  EXPECT_EQ(passing("n >= 2046 and n <= 2050"),
            (std::vector<uint32_t>{2046, 2047, 2048, 2049, 2050}));
  EXPECT_EQ(passing("n = 4999 or n = 0"), (std::vector<uint32_t>{0, 4999}));
  // Rows handed over in reverse order: each flag belongs to its own row.
  std::vector<uint32_t> rows(n);
  for (uint32_t i = 0; i < n; ++i) rows[i] = n - 1 - i;
  auto e = parse("n < 3 or n = 4095");
  std::vector<uint8_t> out(n, 9);
  e->evalMask(store, rows.data(), n, out.data());
  for (uint32_t i = 0; i < n; ++i)
    EXPECT_EQ(out[i], rows[i] < 3 || rows[i] == 4095 ? 1 : 0) << "row " << rows[i];
}

TEST_F(ExpressionTest, ANullMakesAComparisonUnknownAndAnUnknownConditionFalse) {
  // Row 0: n null; row 1: n = 1.
  store.beginBulk(2);
  store.column(0).null = {1, 0};
  RowStore::putArithmetic(store.column(0), 1, 1);
  store.endBulk();
  const std::pair<const char*, std::vector<uint32_t>> cases[] = {
      {"n > 0", {1}},
      {"not (n > 0)", {}},                // not unknown is unknown
      {"n > 0 or x = 0", {0, 1}},         // unknown or true is true
      {"n > 0 and x = 0", {1}},           // unknown and true is unknown
      {"n > 5 or x = 1", {}},             // unknown or false is unknown
      {"not (n > 5 and x = 1)", {0, 1}},  // unknown and false is false
      {"not (n > 5 or x = 1)", {1}},
      {"isnull(n)", {0}},
      {"n = n", {1}},
      {"n <> 1", {}},
  };
  for (const auto& [condition, rows] : cases) EXPECT_EQ(passing(condition), rows) << condition;
}

TEST_F(ExpressionTest, AColumnAgainstAConstantComparesAsTheGeneralCase) {
  // "col op k" runs straight over the column's vector; "col + 0 op k" (and
  // "col + '' op k" for texts) takes the general path. Both must agree,
  // nulls included.
  fillRandom(3000, 7);
  const char* ops[] = {"=", "<>", "<", ">", "<=", ">="};
  for (const char* op : ops) {
    for (const char* k : {"-1", "0", "2", "4294967290", "86400"}) {
      for (const char* col : {"n", "u", "d"}) {
        const QString fast = QStringLiteral("%1 %2 %3").arg(col, op, k);
        const QString general = QStringLiteral("%1 + 0 %2 %3").arg(col, op, k);
        EXPECT_EQ(passing(fast), passing(general)) << fast.toStdString();
      }
    }
  }
  for (const char* op : {"=", "<>"}) {
    for (const char* k : {"''", "'W'", "'a'", "'ab'", "'abc'", "'zz'"}) {
      for (const char* col : {"t", "k"}) {
        const QString fast = QStringLiteral("%1 %2 %3").arg(col, op, k);
        const QString general = QStringLiteral("%1 + '' %2 %3").arg(col, op, k);
        EXPECT_EQ(passing(fast), passing(general)) << fast.toStdString();
      }
    }
  }
  EXPECT_FALSE(passing("k = 'W'").empty());
}

TEST_F(ExpressionTest, AColumnOfEmptyTextsComparesAndSorts) {
  // Texts that are all empty leave the column without any bytes.
  store.beginBulk(3);
  for (uint32_t r = 0; r < 3; ++r) RowStore::putArithmetic(store.column(0), r, static_cast<int>(r));
  store.endBulk();
  ASSERT_TRUE(store.column(2).bytes.empty());
  EXPECT_EQ(passing("t = ''"), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(passing("t + '' = ''"), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(passing("t <> '' or k = 'a'"), (std::vector<uint32_t>{}));
  std::vector<SortKey> keys;
  ASSERT_TRUE(parseSortCriteria("t A, n D", schema.resolve, 6, keys, nullptr));
  std::vector<uint32_t> order{0, 1, 2};
  sortRows(store, keys, order);
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 1, 0}));
}

TEST_F(ExpressionTest, ComputedValuesReadAsText) {
  store.beginBulk(2);
  RowStore::putArithmetic(store.column(0), 0, 21);
  RowStore::putUtf8(store.column(2), 0, "w_main");
  store.column(0).null = {0, 1};
  store.endBulk();
  const std::pair<const char*, QString> cases[] = {
      {"n * 2", "42"},
      {"n / 2", "10.5"},
      {"t + '.srw'", "w_main.srw"},
      {"upper(left(t, 3))", "W_M"},
      {"len(t) + n", "27"},
      {"if(n > 20, 'big', 'small')", "big"},
      {"''", ""},
      {"n > 20", "true"},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(parse(text)->evalText(store, 0), value) << text;
  EXPECT_TRUE(parse("n * 2")->evalText(store, 1).isNull());  // null in, null out
  EXPECT_TRUE(parse("n > 20")->isBoolean());
  EXPECT_FALSE(parse("n * 2")->isBoolean());
  // What does not parse says why.
  for (const char* bad : {"n >", "nosuch = 1", "(n = 1", "'open", "upper(n) = 'A'", "n n"}) {
    QString error;
    EXPECT_EQ(Expression::parse(bad, schema, &error), nullptr) << bad;
    EXPECT_FALSE(error.isEmpty()) << bad;
  }
}

// A plain stable sort by the same keys: nulls first ascending, last
// descending; texts byte for byte.
std::vector<uint32_t> referenceSort(const RowStore& store, const std::vector<SortKey>& keys,
                                    std::vector<uint32_t> order) {
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    for (const SortKey& k : keys) {
      const bool na = store.isNull(a, k.column), nb = store.isNull(b, k.column);
      int c = 0;
      if (na || nb)
        c = na == nb ? 0 : na ? -1 : 1;
      else if (store.column(k.column).type == ColType::Char)
        c = store.text(a, k.column).compare(store.text(b, k.column));
      else
        c = (store.integer(a, k.column) > store.integer(b, k.column)) -
            (store.integer(a, k.column) < store.integer(b, k.column));
      if (k.descending) c = -c;
      if (c != 0) return c < 0;
    }
    return false;
  });
  return order;
}

TEST_F(ExpressionTest, EverySortPathOrdersAsAPlainStableSort) {
  fillRandom(4000, 11);
  // One integer key, two integer keys without nulls (x has none), and the
  // general compare.
  const char* criteria[] = {
      "n A",      "n D",      "u A",           "u D",      "d D",      "t A",
      "x A, n D", "x D, x A", "x A, n A, t D", "k D, x A", "t A, d D", "#6 D, #1 A",
  };
  std::mt19937 rng(3);
  for (const char* text : criteria) {
    std::vector<SortKey> keys;
    QString error;
    ASSERT_TRUE(parseSortCriteria(text, schema.resolve, 6, keys, &error)) << text;
    // Start from a shuffled order: equal keys keep it.
    std::vector<uint32_t> order(store.physicalCount());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<uint32_t> sorted = order;
    sortRows(store, keys, sorted);
    EXPECT_EQ(sorted, referenceSort(store, keys, order)) << text;
  }
}

TEST_F(ExpressionTest, SortCriteriaNameColumnsAndDirections) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<std::pair<int, bool>> keys;  // column, descending
  };
  const Case cases[] = {
      {"n A, t d", true, {{0, false}, {2, true}}},
      {"  U  ", true, {{1, false}}},
      {"#3 D", true, {{2, true}}},
      {"", true, {}},
      {"#7 A", false, {}},
      {"#0 A", false, {}},
      {"nosuch A", false, {}},
      {"n X", false, {}},
      {"n A D", false, {}},
      {", n A", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<SortKey> keys;
    QString error;
    EXPECT_EQ(parseSortCriteria(c.text, schema.resolve, 6, keys, &error), c.ok) << c.text;
    EXPECT_EQ(error.isEmpty(), c.ok) << c.text;
    if (!c.ok) continue;
    std::vector<std::pair<int, bool>> got;
    for (const SortKey& k : keys) got.emplace_back(k.column, k.descending);
    EXPECT_EQ(got, c.keys) << c.text;
  }
}

}  // namespace
