#include "report/report_sort.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace report {

bool parseSortCriteria(const QString& text, const std::function<int(const QString&)>& resolve,
                       int column_count, std::vector<SortKey>& keys, QString* error) {
  keys.clear();
  const QString t = text.trimmed();
  if (t.isEmpty()) return true;
  for (const QString& raw : t.split(u',')) {
    const QStringList parts = raw.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2) {
      if (error) *error = QStringLiteral("Sort criteria are not valid: '%1'").arg(raw.trimmed());
      return false;
    }
    SortKey k;
    const QString& name = parts[0];
    if (name.startsWith(u'#')) {
      bool ok = false;
      k.column = name.mid(1).toInt(&ok) - 1;
      if (!ok || k.column < 0 || k.column >= column_count) k.column = -1;
    } else {
      k.column = resolve(name);
    }
    if (k.column < 0) {
      if (error) *error = QStringLiteral("Unknown column in sort criteria: '%1'").arg(name);
      return false;
    }
    if (parts.size() == 2) {
      const QString d = parts[1].toUpper();
      if (d == u"D")
        k.descending = true;
      else if (d != u"A") {
        if (error) *error = QStringLiteral("Sort direction must be A or D: '%1'").arg(parts[1]);
        return false;
      }
    }
    keys.push_back(k);
  }
  return true;
}

namespace {

struct KeyRef {
  const RowStore::Column* col = nullptr;
  bool desc = false;
};

template <class T>
inline int three(T a, T b) {
  return (a > b) - (a < b);
}

inline int compareKey(const KeyRef& k, uint32_t a, uint32_t b) {
  const RowStore::Column& c = *k.col;
  if (c.isNull(a) || c.isNull(b)) return c.isNull(b) - c.isNull(a);  // null first
  if (c.type == ColType::Char) {
    const std::string_view ta = c.text(a), tb = c.text(b);
    const size_t common = std::min(ta.size(), tb.size());  // 0: the column may have no bytes at all
    const int r = common == 0 ? 0 : std::memcmp(ta.data(), tb.data(), common);
    return r != 0 ? (r > 0) - (r < 0) : three(ta.size(), tb.size());
  }
  int r = 0;
  c.visitNumbers([&](auto values) { r = three(values[a], values[b]); });
  return r;
}

// Single integer key: sort (key, position) pairs, which keeps equal keys in
// their order without an indirect compare. `values` is indexed by physical row.
template <class V>
void sortByOne(V values, const uint8_t* null, bool desc, std::vector<uint32_t>& order) {
  const size_t n = order.size();
  std::vector<std::pair<int64_t, uint32_t>> v(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t r = order[i];
    int64_t key = static_cast<int64_t>(values[r]);
    if (null && null[r]) key = INT64_MIN;
    v[i] = {desc ? (key == INT64_MIN ? INT64_MAX : -key) : key, static_cast<uint32_t>(i)};
  }
  std::sort(v.begin(), v.end());
  std::vector<uint32_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = order[v[i].second];
  order.swap(out);
}

// A 32-bit integer value biased so that its unsigned order is the column's
// order; `flip` all ones for a descending key.
template <class T>
inline uint32_t biased(T value, uint32_t flip) {
  if constexpr (std::is_same_v<T, uint32_t>)
    return value ^ flip;
  else
    return (static_cast<uint32_t>(static_cast<int32_t>(value)) ^ 0x80000000u) ^ flip;
}

// Two 32-bit integer keys: one 64-bit key a row, (key, position) pairs sorted.
// `a` and `b` are indexed by physical row.
template <class A, class B>
void sortByTwo(A a, uint32_t flip_a, B b, uint32_t flip_b, std::vector<uint32_t>& order) {
  const size_t n = order.size();
  bool identity = true;  // rows in their bound order, as after a load
  for (size_t i = 0; identity && i < n; ++i) identity = order[i] == i;
  std::vector<std::pair<uint64_t, uint32_t>> v(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t r = identity ? i : order[i];
    v[i] = {(static_cast<uint64_t>(biased(a[r], flip_a)) << 32) | biased(b[r], flip_b),
            static_cast<uint32_t>(i)};
  }
  std::sort(v.begin(), v.end());
  if (identity) {
    for (size_t i = 0; i < n; ++i) order[i] = v[i].second;
    return;
  }
  std::vector<uint32_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = order[v[i].second];
  order.swap(out);
}

}  // namespace

void sortRows(const RowStore& store, const std::vector<SortKey>& keys,
              std::vector<uint32_t>& order) {
  if (keys.empty()) return;
  std::vector<KeyRef> refs;
  for (const SortKey& key : keys) refs.push_back({&store.column(key.column), key.descending});
  if (refs.size() == 1) {
    const RowStore::Column& c = *refs[0].col;
    const uint8_t* null = c.null.empty() ? nullptr : c.null.data();
    if (c.in_place == InPlace::Letter) {
      // A one-letter text sorts as its character: UTF-8 keeps the order.
      sortByOne(FieldValues<uint8_t>{c.field, c.stride}, null, refs[0].desc, order);
      return;
    }
    if (c.type != ColType::Char && c.type != ColType::Number) {
      c.visitNumbers([&](auto values) { sortByOne(values, null, refs[0].desc, order); });
      return;
    }
  }
  // Two 32-bit integer keys without nulls: one 64-bit key per row.
  auto is32 = [](const KeyRef& k) {
    const ColType t = k.col->type;
    return k.col->null.empty() && (t == ColType::Long || t == ColType::Time || t == ColType::ULong);
  };
  if (refs.size() == 2 && is32(refs[0]) && is32(refs[1])) {
    const uint32_t flip_a = refs[0].desc ? ~0u : 0u, flip_b = refs[1].desc ? ~0u : 0u;
    refs[0].col->visitNumbers([&](auto a) {
      refs[1].col->visitNumbers([&](auto b) {
        using TA = std::decay_t<decltype(a[0])>;
        using TB = std::decay_t<decltype(b[0])>;
        // Only the 32-bit kinds get here (is32).
        if constexpr (sizeof(TA) <= 4 && sizeof(TB) <= 4 && std::is_integral_v<TA> &&
                      std::is_integral_v<TB>)
          sortByTwo(a, flip_a, b, flip_b, order);
      });
    });
    return;
  }
  std::stable_sort(order.begin(), order.end(), [&refs](uint32_t a, uint32_t b) {
    for (const KeyRef& k : refs) {
      const int c = compareKey(k, a, b);
      if (c != 0) return k.desc ? c > 0 : c < 0;
    }
    return false;
  });
}

std::vector<uint8_t> filterRows(const RowStore& store, const Expression& condition) {
  const size_t n = store.physicalCount();
  std::vector<uint8_t> pass(n);
  // The rows in physical order, a batch at a time (no list of all of them).
  constexpr size_t k_batch = 2048;
  uint32_t rows[k_batch];
  for (size_t start = 0; start < n; start += k_batch) {
    const size_t m = std::min(k_batch, n - start);
    for (size_t i = 0; i < m; ++i) rows[i] = static_cast<uint32_t>(start + i);
    condition.evalMask(store, rows, m, pass.data() + start);
  }
  return pass;
}

}  // namespace report
