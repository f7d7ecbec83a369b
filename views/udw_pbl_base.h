#pragma once
// What the grids of the two library sheets share (the entry-dump grid
// udw_pbl_dump and the cross-reference grid udw_pbl_xref): the library
// reader their sheet lends them, the row pop-up menu that every grid of a
// class shares (a right click makes the row under the pointer current and
// pops it up), the version-control command and the grid's own block dump
// window with the block reader it lends it. The focus reports to the sheet
// are those of every grid of the views (udw_base).
//
// A grid class names its pop-up menu (uf_popup_menu) and the block a dump
// shows (its ue_dumpblock calls uf_dump_block with the file offset).

#include <QPointer>
#include <cstdint>
#include <memory>

#include "views/udw_base.h"

class m_popup;
class unv_block_reader;
class unv_library;
class w_blockdump;

class udw_pbl_base : public udw_base {
  Q_OBJECT

 public:
  // Lends the sheet's library reader: the grid reads through it while the
  // sheet keeps it, and never destroys it.
  void uf_set_library(const std::shared_ptr<unv_library>& anv_library);
  // The lent reader, or null once the sheet has let it go.
  unv_library* library() const { return inv_library.lock().get(); }

  // Pops up the row pop-up menu of this grid's class for this grid at the
  // pointer.
  Q_INVOKABLE void ue_popup();
  // The version-control records sheet of this library (PBLs only).
  Q_INVOKABLE void ue_object_info();

  // The block dump window of this grid while it is open, and the reader the
  // grid lends it (made at the first block dump). The window belongs to the
  // frame, not to the grid: it may outlive the sheet and goes on reading
  // through the reader, which lives while either of them holds it.
  QPointer<w_blockdump> iw_blockdump;
  std::shared_ptr<unv_block_reader> inv_block_reader;

 protected:
  explicit udw_pbl_base(QWidget* parent = nullptr);

  // The row pop-up menu that the grids of this class share.
  virtual m_popup* uf_popup_menu() const = 0;
  // Shows the 512 bytes at `al_offset` of the library in the grid's block
  // dump window: opened the first time, brought forward after.
  void uf_dump_block(int32_t al_offset);
  // The lent reader for a command, or null.
  std::shared_ptr<unv_library> uf_library() const { return inv_library.lock(); }

  void rbuttondown(int xpos, int ypos, long row, const QString& dwo) override;

 private:
  std::weak_ptr<unv_library> inv_library;
};
