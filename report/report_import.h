#pragma once
// How tab-separated text becomes rows (ImportString, and imports that fill a
// store of their own): one row for every line that is not empty once its
// closing CR is gone, field k of the line to column k; a line of more fields
// than columns gives the last column the text up to its next tab.

#include <span>
#include <string_view>
#include <vector>

namespace report {

// Calls `take(fields)` for every row that `text` holds, with its first
// fields (at most `columns`, at least one).
template <class Take>
void forEachImportLine(std::string_view text, int columns, Take&& take) {
  std::vector<std::string_view> fields;
  for (size_t pos = 0; pos < text.size();) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    fields.clear();
    for (size_t from = 0; static_cast<int>(fields.size()) < columns;) {
      const size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    take(std::span<const std::string_view>(fields));
  }
}

}  // namespace report
