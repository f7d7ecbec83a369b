/*
 * Keeps rows column by column, in the store's own arrays or read in place from a block of rows
 * that shared_rows_ keeps alive. A bulk load runs from beginBulk, through the filling of the
 * columns, to endBulk, which drops the old order and filter and signals the new data. The
 * single-cell setters first call ownColumn, so a column read in place is copied before it is
 * written, and then signal the change. Sorting and filtering never move a row: order_ and pass_
 * describe them, and primary_ holds the passing rows in shown order. findNumber and findText
 * answer from indexes built on first use and dropped once version_ has moved on.
 */
#include "report/report_rowstore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <type_traits>

namespace report {

namespace {

std::string_view trimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Tries a whole number first, so large 64-bit values keep every digit, and only then a floating
// one, whose fraction is dropped: "12.7" gives 12 and "-12.7" gives -12. Both attempts must use up
// the whole trimmed text. After a false answer `v` may still have changed ("12abc" leaves 12 in
// it), so callers must go by the answer.
bool parseInt(std::string_view s, int64_t& v) {
  s = trimView(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc() && p == s.data() + s.size()) return true;
  double d = 0;  // "12.0" and the like
  auto [p2, ec2] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (ec2 == std::errc() && p2 == s.data() + s.size() && std::isfinite(d)) {
    v = static_cast<int64_t>(std::trunc(d));
    return true;
  }
  return false;
}

bool parseDouble(std::string_view s, double& v) {
  s = trimView(s);
  // std::from_chars takes no leading plus sign, so it is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Reads up to `max` digits; false when there is none.
bool digits(std::string_view& s, int max, int& out) {
  // Moves `s` past the digits it reads and leaves the rest to the caller. With a `max` of 4,
  // "12345-" leaves "5-", which then fails the caller's test for a separator.
  int n = 0;
  out = 0;
  while (n < max && !s.empty() && s.front() >= '0' && s.front() <= '9') {
    out = out * 10 + (s.front() - '0');
    s.remove_prefix(1);
    ++n;
  }
  return n > 0;
}

// "h:mm[:ss[.fff]] [AM|PM]" into milliseconds since midnight.
bool parseTime(std::string_view s, int32_t& ms) {
  s = trimView(s);
  // For "1:05:09.5 PM" the hour becomes 13 and the fraction 500, so the result is ((13 * 60 + 5) *
  // 60 + 9) * 1000 + 500 = 47109500.
  int h = 0, m = 0, sec = 0, frac = 0, frac_digits = 0;
  if (!digits(s, 2, h) || s.empty() || s.front() != ':') return false;
  s.remove_prefix(1);
  if (!digits(s, 2, m)) return false;
  if (!s.empty() && s.front() == ':') {
    s.remove_prefix(1);
    if (!digits(s, 2, sec)) return false;
    if (!s.empty() && (s.front() == '.' || s.front() == ',')) {
      s.remove_prefix(1);
      while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        // Digits after the third are read but dropped; they must still be consumed, or they would
        // be taken for the AM/PM text.
        if (frac_digits < 3) {
          frac = frac * 10 + (s.front() - '0');
          ++frac_digits;
        }
        s.remove_prefix(1);
      }
      // Pads the fraction to thousandths: ".5" is 500 ms and ".05" is 50 ms.
      while (frac_digits > 0 && frac_digits < 3) {
        frac *= 10;
        ++frac_digits;
      }
    }
  }
  s = trimView(s);
  if (!s.empty()) {
    std::string ap(s);
    for (auto& ch : ap) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // 12 is the odd hour out: "12:30 PM" stays at 12, while "12:30 AM" becomes 0:30.
    if (ap == "PM" && h < 12)
      h += 12;
    else if (ap == "AM" && h == 12)
      h = 0;
    else if (ap != "AM" && ap != "PM")
      return false;
  }
  if (h > 23 || m > 59 || sec > 59) return false;
  ms = ((h * 60 + m) * 60 + sec) * 1000 + frac;
  return true;
}

// "yyyy-mm-dd[ hh:mm:ss]" (also with '/').
bool parseDateTime(std::string_view s, int64_t& packed) {
  s = trimView(s);
  DateTime dt;
  if (!digits(s, 4, dt.year) || s.empty() || (s.front() != '-' && s.front() != '/')) return false;
  s.remove_prefix(1);
  if (!digits(s, 2, dt.month) || s.empty() || (s.front() != '-' && s.front() != '/')) return false;
  s.remove_prefix(1);
  if (!digits(s, 2, dt.day)) return false;
  if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31) return false;
  s = trimView(s);
  if (!s.empty()) {
    int32_t ms = 0;
    if (!parseTime(s, ms)) return false;
    // Splits the milliseconds again: 14:30 arrives as 52200000, which gives hour 14, minute 870 %
    // 60 = 30 and second 0. A fraction of a second is dropped here.
    dt.hour = ms / 3600000;
    dt.minute = ms / 60000 % 60;
    dt.second = ms / 1000 % 60;
  }
  packed = packDateTime(dt);
  return true;
}

// The UTF-8 forms of the 256 Latin-1 characters, two bytes each (one used
// below 0x80, none for 0).
struct LetterTable {
  char bytes[256][2];
  uint8_t size[256];
};

// Built at compile time. Latin-1 codes equal the first 256 Unicode code points, so two bytes are
// enough: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
constexpr LetterTable makeLetterTable() {
  LetterTable t{};
  for (int c = 0; c < 256; ++c) {
    if (c == 0) {
      t.size[c] = 0;
    } else if (c < 0x80) {
      t.bytes[c][0] = static_cast<char>(c);
      t.size[c] = 1;
    } else {
      t.bytes[c][0] = static_cast<char>(0xC0 | (c >> 6));
      t.bytes[c][1] = static_cast<char>(0x80 | (c & 0x3F));
      t.size[c] = 2;
    }
  }
  return t;
}

constexpr LetterTable k_letters = makeLetterTable();

// Empties the values and the null marks and ends reading in place, but leaves the column's type
// and length. clear() keeps the vectors' capacity for the next load.
void clearValues(RowStore::Column& col) {
  col.i32.clear();
  col.u32.clear();
  col.i64.clear();
  col.f64.clear();
  col.bytes.clear();
  col.off.clear();
  col.len.clear();
  col.null.clear();
  col.in_place = InPlace::None;
  col.field = nullptr;
  col.stride = 0;
}

}  // namespace

