#include "views/w_s_filemon.h"

#include <QApplication>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file/file.h"
#include "platform/text/ansi.h"
#include "report/report_import.h"
#include "report/report_rowstore.h"
#include "services/unv_filesystem.h"
#include "views/busy_load.h"
#include "views/open_sheet.h"
#include "views/udw_base.h"

namespace {

// The fields of a log line, in the order of the grid's columns; the eighth
// column, "object", has no field in the log.
constexpr int k_log_fields = 7;

// The file-monitor grid: a base grid that tells its sheet, by name, when it
// gets the focus and when its edit field is drawn, so that the Edit and Data
// items follow it.
class dw_filemon_grid : public udw_base {
 public:
  explicit dw_filemon_grid(QWidget* parent) : udw_base(parent) {
    setObjectName(QStringLiteral("dw_filemon"));
    report().setDataObject(QStringLiteral("dw_filemon"));
    // The user may split the rows into two panes that scroll sideways apart.
    setHSplitScroll(true);
  }
};

// The bytes of the file `path`, read whole; none when it cannot be read.
std::optional<std::string> read_whole(const QString& path) {
  const int16_t file = platform::file_open_read(QFile::encodeName(path).toStdString());
  if (file < 1) return std::nullopt;
  const int64_t length = platform::file_seek(file, 0, platform::seek_from::end);
  platform::file_seek(file, 0, platform::seek_from::beginning);
  std::optional<std::string> bytes;
  if (length >= 0) {
    bytes.emplace(static_cast<size_t>(length), '\0');
    int64_t got = 0;
    while (got < length) {
      const int64_t n = platform::file_read_bulk(file, bytes->data() + got, length - got);
      if (n <= 0) break;
      got += n;
    }
    if (got < length) bytes.reset();
  }
  platform::file_close(file);
  return bytes;
}

// Cuts every line of `bytes`, in place, to its first k_log_fields fields (the
// tab behind the last of them and what follows it up to the line's end go).
void cut_fields(std::string& bytes) {
  char* data = bytes.data();
  const size_t size = bytes.size();
  size_t kept = 0;
  for (size_t line = 0; line < size;) {
    const auto* eol = static_cast<const char*>(std::memchr(data + line, '\n', size - line));
    const size_t end = eol ? static_cast<size_t>(eol - data) : size;
    // The tab behind the last field, if the line has one.
    size_t stop = end;
    for (size_t from = line, field = 0; field < k_log_fields; ++field) {
      const auto* tab = static_cast<const char*>(std::memchr(data + from, '\t', end - from));
      if (!tab) break;
      from = static_cast<size_t>(tab - data) + 1;
      if (field + 1 == k_log_fields) stop = from - 1;
    }
    if (kept != line) std::memmove(data + kept, data + line, stop - line);
    kept += stop - line;
    if (eol) data[kept++] = '\n';
    line = end + 1;
  }
  bytes.resize(kept);
}

// Each byte of Windows-1252 as UTF-8.
struct ansi_to_utf8 {
  std::string code[256];
  ansi_to_utf8() {
    for (int b = 0; b < 256; ++b)
      code[b] = QString(platform::ansiChar(static_cast<uint8_t>(b))).toUtf8().toStdString();
  }
  static const ansi_to_utf8& table() {
    static const ansi_to_utf8 instance;
    return instance;
  }
  size_t length(std::string_view ansi) const {
    size_t n = 0;
    for (const char c : ansi) n += code[static_cast<unsigned char>(c)].size();
    return n;
  }
  std::string_view convert(std::string_view ansi, std::string& out) const {
    out.clear();
    for (const char c : ansi) out += code[static_cast<unsigned char>(c)];
    return out;
  }
};

// The log's bytes as rows of `rows`, a store of the grid's columns: every
// line that is not empty a row, its first k_log_fields fields filling the
// columns in order (further fields dropped, missing texts empty, missing or
// unreadable numbers and times null). The bytes are UTF-8 when they are that
// (a byte-order mark is no part of the first field), else Windows-1252. The
// rows are counted first, so that every column is made once at its size.
void import_log(std::string bytes, report::RowStore& rows) {
  cut_fields(bytes);
  std::string_view text(bytes);
  const bool utf8 = QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
  if (utf8 && text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
  const ansi_to_utf8& ansi = ansi_to_utf8::table();
  const int columns = rows.columnCount();
  size_t count = 0;
  std::vector<size_t> text_bytes(static_cast<size_t>(columns), 0);
  report::forEachImportLine(text, columns, [&](std::span<const std::string_view> fields) {
    ++count;
    for (size_t c = 0; c < fields.size(); ++c)
      if (rows.column(static_cast<int>(c)).type == report::ColType::Char)
        text_bytes[c] += utf8 ? fields[c].size() : ansi.length(fields[c]);
  });
  // The store numbers its rows and their texts in 32 bits.
  for (const size_t n : text_bytes)
    if (n > std::numeric_limits<uint32_t>::max())
      throw std::length_error("a column of the log holds more than 4 GiB");
  if (count > std::numeric_limits<uint32_t>::max())
    throw std::length_error("the log holds more than 4 billion lines");

  const QSignalBlocker quiet(&rows);  // no grid shows them yet
  rows.beginBulk(count);
  for (int c = 0; c < columns; ++c)
    rows.column(c).bytes.reserve(text_bytes[static_cast<size_t>(c)]);
  uint32_t r = 0;
  std::string field;
  report::forEachImportLine(text, columns, [&](std::span<const std::string_view> fields) {
    const int n = static_cast<int>(fields.size());
    for (int c = 0; c < columns; ++c) {
      report::RowStore::Column& column = rows.column(c);
      const bool is_text = column.type == report::ColType::Char;
      if (c >= n) {
        if (!is_text) rows.setNull(r, c);
        continue;
      }
      const std::string_view value = utf8 ? fields[c] : ansi.convert(fields[c], field);
      if (is_text)
        report::RowStore::putUtf8(column, r, value);
      else
        rows.setFromText(r, c, value);
    }
    ++r;
  });
  rows.endBulk();
}

}  // namespace

w_s_filemon::w_s_filemon(QWidget* parent)
    : w_sheet({QStringLiteral("")}, parent), dw_filemon(new dw_filemon_grid(this)) {
  setObjectName(QStringLiteral("w_s_filemon"));
  setWindowTitle(QStringLiteral("Untitled"));
  setWindowIcon(
      QIcon::fromTheme(QStringLiteral("text-x-generic"),
                       QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView)));
  resize(1280, 720);
  // The grid fills the sheet from its top left corner.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(dw_filemon);
  inv_grid_services.emplace(*dw_filemon, grid_services::sort::none);
}

