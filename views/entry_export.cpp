#include "views/entry_export.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/os/os.h"
#include "platform/ui/desktop.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_dw_carver_ifc.h"
#include "services/unv_filesystem.h"
#include "views/library_export.h"

namespace views {

namespace {

// The last four characters of an entry's name, in lower case: the
// extension that tells its kind.
std::string extension_of(const QString& name) {
  return name.right(4).toLower().toStdString();
}

}  // namespace

bool entry_export::isSource(const QString& name) const {
  return kinds_.uf_is_exportable_extension(extension_of(name));
}

QByteArray entry_export::exportFile(const QString& name, int16_t comment_len,
                                    const QByteArray& data) const {
  if (!isSource(name)) return data;
  QByteArray file = "$PBExportHeader$" + name.toLatin1() + "\r\n";
  if (comment_len >= 1)
    file += "$PBExportComments$" + data.left(comment_len) + "\r\n" + data.mid(comment_len);
  else
    file += data;
  return file;
}

QString entry_export::fileName(const QString& name) {
  const qsizetype slash =
      std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  return name.mid(slash + 1);
}

QString entry_export::runFolder() {
  QString folder = gnv_app ? gnv_app->uf_profilestring(unv_dw_carver_ifc::ics_dw_carver_section,
                                                       unv_dw_carver_ifc::ics_dw_carver_tempdir,
                                                       QStringLiteral(""))
                           : QString();
  if (folder.isEmpty()) folder = platform::os::privateRunFolder();
  if (folder.isEmpty()) folder = QStringLiteral("./");
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString entry_export::run_result::status() const {
  switch (result) {
    case outcome::written:
      return path + QStringLiteral(" written; a file of this type is not opened.");
    case outcome::opened:
      return path + QStringLiteral(" written and opened.");
    case outcome::not_opened:
      return path + QStringLiteral(" written; the desktop did not open it.");
    case outcome::not_written:
    case outcome::refused:
      break;
  }
  return QString();
}

QString entry_export::run_result::error() const {
  if (result != outcome::not_written) return QString();
  return QStringLiteral("The file ") + path + QStringLiteral(" could not be written.");
}

entry_export::run_result entry_export::exportAndRun(const QString& name,
                                                    const QByteArray& data) const {
  using outcome = run_result::outcome;
  const QString file = fileName(name);
  run_result run{runFolder() + file, outcome::not_written};
  // A link in the file's place is not written through: in a shared folder
  // it may lead anywhere.
  const bool plain_name = !file.isEmpty() && file != QLatin1String(".") &&
                          file != QLatin1String("..") &&
                          platform::os::writeTarget(run.path).path == run.path;
  if (!plain_name || unv_filesystem().uf_filewrite(run.path, data, false) != 1) {
    // A library's name has been refused with the write's own message.
    if (unv_filesystem::uf_reaches_library(run.path)) run.result = outcome::refused;
    return run;
  }
  // Only a document to look at is handed to the desktop: the handler of any
  // other type may run the file. An exported source is text under a name of
  // its own kind.
  if (!platform::isDocumentFile(run.path, isSource(file)))
    run.result = outcome::written;
  else if (platform::Desktop::current().openFile(run.path))
    run.result = outcome::opened;
  else
    run.result = outcome::not_opened;
  return run;
}

entry_export::source_text entry_export::viewSource(const QString& library, const QString& name,
                                                   const busy_runner& busy) const {
  using outcome = source_text::outcome;
  const std::string extension = extension_of(name);
  const QString base = name.left(std::max<qsizetype>(0, name.size() - 4));
  source_text shown{outcome::text, QString()};
  if (const std::optional<libexporttype> type = kinds_.uf_get_exporttype(extension)) {
    QString source;
    busy(QStringLiteral("Reading the source of ") + name + QStringLiteral(" ..."),
         [&] { source = libraryExport(library, base, *type); });
    shown.text = QStringLiteral("$PBExportHeader$") + name + QStringLiteral("\r\n") + source;
  } else if (extension == ".dwo") {
    // The tool's configuration messages show on this thread; only its run
    // goes behind the busy dialog. A run that took too long has been ended
    // and reported, and leaves nothing to show.
    const auto wait = [&busy, &name](const std::function<void()>& run) {
      busy(QStringLiteral("Extracting the source of ") + name + QStringLiteral(" ..."), run);
    };
    unv_dw_carver_ifc* carver = gnv_app ? gnv_app->inv_dw_carver_ifc.get() : nullptr;
    if (carver && carver->of_get_dw_source(library, base, shown.text, wait) != 1)
      shown.result = outcome::not_extracted;
  } else {
    shown.result = outcome::no_source;
  }
  return shown;
}

}  // namespace views
