#pragma once
// The object kinds of library entries, in one table: every extension an
// entry's name may end in, with the object and file type the entry dump shows
// for it, and for the ten source extensions, one of each kind, the library
// export type of the kind. The entry dump's node parser, the export commands
// and the library export all read it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The platform's library-export types; the numbers count the kinds in
// alphabetical order of their names.
enum class libexporttype {
  exportapplication = 0,
  exportdatawindow = 1,
  exportfunction = 2,
  exportmenu = 3,
  exportpipeline = 4,
  exportproject = 5,
  exportquery = 6,
  exportstructure = 7,
  exportuserobject = 8,
  exportwindow = 9,
};

// One extension of the table.
struct pb_entry_type {
  std::string_view extension;    // compared exactly: case counts
  std::string_view object_type;  // the entry dump's texts
  std::string_view file_type;
  std::optional<libexporttype> export_type;  // a source's kind; none for the others
};

class unv_pbtypes {
 public:
  // The ten sources first, in the fixed order of the kinds (Application,
  // DataWindow, Function, Menu, Query, Structure, UserObject, Window,
  // Pipeline, Project), then the compiled and other entries the dump names.
  // No extension stands twice, so a look-up finds at most one row.
  static constexpr std::array<pb_entry_type, 21> k_entry_types{{
      {"sra", "Application", "Source", libexporttype::exportapplication},
      {"srd", "Datawindow", "Source", libexporttype::exportdatawindow},
      {"srf", "Function", "Source", libexporttype::exportfunction},
      {"srm", "Menu", "Source", libexporttype::exportmenu},
      {"srq", "Query", "Source", libexporttype::exportquery},
      {"srs", "Structure", "Source", libexporttype::exportstructure},
      {"sru", "Userobject", "Source", libexporttype::exportuserobject},
      {"srw", "Window", "Source", libexporttype::exportwindow},
      {"srp", "Pipeline", "Source", libexporttype::exportpipeline},
      {"srj", "Project", "Source", libexporttype::exportproject},
      {"apl", "Application", "PCode", std::nullopt},
      {"pra", "Application", "Setup", std::nullopt},
      {"dwo", "Datawindow", "DWO", std::nullopt},
      {"exe", "Executable", "Objectlist", std::nullopt},
      {"fun", "Function", "PCode", std::nullopt},
      {"men", "Menu", "PCode", std::nullopt},
      {"?", "Query", "PCode", std::nullopt},
      {"str", "Structure", "PCode", std::nullopt},
      {"udo", "Userobject", "PCode", std::nullopt},
      {"win", "Window", "PCode", std::nullopt},
      {"prp", "PRPInfo", "Setup", std::nullopt},
  }};
  // The kinds: the first rows of the table, one source each.
  static constexpr size_t k_kinds = 10;

  // True when the key of `as_extension` (itself when three characters long,
  // else its last three characters) is a source extension; case counts.
  bool uf_is_exportable_extension(const std::optional<std::string>& as_extension) const;
  // The export type of the kind with that source extension, or null.
  std::optional<libexporttype> uf_get_exporttype(
      const std::optional<std::string>& as_extension) const;

  // The source extension of the kind, "srw" for exportwindow.
  static constexpr std::string_view source_extension(libexporttype type) {
    for (size_t i = 0; i < k_kinds; ++i)
      if (k_entry_types[i].export_type == type) return k_entry_types[i].extension;
    return {};
  }

 private:
  static const pb_entry_type* find(const std::optional<std::string>& as_extension);
};
