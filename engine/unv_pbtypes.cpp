/*
 * Ties source extensions to library export types through two parallel lists. Both public queries
 * go through one search, which gives the shared index or -1.
 */
#include "engine/unv_pbtypes.h"

// Entry i of one list belongs to entry i of the other, so both must change together. "srp" at
// index 8 gives exportpipeline.
unv_pbtypes::unv_pbtypes()
    : i_ex_lit{"sra", "srd", "srf", "srm", "srq", "srs", "sru", "srw", "srp", "srj"},
      i_ex_t{libexporttype::exportapplication, libexporttype::exportdatawindow,
             libexporttype::exportfunction,    libexporttype::exportmenu,
             libexporttype::exportquery,       libexporttype::exportstructure,
             libexporttype::exportuserobject,  libexporttype::exportwindow,
             libexporttype::exportpipeline,    libexporttype::exportproject} {}

int unv_pbtypes::find(const std::optional<std::string>& as_extension) const {
  if (!as_extension || as_extension->size() < 3) return -1;
  // A longer text counts by its ending: "w_main.srw" gives "srw".
  const std::string key = as_extension->substr(as_extension->size() - 3);
  for (size_t i = 0; i < i_ex_lit.size(); ++i)
    if (i_ex_lit[i] == key) return static_cast<int>(i);
  return -1;
}

bool unv_pbtypes::uf_is_exportable_extension(const std::optional<std::string>& as_extension) const {
  return find(as_extension) >= 0;
}

std::optional<libexporttype> unv_pbtypes::uf_get_exporttype(
    const std::optional<std::string>& as_extension) const {
  int i = find(as_extension);
  if (i < 0) return std::nullopt;
  return i_ex_t[i];
}
