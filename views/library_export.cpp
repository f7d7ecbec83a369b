/*
 * Fetches one entry's source in three steps: load the library's entry list, find the entry by
 * name, then read its data chain and cut off the leading comment. A step that fails returns a null
 * QString, so a caller cannot tell the failures apart. The library and the reader are locals, so
 * calls share no state here.
 */
#include "views/library_export.h"

#include <algorithm>
#include <string>

#include "engine/unv_library.h"
#include "engine/unv_rawdata_reader.h"
#include "platform/text/ansi.h"

namespace views {

namespace {

// Folds only the ASCII letters, whatever the locale; accented Latin-1 letters that differ in case
// stay different.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return s;
}

}  // namespace

QString libraryExport(const QString& as_library, const QString& as_objectname, libexporttype type) {
  unv_library library;
  library.uf_set_filename(as_library.toStdString());
  if (library.uf_load_library_dump_fast(nullptr) != 1) return QString();
  const std::string wanted = as_objectname.toLatin1().toStdString() + "." +
                             std::string(unv_pbtypes::source_extension(type));
  const std::vector<s_libentry>& entries = library.uf_get_libentries();
  auto found = std::find_if(entries.begin(), entries.end(),
                            [&](const s_libentry& e) { return e.s_objectname == wanted; });
  if (found == entries.end())
    found = std::find_if(entries.begin(), entries.end(), [&](const s_libentry& e) {
      return lower(e.s_objectname) == lower(wanted);
    });
  if (found == entries.end()) return QString();

  std::string data;
  unv_rawdata_reader reader;
  if (reader.uf_get_data(library.uf_get_filename(), found->ul_offset, data) != 1) return QString();
  // A negative comment length counts as 0. With 120 bytes of data and a comment of 20, the last
  // 100 bytes are the source; the size check keeps sliced() within range.
  const size_t comment = found->i_comment_len > 0 ? static_cast<size_t>(found->i_comment_len) : 0;
  if (comment >= data.size()) return QString();
  return platform::fromAnsi(QByteArrayView(data).sliced(static_cast<qsizetype>(comment)));
}

}  // namespace views
