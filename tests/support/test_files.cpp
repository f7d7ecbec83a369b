/*
 * Reads and writes whole files through QFile, and polls /proc to see a process end.
 */
#include "tests/support/test_files.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace testing_support {

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

namespace {

bool ended(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  // "pid (name) state ...": the name may hold blanks and parentheses.
  const QByteArray line = stat.readAll();
  // The last parenthesis closes the name: in "12 (a) b) Z 1" the state Z stands two characters
  // after it.
  const qsizetype paren = line.lastIndexOf(')');
  return paren < 0 || line.mid(paren + 2, 1) == "Z";
}

}  // namespace

bool processEnded(qint64 pid, int wait_ms) {
  const QDeadlineTimer deadline(wait_ms);
  // The state is checked before the deadline, so a wait of 0 still looks once.
  while (!ended(pid)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

}  // namespace testing_support
