#include "report/report_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "platform/os/os.h"
#include "report/report.h"
#include "report/report_properties.h"
#include "report/report_syntax.h"

namespace report {

namespace {

constexpr quint16 kVersion = 1;
constexpr qint64 kMaxFileSize = qint64(1) << 31;  // texts are addressed by 32-bit offsets
// Columns of a report's definition or of a drop-down child's; the program's
// grids have a few dozen at most.
constexpr size_t kMaxColumns = 1024;
// Copies a report file may ask for: as many as the print options offer.
constexpr int kMaxCopies = 999;
// The head of a column's values: its type, its length, whether it holds nulls.
constexpr quint64 kColumnHead = 1 + 4 + 1;

// The fewest bytes a value of a column of `type` takes in a file: a text's
// length, or the number.
quint64 fewestBytes(ColType type) {
  return type == ColType::DateTime || type == ColType::Number ? 8 : 4;
}

class Writer {
 public:
  template <class T>
  void number(T v) {
    const T big = qToBigEndian(v);
    bytes_.append(reinterpret_cast<const char*>(&big), sizeof big);
  }
  void raw(const char* data, size_t size) { bytes_.append(data, static_cast<qsizetype>(size)); }
  void text(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    number<quint32>(static_cast<quint32>(utf8.size()));
    bytes_.append(utf8);
  }
  const QByteArray& bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : data_(bytes.constData()), size_(bytes.size()) {}

  qint64 left() const { return size_ - pos_; }
  bool ok() const { return ok_; }

  template <class T>
  T number() {
    T v{};
    if (!take(sizeof v)) return v;
    std::memcpy(&v, data_ + pos_ - sizeof v, sizeof v);
    return qFromBigEndian(v);
  }
  const char* raw(qint64 size) { return take(size) ? data_ + pos_ - size : nullptr; }
  QString text() {
    const auto n = number<quint32>();
    const char* p = raw(n);
    return p ? QString::fromUtf8(p, static_cast<qsizetype>(n)) : QString();
  }

 private:
  bool take(qint64 n) {
    if (!ok_ || n < 0 || n > left()) return ok_ = false;
    pos_ += n;
    return true;
  }

