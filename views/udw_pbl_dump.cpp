/*
 * Fills the entry grid from its library and carries out the commands on the current row: block
 * dump, cross-reference, export, export and run, and view source. A reload reads the entries on a
 * worker and then binds them to the report here. The export commands take name, offset and comment
 * length from the row through uf_row_entry(), read the bytes with uf_read_entry_data() and leave
 * the conversion to views::entry_export. Reload, both exports and view source first ask
 * defer_while_busy(), so that they do not start while another load is running.
 */
#include "views/udw_pbl_dump.h"

#include <algorithm>
#include <string>

#include "controls/w_lib_notepad.h"
#include "engine/unv_library.h"
#include "engine/unv_rawdata_reader.h"
#include "platform/mdi/mdi.h"
#include "platform/ui/ui.h"
#include "services/unv_dw_sort_srv.h"
#include "services/unv_filesystem.h"
#include "views/busy_load.h"
#include "views/entry_export.h"
#include "views/grid_rows.h"
#include "views/library_load.h"
#include "views/w_s_library_xref.h"

namespace {

const QString kExportTitle = QStringLiteral("Export");

// The first data block's offset in `row`: the column holds an unsigned
// 32-bit offset, handed on as the signed 32-bit offset the readers take, bit
// for bit (a double beyond the int32 range has no defined conversion).
std::optional<int32_t> first_block(const report::grid::DataWindow& grid, long row) {
  // A null cell gives no offset. An offset of 3000000000 passes the clamp unchanged, fits uint32_t
  // and comes out as -1294967296, the same 32 bits read as signed. The clamp keeps the conversion
  // from double within the range of uint32_t.
  const std::optional<double> offset = grid.report().GetItemNumber(row, QStringLiteral("l_offset"));
  if (!offset) return std::nullopt;
  const double unsigned_offset = std::clamp(*offset, 0.0, 4294967295.0);
  return static_cast<int32_t>(static_cast<uint32_t>(unsigned_offset));
}

void tell(const QString& text) {
  platform::Ui::current().messageBox(kExportTitle, text, platform::Icon::Exclamation,
                                     platform::Buttons::OK, 1);
}

}  // namespace

udw_pbl_dump::udw_pbl_dump(QWidget* parent) : udw_pbl_base(parent) {
  setObjectName(QStringLiteral("dw_lib_blocks"));
  // The name is found because the base constructor has already registered the definitions.
  // m_popup::mf_set_dw() compares against the same name to enable the entry-dump commands.
  report().setDataObject(QStringLiteral("dw_lib_dump_objects"));
  // The user may split the rows into two panes that scroll sideways apart.
  setHSplitScroll(true);
}

// The shared holder may be absent, and the pointer is then null; im_popup() follows the same rule.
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
  // When the call is deferred it ends here, and the lambda starts the command afresh later, so
  // library and file name are looked up again at that time.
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
  grid_row_target<s_libentry> target(report());
  // The old rows go first, so an empty entry list shows an empty grid without a call to
  // set_rows().
  target.reset();
  if (!library->uf_get_libentries().empty()) target.set_rows(library->uf_get_libentries());
  // Sorting has to follow the binding, since the new rows arrive in the order of the entry list.
  // The pointer is null for a sheet that attached no sort service.
  if (inv_dw_sort_srv) inv_dw_sort_srv->of_sort();
}

void udw_pbl_dump::ue_dumpblock() {
  const long row = report().GetRow();
  if (row < 1) return;
  if (const std::optional<int32_t> offset = first_block(*this, row)) uf_dump_block(*offset);
}

void udw_pbl_dump::ue_show_xref() {
  // Only the file name is handed on, not this grid's reader.
  if (const std::shared_ptr<unv_library> library = uf_library())
    w_s_library_xref::uf_open(QString::fromStdString(library->uf_get_filename()));
}

// Name and offset are required, and without either there is no entry. The comment length is
// optional: a null cell leaves it 0, and other values are held to the int16_t range, so 40000
// becomes 32767.
std::optional<udw_pbl_dump::row_entry> udw_pbl_dump::uf_row_entry(long al_row) const {
  const QString name = report().GetItemString(al_row, QStringLiteral("objectname"));
  const std::optional<int32_t> offset = first_block(*this, al_row);
  if (name.isEmpty() || !offset) return std::nullopt;
  const std::optional<double> comment =
      report().GetItemNumber(al_row, QStringLiteral("comment_len"));
  row_entry entry{name, *offset, 0};
  if (comment) entry.comment_len = static_cast<int16_t>(std::clamp(*comment, -32768.0, 32767.0));
  return entry;
}

