/*
 * Turns sort text into keys, orders a list of row numbers by them, and evaluates a condition over
 * a store's rows. The parser resolves each column to an index, which the sort uses to fetch column
 * arrays; the row data stays in place and only the list of row numbers changes. Integer keys take
 * shortcuts that sort packed values paired with positions, while other cases go through a stable
 * sort with a row comparison. Rows with equal keys keep their incoming order, and nulls come first
 * ascending, last descending.
 */
#include "platform/dw/report_sort.h"

#include <algorithm>
#include <cstring>

namespace platform::dw {

// Blank text succeeds with no keys, but an empty item, as in "a,,b", fails. On failure keys may
// still hold the items parsed before the bad one.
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
      // Column numbers in the text start at 1: "#3" gives index 2, while "#0" gives -1 and is
      // rejected below.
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

// Borrowed pointers into one column's arrays, usable only while that column stays unchanged; the
// type decides which of them is read.
struct KeyRef {
  ColType type;
  const int32_t* i32 = nullptr;
  const uint32_t* u32 = nullptr;
  const int64_t* i64 = nullptr;
  const double* f64 = nullptr;
  const char* bytes = nullptr;
  const uint32_t* off = nullptr;
  const uint32_t* len = nullptr;
  const uint8_t* null = nullptr;
  bool desc = false;
};

template <class T>
inline int three(T a, T b) {
  return (a > b) - (a < b);
}

inline int compareKey(const KeyRef& k, uint32_t a, uint32_t b) {
  if (k.null) {
    const bool na = k.null[a], nb = k.null[b];
    // If only a is null, 0 - 1 gives -1 and a sorts first; two nulls give 0, so the next key
    // decides.
    if (na || nb) return nb - na;  // null first
  }
  switch (k.type) {
    case ColType::Long:
    case ColType::Time:
      return three(k.i32[a], k.i32[b]);
    case ColType::ULong:
      return three(k.u32[a], k.u32[b]);
    case ColType::DateTime:
      return three(k.i64[a], k.i64[b]);
    case ColType::Number:
      return three(k.f64[a], k.f64[b]);
    case ColType::Char: {
      const uint32_t la = k.len[a], lb = k.len[b];
      const uint32_t common = std::min(la, lb);  // 0: the column may have no bytes at all
      const int c = common == 0 ? 0 : std::memcmp(k.bytes + k.off[a], k.bytes + k.off[b], common);
      // When the common part is equal the shorter text comes first: "ab" before "abc".
      return c != 0 ? (c > 0) - (c < 0) : three(la, lb);
    }
  }
  return 0;
}

// Single integer key: sort (key, position) pairs, which keeps equal keys in
// their order without an indirect compare.
template <class T>
void sortByOne(const T* values, const uint8_t* null, bool desc, std::vector<uint32_t>& order) {
  const size_t n = order.size();
  std::vector<std::pair<int64_t, uint32_t>> v(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t r = order[i];
    int64_t key = static_cast<int64_t>(values[r]);
    if (null && null[r]) key = INT64_MIN;
    // Negating reverses the order, but -INT64_MIN would overflow, so the null marker maps to
    // INT64_MAX and lands last. The position as second member breaks ties, which makes the
    // unstable std::sort keep the incoming order.
    v[i] = {desc ? (key == INT64_MIN ? INT64_MAX : -key) : key, static_cast<uint32_t>(i)};
  }
  std::sort(v.begin(), v.end());
  std::vector<uint32_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = order[v[i].second];
  order.swap(out);
}

}  // namespace

void sortRows(const RowStore& store, const std::vector<SortKey>& keys,
              std::vector<uint32_t>& order) {
  if (keys.empty()) return;
  std::vector<KeyRef> refs;
  for (const SortKey& key : keys) {
    const RowStore::Column& c = store.column(key.column);
    KeyRef k;
    k.type = c.type;
    k.i32 = c.i32.data();
    k.u32 = c.u32.data();
    k.i64 = c.i64.data();
    k.f64 = c.f64.data();
    k.bytes = c.bytes.data();
    k.off = c.off.data();
    k.len = c.len.data();
    k.null = c.null.empty() ? nullptr : c.null.data();
    k.desc = key.descending;
    refs.push_back(k);
  }
  if (refs.size() == 1) {
    const KeyRef& k = refs[0];
    switch (k.type) {
      case ColType::Long:
      case ColType::Time:
        sortByOne(k.i32, k.null, k.desc, order);
        return;
      case ColType::ULong:
        sortByOne(k.u32, k.null, k.desc, order);
        return;
      case ColType::DateTime:
        sortByOne(k.i64, k.null, k.desc, order);
        return;
      // Number and Char keys go on to the stable sort at the end.
      default:
        break;
    }
  }
  // Two 32-bit integer keys without nulls: one 64-bit key per row.
  auto is32 = [](const KeyRef& k) {
    return !k.null &&
           (k.type == ColType::Long || k.type == ColType::Time || k.type == ColType::ULong);
  };
  if (refs.size() == 2 && is32(refs[0]) && is32(refs[1])) {
    auto biased = [](const KeyRef& k, uint32_t r) -> uint32_t {
      // Flipping the sign bit makes signed order match unsigned order: -1 becomes 0x7FFFFFFF and 0
      // becomes 0x80000000. The complement then reverses it for descending keys.
      const uint32_t v =
          k.type == ColType::ULong ? k.u32[r] : static_cast<uint32_t>(k.i32[r]) ^ 0x80000000u;
      return k.desc ? ~v : v;
    };
    const size_t n = order.size();
    std::vector<std::pair<uint64_t, uint32_t>> v(n);
    for (size_t i = 0; i < n; ++i) {
      const uint32_t r = order[i];
      // The first key fills the high half, so the second matters only when the first ties.
      v[i] = {(static_cast<uint64_t>(biased(refs[0], r)) << 32) | biased(refs[1], r),
              static_cast<uint32_t>(i)};
    }
    std::sort(v.begin(), v.end());
    std::vector<uint32_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = order[v[i].second];
    order.swap(out);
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

// The result has one byte per physical row, indexed by row number and not by position in a sorted
// list.
std::vector<uint8_t> filterRows(const RowStore& store, const Expression& condition) {
  const size_t n = store.physicalCount();
  std::vector<uint8_t> pass(n, 1);
  std::vector<uint32_t> all(n);
  for (uint32_t i = 0; i < n; ++i) all[i] = i;
  condition.evalMask(store, all.data(), n, pass.data());
  return pass;
}

}  // namespace platform::dw
