#include "views/udw_pbl_dump.h"

#include <QCursor>
#include <algorithm>

#include "controls/w_blockdump.h"
#include "engine/unv_block_reader.h"
#include "engine/unv_library.h"
#include "engine/unv_pbtypes.h"
#include "platform/mdi/mdi.h"
#include "platform/mdi/named_event.h"
#include "platform/ui/ui.h"
#include "services/unv_dw_sort_srv.h"
#include "views/busy_load.h"
#include "views/grid_rows.h"
#include "views/library_load.h"
#include "views/m_popup.h"
#include "views/view_hooks.h"
#include "views/w_s_library_xref.h"

int16_t udw_pbl_dump::si_instance_cnt = 0;
unv_pbtypes* udw_pbl_dump::inv_pbtypes = nullptr;
m_popup* udw_pbl_dump::im_popup = nullptr;

udw_pbl_dump::udw_pbl_dump(QWidget* parent) : udw_base(parent) {
  setObjectName(QStringLiteral("dw_lib_blocks"));
  setDataObject(QStringLiteral("dw_lib_dump_objects"));
  SetRowFocusIndicator(platform::dw::RowFocusIndicator::Hand);
  if (si_instance_cnt == 0) {
    inv_pbtypes = new unv_pbtypes();
    im_popup = new m_popup;
  }
  ++si_instance_cnt;
}

udw_pbl_dump::~udw_pbl_dump() {
  --si_instance_cnt;
  if (si_instance_cnt == 0) {
    delete inv_pbtypes;
    inv_pbtypes = nullptr;
    delete im_popup;
    im_popup = nullptr;
  }
}

void udw_pbl_dump::uf_set_library(unv_library* anv_library) {
  inv_library = anv_library;
}

void udw_pbl_dump::ue_reload() {
  udw_base::ue_reload();
  if (!inv_library || views::defer_while_busy(this, [this] { ue_reload(); })) return;
  unv_library* library = inv_library;
  const std::string filename = library->uf_get_filename();
  // The entries are read beside the window; they are bound here, on the
  // user-interface thread, as the load would have bound them.
  const int16_t li_rc = views::load_library(this, QStringLiteral("entries"), filename, [library] {
    return library->uf_load_library_dump_fast(nullptr);
  });
  // A library of the Unicode format leaves the grid empty; any other failure
  // leaves the rows on show.
  if (li_rc != 1 && li_rc != unv_library::k_unicode_format) return;
  grid_row_target<s_libentry> target(*this);
  target.reset();
  if (!library->uf_get_libentries().empty()) target.set_rows(library->uf_get_libentries());
  if (inv_dw_sort_srv) inv_dw_sort_srv->of_sort();
}

void udw_pbl_dump::ue_popup() {
  if (!im_popup) return;
  im_popup->mf_set_dw(this);
  im_popup->mf_popup(QCursor::pos());
}

void udw_pbl_dump::ue_dumpblock() {
  const long row = GetRow();
  if (row < 1 || !inv_library) return;
  const std::optional<double> offset = GetItemNumber(row, QStringLiteral("l_offset"));
  if (!offset) return;
  if (!inv_block_reader) inv_block_reader = std::make_shared<unv_block_reader>();
  inv_block_reader->uf_set_filename(inv_library->uf_get_filename());
  // A window of its own that belongs to the frame, not to this grid: it may
  // stay open after the sheet has closed.
  platform::mdi::Frame* frame = platform::mdi::frame();
  w_blockdump* window = w_blockdump::open(iw_blockdump, frame ? frame->frameWindow() : nullptr);
  if (!window) return;
  window->wf_set_block_reader(inv_block_reader);
  // The column holds an unsigned 32-bit offset; it is handed on as the
  // signed 32-bit offset the window reads with, bit for bit (a double beyond
  // the int32 range has no defined conversion).
  const double unsigned_offset = std::clamp(*offset, 0.0, 4294967295.0);
  window->wf_read_block(static_cast<int32_t>(static_cast<uint32_t>(unsigned_offset)));
}

void udw_pbl_dump::ue_object_info() {
  if (!inv_library) return;
  const QString name = QString::fromStdString(inv_library->uf_get_filename());
  if (name.right(3).toLower() != QLatin1String("pbl")) {
    platform::Ui::current().messageBox(
        QStringLiteral("Object Info"),
        QStringLiteral(
            "Object Info (Registered/Checked in/Checked out)\r\nis only available for PBLs"));
    return;
  }
  // The version-control sheet opens through the views' hook until it exists.
  views::hooks::open_object_info_sheet(name);
}

void udw_pbl_dump::ue_show_xref() {
  if (!inv_library) return;
  w_s_library_xref::uf_open(QString::fromStdString(inv_library->uf_get_filename()));
}

void udw_pbl_dump::ue_export() {
  // Hook: the entry export comes with the export commands.
}

void udw_pbl_dump::ue_export_and_run() {
  // Hook: export to the temporary folder and start comes with the export
  // commands.
}

void udw_pbl_dump::ue_viewsource() {
  // Hook: the source in a new w_lib_notepad comes with the export commands
  // and the text editor.
}

void udw_pbl_dump::getfocus() {
  platform::triggerEvent(GetParent(), QStringLiteral("ue_control_getfocus"));
}

void udw_pbl_dump::editaction() {
  platform::triggerEvent(GetParent(), QStringLiteral("ue_control_editaction"));
}

void udw_pbl_dump::doubleclicked(int xpos, int ypos, long row, const QString& dwo) {
  udw_base::doubleclicked(xpos, ypos, row, dwo);
  emit dumpDoubleClicked();
}

void udw_pbl_dump::rbuttondown(int xpos, int ypos, long row, const QString& dwo) {
  // The row under the pointer becomes current (over no row the current row
  // stays).
  if (row > 0) SetRow(row);
  udw_base::rbuttondown(xpos, ypos, row, dwo);
  ue_popup();
}
