#pragma once
// The cross-reference grid (control dw_lib of w_s_library_xref): one row for
// every whole 512-byte block of a library file, with its type, its place in
// its directory node, the object that owns it and its next blocks.
//
// Beside the block rows the grid keeps the object list in a report of its
// own that no window shows (inv_lib_xref_objectid, definition
// "dddw_lib_xref_objectid"), whose rows the drop-down of the column
// "objectid" shares, so that the column shows the owners' names. It
// answers the raw block export and the block dump of the pop-up menu; the
// pop-up itself, the version-control command and the block dump window are
// those of every library grid (udw_pbl_base), the focus reports those of
// every grid of the views (udw_base).

#include "report/report.h"
#include "services/class_shared.h"
#include "views/m_popup.h"
#include "views/udw_pbl_base.h"

class udw_pbl_xref : public udw_pbl_base {
  Q_OBJECT

 public:
  explicit udw_pbl_xref(QWidget* parent = nullptr);

  // Reads the cross-reference again and shows it. A file that cannot be
  // opened is reported (views/library_load.h) and keeps the rows on show.
  // While another load runs, the reload waits until it has ended.
  Q_INVOKABLE void ue_reload() override;
  // The data chain that starts at the current row's block, saved raw.
  Q_INVOKABLE void ue_export();
  // Shows the current row's block in this grid's block dump window.
  Q_INVOKABLE void ue_dumpblock();

  // The object list: the report of "dddw_lib_xref_objectid" whose rows the
  // drop-down of "objectid" shares.
  const report::Report& inv_lib_xref_objectid() const { return objects_; }

  // Shared by every cross-reference grid while one lives: the row pop-up
  // menu; and the number of grids alive.
  static m_popup* im_popup() { return shared::get(); }
  static int si_instance_cnt() { return shared::count(); }

 protected:
  m_popup* uf_popup_menu() const override { return im_popup(); }

 private:
  using shared = class_shared<udw_pbl_xref, m_popup>;
  shared inv_shared;
  report::Report objects_;
};