// The view points into a static table, so it stays valid after the call. Character 0 gives an
// empty text.
std::string_view RowStore::letterText(unsigned char c) {
  return std::string_view(k_letters.bytes[c], k_letters.size[c]);
}

RowStore::RowStore(const std::vector<std::pair<ColType, int>>& types, QObject* parent)
    : QObject(parent) {
  columns_.resize(types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    columns_[i].type = types[i].first;
    columns_[i].length = types[i].second;
  }
}

std::string_view RowStore::text(uint32_t r, int c) const {
  const Column& col = column(c);
  if (col.type != ColType::Char) return {};
  return col.text(r);
}

double RowStore::number(uint32_t r, int c) const {
  const Column& col = column(c);
  double v = 0;
  // visitNumbers answers false when the column holds no numbers, and the text is parsed instead.
  // Text that does not parse counts as 0, whatever the parser left in `v`.
  if (col.visitNumbers([&](auto values) { v = static_cast<double>(values[r]); })) return v;
  return parseDouble(col.text(r), v) ? v : 0.0;  // a Char column
}

int64_t RowStore::integer(uint32_t r, int c) const {
  const Column& col = column(c);
  int64_t v = 0;
  if (col.visitNumbers([&](auto values) { v = static_cast<int64_t>(values[r]); })) return v;
  return parseInt(col.text(r), v) ? v : 0;  // a Char column
}

void RowStore::reset() {
  for (auto& col : columns_) clearValues(col);
  shared_rows_.reset();
  count_ = 0;
  order_.clear();
  pass_.clear();
  primary_.clear();
  touch();
  emit dataReset();
}

