/*
 * Connects a library grid to its shared row menu, the object info sheet and its block dump window.
 * The library is held weakly: each command locks it for its own duration and copes with a null
 * result.
 */
#include "views/udw_pbl_base.h"

#include <QCursor>

#include "controls/w_blockdump.h"
#include "engine/unv_block_reader.h"
#include "engine/unv_library.h"
#include "platform/mdi/mdi.h"
#include "platform/ui/ui.h"
#include "views/m_popup.h"
#include "views/w_s_library_object_info.h"

udw_pbl_base::udw_pbl_base(QWidget* parent) : udw_base(parent) {
  SetRowFocusIndicator(report::grid::RowFocusIndicator::Hand);
}

void udw_pbl_base::uf_set_library(const std::shared_ptr<unv_library>& anv_library) {
  inv_library = anv_library;
}

void udw_pbl_base::ue_popup() {
  m_popup* menu = uf_popup_menu();
  if (!menu) return;
  // The menu is shared, so it must be pointed at this grid before it opens; otherwise its commands
  // would go to the grid that used it last.
  menu->mf_set_dw(this);
  menu->mf_popup(QCursor::pos());
}

void udw_pbl_base::ue_object_info() {
  const std::shared_ptr<unv_library> library = uf_library();
  const QString name = library ? QString::fromStdString(library->uf_get_filename()) : QString();
  // The case is ignored, so "APP.PBL" passes. Without a library the name is empty and ends in the
  // same message.
  if (name.right(3).toLower() != QLatin1String("pbl")) {
    platform::Ui::current().messageBox(
        QStringLiteral("Object Info"),
        QStringLiteral(
            "Object Info (Registered/Checked in/Checked out)\r\nis only available for PBLs"));
    return;
  }
  w_s_library_object_info::uf_open(name);
}

void udw_pbl_base::uf_dump_block(int32_t al_offset) {
  const std::shared_ptr<unv_library> library = uf_library();
  if (!library) return;
  if (!inv_block_reader) inv_block_reader = std::make_shared<unv_block_reader>();
  inv_block_reader->uf_set_filename(library->uf_get_filename());
  // A window of the frame; without a frame, of the window the grid is in.
  platform::mdi::Frame* frame = platform::mdi::frame();
  w_blockdump* dump = w_blockdump::open(iw_blockdump, frame ? frame->frameWindow() : window());
  // The window needs the reader, already set to the library's file, before it can read a block.
  dump->wf_set_block_reader(inv_block_reader);
  dump->wf_read_block(al_offset);
}

void udw_pbl_base::rbuttondown(int xpos, int ypos, long row, const QString& dwo) {
  // The row under the pointer becomes current (over no row the current row
  // stays).
  if (row > 0) SetRow(row);
  // The row was made current first because the menu's commands later act on GetRow().
  udw_base::rbuttondown(xpos, ypos, row, dwo);
  ue_popup();
}
