#pragma once
// The grids of the cross-reference as targets of the engine's row binding:
// the block rows into a grid of "dw_lib_xref_block", the object list into one
// of "dddw_lib_xref_objectid", field k of a row into data column k.

#include "engine/row_target.h"
#include "engine/s_xref_block.h"
#include "engine/s_xref_libentry.h"
#include "platform/dw/datawindow.h"

namespace views {

template <class Row>
class dw_row_target : public row_target<Row> {
 public:
  dw_row_target(platform::dw::DataWindow& dw, const platform::dw::RowBinder<Row>& binder)
      : dw_(dw), binder_(binder) {}
  void reset() override { dw_.Reset(); }
  void set_rows(const std::vector<Row>& rows) override { dw_.SetRows(rows, binder_); }

 private:
  platform::dw::DataWindow& dw_;
  const platform::dw::RowBinder<Row>& binder_;
};

// The binders of the two definitions.
const platform::dw::RowBinder<s_xref_block>& xref_block_binder();
const platform::dw::RowBinder<s_xref_libentry>& xref_libentry_binder();

class xref_block_target : public dw_row_target<s_xref_block> {
 public:
  explicit xref_block_target(platform::dw::DataWindow& dw)
      : dw_row_target(dw, xref_block_binder()) {}
};

class xref_libentry_target : public dw_row_target<s_xref_libentry> {
 public:
  explicit xref_libentry_target(platform::dw::DataWindow& dw)
      : dw_row_target(dw, xref_libentry_binder()) {}
};

}  // namespace views
