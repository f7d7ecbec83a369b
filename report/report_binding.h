#pragma once
// Row binding: fills a report's row store from a std::vector of structures,
// field k of a structure into data column k. A RowBinder lists one entry per
// data column, in column order:
//
//   column(accessor)   takes a row and returns the field: a text
//                      (std::string / std::string_view, read as Latin-1 bytes),
//                      an integer, a std::optional of an integer, a DateTime or
//                      a std::optional DateTime;
//   field(&Row::member) the member itself: a 16-bit or 32-bit integer, or one
//                      Latin-1 character (a one-letter text, none for 0).
//
// fill() copies the rows into the store's columns in one pass over the rows
// (a few hundred rows at a time, column by column within them, with no
// per-cell variant in between). share() binds rows that the caller shares
// with the store: the members named by field() are then read in place, from
// the rows themselves, where the column's type takes them (a 16-bit or 32-bit
// integer in a Long column, a 32-bit one in a ULong column, a character in a
// Char column), and only the other columns are copied.
//
//   RowBinder<s_xref_block> b;
//   b.field(&s_xref_block::l_blockid).field(&s_xref_block::c_blocktype);
//   report.SetRows(rows, b);         // a copy
//   report.SetRows(shared_rows, b);  // the two columns read the rows in place

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "report/report_rowstore.h"

namespace report {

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
  } else if constexpr (std::is_same_v<T, char>) {
    // One Latin-1 character: a text of one letter, none for 0.
    if (col.type == ColType::Char)
      RowStore::putUtf8(col, r, RowStore::letterText(static_cast<unsigned char>(v)));
    else
      RowStore::putArithmetic(col, r, static_cast<unsigned char>(v));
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

// How a member of type M is read in place by a column of type `type`; None
// when the column copies it.
template <class M>
InPlace inPlaceKind(ColType type) {
  if constexpr (std::is_same_v<M, char>) {
    return type == ColType::Char ? InPlace::Letter : InPlace::None;
  } else if constexpr (std::is_same_v<M, int16_t>) {
    return type == ColType::Long ? InPlace::Int16 : InPlace::None;
  } else if constexpr (std::is_same_v<M, int32_t> || std::is_same_v<M, uint32_t>) {
    if (type == ColType::Long) return InPlace::Int32;
    return type == ColType::ULong ? InPlace::UInt32 : InPlace::None;
  } else {
    return InPlace::None;
  }
}
}  // namespace binding_detail

template <class Row>
class RowBinder {
 public:
  // Copies the column's values of the rows [begin, end).
  using Filler = std::function<void(RowStore::Column&, const Row* rows, uint32_t begin,
                                    uint32_t end, size_t count)>;
  // Where the column reads a row's value in place: the field of `row` and
  // how it is read; kind None when the column copies it.
  using Placer = std::function<RowStore::Field(ColType, const Row& row)>;

  template <class F>
  RowBinder& column(F f) {
    columns_.push_back(
        {[f](RowStore::Column& col, const Row* rows, uint32_t begin, uint32_t end, size_t count) {
           for (uint32_t r = begin; r < end; ++r)
             binding_detail::putValue(col, r, f(rows[r]), count);
         },
         nullptr});
    return *this;
  }

  template <class M>
  RowBinder& field(M Row::*member) {
    column([member](const Row& row) -> const M& { return row.*member; });
    columns_.back().place = [member](ColType type, const Row& row) {
      return RowStore::Field{binding_detail::inPlaceKind<M>(type), &(row.*member),
                             static_cast<uint32_t>(sizeof(Row))};
    };
    return *this;
  }

  size_t size() const { return columns_.size(); }

  // Fills `store` with copies of `rows` (replacing what it held). False, and
  // the store untouched, when the binder has not one entry per data column.
  bool fill(RowStore& store, const std::vector<Row>& rows) const {
    if (static_cast<int>(columns_.size()) != store.columnCount()) return false;
    store.beginBulk(rows.size());
    copyColumns(store, rows, {});
    store.endBulk();
    return true;
  }

  // Fills `store` with `rows`, which it keeps a share of while it shows them:
  // the columns of field() entries read them in place where they can, the
  // others take copies. False, and the store untouched, as fill().
  bool share(RowStore& store, std::shared_ptr<const std::vector<Row>> rows) const {
    if (!rows) return false;
    if (static_cast<int>(columns_.size()) != store.columnCount()) return false;
    std::vector<RowStore::Field> fields(columns_.size());
    if (!rows->empty())
      for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].place)
          fields[c] = columns_[c].place(store.column(static_cast<int>(c)).type, rows->front());
    const std::vector<Row>& data = *rows;
    store.beginBulk(data.size(), std::move(rows), fields);
    copyColumns(store, data, fields);
    store.endBulk();
    return true;
  }

 private:
  struct Entry {
    Filler fill;
    Placer place;  // null: always copied
  };

  // The columns that do not read in place, in one pass over the rows.
  void copyColumns(RowStore& store, const std::vector<Row>& rows,
                   const std::vector<RowStore::Field>& fields) const {
    constexpr uint32_t k_chunk = 256;  // rows that stay in the cache while every column takes them
    const auto n = static_cast<uint32_t>(rows.size());
    for (uint32_t begin = 0; begin < n; begin += k_chunk) {
      const uint32_t end = std::min(n, begin + k_chunk);
      for (size_t c = 0; c < columns_.size(); ++c) {
        if (c < fields.size() && fields[c].kind != InPlace::None) continue;
        columns_[c].fill(store.column(static_cast<int>(c)), rows.data(), begin, end, n);
      }
    }
  }

  std::vector<Entry> columns_;
};

}  // namespace report
