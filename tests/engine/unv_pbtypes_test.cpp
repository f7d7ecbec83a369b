/*
 * Checks the lookup from a file name or bare extension to an export type, and that the yes/no
 * query agrees with it for the same text.
 */
#include "engine/unv_pbtypes.h"

#include <gtest/gtest.h>

namespace {

TEST(UnvPbtypes, KeyIsTheLastThreeCharactersCaseCounts) {
  unv_pbtypes t;
  struct Case {
    std::optional<std::string> text;
    std::optional<libexporttype> type;
  };
  // Only the last three characters are compared, with no need for a dot: srwx is looked up as rwx
  // and fails, and sr is too short. Extensions such as win and dwo have no export type, and a null
  // text gives none instead of failing.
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

TEST(UnvPbtypes, ExportTypesKeepTheirStoredNumbers) {
  unv_pbtypes t;
  // Reordering the enumerators would break these numbers. The dereference relies on each key
  // having a type, which the test above checks.
  EXPECT_EQ(static_cast<int>(*t.uf_get_exporttype("srw")), 9);
  EXPECT_EQ(static_cast<int>(*t.uf_get_exporttype("srq")), 6);
  EXPECT_EQ(static_cast<int>(*t.uf_get_exporttype("srp")), 4);
  EXPECT_EQ(static_cast<int>(*t.uf_get_exporttype("srj")), 5);
  EXPECT_EQ(static_cast<int>(*t.uf_get_exporttype("sra")), 0);
}

}  // namespace
