#include "platform/instance/instance_names.h"

#include <QDir>
#include <QStandardPaths>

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

QString runtimeDir() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  return dir;
}

QString qualifiedName(const QString& name) {
  QString out = fileSafe(name);
  const QString instance = qEnvironmentVariable("VENDRAK_INSTANCE");
  if (!instance.isEmpty()) out += QLatin1Char('-') + fileSafe(instance);
  return out;
}

QString runtimePath(const QString& name, const QString& suffix) {
  return runtimeDir() + QLatin1Char('/') + qualifiedName(name) + suffix;
}

}  // namespace platform::instance
