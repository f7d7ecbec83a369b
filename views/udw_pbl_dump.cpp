#include "views/udw_pbl_dump.h"

#include <algorithm>
#include <string>

#include "controls/w_lib_notepad.h"
#include "engine/unv_library.h"
#include "engine/unv_rawdata_reader.h"
#include "platform/mdi/mdi.h"
#include "platform/os/os.h"
#include "platform/ui/desktop.h"
#include "platform/ui/ui.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_dw_carver_ifc.h"
#include "services/unv_dw_sort_srv.h"
#include "services/unv_filesystem.h"
#include "views/busy_load.h"
#include "views/grid_rows.h"
#include "views/library_export.h"
#include "views/library_load.h"
#include "views/w_s_library_xref.h"

namespace {

const QString kExportTitle = QStringLiteral("Export");

// The first data block's offset in `row`: the column holds an unsigned
// 32-bit offset, handed on as the signed 32-bit offset the readers take, bit
// for bit (a double beyond the int32 range has no defined conversion).
std::optional<int32_t> first_block(const report::grid::DataWindow& grid, long row) {
  const std::optional<double> offset = grid.report().GetItemNumber(row, QStringLiteral("l_offset"));
  if (!offset) return std::nullopt;
  const double unsigned_offset = std::clamp(*offset, 0.0, 4294967295.0);
  return static_cast<int32_t>(static_cast<uint32_t>(unsigned_offset));
}

// The part of an entry's name after its last slash or backslash: a file of
// that name always lands in the folder it is written to.
QString last_component(const QString& name) {
  const qsizetype slash =
      std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  return name.mid(slash + 1);
}

void tell(const QString& text) {
  platform::Ui::current().messageBox(kExportTitle, text, platform::Icon::Exclamation,
                                     platform::Buttons::OK, 1);
}

}  // namespace

udw_pbl_dump::udw_pbl_dump(QWidget* parent) : udw_pbl_base(parent) {
  setObjectName(QStringLiteral("dw_lib_blocks"));
  report().setDataObject(QStringLiteral("dw_lib_dump_objects"));
  // The user may split the rows into two panes that scroll sideways apart.
  setHSplitScroll(true);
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
  const long row = report().GetRow();
  if (row < 1) return;
  if (const std::optional<int32_t> offset = first_block(*this, row)) uf_dump_block(*offset);
}

void udw_pbl_dump::ue_show_xref() {
  if (const std::shared_ptr<unv_library> library = uf_library())
    w_s_library_xref::uf_open(QString::fromStdString(library->uf_get_filename()));
}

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
  data = QByteArray(blob.data(), static_cast<qsizetype>(blob.size()));
  return true;
}

void udw_pbl_dump::ue_export() {
  if (views::defer_while_busy(this, [this] { ue_export(); })) return;
  const long row = report().GetRow();
  if (row < 0) return;
  QByteArray data;
  const std::optional<row_entry> entry = uf_row_entry(row);
  if (entry && uf_read_entry_data(*entry, data)) {
    QByteArray file = data;
    if (inv_pbtypes()->uf_is_exportable_extension(entry->name.right(4).toLower().toStdString())) {
      file = "$PBExportHeader$" + entry->name.toLatin1() + "\r\n";
      if (entry->comment_len >= 1) {
        file += "$PBExportComments$" + data.left(entry->comment_len) + "\r\n" +
                data.mid(entry->comment_len);
      } else {
        file += data;
      }
    }
    const QString name = last_component(entry->name);
    unv_filesystem().uf_blob_saveas(name, name, file);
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
  // The configured folder; else a folder of this run's own in the temporary
  // folder, never the shared folder itself, where anyone could have put a
  // file or a link of the same name beforehand.
  QString folder = gnv_app ? gnv_app->uf_profilestring(unv_dw_carver_ifc::ics_dw_carver_section,
                                                       unv_dw_carver_ifc::ics_dw_carver_tempdir,
                                                       QStringLiteral(""))
                           : QString();
  if (folder.isEmpty()) folder = platform::os::privateRunFolder();
  if (folder.isEmpty()) folder = QStringLiteral("./");
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');

  const QString name = last_component(entry->name);
  const QString path = folder + name;
  // A link in the file's place is not written through: in a shared folder
  // it may lead anywhere.
  const bool plain_name = !name.isEmpty() && name != QLatin1String(".") &&
                          name != QLatin1String("..") &&
                          platform::os::writeTarget(path).path == path;
  const bool written = plain_name && unv_filesystem().uf_filewrite(path, data, false) == 1;
  setFocus();
  if (!written) {
    // A library name has been refused with its own message.
    if (!unv_filesystem::uf_reaches_library(path))
      tell(QStringLiteral("The file ") + path + QStringLiteral(" could not be written."));
    return;
  }
  platform::mdi::Frame* frame = platform::mdi::frame();
  auto tell_written = [frame, &path](const QString& how) {
    if (frame) frame->setMicrohelp(path + how);
  };
  // Only a document to look at is handed to the desktop: the handler of any
  // other type may run the file. An exported source is text under a name of
  // its own kind.
  const bool source =
      inv_pbtypes()->uf_is_exportable_extension(name.right(4).toLower().toStdString());
  if (!platform::isDocumentFile(path, source)) {
    tell_written(QStringLiteral(" written; a file of this type is not opened."));
    return;
  }
  if (platform::Desktop::current().openFile(path))
    tell_written(QStringLiteral(" written and opened."));
  else
    tell_written(QStringLiteral(" written; the desktop did not open it."));
}

void udw_pbl_dump::ue_viewsource() {
  if (views::defer_while_busy(this, [this] { ue_viewsource(); })) return;
  const long row = report().GetRow();
  if (row < 0) return;
  const QString name = report().GetItemString(row, QStringLiteral("objectname"));
  const std::shared_ptr<unv_library> library = uf_library();
  const QString filename = library ? QString::fromStdString(library->uf_get_filename()) : QString();
  const std::string extension = name.right(4).toLower().toStdString();
  const QString base = name.left(std::max<qsizetype>(0, name.size() - 4));
  QString text;
  if (const std::optional<libexporttype> type = inv_pbtypes()->uf_get_exporttype(extension)) {
    QString source;
    views::run_busy(this, QStringLiteral("Reading the source of ") + name + QStringLiteral(" ..."),
                    [&] { source = views::libraryExport(filename, base, *type); });
    text = QStringLiteral("$PBExportHeader$") + name + QStringLiteral("\r\n") + source;
  } else if (extension == ".dwo") {
    // The tool runs beside the window, which keeps painting, behind the busy
    // dialog; a run that took too long has been ended and reported, and
    // leaves nothing to show.
    const auto busy = [this, &name](const std::function<void()>& run) {
      views::run_busy(
          this, QStringLiteral("Extracting the source of ") + name + QStringLiteral(" ..."), run);
    };
    unv_dw_carver_ifc* carver = gnv_app ? gnv_app->inv_dw_carver_ifc.get() : nullptr;
    if (carver && carver->of_get_dw_source(filename, base, text, busy) != 1) return;
  } else {
    platform::Ui::current().messageBox(QStringLiteral("View Source"),
                                       QStringLiteral("No Source Object selected"));
    return;
  }
  if (w_lib_notepad* sheet = w_lib_notepad::uf_open()) sheet->wf_set_text(text, name);
}

void udw_pbl_dump::doubleclicked(int xpos, int ypos, long row, const QString& dwo) {
  udw_base::doubleclicked(xpos, ypos, row, dwo);
  emit dumpDoubleClicked();
}