// Prepares every column for `n` rows. A column with an entry in `fields` is read where it stands
// in `rows`; the others get zeroed arrays that can be written by row index. Without `rows`,
// `fields` is ignored. The former order and filter stay until endBulk, so the two calls belong
// together.
void RowStore::beginBulk(size_t n, std::shared_ptr<const void> rows,
                         const std::vector<Field>& fields) {
  shared_rows_ = rows ? std::move(rows) : nullptr;
  for (size_t c = 0; c < columns_.size(); ++c) {
    Column& col = columns_[c];
    // An empty null vector means that the column has no nulls; it is allocated when the first one
    // is set.
    col.null.clear();
    const Field place = shared_rows_ && c < fields.size() ? fields[c] : Field{};
    if (place.kind != InPlace::None) {
      clearValues(col);
      // A column read in place needs no arrays of its own, so their memory is given back rather
      // than kept for reuse.
      col.i32.shrink_to_fit();
      col.u32.shrink_to_fit();
      col.bytes.shrink_to_fit();
      col.off.shrink_to_fit();
      col.len.shrink_to_fit();
      col.in_place = place.kind;
      col.field = static_cast<const char*>(place.first);
      col.stride = place.stride;
      continue;
    }
    col.in_place = InPlace::None;
    col.field = nullptr;
    col.stride = 0;
    switch (col.type) {
      case ColType::Long:
      case ColType::Time:
        col.i32.assign(n, 0);
        break;
      case ColType::ULong:
        col.u32.assign(n, 0);
        break;
      case ColType::DateTime:
        col.i64.assign(n, 0);
        break;
      case ColType::Number:
        col.f64.assign(n, 0);
        break;
      case ColType::Char:
        col.bytes.clear();
        col.off.assign(n, 0);
        col.len.assign(n, 0);
        break;
    }
  }
  count_ = n;
}

void RowStore::endBulk() {
  order_ = {};
  pass_ = {};
  primary_ = {};
  touch();
  emit dataReset();
}

// Answers the position of row `r` among the shown rows, or -1 when it is filtered out or does not
// exist. With neither order nor filter the position is the row number itself; otherwise the list
// is searched from the start, so the cost grows with the number of rows.
int64_t RowStore::shownIndexOf(uint32_t r) const {
  if (pass_.empty() && order_.empty()) return r < count_ ? static_cast<int64_t>(r) : -1;
  const std::vector<uint32_t>& list = pass_.empty() ? order_ : primary_;
  const auto it = std::find(list.begin(), list.end(), r);
  return it == list.end() ? -1 : static_cast<int64_t>(it - list.begin());
}

std::vector<uint32_t> RowStore::shownRows() const {
  // The test is on pass_, not on primary_: a filter that no row passes leaves primary_ empty, and
  // the answer must then be empty rather than all rows.
  if (!pass_.empty()) return primary_;
  return order();
}

// An empty order_ stands for the natural order, which is spelled out here as 0, 1, 2 and so on.
std::vector<uint32_t> RowStore::order() const {
  if (!order_.empty() || count_ == 0) return order_;
  std::vector<uint32_t> all(count_);
  std::iota(all.begin(), all.end(), 0u);
  return all;
}

// Copies a column that is read in place into arrays of its own, so that a write does not reach the
// shared rows. It does nothing for a column that already owns its values, so setters can call it
// freely.
void RowStore::ownColumn(Column& col) {
  if (col.in_place == InPlace::None) return;
  Column own;
  own.type = col.type;
  own.length = col.length;
  const auto n = static_cast<uint32_t>(count_);
  if (col.type == ColType::Char) {
    own.off.resize(n);
    own.len.resize(n);
    for (uint32_t r = 0; r < n; ++r) putUtf8(own, r, col.text(r));
  } else {
    // int64_t holds every signed and unsigned 32-bit value exactly, so one buffer serves both
    // kinds before they are stored in their own width.
    std::vector<int64_t> values(n);
    col.visitNumbers([&](auto v) {
      for (uint32_t r = 0; r < n; ++r) values[r] = static_cast<int64_t>(v[r]);
    });
    if (col.type == ColType::ULong) {
      own.u32.resize(n);
    } else {
      own.i32.resize(n);
    }
    for (uint32_t r = 0; r < n; ++r) putArithmetic(own, r, values[r]);
  }
  col = std::move(own);
  // The shared rows may be released only when no column points into them any more.
  bool any = false;
  for (const Column& c : columns_) any = any || c.in_place != InPlace::None;
  if (!any) shared_rows_.reset();
}

