#pragma once
// The cross-reference grid (control dw_lib of w_s_library_xref): one row for
// every whole 512-byte block of a library file, with its type, its place in
// its directory node, the object that owns it and its next blocks.
//
// Beside the block rows the grid keeps the object list in a hidden second grid
// on its sheet (idw_lib_xref_objectid, definition "dddw_lib_xref_objectid"),
// whose rows the drop-down of the column "objectid" shares, so that the
// column shows the owners' names. A right click opens the row pop-up menu,
// which all cross-reference grids share; the grid answers its raw block
// export, block dump and version-control commands.
//
// The single-block reader of the block dump is shared with the block dump
// window: it lives while either of them holds it, so no file stays open once
// both are gone.

#include <QPointer>
#include <cstdint>
#include <memory>

#include "views/udw_base.h"

class m_popup;
class unv_block_reader;
class unv_library;
class w_blockdump;

class udw_pbl_xref : public udw_base {
  Q_OBJECT

 public:
  explicit udw_pbl_xref(QWidget* parent = nullptr);
  ~udw_pbl_xref() override;

  // Lends the sheet's library reader (never destroyed here; null: none).
  void uf_set_library(unv_library* anv_library);

  // Reads the cross-reference again and shows it. A file that cannot be
  // opened is reported (views/library_load.h) and keeps the rows on show.
  // While another load runs, the reload waits until it has ended.
  Q_INVOKABLE void ue_reload() override;
  // Pops up the row pop-up menu for this grid at the pointer.
  Q_INVOKABLE void ue_popup();
  // The data chain that starts at the current row's block, saved raw.
  Q_INVOKABLE void ue_export();
  // Shows the current row's block in this grid's block dump window.
  Q_INVOKABLE void ue_dumpblock();
  // The version-control records of the library (PBL files only).
  Q_INVOKABLE void ue_object_info();

  // The hidden grid that holds the object list.
  platform::dw::DataWindow* idw_lib_xref_objectid = nullptr;
  // Created at the first block dump; shared with the block dump window.
  std::shared_ptr<unv_block_reader> inv_block_reader;
  QPointer<w_blockdump> iw_blockdump;

  unv_library* library() const { return inv_library; }

  // Shared by every cross-reference grid: the pop-up menu (null while no
  // grid exists) and the number of grids alive.
  static m_popup* im_popup;
  static int16_t si_instance_cnt;

 protected:
  void rbuttondown(int xpos, int ypos, long row, const QString& dwo) override;
  void getfocus() override;
  void editaction() override;

 private:
  unv_library* inv_library = nullptr;
};
