#pragma once
// The rows of a report, kept column by column: one typed vector per data column
// (texts as UTF-8 bytes in one buffer per column), a null flag vector only for
// columns that hold a null, and the row order. Reports that share data share one
// store. Rows are addressed by their physical number (0-based, the order in
// which they were added); the display order is `primary()`, where the rows a
// filter hides are left out.

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dw/report_types.h"

namespace platform::dw {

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

    bool isNull(uint32_t r) const { return !null.empty() && null[r]; }
    std::string_view text(uint32_t r) const {
      return std::string_view(bytes.data() + off[r], len[r]);
    }
  };

  explicit RowStore(const std::vector<std::pair<ColType, int>>& types, QObject* parent = nullptr);

  int columnCount() const { return static_cast<int>(columns_.size()); }
  const Column& column(int c) const { return columns_[static_cast<size_t>(c)]; }
  Column& column(int c) { return columns_[static_cast<size_t>(c)]; }
  size_t physicalCount() const { return count_; }

  // Display order: physical numbers of the rows that pass the filter.
  const std::vector<uint32_t>& primary() const { return primary_; }
  // All rows in their sorted order, filtered ones included.
  const std::vector<uint32_t>& order() const { return order_; }
  size_t filteredCount() const { return count_ - primary_.size(); }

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
  // directly in the column vectors), then `endBulk()` to show them.
  void beginBulk(size_t n);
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
  const std::vector<uint8_t>& pass() const { return pass_; }

  // Drop-down look-up: the first physical row whose column `c` holds `value`
  // (numbers) or `text` (texts); -1 when none. Built once per data version.
  int64_t findNumber(int c, int64_t value) const;
  int64_t findText(int c, std::string_view text) const;

  // A new store holding copies of the given physical rows, in that order.
  std::shared_ptr<RowStore> copyRows(const std::vector<uint32_t>& rows) const;

  // Bytes the store holds for its rows (capacity of all vectors).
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

  std::vector<Column> columns_;
  size_t count_ = 0;
  std::vector<uint32_t> order_;
  std::vector<uint8_t> pass_;
  std::vector<uint32_t> primary_;
  uint64_t version_ = 0;
  mutable uint64_t index_version_ = ~0ull;
  mutable std::unordered_map<int, std::unordered_map<int64_t, uint32_t>> number_index_;
  mutable std::unordered_map<int, std::unordered_map<std::string, uint32_t>> text_index_;
};

}  // namespace platform::dw
