#include "tests/support/test_files.h"

#include <QFile>

namespace testing_support {

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool processEnded(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  // "pid (name) state ...": the name may hold blanks and parentheses.
  const QByteArray line = stat.readAll();
  const qsizetype paren = line.lastIndexOf(')');
  return paren < 0 || line.mid(paren + 2, 1) == "Z";
}

}  // namespace testing_support
