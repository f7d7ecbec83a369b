#include "platform/ui/desktop.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QUrl>

namespace platform {

namespace {

class QtDesktop : public Desktop {
 public:
  bool openFile(const QString& path) override {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  }
};

Desktop* g_current = nullptr;

// The types whose handler runs the file. Scripts of every language derive
// from application/x-executable in the shared MIME database; the last two
// names are those newer databases give Windows programs.
const char* const kLauncherTypes[] = {
    "application/x-desktop",
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-ms-dos-executable",
    "application/x-msi",
    "application/java-archive",
    "application/x-msdownload",
    "application/vnd.microsoft.portable-executable",
};

bool isLauncherType(const QMimeType& type) {
  if (!type.isValid()) return false;
  for (const char* name : kLauncherTypes)
    if (type.inherits(QString::fromLatin1(name))) return true;
  return false;
}

}  // namespace

Desktop& Desktop::current() {
  if (g_current) return *g_current;
  static QtDesktop default_desktop;
  return default_desktop;
}

void Desktop::setCurrent(Desktop* desktop) {
  g_current = desktop;
}

bool isLauncherFile(const QString& path) {
  const QMimeDatabase db;
  return isLauncherType(db.mimeTypeForFile(path, QMimeDatabase::MatchExtension)) ||
         isLauncherType(db.mimeTypeForFile(path, QMimeDatabase::MatchContent)) ||
         isLauncherType(db.mimeTypeForFile(path, QMimeDatabase::MatchDefault));
}

}  // namespace platform
