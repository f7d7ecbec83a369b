#include "views/udw_pbl_xref.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/unv_library.h"
#include "engine/unv_rawdata_reader.h"
#include "services/unv_filesystem.h"
#include "views/busy_load.h"
#include "views/grid_rows.h"
#include "views/library_load.h"

namespace {

// The block number of `row` (column "blockid"), or none.
std::optional<double> block_number(const report::grid::DataWindow& dw, long row) {
  if (row < 1 || row > dw.report().RowCount()) return std::nullopt;
  return dw.report().GetItemNumber(row, QStringLiteral("blockid"));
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

udw_pbl_xref::udw_pbl_xref(QWidget* parent) : udw_pbl_base(parent) {
  setObjectName(QStringLiteral("dw_lib"));
  report().setDataObject(QStringLiteral("dw_lib_xref_block"));
  objects_.setDataObject(QStringLiteral("dddw_lib_xref_objectid"));
}

void udw_pbl_xref::ue_reload() {
  udw_base::ue_reload();
  std::shared_ptr<unv_library> library = uf_library();
  if (!library || views::defer_while_busy(this, [this] { ue_reload(); })) return;
  const std::string filename = library->uf_get_filename();
  // The grid reads the engine's block rows in place: it lets go of them
  // while the load runs, so that the load may fill their memory again (and
  // the grid paints no rows that are being written).
  report().Reset();
  // A large file takes a while: the read runs beside the window, which keeps
  // painting; its result is the engine's own either way.
  const int16_t result = views::load_library(this, QStringLiteral("blocks"), filename,
                                             [library] { return library->uf_load_library_xref(); });
  // Whatever the load gave, the grid and the object list take the engine's
  // lists as they now are: after a file that could not be opened, those of
  // the last load. A load that threw (memory ran out) leaves both empty.
  objects_.ShareDataOff();
  objects_.Reset();
  if (result == views::k_load_threw) return;
  grid_row_target<s_xref_block> blocks(report());
  grid_row_target<s_xref_libentry> objects(objects_);
  library->uf_get_xref_data(&blocks, &objects);

  report::DataWindowChild* child = nullptr;
  if (report().GetChild(QStringLiteral("objectid"), child) == 1 && child)
    objects_.ShareData(*child);
}

void udw_pbl_xref::ue_export() {
  const long row = report().GetRow();
  if (row < 1) return;
  const std::optional<double> n = block_number(*this, row);
  if (!n) return;
  const std::optional<int32_t> offset = block_offset(*n);
  const std::shared_ptr<unv_library> library = uf_library();
  if (!offset || !library) return;
  const QString ls_name =
      QStringLiteral("Start_at_block_") + QString::number(static_cast<long long>(*n)) + ".raw";

  std::string blob;
  unv_rawdata_reader reader;
  if (reader.uf_get_data(library->uf_get_filename(), *offset, blob) == 1) {
    unv_filesystem fs;
    fs.uf_blob_saveas(ls_name, ls_name,
                      QByteArray(blob.data(), static_cast<qsizetype>(blob.size())));
  }
  setFocus();
}

void udw_pbl_xref::ue_dumpblock() {
  const long row = report().GetRow();
  if (row < 1) return;
  const std::optional<double> n = block_number(*this, row);
  if (!n || *n < 1) return;
  if (const std::optional<int32_t> offset = block_offset(*n)) uf_dump_block(*offset);
}
