#pragma once
// Row binding of the engine's arrays into the reports of the grids: field k
// of a structure into data column k of the report's definition. The engine's
// texts are raw bytes and are read as Latin-1. The cross-reference's block
// rows, which the engine shares, are read by the report in place (no copy);
// every other kind is copied into the report's store.
//
//   bind_rows(grid.report(), rows)                 sets the rows (replacing them);
//   grid_row_target<s_libentry> t(grid.report());  a row_target for the engine's loads.

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/row_target.h"
#include "engine/s_libentry.h"
#include "engine/s_object_info.h"
#include "engine/s_xref_block.h"
#include "engine/s_xref_libentry.h"
#include "report/report.h"

const report::RowBinder<s_libentry>& libentry_binder();
const report::RowBinder<s_xref_block>& xref_block_binder();
const report::RowBinder<s_xref_libentry>& xref_libentry_binder();
const report::RowBinder<s_object_info>& object_info_binder();

// The number of rows bound, -1 when the report's definition does not take them.
long bind_rows(report::Report& target, const std::vector<s_libentry>& rows);
long bind_rows(report::Report& target, const std::vector<s_xref_block>& rows);
long bind_rows(report::Report& target, const std::vector<s_xref_libentry>& rows);
long bind_rows(report::Report& target, const std::vector<s_object_info>& rows);
// Block rows the report keeps a share of and reads in place.
long bind_rows(report::Report& target, std::shared_ptr<const std::vector<s_xref_block>> rows);

// A grid's report, or a report of its own, as the target of an engine load:
// reset() empties it, set_rows() binds the rows, share_rows() too, without a
// copy where the report reads them in place.
template <class Row>
class grid_row_target : public row_target<Row> {
 public:
  explicit grid_row_target(report::Report& target) : report_(target) {}
  void reset() override { report_.Reset(); }
  void set_rows(const std::vector<Row>& rows) override { bind_rows(report_, rows); }
  void share_rows(std::shared_ptr<const std::vector<Row>> rows) override {
    if constexpr (std::is_same_v<Row, s_xref_block>)
      bind_rows(report_, std::move(rows));
    else
      bind_rows(report_, *rows);
  }

 private:
  report::Report& report_;
};
