#pragma once
// Row binding: fills a report's row store from a std::vector of structures,
// field k of a structure into data column k. A RowBinder lists one accessor per
// data column, in column order; each accessor takes a row and returns the
// field: a text (std::string / std::string_view, read as Latin-1 bytes), an
// integer, a std::optional of an integer, a DateTime or a std::optional
// DateTime. Binding runs column by column over the whole vector, with no
// per-cell variant in between.
//
//   RowBinder<s_xref_block> b;
//   b.column([](const s_xref_block& r) { return r.l_blockid; })
//    .column([](const s_xref_block& r) { return std::string_view(r.c_blocktype); });
//   grid.SetRows(rows, b);

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/dw/report_rowstore.h"

namespace platform::dw {

namespace binding_detail {
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class V>
void putValue(RowStore::Column& col, uint32_t r, const V& v, size_t n) {
  using T = std::decay_t<V>;
  if constexpr (is_optional<T>::value) {
    if (!v) {
      if (col.null.empty()) col.null.assign(n, 0);
      col.null[r] = 1;
      return;
    }
    putValue(col, r, *v, n);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    const std::string_view s(v);
    if (col.type == ColType::Char) {
      RowStore::putLatin1(col, r, s);
    } else {
      // A text bound to a numeric column: read as a number.
      int64_t num = 0;
      for (char ch : s) {
        if (ch < '0' || ch > '9') break;
        num = num * 10 + (ch - '0');
      }
      putValue(col, r, num, n);
    }
  } else if constexpr (std::is_same_v<T, DateTime>) {
    if (col.type == ColType::DateTime) col.i64[r] = packDateTime(v);
  } else if constexpr (std::is_arithmetic_v<T>) {
    RowStore::putArithmetic(col, r, v);
  } else {
    static_assert(sizeof(T) == 0, "unsupported field type for row binding");
  }
}
}  // namespace binding_detail

template <class Row>
class RowBinder {
 public:
  using Filler = std::function<void(RowStore::Column&, const std::vector<Row>&)>;

  template <class F>
  RowBinder& column(F f) {
    fillers_.push_back([f](RowStore::Column& col, const std::vector<Row>& rows) {
      if (col.type == ColType::Char) {
        size_t bytes = 0;  // one pass to size the text buffer
        if constexpr (std::is_convertible_v<std::decay_t<std::invoke_result_t<F, const Row&>>,
                                            std::string_view>) {
          for (const Row& row : rows) bytes += std::string_view(f(row)).size();
          col.bytes.reserve(bytes + bytes / 8);
        }
      }
      const auto n = static_cast<uint32_t>(rows.size());
      for (uint32_t r = 0; r < n; ++r) binding_detail::putValue(col, r, f(rows[r]), rows.size());
    });
    return *this;
  }

  size_t size() const { return fillers_.size(); }

  // Fills `store` with `rows` (replacing what it held). False, and the store
  // untouched, when the binder has not one accessor per data column.
  bool fill(RowStore& store, const std::vector<Row>& rows) const {
    if (static_cast<int>(fillers_.size()) != store.columnCount()) return false;
    store.beginBulk(rows.size());
    for (size_t c = 0; c < fillers_.size(); ++c)
      fillers_[c](store.column(static_cast<int>(c)), rows);
    store.endBulk();
    return true;
  }

 private:
  std::vector<Filler> fillers_;
};

}  // namespace platform::dw
