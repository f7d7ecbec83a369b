/*
 * Checks the mapping between three-letter source extensions and export types in both directions.
 * Hand-written cases pin how a key is taken from a text, literal integers pin the enum values, and
 * a walk over k_entry_types asks the node parser, uf_get_exporttype and source_extension about the
 * same extension. That walk takes its expectations from the table itself, so the literal cases are
 * what tie the rows to known values.
 */
#include "engine/unv_pbtypes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/unv_node.h"

namespace {

// The dot plays no part: "srw" and ".srw" both match, while "srwx" yields the key "rwx" and finds
// nothing. Null, empty and two-character texts give no type.
TEST(UnvPbtypes, KeyIsTheLastThreeCharactersCaseCounts) {
  unv_pbtypes t;
  struct Case {
    std::optional<std::string> text;
    std::optional<libexporttype> type;
  };
  const Case cases[] = {
      {"srw", libexporttype::exportwindow},
      {".srw", libexporttype::exportwindow},
      {"w_main.srw", libexporttype::exportwindow},
      {"d_list.srq", libexporttype::exportquery},
      {"p_load.srp", libexporttype::exportpipeline},
      {"app.sra", libexporttype::exportapplication},
      {"x.srd", libexporttype::exportdatawindow},
      {"x.srf", libexporttype::exportfunction},
      {"x.srm", libexporttype::exportmenu},
      {"x.srs", libexporttype::exportstructure},
      {"x.sru", libexporttype::exportuserobject},
      {"x.srj", libexporttype::exportproject},
      {"SRW", std::nullopt},
      {"w_main.SRW", std::nullopt},
      {"w_main.win", std::nullopt},
      {"d_list.dwo", std::nullopt},
      {"win", std::nullopt},
      {"sr", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
      {"srwx", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string label = c.text.value_or("<null>");
    EXPECT_EQ(t.uf_get_exporttype(c.text), c.type) << label;
    EXPECT_EQ(t.uf_is_exportable_extension(c.text), c.type.has_value()) << label;
  }
}

// The integers are written out, so reordering the enumerators fails here even while each extension
// still maps to the right name.
TEST(UnvPbtypes, ExportTypesKeepTheirStoredNumbers) {
  unv_pbtypes t;
  EXPECT_EQ(static_cast<int>(*t.uf_get_exporttype("srw")), 9);
  EXPECT_EQ(static_cast<int>(*t.uf_get_exporttype("srq")), 6);
  EXPECT_EQ(static_cast<int>(*t.uf_get_exporttype("srp")), 4);
  EXPECT_EQ(static_cast<int>(*t.uf_get_exporttype("srj")), 5);
  EXPECT_EQ(static_cast<int>(*t.uf_get_exporttype("sra")), 0);
}

// One table serves every reader: each extension gives the entry dump's object
// and file type through the node parser and, for the ten sources, one of each
// kind, the kind's export type, whose source extension is that extension.
TEST(UnvPbtypes, OneTableGivesTheDumpsTypesTheExportTypesAndTheSourceExtensions) {
  const unv_node node;
  const unv_pbtypes kinds;
  std::vector<libexporttype> seen;
  for (const pb_entry_type& row : unv_pbtypes::k_entry_types) {
    const std::string ext(row.extension);
    std::string_view type, file;
    node.uf_get_objecttypeinfo("x." + ext, type, file);
    EXPECT_EQ(type, row.object_type) << ext;
    EXPECT_EQ(file, row.file_type) << ext;
    EXPECT_EQ(kinds.uf_get_exporttype("x." + ext), row.export_type) << ext;
    EXPECT_EQ(row.export_type.has_value(), row.file_type == "Source") << ext;
    // Rows without an export type stop here, which leaves seen with the source kinds alone, in
    // table order.
    if (!row.export_type) continue;
    EXPECT_EQ(unv_pbtypes::source_extension(*row.export_type), row.extension) << ext;
    seen.push_back(*row.export_type);
  }
  // The kinds in their fixed order, first in the table.
  using enum libexporttype;
  EXPECT_EQ(seen,
            (std::vector<libexporttype>{exportapplication, exportdatawindow, exportfunction,
                                        exportmenu, exportquery, exportstructure, exportuserobject,
                                        exportwindow, exportpipeline, exportproject}));
  // "srj" belongs to exportproject, the last kind in the list above. A row inserted ahead of it
  // without raising k_kinds shifts this index and fails.
  EXPECT_EQ(unv_pbtypes::k_entry_types[unv_pbtypes::k_kinds - 1].extension, "srj");
}

}  // namespace