  const char* data_;
  qint64 size_;
  qint64 pos_ = 0;
  bool ok_ = true;
};

// The rows `order` (physical numbers) of `store`, column by column. Values are
// read through the store, so columns that read their rows in place write the
// same bytes as copied ones.
void writeRows(Writer& w, const RowStore& store, const std::vector<uint32_t>& order) {
  w.number<quint32>(static_cast<quint32>(order.size()));
  w.number<quint32>(static_cast<quint32>(store.columnCount()));
  for (int c = 0; c < store.columnCount(); ++c) {
    const RowStore::Column& col = store.column(c);
    w.number<quint8>(static_cast<quint8>(col.type));
    w.number<qint32>(col.length);
    w.number<quint8>(col.null.empty() ? 0 : 1);
    if (!col.null.empty())
      for (uint32_t r : order) w.number<quint8>(col.null[r]);
    for (uint32_t r : order) {
      switch (col.type) {
        case ColType::Char:
          w.number<quint32>(static_cast<quint32>(col.text(r).size()));
          break;
        case ColType::Long:
        case ColType::Time:
          w.number<qint32>(static_cast<qint32>(store.integer(r, c)));
          break;
        case ColType::ULong:
          w.number<quint32>(static_cast<quint32>(store.integer(r, c)));
          break;
        case ColType::DateTime:
          w.number<qint64>(store.integer(r, c));
          break;
        case ColType::Number: {
          const double value = store.number(r, c);
          quint64 bits = 0;
          std::memcpy(&bits, &value, sizeof bits);
          w.number<quint64>(bits);
          break;
        }
      }
    }
    if (col.type == ColType::Char)
      for (uint32_t r : order) {
        const std::string_view text = col.text(r);
        w.raw(text.data(), static_cast<qint64>(text.size()));
      }
  }
}

// Rows for a definition of `types`; null when the file's rows do not fit them
// or run past its end.
std::shared_ptr<RowStore> readRows(Reader& in, const std::vector<std::pair<ColType, int>>& types) {
  const auto rows = in.number<quint32>();
  const auto columns = in.number<quint32>();
  if (!in.ok() || columns != types.size() || columns > kMaxColumns) return nullptr;
  // A count the file cannot hold is damage, found before anything is
  // allocated for it: every row takes at least the fewest bytes of each of
  // its columns, so the rows' memory stays within a small multiple of the
  // bytes that are there.
  quint64 row_bytes = 0;
  for (const auto& [type, length] : types) row_bytes += fewestBytes(type);
  if (columns == 0 ? rows != 0
                   : rows * row_bytes + columns * kColumnHead > static_cast<quint64>(in.left()))
    return nullptr;
  auto store = std::make_shared<RowStore>(types);
  store->beginBulk(rows);
  for (quint32 c = 0; c < columns; ++c) {
    RowStore::Column& col = store->column(static_cast<int>(c));
    const auto type = in.number<quint8>();
    const auto length = in.number<qint32>();
    const auto has_nulls = in.number<quint8>();
    if (!in.ok() || type != static_cast<quint8>(col.type) || length != col.length || has_nulls > 1)
      return nullptr;
    if (has_nulls) {
      const char* flags = in.raw(rows);
      if (!flags) return nullptr;
      col.null.assign(flags, flags + rows);
    }
    std::vector<quint32> lengths;
    if (col.type == ColType::Char) lengths.reserve(rows);
    quint64 total = 0;
    for (quint32 r = 0; r < rows && in.ok(); ++r) {
      switch (col.type) {
        case ColType::Char:
          lengths.push_back(in.number<quint32>());
          total += lengths.back();
          break;
        case ColType::Long:
        case ColType::Time:
          col.i32[r] = in.number<qint32>();
          break;
        case ColType::ULong:
          col.u32[r] = in.number<quint32>();
          break;
        case ColType::DateTime:
          col.i64[r] = in.number<qint64>();
          break;
        case ColType::Number: {
          const auto bits = in.number<quint64>();
          std::memcpy(&col.f64[r], &bits, sizeof bits);
          break;
        }
      }
    }
    if (!in.ok()) return nullptr;
    if (col.type == ColType::Char) {
      if (total > static_cast<quint64>(in.left())) return nullptr;
      col.bytes.reserve(total);
      for (quint32 r = 0; r < rows; ++r)
        RowStore::putUtf8(col, r, std::string_view(in.raw(lengths[r]), lengths[r]));
    }
  }
  store->endBulk();
  return store;
}

// A definition as a report file keeps it: where it prints (the printer, the
// print file) is the user's, never the file's, and its copies stay within
// what the print options offer.
Definition asKeptInFiles(Definition def) {
  takePropertiesNotInReportFiles(def, Definition());
  def.print.copies = std::clamp(def.print.copies, 0, kMaxCopies);
  return def;
}

}  // namespace

int replaceFileContents(const QString& path, const QByteArray& bytes) {
  std::unique_ptr<QSaveFile> file = platform::os::openReplacement(path);
  if (!file) return -1;
  if (file->write(bytes) != bytes.size()) {
    file->cancelWriting();
    return -1;
  }
  return file->commit() ? 1 : -1;
}

int writeReportFile(const Report& report, const QString& path) {
  Writer w;
  w.raw(kReportFileMagic, sizeof kReportFileMagic - 1);
  w.number<quint16>(kVersion);
  w.text(definitionSyntax(asKeptInFiles(report.definition())));
  w.text(report.sortCriteria());
  writeRows(w, report.store(), report.store().shownRows());
  const std::vector<ColumnDef>& columns = report.definition().columns;
  std::vector<std::pair<int, const DataWindowChild*>> children;
  for (size_t c = 0; c < columns.size(); ++c)
    if (const DataWindowChild* child = report.childFor(static_cast<int>(c)))
      children.emplace_back(static_cast<int>(c), child);
  w.number<quint32>(static_cast<quint32>(children.size()));
  for (const auto& [column, child] : children) {
    w.text(columns[static_cast<size_t>(column)].name);
    w.text(definitionSyntax(asKeptInFiles(child->definition())));
    writeRows(w, child->store(), child->store().shownRows());
  }
  return replaceFileContents(path, w.bytes());
}

std::optional<ReportFile> readReportFile(const QString& path, QString* error) {
  auto failed = [error](const QString& why) -> std::optional<ReportFile> {
    if (error) *error = why;
    return std::nullopt;
  };
  const QString foreign = path + QStringLiteral(
                                     " is not a report file of Vendrak. Report files of other "
                                     "programs do not open.");
  const QString damaged = QStringLiteral("The report file ") + path +
                          QStringLiteral(" is damaged and cannot be opened.");
  // Only a regular file: a FIFO or a device would block the read or never end.
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly) || f.isSequential())
    return failed(QStringLiteral("The file ") + path + QStringLiteral(" cannot be read."));
  const QByteArray magic = f.read(sizeof kReportFileMagic - 1);
  if (magic != QByteArray(kReportFileMagic)) return failed(foreign);
  if (f.size() > kMaxFileSize) return failed(damaged);
  const QByteArray bytes = f.readAll();
  Reader in(bytes);
  if (in.number<quint16>() != kVersion) return failed(foreign);
  ReportFile file;
  QString why;
  const QString syntax = in.text();
  auto def = parseDefinitionSyntax(syntax, &why);
  if (!in.ok() || !def) return failed(damaged);
  file.definition = asKeptInFiles(std::move(*def));
  file.sort = in.text();
  file.rows = readRows(in, file.definition.columnTypes());
  if (!file.rows) return failed(damaged);
  const auto children = in.number<quint32>();
  if (!in.ok() || children > file.definition.columns.size()) return failed(damaged);
  for (quint32 i = 0; i < children; ++i) {
    ReportFile::Child child;
    child.column = in.text();
    auto child_def = parseDefinitionSyntax(in.text(), &why);
    if (!in.ok() || !child_def || file.definition.columnIndex(child.column) < 0)
      return failed(damaged);
    child.definition = asKeptInFiles(std::move(*child_def));
    child.rows = readRows(in, child.definition.columnTypes());
    if (!child.rows) return failed(damaged);
    file.children.push_back(std::move(child));
  }
  if (in.left() != 0) return failed(damaged);
  return file;
}

}  // namespace report
