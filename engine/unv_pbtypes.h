#pragma once
// The ten object kinds with their source extensions and library export types.

#include <array>
#include <optional>
#include <string>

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

class unv_pbtypes {
 public:
  unv_pbtypes();
  // True when the key of `as_extension` (itself when three characters long,
  // else its last three characters) is a source extension; case counts.
  bool uf_is_exportable_extension(const std::optional<std::string>& as_extension) const;
  // The export type of the kind with that source extension, or null.
  std::optional<libexporttype> uf_get_exporttype(
      const std::optional<std::string>& as_extension) const;

 private:
  int find(const std::optional<std::string>& as_extension) const;

  std::array<std::string, 10> i_ex_lit;
  std::array<libexporttype, 10> i_ex_t;
};
