#include "engine/unv_pbtypes.h"

namespace {

// What the readers rely on, checked as the table is compiled: the sources
// come first, each of a kind of its own, and no extension stands twice.
constexpr bool sound_table() {
  const auto& rows = unv_pbtypes::k_entry_types;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].export_type.has_value() != (i < unv_pbtypes::k_kinds)) return false;
    if (rows[i].export_type.has_value() != (rows[i].file_type == "Source")) return false;
    for (size_t j = 0; j < i; ++j) {
      if (rows[j].extension == rows[i].extension) return false;
      if (rows[i].export_type && rows[j].export_type == rows[i].export_type) return false;
    }
  }
  return true;
}
static_assert(sound_table());

}  // namespace

const pb_entry_type* unv_pbtypes::find(const std::optional<std::string>& as_extension) {
  if (!as_extension || as_extension->size() < 3) return nullptr;
  const std::string_view key = std::string_view(*as_extension).substr(as_extension->size() - 3);
  for (size_t i = 0; i < k_kinds; ++i)
    if (k_entry_types[i].extension == key) return &k_entry_types[i];
  return nullptr;
}

bool unv_pbtypes::uf_is_exportable_extension(const std::optional<std::string>& as_extension) const {
  return find(as_extension) != nullptr;
}

std::optional<libexporttype> unv_pbtypes::uf_get_exporttype(
    const std::optional<std::string>& as_extension) const {
  const pb_entry_type* row = find(as_extension);
  if (!row) return std::nullopt;
  return row->export_type;
}
