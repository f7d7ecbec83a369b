/*
 * Builds the two tables that carry record fields into grid columns. The order of the column calls
 * is the mapping, so a call that is moved or inserted shifts the columns behind it. Each table is
 * built at its first use and stays until the program ends, which lets the row targets hold plain
 * references to it.
 */
#include "views/xref_row_targets.h"

#include <string_view>

namespace views {

const platform::dw::RowBinder<s_xref_block>& xref_block_binder() {
  static const platform::dw::RowBinder<s_xref_block> binder = [] {
    platform::dw::RowBinder<s_xref_block> b;
    b.column([](const s_xref_block& r) { return r.l_blockid; })
        // The block type shows as the first letter of the block's tag, and
        // empty for a block without a recognised tag (stored as NULs).
        .column([](const s_xref_block& r) {
          // A tag "ABC" gives length 1 and shows "A"; a leading NUL gives length 0 and an empty
          // text. The test for empty comes first, so the first character is read only when there
          // is one.
          return std::string_view(r.c_blocktype).substr(0, r.c_blocktype.empty() ||
                                                                   r.c_blocktype[0] == '\0'
                                                               ? 0
                                                               : 1);
        })
        .column([](const s_xref_block& r) { return r.i_seq; })
        .column([](const s_xref_block& r) { return r.i_object_idx; })
        .column([](const s_xref_block& r) { return r.l_next_block; })
        .column([](const s_xref_block& r) { return r.l_next_block2; });
    return b;
  }();
  return binder;
}

const platform::dw::RowBinder<s_xref_libentry>& xref_libentry_binder() {
  static const platform::dw::RowBinder<s_xref_libentry> binder = [] {
    platform::dw::RowBinder<s_xref_libentry> b;
    b.column([](const s_xref_libentry& r) { return r.i_objectid; })
        .column([](const s_xref_libentry& r) { return std::string_view(r.s_objectname); })
        .column([](const s_xref_libentry& r) { return r.l_first_block; });
    return b;
  }();
  return binder;
}

}  // namespace views