bool udw_pbl_dump::uf_read_entry_data(const row_entry& entry, QByteArray& data) {
  const std::shared_ptr<unv_library> library = uf_library();
  // Starting at -1 sends a missing library, or work that did not get as far as a result, down the
  // same path as a failed read.
  int16_t rc = -1;
  std::string blob;
  if (library) {
    const std::string filename = library->uf_get_filename();
    views::run_busy(this, QStringLiteral("Reading ") + entry.name + QStringLiteral(" ..."), [&] {
      unv_rawdata_reader reader;
      rc = reader.uf_get_data(filename, entry.offset, blob);
    });
  }
  if (rc != 1) {
    tell(QStringLiteral("The data of ") + entry.name + QStringLiteral(" could not be read."));
    return false;
  }
  // The size is passed explicitly, so zero bytes within the data do not cut it short. On failure
  // the caller's array is left untouched.
  data = QByteArray(blob.data(), static_cast<qsizetype>(blob.size()));
  return true;
}

void udw_pbl_dump::ue_export() {
  if (views::defer_while_busy(this, [this] { ue_export(); })) return;
  const long row = report().GetRow();
  if (row < 0) return;
  QByteArray data;
  const std::optional<row_entry> entry = uf_row_entry(row);
  // A failed read has already been reported by uf_read_entry_data(); a row without an entry ends
  // quietly.
  if (entry && uf_read_entry_data(*entry, data)) {
    const QString name = views::entry_export::fileName(entry->name);
    unv_filesystem().uf_blob_saveas(
        name, name,
        views::entry_export(*inv_pbtypes()).exportFile(entry->name, entry->comment_len, data));
  }
  setFocus();
}

void udw_pbl_dump::ue_export_and_run() {
  if (views::defer_while_busy(this, [this] { ue_export_and_run(); })) return;
  const long row = report().GetRow();
  if (row < 0) return;
  const std::optional<row_entry> entry = uf_row_entry(row);
  QByteArray data;
  if (!entry || !uf_read_entry_data(*entry, data)) {
    setFocus();
    return;
  }
  const views::entry_export::run_result run =
      views::entry_export(*inv_pbtypes()).exportAndRun(entry->name, data);
  // The focus returns to the grid before anything is told. Error and status are independent of
  // each other, so one run can show both; the status needs a frame to appear in.
  setFocus();
  if (const QString error = run.error(); !error.isEmpty()) tell(error);
  platform::mdi::Frame* frame = platform::mdi::frame();
  if (const QString status = run.status(); frame && !status.isEmpty()) frame->setMicrohelp(status);
}

void udw_pbl_dump::ue_viewsource() {
  if (views::defer_while_busy(this, [this] { ue_viewsource(); })) return;
  const long row = report().GetRow();
  if (row < 0) return;
  const QString name = report().GetItemString(row, QStringLiteral("objectname"));
  const std::shared_ptr<unv_library> library = uf_library();
  const QString filename = library ? QString::fromStdString(library->uf_get_filename()) : QString();
  // The source is read, and the extraction tool runs, beside the window,
  // which keeps painting, behind the busy dialog.
  const views::entry_export::source_text source =
      views::entry_export(*inv_pbtypes())
          .viewSource(filename, name,
                      [this](const QString& label, const std::function<void()>& work) {
                        views::run_busy(this, label, work);
                      });
  switch (source.result) {
    case views::entry_export::source_text::outcome::no_source:
      platform::Ui::current().messageBox(QStringLiteral("View Source"),
                                         QStringLiteral("No Source Object selected"));
      return;
    // This outcome ends without a message here, unlike no_source; only the text outcome goes on to
    // the notepad.
    case views::entry_export::source_text::outcome::not_extracted:
      return;
    case views::entry_export::source_text::outcome::text:
      break;
  }
  if (w_lib_notepad* sheet = w_lib_notepad::uf_open()) sheet->wf_set_text(source.text, name);
}

void udw_pbl_dump::doubleclicked(int xpos, int ypos, long row, const QString& dwo) {
  udw_base::doubleclicked(xpos, ypos, row, dwo);
  // The signal carries no row and is emitted even when the double click hit none, so a receiver
  // has to ask the grid for its current row.
  emit dumpDoubleClicked();
}