// Appends the text to the column's byte buffer as UTF-8 and points row `r` at it; off and len must
// already have an entry for `r`. Text that is all ASCII is the same in both encodings and is
// copied in one piece.
void RowStore::putLatin1(Column& col, uint32_t r, std::string_view s) {
  const size_t start = col.bytes.size();
  bool ascii = true;
  for (char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) {
    col.bytes.insert(col.bytes.end(), s.begin(), s.end());
  } else {
    for (char ch : s) {
      const auto u = static_cast<unsigned char>(ch);
      if (u < 0x80) {
        col.bytes.push_back(ch);
      } else {
        col.bytes.push_back(static_cast<char>(0xC0 | (u >> 6)));
        col.bytes.push_back(static_cast<char>(0x80 | (u & 0x3F)));
      }
    }
  }
  col.off[r] = static_cast<uint32_t>(start);
  col.len[r] = static_cast<uint32_t>(col.bytes.size() - start);
}

// Always appends: when a cell is replaced, its former bytes stay in the buffer, and only off and
// len move to the new text.
void RowStore::putUtf8(Column& col, uint32_t r, std::string_view s) {
  col.off[r] = static_cast<uint32_t>(col.bytes.size());
  col.bytes.insert(col.bytes.end(), s.begin(), s.end());
  col.len[r] = static_cast<uint32_t>(s.size());
}

uint32_t RowStore::appendRow() {
  // Must come before count_ grows, because ownColumn copies count_ rows and the shared block has
  // no entry for the new one.
  for (auto& col : columns_) ownColumn(col);
  const auto r = static_cast<uint32_t>(count_++);
  for (auto& col : columns_) {
    switch (col.type) {
      case ColType::Long:
      case ColType::Time:
        col.i32.push_back(0);
        break;
      case ColType::ULong:
        col.u32.push_back(0);
        break;
      case ColType::DateTime:
        col.i64.push_back(0);
        break;
      case ColType::Number:
        col.f64.push_back(0);
        break;
      case ColType::Char:
        col.off.push_back(static_cast<uint32_t>(col.bytes.size()));
        col.len.push_back(0);
        break;
    }
    if (col.type != ColType::Char) {
      // count_ already includes the new row, so the earlier rows get count_ - 1 clear marks. A new
      // cell is null in the other types but an empty, non-null text in a Char column.
      if (col.null.empty()) col.null.assign(count_ - 1, 0);
      col.null.push_back(1);
    } else if (!col.null.empty()) {
      col.null.push_back(0);
    }
  }
  // The new row goes last in the order, and it is shown under a filter without being tested, until
  // the next setPass. An empty order_ or pass_ is left empty, since it already covers every row.
  if (!order_.empty()) order_.push_back(r);
  if (!pass_.empty()) {
    pass_.push_back(1);
    primary_.push_back(r);
  }
  touch();
  emit rowsAppended();
  return r;
}

namespace {
void clearNull(RowStore::Column& col, uint32_t r) {
  if (!col.null.empty()) col.null[r] = 0;
}
}  // namespace

void RowStore::setText(uint32_t r, int c, std::string_view utf8) {
  Column& col = column(c);
  ownColumn(col);
  // setFromText signals the change itself, so returning here keeps it to one signal. Text that
  // does not parse leaves the cell null.
  if (col.type != ColType::Char) {
    setFromText(r, c, utf8);
    return;
  }
  putUtf8(col, r, utf8);
  clearNull(col, r);
  touch();
  emit cellChanged(r, c);
}

void RowStore::setInteger(uint32_t r, int c, int64_t v) {
  Column& col = column(c);
  ownColumn(col);
  putArithmetic(col, r, v);
  clearNull(col, r);
  touch();
  emit cellChanged(r, c);
}

void RowStore::setNumber(uint32_t r, int c, double v) {
  Column& col = column(c);
  ownColumn(col);
  if (col.type == ColType::Number) {
    col.f64[r] = v;
    clearNull(col, r);
    touch();
    emit cellChanged(r, c);
  } else {
    // Any other type takes the whole part, 2.9 as 2 and -2.9 as -2, and setInteger does the
    // signalling.
    setInteger(r, c, static_cast<int64_t>(std::trunc(v)));
  }
}

