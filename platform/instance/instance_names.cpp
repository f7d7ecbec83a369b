#include "platform/instance/instance_names.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace platform::instance {

namespace {
QString fileSafe(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                    (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                    (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                    c == QLatin1Char('_') || c == QLatin1Char('-');
    out += ok ? c : QLatin1Char('_');
  }
  return out;
}
}  // namespace

// A folder that only this user can enter: it exists (or is made), belongs to
// the user and grants nothing to group and others.
bool privateFolder(const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray native = QFile::encodeName(path);
  struct stat st {};
  // lstat does not follow a symbolic link, so a link at this path fails the S_ISDIR test below.
  if (lstat(native.constData(), &st) != 0) {
    if (mkdir(native.constData(), 0700) != 0) return false;
    if (lstat(native.constData(), &st) != 0) return false;
  }
  // Mode 0750 & 077 leaves 050 and is refused; 0700 leaves 0 and passes.
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

namespace {

// Makes the folders of `path` that are missing, each with mode 0700; true
// when `path` is a folder afterwards.
bool makeFolders(const QString& path) {
  const QString clean = QDir::cleanPath(path);
  qsizetype from = 1;
  for (;;) {
    const qsizetype slash = clean.indexOf(QLatin1Char('/'), from);
    const QByteArray part = QFile::encodeName(slash < 0 ? clean : clean.left(slash));
    struct stat st {};
    if (stat(part.constData(), &st) != 0 && (mkdir(part.constData(), 0700) != 0 && errno != EEXIST))
      return false;
    if (slash < 0) break;
    from = slash + 1;
  }
  return QFileInfo(clean).isDir();
}

// The fallback that no other user can take first, since it lies in the
// user's own home: $XDG_STATE_HOME/vendrak, else ~/.local/state/vendrak
// (XDG_STATE_HOME counts only when it is an absolute path). Empty without a
// home.
QString stateFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  if (!QDir::isAbsolutePath(base)) {
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) return {};
    base = home + QStringLiteral("/.local/state");
  }
  if (!makeFolders(base)) return {};
  return QDir::cleanPath(base) + QStringLiteral("/vendrak");
}

}  // namespace

QString runtimeDir() {
  QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!privateFolder(dir))
    dir = QDir::tempPath() + QStringLiteral("/vendrak-runtime-") + QString::number(geteuid());
  if (!privateFolder(dir)) dir = stateFolder();
  if (!privateFolder(dir)) return {};
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  return dir;
}

QString qualifiedName(const QString& name) {
  QString out = fileSafe(name);
  const QString instance = qEnvironmentVariable("VENDRAK_INSTANCE");
  // The name "app" with the instance "test 1" gives "app-test_1".
  if (!instance.isEmpty()) out += QLatin1Char('-') + fileSafe(instance);
  return out;
}

// Check runtimeDir() for empty first; otherwise the path would start at the root folder.
QString runtimePath(const QString& name, const QString& suffix) {
  return runtimeDir() + QLatin1Char('/') + qualifiedName(name) + suffix;
}

}  // namespace platform::instance
