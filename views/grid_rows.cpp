/*
 * Builds one column binder per row structure and hands it, together with the rows, to the report's
 * SetRows(). Each binder is a function-local static that a lambda fills on first use, so the chain
 * of calls runs once and later binds reuse the result. The order of the calls is the mapping: the
 * first fills data column 1, the next column 2, so it has to follow the column order of the grid
 * definition that shows the rows. The bind_rows() overloads choose the binder by row type and pass
 * SetRows()'s result back unchanged.
 */
#include "views/grid_rows.h"

#include <string_view>

using report::DateTime;
using report::RowBinder;

namespace {

// An empty optional stays empty, so a missing date is handed on as missing and not as a date made
// of zeros.
std::optional<DateTime> toDateTime(const pb_optional_datetime& d) {
  if (!d) return std::nullopt;
  return DateTime{d->year, d->month, d->day, d->hour, d->minute, d->second};
}

}  // namespace

const RowBinder<s_libentry>& libentry_binder() {
  static const RowBinder<s_libentry> b = [] {
    RowBinder<s_libentry> r;
    // The text lambdas spell out a const reference as return type; a deduced one would copy the
    // string on each call. The casts fix the type a column receives: as uint32_t, an offset of
    // 0x80000000 reads as 2147483648 and not as a negative number.
    r.column([](const s_libentry& e) { return e.s_objecttype; })
        .column([](const s_libentry& e) { return e.s_filetype; })
        .column([](const s_libentry& e) -> const std::string& { return e.s_objectname; })
        .column([](const s_libentry& e) { return static_cast<int32_t>(e.i_comment_len); })
        .column([](const s_libentry& e) -> const std::string& { return e.s_comment; })
        .column([](const s_libentry& e) { return toDateTime(e.dt_node); })
        .column([](const s_libentry& e) { return toDateTime(e.dt_modified); })
        .column([](const s_libentry& e) { return toDateTime(e.dt_regenerate); })
        .column([](const s_libentry& e) { return e.i_blocks; })
        .column([](const s_libentry& e) { return e.l_size; })
        .column([](const s_libentry& e) { return static_cast<uint32_t>(e.ul_offset); })
        .column([](const s_libentry& e) -> const std::string& { return e.s_offset; })
        .column([](const s_libentry& e) { return static_cast<int32_t>(e.i_libversion); });
    return r;
  }();
  return b;
}

const RowBinder<s_xref_block>& xref_block_binder() {
  static const RowBinder<s_xref_block> b = [] {
    RowBinder<s_xref_block> r;
    // Every field as it is: the rows are shared with the grid and read in
    // place (the block type column shows the letter, nothing for none).
    r.field(&s_xref_block::l_blockid)
        .field(&s_xref_block::c_blocktype)
        .field(&s_xref_block::i_seq)
        .field(&s_xref_block::i_object_idx)
        .field(&s_xref_block::l_next_block)
        .field(&s_xref_block::l_next_block2);
    return r;
  }();
  return b;
}

const RowBinder<s_xref_libentry>& xref_libentry_binder() {
  static const RowBinder<s_xref_libentry> b = [] {
    RowBinder<s_xref_libentry> r;
    r.column([](const s_xref_libentry& x) { return static_cast<int32_t>(x.i_objectid); })
        .column([](const s_xref_libentry& x) -> const std::string& { return x.s_objectname; })
        .column([](const s_xref_libentry& x) { return static_cast<uint32_t>(x.l_first_block); });
    return r;
  }();
  return b;
}

const RowBinder<s_object_info>& object_info_binder() {
  static const RowBinder<s_object_info> b = [] {
    RowBinder<s_object_info> r;
    r.column([](const s_object_info& o) -> const std::string& { return o.s_library; })
        .column([](const s_object_info& o) -> const std::string& { return o.s_objectname; })
        .column([](const s_object_info& o) -> const std::string& { return o.s_username; })
        .column([](const s_object_info& o) -> const std::string& { return o.c_info; });
    return r;
  }();
  return b;
}

long bind_rows(report::Report& target, const std::vector<s_libentry>& rows) {
  return target.SetRows(rows, libentry_binder());
}
long bind_rows(report::Report& target, const std::vector<s_xref_block>& rows) {
  return target.SetRows(rows, xref_block_binder());
}
// grid_row_target::share_rows() comes here for s_xref_block; its other row types go through the
// reference overloads. The caller's share is moved on rather than copied.
long bind_rows(report::Report& target, std::shared_ptr<const std::vector<s_xref_block>> rows) {
  return target.SetRows(std::move(rows), xref_block_binder());
}
long bind_rows(report::Report& target, const std::vector<s_xref_libentry>& rows) {
  return target.SetRows(rows, xref_libentry_binder());
}
long bind_rows(report::Report& target, const std::vector<s_object_info>& rows) {
  return target.SetRows(rows, object_info_binder());
}