void RowStore::setNull(uint32_t r, int c) {
  Column& col = column(c);
  ownColumn(col);
  if (col.null.empty()) col.null.assign(count_, 0);
  col.null[r] = 1;
  // The text must read as empty too, for callers that do not ask whether the cell is null.
  if (col.type == ColType::Char) col.len[r] = 0;
  touch();
  emit cellChanged(r, c);
}

// Parses `s` according to the column's type and answers whether it fitted. On failure the cell
// becomes null, and the change is signalled all the same: "-1" for a ULong column answers false
// and leaves a null.
bool RowStore::setFromText(uint32_t r, int c, std::string_view s) {
  Column& col = column(c);
  ownColumn(col);
  bool ok = true;
  switch (col.type) {
    case ColType::Char:
      putUtf8(col, r, s);
      clearNull(col, r);
      break;
    case ColType::Long:
    case ColType::ULong: {
      // A number the column cannot hold does not parse (it would wrap).
      int64_t v = 0;
      ok = parseInt(s, v) &&
           (col.type == ColType::Long ? v >= std::numeric_limits<int32_t>::min() &&
                                            v <= std::numeric_limits<int32_t>::max()
                                      : v >= 0 && v <= std::numeric_limits<uint32_t>::max());
      if (ok) {
        if (col.type == ColType::Long)
          col.i32[r] = static_cast<int32_t>(v);
        else
          col.u32[r] = static_cast<uint32_t>(v);
      }
      break;
    }
    case ColType::Number: {
      double v = 0;
      ok = parseDouble(s, v);
      if (ok) col.f64[r] = v;
      break;
    }
    case ColType::Time: {
      int32_t ms = 0;
      ok = parseTime(s, ms);
      if (ok) col.i32[r] = ms;
      break;
    }
    case ColType::DateTime: {
      int64_t v = 0;
      ok = parseDateTime(s, v);
      if (ok) col.i64[r] = v;
      break;
    }
  }
  if (col.type != ColType::Char) {
    if (ok) {
      clearNull(col, r);
    } else {
      if (col.null.empty()) col.null.assign(count_, 0);
      col.null[r] = 1;
    }
  }
  touch();
  emit cellChanged(r, c);
  return ok;
}

// `order` lists row numbers, each below count_, and no more than count_ of them, since primary_ is
// sized by that. The lookup indexes hold row numbers too, so a new order does not outdate them.
void RowStore::setOrder(std::vector<uint32_t> order) {
  order_ = std::move(order);
  rebuildPrimary();
  emit orderChanged();
}

// `pass` has one entry for each row, by row number and not by shown position; anything but 0
// passes. When no entry is 0 it is dropped, so an empty pass_ always means that there is no
// filter.
void RowStore::setPass(std::vector<uint8_t> pass) {
  pass_ = std::move(pass);
  if (std::find(pass_.begin(), pass_.end(), 0) == pass_.end()) pass_.clear();  // all pass
  rebuildPrimary();
  emit orderChanged();
}

void RowStore::rebuildPrimary() {
  if (pass_.empty()) {
    primary_.clear();
    primary_.shrink_to_fit();
    return;
  }
  // Branch-free: every row is written, and the count moves on only for the
  // rows that pass.
  primary_.resize(count_);
  // With passes {1, 0, 1} and no order, row 0 is written to slot 0, row 1 to slot 1, and row 2
  // over it in slot 1, because row 1 did not advance the count. The final resize leaves {0, 2}.
  size_t k = 0;
  uint32_t* out = primary_.data();
  const uint8_t* pass = pass_.data();
  if (order_.empty()) {
    for (uint32_t r = 0; r < count_; ++r) {
      out[k] = r;
      k += pass[r] != 0;
    }
  } else {
    for (uint32_t r : order_) {
      out[k] = r;
      k += pass[r] != 0;
    }
  }
  primary_.resize(k);
}

