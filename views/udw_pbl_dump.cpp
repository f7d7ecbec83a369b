#include "views/udw_pbl_dump.h"

#include <algorithm>

#include "engine/unv_library.h"
#include "services/unv_dw_sort_srv.h"
#include "views/busy_load.h"
#include "views/grid_rows.h"
#include "views/library_load.h"
#include "views/w_s_library_xref.h"

udw_pbl_dump::udw_pbl_dump(QWidget* parent) : udw_pbl_base(parent) {
  setObjectName(QStringLiteral("dw_lib_blocks"));
  setDataObject(QStringLiteral("dw_lib_dump_objects"));
}

unv_pbtypes* udw_pbl_dump::inv_pbtypes() {
  shared_objects* objects = shared::get();
  return objects ? &objects->inv_pbtypes : nullptr;
}

m_popup* udw_pbl_dump::im_popup() {
  shared_objects* objects = shared::get();
  return objects ? &objects->im_popup : nullptr;
}

int udw_pbl_dump::si_instance_cnt() {
  return shared::count();
}

void udw_pbl_dump::ue_reload() {
  udw_base::ue_reload();
  std::shared_ptr<unv_library> library = uf_library();
  if (!library || views::defer_while_busy(this, [this] { ue_reload(); })) return;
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

void udw_pbl_dump::ue_dumpblock() {
  const long row = GetRow();
  if (row < 1) return;
  const std::optional<double> offset = GetItemNumber(row, QStringLiteral("l_offset"));
  if (!offset) return;
  // The column holds an unsigned 32-bit offset; it is handed on as the
  // signed 32-bit offset the window reads with, bit for bit (a double beyond
  // the int32 range has no defined conversion).
  const double unsigned_offset = std::clamp(*offset, 0.0, 4294967295.0);
  uf_dump_block(static_cast<int32_t>(static_cast<uint32_t>(unsigned_offset)));
}

void udw_pbl_dump::ue_show_xref() {
  if (const std::shared_ptr<unv_library> library = uf_library())
    w_s_library_xref::uf_open(QString::fromStdString(library->uf_get_filename()));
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

void udw_pbl_dump::doubleclicked(int xpos, int ypos, long row, const QString& dwo) {
  udw_base::doubleclicked(xpos, ypos, row, dwo);
  emit dumpDoubleClicked();
}
