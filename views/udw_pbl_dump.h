#pragma once
// The entry-dump grid (control dw_lib_blocks of w_s_library_dump): one row
// per directory entry of the sheet's library, from the definition
// "dw_lib_dump_objects". It answers the tag event ue_reload and carries the
// row commands of the pop-up menu; the pop-up itself, the focus reports and
// the block dump window are those of every library grid (udw_pbl_base).

#include "engine/unv_pbtypes.h"
#include "services/class_shared.h"
#include "views/m_popup.h"
#include "views/udw_pbl_base.h"

class udw_pbl_dump : public udw_pbl_base {
  Q_OBJECT

 public:
  explicit udw_pbl_dump(QWidget* parent = nullptr);

  // Loads the entry list from the library and applies the sort expression
  // (the saved one, or the one last chosen). A file that cannot be opened is
  // reported (views/library_load.h); the rows on show stay. While another
  // load runs, the reload waits until it has ended.
  Q_INVOKABLE void ue_reload() override;
  // Row commands.
  // The block dump window at the current row's first data block.
  Q_INVOKABLE void ue_dumpblock();
  // The cross-reference sheet of this library.
  Q_INVOKABLE void ue_show_xref();
  // Export of the current entry, export and run, view source.
  Q_INVOKABLE void ue_export();
  Q_INVOKABLE void ue_export_and_run();
  Q_INVOKABLE void ue_viewsource();

  // Shared by all entry-dump grids while one lives: the object kinds and the
  // row pop-up menu; and the number of grids alive.
  static unv_pbtypes* inv_pbtypes();
  static m_popup* im_popup();
  static int si_instance_cnt();

 signals:
  // A double-click on the grid, after the grid's own handling.
  void dumpDoubleClicked();

 protected:
  m_popup* uf_popup_menu() const override { return im_popup(); }
  void doubleclicked(int xpos, int ypos, long row, const QString& dwo) override;

 private:
  struct shared_objects {
    unv_pbtypes inv_pbtypes;
    m_popup im_popup;
  };
  using shared = class_shared<udw_pbl_dump, shared_objects>;
  shared inv_shared;
};