// Answers the first row, by row number, that holds `value`, or -1. The first search in a column
// after a change reads all its rows; later ones are a hash or map lookup.
int64_t RowStore::findNumber(int c, int64_t value) const {
  // Both indexes share one version, so both are cleared together; clearing just one would let the
  // other answer from old data.
  if (index_version_ != version_) {
    number_index_.clear();
    text_index_.clear();
    index_version_ = version_;
  }
  auto [it, inserted] = number_index_.try_emplace(c);
  if (inserted) {
    auto& idx = it->second;
    idx.reserve(count_);
    const Column& col = column(c);
    // try_emplace keeps the entry that is already there, so of duplicates the lowest row number
    // wins. Nulls are left out and so are never found as 0. Values pass through integer(), so 2.7
    // in a Number column is found as 2.
    for (uint32_t r = 0; r < count_; ++r)
      if (!col.isNull(r)) idx.try_emplace(integer(r, c), r);
  }
  const auto f = it->second.find(value);
  return f == it->second.end() ? -1 : static_cast<int64_t>(f->second);
}

int64_t RowStore::findText(int c, std::string_view text) const {
  if (index_version_ != version_) {
    number_index_.clear();
    text_index_.clear();
    index_version_ = version_;
  }
  auto [it, inserted] = text_index_.try_emplace(c);
  if (inserted) {
    const Column& col = column(c);
    for (uint32_t r = 0; r < count_; ++r)
      if (!col.isNull(r))
        it->second.try_emplace(
            std::string(col.type == ColType::Char ? col.text(r) : std::string_view()), r);
  }
  const auto f = it->second.find(std::string(text));
  return f == it->second.end() ? -1 : static_cast<int64_t>(f->second);
}

// Copies the listed rows, in the order given and with any repeats, into a new store: {5, 2} makes
// row 5 the new row 0 and row 2 the new row 1. The copy owns all its values, even where this store
// reads them in place, and starts without order or filter.
std::shared_ptr<RowStore> RowStore::copyRows(const std::vector<uint32_t>& rows) const {
  std::vector<std::pair<ColType, int>> types;
  for (const auto& c : columns_) types.emplace_back(c.type, c.length);
  auto out = std::make_shared<RowStore>(types);
  out->beginBulk(rows.size());
  for (size_t ci = 0; ci < columns_.size(); ++ci) {
    const Column& from = columns_[ci];
    Column& to = out->columns_[ci];
    if (!from.null.empty()) {
      to.null.resize(rows.size());
      for (size_t i = 0; i < rows.size(); ++i) to.null[i] = from.null[rows[i]];
    }
    if (from.type == ColType::Char) {
      // Texts are appended afresh, so bytes left behind by replaced texts are not carried over.
      for (size_t i = 0; i < rows.size(); ++i)
        putUtf8(to, static_cast<uint32_t>(i), from.text(rows[i]));
      continue;
    }
    // The lambda is compiled for every number type that visitNumbers can pass, not just the
    // column's own, hence the cast to the target's type and the choice of array by column type.
    from.visitNumbers([&](auto values) {
      auto copy = [&](auto& out_values) {
        using T = std::decay_t<decltype(out_values[0])>;
        for (size_t i = 0; i < rows.size(); ++i) out_values[i] = static_cast<T>(values[rows[i]]);
      };
      switch (from.type) {
        case ColType::Long:
        case ColType::Time:
          copy(to.i32);
          break;
        case ColType::ULong:
          copy(to.u32);
          break;
        case ColType::DateTime:
          copy(to.i64);
          break;
        case ColType::Number:
          copy(to.f64);
          break;
        case ColType::Char:
          break;
      }
    });
  }
  out->endBulk();
  return out;
}

// Counts what the vectors have reserved rather than what they use. Rows read in place and the
// lookup indexes are not included.
size_t RowStore::memoryBytes() const {
  size_t n = 0;
  for (const auto& col : columns_) {
    n += col.i32.capacity() * sizeof(int32_t) + col.u32.capacity() * sizeof(uint32_t) +
         col.i64.capacity() * sizeof(int64_t) + col.f64.capacity() * sizeof(double) +
         col.bytes.capacity() + col.off.capacity() * sizeof(uint32_t) +
         col.len.capacity() * sizeof(uint32_t) + col.null.capacity();
  }
  n += order_.capacity() * sizeof(uint32_t) + pass_.capacity() +
       primary_.capacity() * sizeof(uint32_t);
  return n;
}

}  // namespace report
