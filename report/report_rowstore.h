#pragma once
// The rows of a report, kept column by column: one typed vector per data column
// (texts as UTF-8 bytes in one buffer per column), a null flag vector only for
// columns that hold a null, and the row order. Reports that share data share one
// store. Rows are addressed by their physical number (0-based, the order in
// which they were added); the display order is shownRow(0 .. shownCount() - 1),
// where the rows a filter hides are left out.
//
// A column may instead read its values in place, from one field of rows that
// the store holds a share of (an array of structures bound without a copy,
// see RowBinder): such rows are only read; a value written into such a column
// first gives it vectors of its own.

#include <QObject>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/report_types.h"

namespace report {

// What a column reads in place: a 16-bit or 32-bit integer of a Long column,
// an unsigned 32-bit integer of a ULong column, or one Latin-1 character of a
// Char column (0 for none, the text then empty). None: the column's vectors
// hold its values.
enum class InPlace : uint8_t { None, Int16, Int32, UInt32, Letter };

// The values of a field in place, indexed by physical row.
template <class T>
struct FieldValues {
  const char* first;  // the field of row 0
  size_t stride;      // bytes from one row to the next
  T operator[](size_t r) const {
    T v;
    std::memcpy(&v, first + r * stride, sizeof v);
    return v;
  }
};

class RowStore : public QObject {
  Q_OBJECT
 public:
  struct Column {
    ColType type = ColType::Char;
    int length = 0;
    std::vector<int32_t> i32;   // Long; Time as milliseconds since midnight
    std::vector<uint32_t> u32;  // ULong
    std::vector<int64_t> i64;   // DateTime (packDateTime)
    std::vector<double> f64;    // Number
    std::vector<char> bytes;    // Char: UTF-8 text of every row
    std::vector<uint32_t> off;  // Char: start of row's text in `bytes`
    std::vector<uint32_t> len;  // Char: its length
    std::vector<uint8_t> null;  // empty while the column holds no null
    // Values in place (the vectors are empty then): the field of row 0 and
    // the bytes from one row to the next.
    InPlace in_place = InPlace::None;
    const char* field = nullptr;
    uint32_t stride = 0;

    bool isNull(uint32_t r) const { return !null.empty() && null[r]; }
    // The letter of row r of a Letter column.
    unsigned char letter(uint32_t r) const {
      return static_cast<unsigned char>(field[static_cast<size_t>(r) * stride]);
    }
    std::string_view text(uint32_t r) const {
      if (in_place == InPlace::Letter) return letterText(letter(r));
      return std::string_view(bytes.data() + off[r], len[r]);
    }
    // Calls `f` with the values of a numeric column, indexable by physical
    // row (a pointer into its vector, or FieldValues of the field in place);
    // false, and `f` not called, for a Char column.
    template <class F>
    bool visitNumbers(F&& f) const {
      switch (in_place) {
        case InPlace::Int16:
          f(FieldValues<int16_t>{field, stride});
          return true;
        case InPlace::Int32:
          f(FieldValues<int32_t>{field, stride});
          return true;
        case InPlace::UInt32:
          f(FieldValues<uint32_t>{field, stride});
          return true;
        case InPlace::Letter:
          return false;
        case InPlace::None:
          break;
      }
      switch (type) {
        case ColType::Long:
        case ColType::Time:
          f(static_cast<const int32_t*>(i32.data()));
          return true;
        case ColType::ULong:
          f(static_cast<const uint32_t*>(u32.data()));
          return true;
        case ColType::DateTime:
          f(static_cast<const int64_t*>(i64.data()));
          return true;
        case ColType::Number:
          f(static_cast<const double*>(f64.data()));
          return true;
        case ColType::Char:
          break;
      }
      return false;
    }
  };

  // A field that a column reads in place (RowStore::beginBulk).
  struct Field {
    InPlace kind = InPlace::None;
    const void* first = nullptr;
    uint32_t stride = 0;
  };

  // The UTF-8 text of one Latin-1 character; empty for 0.
  static std::string_view letterText(unsigned char c);

  explicit RowStore(const std::vector<std::pair<ColType, int>>& types, QObject* parent = nullptr);

  int columnCount() const { return static_cast<int>(columns_.size()); }
  const Column& column(int c) const { return columns_[static_cast<size_t>(c)]; }
  Column& column(int c) { return columns_[static_cast<size_t>(c)]; }
  size_t physicalCount() const { return count_; }

