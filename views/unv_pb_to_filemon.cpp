#include "views/unv_pb_to_filemon.h"

#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/unv_library.h"
#include "platform/file/file_identity.h"
#include "platform/os/os.h"
#include "report/report_definition.h"
#include "report/report_rowstore.h"
#include "views/busy_load.h"
#include "views/library_load.h"

namespace {

// The library reader cache: one reader per library file, known by its device
// and inode, with its cross-reference loaded at the file's first access; and
// for every path a log wrote, the reader of the file it named at its first
// access (none for a path that named no regular file then). It is made at
// its first use and lives until the program ends; entries are only added,
// never reloaded or removed, so a reader handed out stays valid and
// unchanged. Lookups may come from the worker thread of a mapping: the maps
// are guarded, and a file's load runs under the guard, so it is read once.
class library_cache {
 public:
  static library_cache& instance() {
    static library_cache cache;
    return cache;
  }

  struct found {
    const unv_library* reader = nullptr;  // null: the path maps to the empty text
    QString problem;                      // why the file was not read, at its first access only
  };

  found reader(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (const auto known = by_path_.find(path); known != by_path_.end()) return {known->second, {}};
    const unv_library*& reader = by_path_[path];
    const std::optional<platform::file_identity> file = platform::file_identity_of(path);
    if (!file) return {};
    auto [it, added] = by_file_.try_emplace(*file);
    found result;
    if (added) it->second = read(path, result.problem);
    reader = it->second.get();
    result.reader = reader;
    return result;
  }

  size_t paths() {
    std::lock_guard lock(mutex_);
    return by_path_.size();
  }
  size_t files() {
    std::lock_guard lock(mutex_);
    return by_file_.size();
  }

 private:
  // The reader of `path` with its cross-reference; null, with the reason in
  // `problem`, when the file is too large for the rows or memory ran out. A
  // file that holds no library gives a reader with empty lists.
  static std::unique_ptr<const unv_library> read(const std::string& path, QString& problem) {
    auto library = std::make_unique<unv_library>();
    library->uf_set_filename(path);
    try {
      if (library->uf_load_library_xref() == unv_library::k_too_many_blocks) {
        problem = views::too_many_blocks_text(path);
        return nullptr;
      }
    } catch (...) {
      problem = views::read_failure_text(QString::fromStdString(path), std::current_exception());
      return nullptr;
    }
    return library;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, const unv_library*> by_path_;
  std::map<platform::file_identity, std::unique_ptr<const unv_library>> by_file_;
};

// The cached reader of a library path (read now when its file is new); null
// for a path that names no library file by its extension, or no file.
const unv_library* library_of(std::string_view path, QStringList* problems) {
  if (!platform::os::isLibraryName(
          QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))))
    return nullptr;
  library_cache::found found = library_cache::instance().reader(std::string(path));
  if (problems && !found.problem.isEmpty()) problems->append(found.problem);
  return found.reader;
}

// The reader's owner text of the run as Latin-1, cut to the column: one
// longer than ics_object_length keeps its first ics_object_length - 1
// characters.
std::string owner_text(const unv_library& library, const unv_pb_to_filemon::access& blocks,
                       bool& cut) {
  constexpr auto bound = static_cast<size_t>(unv_pb_to_filemon::ics_object_length);
  std::string text = library.uf_get_xref_info(blocks.first_block, blocks.block_count, bound);
  cut = text.size() > bound;
  if (cut) text.resize(bound - 1);
  return text;
}

// A plain decimal number within 32 bits, blanks around it allowed.
std::optional<int32_t> plain_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

std::optional<unv_pb_to_filemon::access> unv_pb_to_filemon::uf_parse_access(
    std::string_view as_other) {
  constexpr std::string_view offset_tag = "Offset: ";
  constexpr std::string_view length_tag = "Length: ";
  if (as_other.substr(0, offset_tag.size()) != offset_tag) return std::nullopt;
  const size_t p = as_other.find(length_tag);
  if (p == std::string_view::npos) return std::nullopt;
  // The offset runs from behind "Offset: " to the blank in front of
  // "Length: "; the length from the blank that ends "Length: " to the end.
  const std::optional<int32_t> offset =
      plain_number(as_other.substr(offset_tag.size(), p - offset_tag.size()));
  const std::optional<int32_t> length = plain_number(as_other.substr(p + length_tag.size() - 1));
  if (!offset || !length) return std::nullopt;
  // From the block of the first byte to the block of the last.
  const int64_t first = int64_t{*offset} / 512 + 1;
  const int64_t last = *length > 0 ? (int64_t{*offset} + *length - 1) / 512 + 1 : first - 1;
  return access{static_cast<int32_t>(first), last - first + 1};
}

QString unv_pb_to_filemon::uf_get_info(const QString& as_path, int32_t al_block,
                                       int64_t al_size) const {
  const unv_library* library = library_of(as_path.toStdString(), nullptr);
  if (!library) return QStringLiteral("");
  bool cut = false;
  const std::string text = owner_text(*library, {al_block, al_size}, cut);
  QString info = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  if (cut) info += QChar(0x2026);  // …
  return info;
}

int16_t unv_pb_to_filemon::uf_populate(report::RowStore& rows, const report::Definition& definition,
                                       QStringList* problems) const {
  const int path_column = definition.columnIndex(u"path");
  const int other_column = definition.columnIndex(u"other");
  const int object_column = definition.columnIndex(u"object");
  if (path_column < 0 || other_column < 0 || object_column < 0) return 1;
  // A log names few files, row after row: the reader of the row before is
  // taken again without a look-up.
  bool looked_up = false;
  std::string_view last_path;
  const unv_library* library = nullptr;
  std::string utf8;
  for (uint32_t r = 0; r < rows.physicalCount(); ++r) {
    if (rows.isNull(r, other_column)) continue;
    const std::optional<access> blocks = uf_parse_access(rows.text(r, other_column));
    if (!blocks) continue;
    const std::string_view path =
        rows.isNull(r, path_column) ? std::string_view() : rows.text(r, path_column);
    if (!looked_up || path != last_path) library = library_of(path, problems);
    looked_up = true;
    last_path = path;        // the column's texts stay: only `object` is written
    if (!library) continue;  // the row's `object` stays empty
    bool cut = false;
    const std::string latin1 = owner_text(*library, *blocks, cut);
    if (latin1.empty() && !cut) continue;
    utf8.clear();
    for (const char c : latin1) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x80) {
        utf8 += c;
      } else {
        utf8 += static_cast<char>(0xC0 | u >> 6);
        utf8 += static_cast<char>(0x80 | (u & 0x3F));
      }
    }
    if (cut) utf8 += "\u2026";
    rows.setText(r, object_column, utf8);
  }
  return 1;
}

size_t unv_pb_to_filemon::si_library_ub() {
  return library_cache::instance().paths();
}

size_t unv_pb_to_filemon::si_libraries_read() {
  return library_cache::instance().files();
}
