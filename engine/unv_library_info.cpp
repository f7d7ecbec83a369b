/*
 * Cuts a run of NUL-ended texts and single flag bytes into rows, reading forward once with one
 * position that the text reader and the flag step both advance.
 */
#include "engine/unv_library_info.h"

#include <string>

int16_t unv_library_info::uf_parse(std::optional<std::string_view> abl_data,
                                   std::vector<s_object_info>& astr_object_info) const {
  if (!abl_data) return -1;
  const std::string_view data = *abl_data;
  size_t pos = 0;
  auto next_text = [&]() {
    if (pos >= data.size()) return std::string();
    const size_t nul = data.find('\0', pos);
    const size_t end = nul == std::string_view::npos ? data.size() : nul;
    std::string text(data.substr(pos, end - pos));
    pos = end + 1;
    return text;
  };
  while (astr_object_info.size() < k_max_records) {
    s_object_info row;
    row.s_library = next_text();
    row.s_objectname = next_text();
    if (row.s_objectname.empty()) return 1;
    row.s_username = next_text();
    row.c_info = pos < data.size() ? std::string(1, data[pos]) : std::string();
    // Moves on even without a flag byte; past the end next_text yields empty texts, which ends the
    // list.
    pos += 1;
    astr_object_info.push_back(std::move(row));
  }
  return 1;
}