w_s_filemon* w_s_filemon::uf_open(const QString& as_filename, platform::mdi::Frame* frame) {
  return views::open_sheet<w_s_filemon>(
      frame, [&](w_s_filemon& sheet) { sheet.wf_load_file(as_filename); });
}

void w_s_filemon::wf_load_file(const QString& as_filename) {
  views::hourglass busy;
  // The rows are made beside the window in a store of their own, which the
  // grid takes once they are done: it paints nothing that is being written.
  const report::Definition definition = dw_filemon->report().definition();
  auto rows = std::make_shared<report::RowStore>(definition.columnTypes());
  bool copied = false;
  bool imported = false;
  QStringList problems;
  views::run_busy(
      this, QStringLiteral("Reading the log %1 ...").arg(QFileInfo(as_filename).fileName()),
      as_filename, [&] {
        {
          unv_filesystem filesystem;
          const QString copy = filesystem.uf_make_tempfile(as_filename, QStringLiteral(".TXT"));
          if (!copy.isEmpty()) {
            copied = true;
            std::optional<std::string> bytes;
            {
              // The copy goes once read, whatever the reading comes to.
              struct removed_at_end {
                const QString& path;
                ~removed_at_end() { unv_filesystem().uf_delete_file(path); }
              } removed{copy};
              bytes = read_whole(copy);
            }
            if (bytes) import_log(std::move(*bytes), *rows);
          }
        }
        imported = true;
        inv_pb_to_filemon.uf_populate(*rows, definition, &problems);
      });
  if (imported && rows->physicalCount() > 0) dw_filemon->report().setDefinition(definition, rows);
  if (copied) setWindowTitle(QStringLiteral("FileMon: ") + as_filename);
  if (!problems.isEmpty()) {
    // Each library is told once, at its first access in this run.
    constexpr qsizetype k_told = 10;
    QString text = problems.mid(0, k_told).join(QLatin1Char('\n'));
    if (problems.size() > k_told)
      text += QStringLiteral("\n... and %1 more.").arg(problems.size() - k_told);
    views::tell_when_idle(qApp, text);
  }
}

void w_s_filemon::activate() {
  w_sheet::activate();
  if (!QApplication::focusWidget()) dw_filemon->setFocus();
}

int w_s_filemon::closequery() {
  return views::busy_running() ? 1 : 0;
}

void w_s_filemon::wf_close() {
  if (inv_grid_services) inv_grid_services->of_save();
  inv_grid_services.reset();
}
