/*
 * Hands files to the desktop through a replaceable object, and tells document files from others.
 * Callers reach the object through current(), which prefers the pointer left by setCurrent and
 * otherwise builds one Qt-backed instance on first need. The document test works apart from that
 * object.
 */
#include "platform/ui/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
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

// The documents to look at, as the shared MIME database names them (an
// alias given here is taken as the name it stands for).
const char* const kDocumentTypes[] = {
    "text/plain",
    "text/csv",
    "text/tab-separated-values",
    "text/markdown",
    "text/x-log",
    "text/html",
    "application/xhtml+xml",
    "application/xml",
    "application/rtf",
    "application/pdf",
    "image/png",
    "image/jpeg",
    "image/gif",
    "image/bmp",
    "image/tiff",
    "image/webp",
    "image/svg+xml",
    "image/vnd.microsoft.icon",
};

// Equality, not inheritance, decides: a shell script's type derives from text/plain but equals no
// entry, so the answer is false.
bool isDocumentType(const QMimeDatabase& db, const QMimeType& type) {
  if (!type.isValid()) return false;
  for (const char* name : kDocumentTypes)
    if (db.mimeTypeForName(QString::fromLatin1(name)) == type) return true;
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

bool isDocumentFile(const QString& path, bool text_name) {
  const QMimeDatabase db;
  const bool name_is_document =
      isDocumentType(db, db.mimeTypeForFile(path, QMimeDatabase::MatchExtension)) ||
      (text_name && db.mimeTypesForFileName(QFileInfo(path).fileName()).isEmpty());
  // The content is examined only once the name has passed; a program renamed to notes.txt passes
  // by name and fails here.
  return name_is_document &&
         isDocumentType(db, db.mimeTypeForFile(path, QMimeDatabase::MatchContent));
}

}  // namespace platform
