#include "tests/views/grid_util.h"

namespace grid_test {

std::vector<s_libentry> libentries() {
  // The values are positional and must follow the field order of the struct. The eighth is the
  // comment's length and the hex text repeats the offset, as 4096 and 00001000 do.
  std::vector<s_libentry> v(3);
  v[0] = {"Datawindow",
          "srd",
          "d_list.srd",
          7,
          "Listing",
          pb_datetime{2003, 4, 5, 6, 7, 8},
          pb_datetime{2004, 1, 2, 3, 4, 5},
          std::nullopt,
          3,
          1500,
          4096,
          "00001000",
          600};
  v[1] = {"Window",
          "srw",
          "w_main.srw",
          0,
          "",
          pb_datetime{2001, 1, 1, 0, 0, 0},
          pb_datetime{2001, 1, 1, 0, 0, 0},
          pb_datetime{2002, 2, 2, 2, 2, 2},
          9,
          80000,
          1536,
          "00000600",
          600};
  v[2] = {"Userobject",
          "sru",
          "u_\xe4rger.sru",
          3,
          "\xe9t\xe9",
          std::nullopt,
          std::nullopt,
          std::nullopt,
          1,
          12,
          512,
          "00000200",
          600};
  return v;
}

std::vector<s_xref_block> xrefBlocks() {
  return {{1, 'H', 0, 1, 0, 0},
          {2, 0, 0, 0, 0, 0},
          {3, 'N', 1, 3, 0, 0},
          {4, 'D', 2, 5, 5, 0},
          {5, 'D', 3, 5, 0, 0}};
}

std::vector<s_xref_libentry> xrefObjects() {
  return {{1, "HDR*", 1}, {2, "FRE*", 2}, {3, "NOD*", 3}, {4, "TRL*", 9}, {5, "w_main.srw", 4}};
}

std::vector<s_object_info> objectInfos() {
  return {{"c:\\lib\\a.pbl", "w_main.srw", "anna", "r"},
          {"c:\\lib\\b.pbl", "d_list.srd", "bert", "o"}};
}

QStringList titles(report::grid::DataWindow& dw) {
  QStringList out;
  for (const auto& dc : dw.report().displayColumns())
    out << (dc.header >= 0 ? dw.report().definition().objects[static_cast<size_t>(dc.header)].text
                           : QString());
  return out;
}

QStringList shownRow(report::grid::DataWindow& dw, long row) {
  QStringList out;
  for (size_t c = 0; c < dw.report().displayColumns().size(); ++c)
    out << dw.report().displayText(row, static_cast<int>(c));
  return out;
}

}  // namespace grid_test
