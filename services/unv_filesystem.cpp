#include "services/unv_filesystem.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/os/os.h"
#include "platform/ui/ui.h"

namespace {

const QString kSaveTitle = QStringLiteral("Save");
// The dialog's filter is one text of description and pattern in turn, separated by commas, without
// a comma at the end.
const QString kSourceFilters =
    QStringLiteral("PB Object Sources (*.SR*),*.SR*,") + QStringLiteral("All Files (*.*),*.*");
const QString kMoreFilters = QStringLiteral("Text Files (*.txt),*.txt,") +
                             QStringLiteral("INI Files (*.ini),*.ini,") +
                             QStringLiteral("PB Resource Files (*.PBR),*.PBR,") +
                             QStringLiteral("PB Object Sources (*.SR*),*.SR*,") +
                             QStringLiteral("Batch Files (*.bat),*.bat");

void refuseLibraryName() {
  platform::Ui::current().messageBox(QStringLiteral("FileWrite"),
                                     QStringLiteral("This File Suffix is not allowed"),
                                     platform::Icon::Information, platform::Buttons::OK, 1);
}

// The replace question: 1 Yes, 2 No, 3 Cancel.
int askReplace(const QString& title, const QString& path) {
  return platform::Ui::current().messageBox(
      title, QStringLiteral("Do you want to replace ") + path + QStringLiteral("?"),
      platform::Icon::Question, platform::Buttons::YesNoCancel, 2);
}

}  // namespace

bool unv_filesystem::uf_is_library_name(const QString& as_filename) {
  return platform::os::isLibraryName(as_filename);
}

bool unv_filesystem::uf_reaches_library(const QString& as_filename) {
  // The second test catches a link such as "notes.txt" that leads to "app.pbl".
  return uf_is_library_name(as_filename) ||
         uf_is_library_name(platform::os::writeTarget(as_filename).path);
}

QString unv_filesystem::uf_make_tempfile(const QString& as_filename, const QString& as_suffix) {
  // A slash would turn the suffix into part of a path, and the copy would no longer be a plain
  // name in the temporary folder.
  if (as_suffix.contains(QLatin1Char('/'))) return QStringLiteral("");
  const QString copy = platform::os::copyToUniqueFile(as_filename, platform::os::tempFolder(),
                                                      QStringLiteral("VK"), as_suffix);
  return copy.isEmpty() ? QStringLiteral("") : copy;
}

bool unv_filesystem::uf_delete_file(const QString& as_filename) {
  return platform::os::deleteFile(as_filename);
}

bool unv_filesystem::uf_write_piece(QIODevice& file, const char* data, qsizetype size) {
  // A short write counts as a failure, just like an error.
  return file.write(data, size) == size;
}

int unv_filesystem::uf_filewrite(const QString& as_filename, const QByteArray& ablb_data,
                                 bool ab_append) {
  // The write goes to the file the name finally leads to, and only into a
  // regular file (or a new one): a link never carries it onto a library, and
  // a FIFO or a device is neither blocked on nor replaced by a file.
  const platform::os::WriteTarget target = platform::os::writeTarget(as_filename);
  // The name is tested before the kind of target, so a library name brings the message while other
  // unsuitable targets fail silently.
  if (uf_is_library_name(as_filename) || uf_is_library_name(target.path)) {
    refuseLibraryName();
    return -1;
  }
  if (target.kind == platform::os::WriteTarget::Kind::Other) return -1;
  const qsizetype length = ablb_data.size();
  // Rounds up: 32,765 bytes are one piece, 32,766 are two, and 70,000 are three of 32,765, 32,765
  // and 4,470 bytes.
  const qsizetype pieces =
      length <= ics_piece_size ? 1 : (length + ics_piece_size - 1) / ics_piece_size;
  // The limit is 32,767 * 32,765 = 1,073,610,755 bytes. It is tested before a file is opened, so a
  // blob that is too large leaves the target untouched.
  if (pieces > ics_max_pieces) return -1;

  auto writePieces = [&](QIODevice& file) {
    for (qsizetype k = 0; k < pieces; ++k) {
      const qsizetype offset = k * ics_piece_size;
      const qsizetype size = qMin(ics_piece_size, length - offset);
      if (size <= 0) break;  // an empty blob is one empty piece: nothing to write
      if (!uf_write_piece(file, ablb_data.constData() + offset, size)) return false;
    }
    return true;
  };

  // Appending works on the file itself, so pieces written before a failure stay in it.
  if (ab_append) {
    QFile file(target.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return -1;
    // The flush brings out a write error still hidden in the buffer before success is reported;
    // the error state is read once more after closing.
    const bool written = writePieces(file) && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError ? 1 : -1;
  }

  // The pieces go to a temporary file, and the target changes only when commit renames it into
  // place.
  QSaveFile file(target.path);
  if (!file.open(QIODevice::WriteOnly)) return -1;
  if (!writePieces(file)) {
    file.cancelWriting();
    return -1;
  }
  return file.commit() ? 1 : -1;
}

int unv_filesystem::uf_blob_saveas(const QString& as_filename, const QString& as_pathname,
                                   const QByteArray& albl_blob) {
  platform::Ui& ui = platform::Ui::current();
  ui.setPointer(platform::Pointer::HourGlass);
  QString path = as_pathname;
  QString file = as_filename;
  if (ui.getFileSaveName(kSaveTitle, path, file, QString(), kSourceFilters) < 1) return -1;

  // The question names the file that would be replaced: through a link, the
  // one it leads to.
  auto replaced = [](const QString& chosen) { return platform::os::writeTarget(chosen).path; };
  if (QFileInfo::exists(path)) {
    const int answer = askReplace(kSaveTitle, replaced(path));
    if (answer == 3) return -1;
    if (answer == 2) {
      // Ask for another name until it is new, agreed to, or cancelled.
      for (;;) {
        if (ui.getFileSaveName(kSaveTitle, path, file, QString(), kMoreFilters) < 1) return -1;
        if (!QFileInfo::exists(path)) break;
        const int again = askReplace(QStringLiteral("Quillcraft Notepad"), replaced(path));
        if (again == 3) return -1;
        if (again == 1) break;
      }
    }
  }

  ui.setPointer(platform::Pointer::HourGlass);
  if (uf_reaches_library(path)) {
    refuseLibraryName();
    return -1;
  }
  if (uf_filewrite(path, albl_blob, false) != 1) {
    ui.messageBox(kSaveTitle,
                  QStringLiteral("The file ") + path + QStringLiteral(" could not be written."),
                  platform::Icon::StopSign, platform::Buttons::OK, 1);
    return -1;
  }
  return 1;
}