  // Display order: the rows that pass the filter, in their sorted order. The
  // i-th row shown (0-based) and the number shown; while the rows are neither
  // sorted nor filtered, the store keeps no list of them.
  uint32_t shownRow(size_t i) const {
    if (!pass_.empty()) return primary_[i];
    return order_.empty() ? static_cast<uint32_t>(i) : order_[i];
  }
  size_t shownCount() const { return pass_.empty() ? count_ : primary_.size(); }
  size_t filteredCount() const { return count_ - shownCount(); }
  // The display position (0-based) of physical row `r`, -1 when it is not shown.
  int64_t shownIndexOf(uint32_t r) const;
  // The physical numbers of the rows shown, in their order (a list made for
  // the call).
  std::vector<uint32_t> shownRows() const;
  // All rows in their sorted order, filtered ones included (a list made for
  // the call).
  std::vector<uint32_t> order() const;

  // Values by physical row and 0-based column.
  bool isNull(uint32_t r, int c) const { return column(c).isNull(r); }
  std::string_view text(uint32_t r, int c) const;  // Char only
  // Any numeric column as a number (DateTime as packed seconds, Time as ms).
  double number(uint32_t r, int c) const;
  int64_t integer(uint32_t r, int c) const;

  // Writing.
  void reset();
  uint32_t appendRow();  // a row of nulls (texts empty), shown at the end
  void setText(uint32_t r, int c, std::string_view utf8);
  void setInteger(uint32_t r, int c, int64_t v);
  void setNumber(uint32_t r, int c, double v);
  void setNull(uint32_t r, int c);
  // Sets a value from its text form (import): false when it does not parse
  // for the column's type, which leaves the cell null.
  bool setFromText(uint32_t r, int c, std::string_view utf8);

  // Bulk loading: resize every column to `n` rows (values to be filled
  // directly in the column vectors), then `endBulk()` to show them. With
  // `rows`, the columns that `fields` names (one entry per column, kind
  // None for the others) read their values in place from them, and the store
  // holds a share of them until its rows are replaced or emptied.
  void beginBulk(size_t n, std::shared_ptr<const void> rows = nullptr,
                 const std::vector<Field>& fields = {});
  void endBulk();
  // Appends a Latin-1 text as UTF-8 to a Char column during bulk loading.
  static void putLatin1(Column& col, uint32_t r, std::string_view latin1);
  static void putUtf8(Column& col, uint32_t r, std::string_view utf8);
  // Stores a number in a column of any type (a Char column gets its decimal
  // text) during bulk loading or from a setter.
  template <class T>
  static void putArithmetic(Column& col, uint32_t r, T v) {
    switch (col.type) {
      case ColType::Long:
      case ColType::Time:
        col.i32[r] = static_cast<int32_t>(v);
        break;
      case ColType::ULong:
        col.u32[r] = static_cast<uint32_t>(v);
        break;
      case ColType::DateTime:
        col.i64[r] = static_cast<int64_t>(v);
        break;
      case ColType::Number:
        col.f64[r] = static_cast<double>(v);
        break;
      case ColType::Char:
        putUtf8(col, r, std::to_string(v));
        break;
    }
  }

  // Order and filter.
  void setOrder(std::vector<uint32_t> order);  // all rows
  void setPass(std::vector<uint8_t> pass);     // per physical row

  // Drop-down look-up: the first physical row whose column `c` holds `value`
  // (numbers) or `text` (texts); -1 when none. Built once per data version.
  int64_t findNumber(int c, int64_t value) const;
  int64_t findText(int c, std::string_view text) const;

  // A new store holding copies of the given physical rows, in that order.
  std::shared_ptr<RowStore> copyRows(const std::vector<uint32_t>& rows) const;

  // Bytes the store holds for its rows (capacity of all vectors); the rows it
  // reads in place are not counted.
  size_t memoryBytes() const;
  uint64_t version() const { return version_; }

 signals:
  void dataReset();                     // rows replaced or emptied
  void orderChanged();                  // sort or filter changed the display
  void rowsAppended();                  // rows added at the end
  void cellChanged(uint32_t r, int c);  // one value written

 private:
  void rebuildPrimary();
  void touch() { ++version_; }
  // Gives a column that reads in place vectors of its own (before a write).
  void ownColumn(Column& col);

  std::vector<Column> columns_;
  std::shared_ptr<const void> shared_rows_;  // what the columns in place read
  size_t count_ = 0;
  // The rows in their sorted order; empty while they are in their physical
  // order (as bound, not sorted since).
  std::vector<uint32_t> order_;
  // While a filter hides rows: per physical row whether it passes, and the
  // rows of the order that do; both empty while every row passes.
  std::vector<uint8_t> pass_;
  std::vector<uint32_t> primary_;
  uint64_t version_ = 0;
  mutable uint64_t index_version_ = ~0ull;
  mutable std::unordered_map<int, std::unordered_map<int64_t, uint32_t>> number_index_;
  mutable std::unordered_map<int, std::unordered_map<std::string, uint32_t>> text_index_;
};

}  // namespace report
