#pragma once
// The block dump window: one 512-byte block of a library file in three panes
// (file offsets, hexadecimal bytes, characters; 16 bytes to a row), its fields
// coloured by block type, stepped through the file with the offset scroller.
//
// The window reads nothing by itself: a grid lends it its block reader and
// asks for a block by file offset.
//
//   QPointer<w_blockdump> iw_blockdump;                 // held by the grid
//   w_blockdump* w = w_blockdump::open(iw_blockdump, this);
//   w->wf_set_block_reader(inv_block_reader);          // std::shared_ptr
//   w->wf_read_block(offset);                          // 1, or -1: nothing changed
//
// The reader is shared: the window keeps it alive while it is open and lets it
// go when it closes, so that the grid and the window may close in any order.
// The panes show the file's bytes and are read-only; what they show comes
// from controls/blockdump_panes.h.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/blockdump_panes.h"
#include "controls/ucst_long_scroller.h"
#include "controls/ucst_ms_rte.h"
#include "engine/unv_long.h"
#include "platform/mdi/unv_mnu_ifc.h"
#include "services/class_shared.h"

class unv_block_reader;

class w_blockdump : public QWidget {
  Q_OBJECT

 public:
  // Background colours of the fields (0x00BBGGRR).
  static constexpr uint32_t col_blocktype = blockdump::col_blocktype;      // light green
  static constexpr uint32_t col_nextblock = blockdump::col_nextblock;      // light blue
  static constexpr uint32_t col_blocklength = blockdump::col_blocklength;  // light red
  static constexpr uint32_t col_pblver = blockdump::col_pblver;            // light yellow

  // The style list's items, in order.
  static const QStringList& styles();

  // Opens the window for `owner` into `window`, or, when `window` is open,
  // brings that one forward. The window is a top-level window owned by
  // `owner`'s window and deletes itself when it is closed.
  static w_blockdump* open(QPointer<w_blockdump>& window, QWidget* owner);

  explicit w_blockdump(QWidget* owner = nullptr);

  // Takes the reader for all later reads: the title becomes "Block Dump: "
  // and its file name, the scroller's maximum the file's length.
  void wf_set_block_reader(std::shared_ptr<unv_block_reader> anv_block_reader);
  // Reads the 512 bytes at `al_offset` and shows them: 1; -1 when no reader
  // was lent or no full block lies there, and nothing changes.
  Q_INVOKABLE int16_t wf_read_block(int32_t al_offset);
  // Fills the three panes with the whole rows of `ablb_block` (16 bytes each,
  // the first at file offset `al_offset`) and applies the style.
  void wf_show_block(uint32_t al_offset, int16_t ai_length, const std::string& ablb_block);
  // Colours the fields of the block on show for the style `as_style`.
  Q_INVOKABLE void wf_set_style(const QString& as_style);

  // Events. The window subscribes no tag event: while it is active every
  // subscribable menu item is off, and when it is gone the menu follows the
  // control that then has the focus (inv_mnu_ifc).
  Q_INVOKABLE void activate();
  Q_INVOKABLE int16_t uo_long_edit_ue_modified(int32_t al_value);
  Q_INVOKABLE void ddlb_style_selectionchanged(int index);

  uint32_t offset() const { return il_offset; }
  const QString& filename() const { return is_filename; }
  const std::shared_ptr<unv_block_reader>& reader() const { return inv_block_reader; }

  // The parts, in creation order.
  QCheckBox* cbx_autocolor;
  QComboBox* ddlb_style;
  ucst_ms_rte* uo_data;
  ucst_ms_rte* uo_hexdata;
  ucst_long_scroller* uo_long_edit;
  ucst_ms_rte* uo_offset;
  QFrame* sle_dummy;

  unv_mnu_ifc inv_mnu_ifc;

  // Shared by every block dump window while one lives: the number
  // formatter; and the number of windows alive.
  static unv_long* inv_long() { return shared::get(); }
  static int ii_instance_cnt() { return shared::count(); }

 protected:
  void changeEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void layoutParts();

  using shared = class_shared<w_blockdump, unv_long>;
  shared inv_shared;
  std::shared_ptr<unv_block_reader> inv_block_reader;
  uint32_t il_offset = 0;
  QString is_filename;
};
