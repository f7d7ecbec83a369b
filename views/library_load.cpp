#include "views/library_load.h"

#include <QFileInfo>
#include <QWidget>

#include "engine/unv_library.h"
#include "platform/file/file.h"
#include "views/busy_load.h"

namespace views {

namespace {

// What the user is told about a load of `filename` that gave `result`
// (under the title "FileOpen"); empty when there is nothing to tell.
QString message_for(int16_t result, const std::string& filename) {
  if (result == unv_library::k_unicode_format)
    return QString::fromStdString(filename) +
           QStringLiteral(
               " is a library in the Unicode format of PowerBuilder 10 and later, "
               "which Vendrak does not read.");
  if (result == unv_library::k_too_many_blocks) return too_many_blocks_text(filename);
  if (result != -1) return {};
  // A load also fails on a file that opens but holds no library; only a
  // file that cannot be opened is reported.
  const int16_t file = platform::file_open_read(filename);
  if (file > 0) {
    platform::file_close(file);
    return {};
  }
  return QStringLiteral("Cannot open file ") + QString::fromStdString(filename);
}

}  // namespace

QString too_many_blocks_text(const std::string& filename) {
  static_assert(unv_library::k_max_xref_blocks == 4'194'304);
  return QString::fromStdString(filename) +
         QStringLiteral(
             " could not be read: it has more blocks than a grid can hold (at most "
             "4,194,304, the blocks of 2 GiB).");
}

int16_t load_library(QWidget* grid, const QString& what, const std::string& filename,
                     const std::function<int16_t()>& load) {
  int16_t result = -1;
  {
    hourglass busy;
    const QString name = QFileInfo(QString::fromStdString(filename)).fileName();
    if (!run_busy(grid, QStringLiteral("Reading the %1 of %2 ...").arg(what, name),
                  QString::fromStdString(filename), [&] { result = load(); }))
      return k_load_threw;
  }
  if (const QString message = message_for(result, filename); !message.isEmpty())
    tell_when_idle(grid, message);
  return result;
}

}  // namespace views
