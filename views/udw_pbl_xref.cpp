#include "views/udw_pbl_xref.h"

#include <QCursor>
#include <QFileInfo>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "controls/w_blockdump.h"
#include "engine/unv_block_reader.h"
#include "engine/unv_library.h"
#include "engine/unv_rawdata_reader.h"
#include "platform/mdi/named_event.h"
#include "platform/ui/ui.h"
#include "services/unv_filesystem.h"
#include "views/busy_load.h"
#include "views/grid_rows.h"
#include "views/library_messages.h"
#include "views/m_popup.h"
#include "views/view_hooks.h"

int16_t udw_pbl_xref::si_instance_cnt = 0;
m_popup* udw_pbl_xref::im_popup = nullptr;

namespace {

// The block number of `row` (column "blockid"), or none.
std::optional<double> block_number(const platform::dw::DataWindow& dw, long row) {
  if (row < 1 || row > dw.RowCount()) return std::nullopt;
  return dw.GetItemNumber(row, QStringLiteral("blockid"));
}

// The file offset of block n, (n - 1) * 512; none when it lies outside the
// 32-bit offsets a library file can have.
std::optional<int32_t> block_offset(double n) {
  const double offset = std::trunc((std::trunc(n) - 1.0) * 512.0);
  if (!std::isfinite(offset) || offset < std::numeric_limits<int32_t>::min() ||
      offset > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(offset);
}

}  // namespace

udw_pbl_xref::udw_pbl_xref(QWidget* parent) : udw_base(parent) {
  setObjectName(QStringLiteral("dw_lib"));
  setDataObject(QStringLiteral("dw_lib_xref_block"));
  SetRowFocusIndicator(platform::dw::RowFocusIndicator::Hand);

  // The object list lives in a grid of its own on the sheet that is never
  // shown; without a sheet (a grid on its own) it hangs on the grid.
  idw_lib_xref_objectid = new platform::dw::DataWindow(parent ? parent : this);
  idw_lib_xref_objectid->setObjectName(QStringLiteral("idw_lib_xref_objectid"));
  idw_lib_xref_objectid->hide();
  idw_lib_xref_objectid->setDataObject(QStringLiteral("dddw_lib_xref_objectid"));

  if (si_instance_cnt == 0) im_popup = new m_popup;
  ++si_instance_cnt;
}

udw_pbl_xref::~udw_pbl_xref() {
  --si_instance_cnt;
  if (si_instance_cnt == 0) {
    delete im_popup;
    im_popup = nullptr;
  }
  // inv_block_reader goes with the grid; a block dump window that still shows
  // it keeps its own share until it closes.
}

void udw_pbl_xref::uf_set_library(unv_library* anv_library) {
  inv_library = anv_library;
}

void udw_pbl_xref::ue_reload() {
  udw_base::ue_reload();
  if (!inv_library || ib_loading) return;
  // Busy from here to the end, whichever way the load ends.
  struct busy_guard {
    bool& loading;
    explicit busy_guard(bool& b) : loading(b) {
      loading = true;
      platform::Ui::current().setPointer(platform::Pointer::HourGlass);
    }
    ~busy_guard() {
      platform::Ui::current().setPointer(platform::Pointer::Arrow);
      loading = false;
    }
  };
  int16_t li_rc = -1;
  const QString name = QString::fromStdString(inv_library->uf_get_filename());
  {
    busy_guard busy(ib_loading);
    // A large file takes a while: the read runs beside the window, which
    // keeps painting; its result is the engine's own either way.
    views::run_busy(this,
                    QStringLiteral("Reading the blocks of %1 ...").arg(QFileInfo(name).fileName()),
                    [lib = inv_library, &li_rc] { li_rc = lib->uf_load_library_xref(); });
    // Whatever the load gave, both grids take the engine's lists as they now
    // are: after a file that could not be opened, those of the last load.
    idw_lib_xref_objectid->ShareDataOff();
    idw_lib_xref_objectid->Reset();
    grid_row_target<s_xref_block> blocks(*this);
    grid_row_target<s_xref_libentry> objects(*idw_lib_xref_objectid);
    inv_library->uf_get_xref_data(&blocks, &objects);

    platform::dw::DataWindowChild* child = nullptr;
    if (GetChild(QStringLiteral("objectid"), child) == 1 && child)
      idw_lib_xref_objectid->ShareData(*child);
  }
  // The sheet's own first load shows no message: an unreadable file leaves
  // the grid empty under its path. A later reload that cannot open the file
  // would otherwise show the rows of the last load as if they were current,
  // so the user is told, as the entry dump does.
  const bool lb_reload = ib_loaded_once;
  ib_loaded_once = true;
  if (li_rc == -1 && lb_reload) {
    platform::Ui::current().messageBox(QStringLiteral("FileOpen"),
                                       QStringLiteral("Cannot open file ") + name,
                                       platform::Icon::Exclamation);
  }
  if (li_rc == unv_library::k_unicode_format) views::post_unicode_format_message(this, name);
}

void udw_pbl_xref::rbuttondown(int /*xpos*/, int /*ypos*/, long row, const QString& /*dwo*/) {
  if (row > 0) SetRow(row);
  platform::triggerEvent(this, QStringLiteral("ue_popup"));
}

void udw_pbl_xref::ue_popup() {
  if (!im_popup) return;
  im_popup->mf_set_dw(this);
  im_popup->mf_popup(QCursor::pos());
}

void udw_pbl_xref::ue_export() {
  const long row = GetRow();
  if (row < 1) return;
  const std::optional<double> n = block_number(*this, row);
  if (!n) return;
  const std::optional<int32_t> offset = block_offset(*n);
  if (!offset || !inv_library) return;
  const QString ls_name =
      QStringLiteral("Start_at_block_") + QString::number(static_cast<long long>(*n)) + ".raw";

  std::string blob;
  unv_rawdata_reader reader;
  if (reader.uf_get_data(inv_library->uf_get_filename(), *offset, blob) == 1) {
    unv_filesystem fs;
    fs.uf_blob_saveas(ls_name, ls_name,
                      QByteArray(blob.data(), static_cast<qsizetype>(blob.size())));
  }
  setFocus();
}

void udw_pbl_xref::ue_dumpblock() {
  const long row = GetRow();
  if (row < 1) return;
  const std::optional<double> n = block_number(*this, row);
  if (!n || *n < 1) return;
  const std::optional<int32_t> offset = block_offset(*n);
  if (!offset || !inv_library) return;

  if (!inv_block_reader) inv_block_reader = std::make_shared<unv_block_reader>();
  inv_block_reader->uf_set_filename(inv_library->uf_get_filename());
  // The window belongs to the frame, not to this grid: it may stay open after
  // the sheet has closed and goes on reading through the shared reader.
  w_blockdump* w = w_blockdump::open(iw_blockdump, window());
  w->wf_set_block_reader(inv_block_reader);
  w->wf_read_block(*offset);
}

void udw_pbl_xref::ue_object_info() {
  const QString ls_path =
      inv_library ? QString::fromStdString(inv_library->uf_get_filename()) : QString();
  if (ls_path.right(3).toLower() != QLatin1String("pbl")) {
    platform::Ui::current().messageBox(
        QStringLiteral("Object Info"),
        QStringLiteral("Object Info (Registered/Checked in/Checked out)\r\n"
                       "is only available for PBLs"));
    return;
  }
  views::hooks::open_object_info_sheet(ls_path);
}

void udw_pbl_xref::getfocus() {
  udw_base::getfocus();
  if (QWidget* sheet = GetParent())
    platform::triggerEvent(sheet, QStringLiteral("ue_control_getfocus"));
}

void udw_pbl_xref::editaction() {
  udw_base::editaction();
  if (QWidget* sheet = GetParent())
    platform::triggerEvent(sheet, QStringLiteral("ue_control_editaction"));
}
