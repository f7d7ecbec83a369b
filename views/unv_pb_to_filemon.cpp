#include "views/unv_pb_to_filemon.h"

#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/unv_library.h"
#include "platform/dw/datawindow.h"
#include "views/busy_load.h"

namespace {

// The library reader cache: one reader per logged library path, with its
// cross-reference loaded at the path's first access. It is made at its first
// use and lives until the program ends; entries are only added, never
// reloaded or removed, so a reader handed out stays valid and unchanged.
// Lookups may come from the worker thread of a mapping: the map is guarded,
// and a path's load runs under the guard, so it is read once.
class library_cache {
 public:
  static library_cache& instance() {
    static library_cache cache;
    return cache;
  }

  const unv_library& reader(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto [it, added] = readers_.try_emplace(path);
    if (added) {
      auto library = std::make_unique<unv_library>();
      library->uf_set_filename(path);
      // A file that cannot be opened or holds no library leaves the lists
      // empty: every access to the path maps to the empty text from now on.
      library->uf_load_library_xref();
      it->second = std::move(library);
    }
    return *it->second;
  }

  size_t size() {
    std::lock_guard lock(mutex_);
    return readers_.size();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<const unv_library>> readers_;
};

bool is_library_path(const QString& path) {
  const QString key = path.right(4).toLower();
  return key == QLatin1String(".pbd") || key == QLatin1String(".pbl") ||
         key == QLatin1String(".dll") || key == QLatin1String(".exe");
}

// A plain decimal number within 32 bits, blanks around it allowed.
std::optional<int32_t> plain_number(QStringView text) {
  while (!text.isEmpty() && text.front() == u' ') text = text.mid(1);
  while (!text.isEmpty() && text.back() == u' ') text.chop(1);
  if (text.isEmpty()) return std::nullopt;
  int64_t value = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

std::optional<unv_pb_to_filemon::access> unv_pb_to_filemon::uf_parse_access(
    const QString& as_other) {
  static const QString offset_tag = QStringLiteral("Offset: ");
  static const QString length_tag = QStringLiteral("Length: ");
  if (!as_other.startsWith(offset_tag)) return std::nullopt;
  const qsizetype p = as_other.indexOf(length_tag);
  if (p < 0) return std::nullopt;
  // The offset runs from behind "Offset: " to the blank in front of
  // "Length: "; the length from the blank that ends "Length: " to the end.
  const std::optional<int32_t> offset =
      plain_number(QStringView(as_other).mid(offset_tag.size(), p - offset_tag.size()));
  const std::optional<int32_t> length =
      plain_number(QStringView(as_other).mid(p + length_tag.size() - 1));
  if (!offset || !length) return std::nullopt;
  // From the block of the first byte to the block of the last.
  const int64_t first = int64_t{*offset} / 512 + 1;
  const int64_t last = *length > 0 ? (int64_t{*offset} + *length - 1) / 512 + 1 : first - 1;
  return access{static_cast<int32_t>(first), last - first + 1};
}

QString unv_pb_to_filemon::uf_get_info(const QString& as_path, int32_t al_block,
                                       int64_t al_size) const {
  const unv_library* library = uf_library(as_path);
  return library ? uf_owner_text(*library, al_block, al_size) : QStringLiteral("");
}

const unv_library* unv_pb_to_filemon::uf_library(const QString& as_path) {
  if (as_path.isEmpty() || !is_library_path(as_path)) return nullptr;
  return &library_cache::instance().reader(as_path.toStdString());
}

QString unv_pb_to_filemon::uf_owner_text(const unv_library& anv_library, int32_t al_block,
                                         int64_t al_size) {
  const std::string text =
      anv_library.uf_get_xref_info(al_block, al_size, static_cast<size_t>(ics_object_length));
  QString info = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  if (info.size() > ics_object_length) {
    info.truncate(ics_object_length - 1);
    info += QChar(0x2026);  // …
  }
  return info;
}

int16_t unv_pb_to_filemon::uf_populate(platform::dw::DataWindow& adw_data) {
  struct mapped {
    long row;
    QString path;
    access blocks;
    QString object;
  };
  std::vector<mapped> rows;
  const int path_column = adw_data.Describe(QStringLiteral("path.id")).toInt();
  const int other_column = adw_data.Describe(QStringLiteral("other.id")).toInt();
  for (long r = 1; r <= adw_data.RowCount(); ++r) {
    if (const std::optional<access> blocks =
            uf_parse_access(adw_data.GetItemString(r, other_column)))
      rows.push_back({r, adw_data.GetItemString(r, path_column), *blocks, {}});
  }
  if (rows.empty()) return 1;
  // The libraries a log names are read on first sight, which may take a
  // while: the lookups run beside the window, the grid is written here. A
  // log names few files, row after row: the reader of the row before is
  // taken again without a search.
  views::run_busy(&adw_data, QStringLiteral("Mapping the logged accesses ..."), [&rows] {
    const QString* last_path = nullptr;
    const unv_library* library = nullptr;
    for (mapped& m : rows) {
      if (!last_path || m.path != *last_path) library = uf_library(m.path);
      last_path = &m.path;
      m.object = library ? uf_owner_text(*library, m.blocks.first_block, m.blocks.block_count)
                         : QStringLiteral("");
    }
  });
  const QString object_column = QStringLiteral("object");
  for (const mapped& m : rows) adw_data.SetItem(m.row, object_column, m.object);
  return 1;
}

size_t unv_pb_to_filemon::si_library_ub() {
  return library_cache::instance().size();
}
