#pragma once
// The entry-dump grid (control dw_lib_blocks of w_s_library_dump): one row
// per directory entry of the sheet's library, from the definition
// "dw_lib_dump_objects". It reports its focus to its sheet (ue_control_getfocus,
// ue_control_editaction), answers the tag event ue_reload, and carries the
// row commands of the pop-up menu.

#include <QPointer>
#include <memory>

#include "views/udw_base.h"

class m_popup;
class unv_block_reader;
class unv_library;
class unv_pbtypes;
class w_blockdump;

class udw_pbl_dump : public udw_base {
  Q_OBJECT

 public:
  explicit udw_pbl_dump(QWidget* parent = nullptr);
  ~udw_pbl_dump() override;

  // The sheet's library reader; lent, never destroyed here.
  void uf_set_library(unv_library* anv_library);

  // Loads the entry list from the library and applies the sort expression
  // (the saved one, or the one last chosen). A file that cannot be opened is
  // reported (views/library_load.h); the rows on show stay. While another
  // load runs, the reload waits until it has ended.
  Q_INVOKABLE void ue_reload() override;
  // The row pop-up menu.
  Q_INVOKABLE void ue_popup();
  // Row commands.
  // The block dump window at the current row's first data block.
  Q_INVOKABLE void ue_dumpblock();
  // The version-control records sheet of this library (PBLs only).
  Q_INVOKABLE void ue_object_info();
  // The cross-reference sheet of this library.
  Q_INVOKABLE void ue_show_xref();
  // Export of the current entry, export and run, view source.
  Q_INVOKABLE void ue_export();
  Q_INVOKABLE void ue_export_and_run();
  Q_INVOKABLE void ue_viewsource();

  // The block dump window of this grid while it is open.
  QPointer<w_blockdump> iw_blockdump;
  const std::shared_ptr<unv_block_reader>& block_reader() const { return inv_block_reader; }

  // Shared by all entry-dump grids: the number alive and the object kinds.
  static int16_t si_instance_cnt;
  static unv_pbtypes* inv_pbtypes;
  static m_popup* im_popup;  // the row pop-up menu

 signals:
  // A double-click on the grid, after the grid's own handling.
  void dumpDoubleClicked();

 protected:
  void getfocus() override;
  void editaction() override;
  void doubleclicked(int xpos, int ypos, long row, const QString& dwo) override;
  void rbuttondown(int xpos, int ypos, long row, const QString& dwo) override;

 private:
  unv_library* inv_library = nullptr;
  std::shared_ptr<unv_block_reader> inv_block_reader;
};
