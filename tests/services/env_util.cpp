/*
 * Points TMPDIR elsewhere for a scope and moves whole files in and out for the tests; a failed
 * read gives empty bytes.
 */
#include "tests/services/env_util.h"

#include <QFile>

namespace services_test {

TmpDirEnv::TmpDirEnv(const QString& dir)
    : old_(qgetenv("TMPDIR")), had_(qEnvironmentVariableIsSet("TMPDIR")) {
  set(dir);
}

TmpDirEnv::~TmpDirEnv() {
  // An empty variable and an unset one are told apart, so both come back as they were.
  if (had_)
    qputenv("TMPDIR", old_);
  else
    qunsetenv("TMPDIR");
}

void TmpDirEnv::set(const QString& dir) {
  qputenv("TMPDIR", QFile::encodeName(dir));
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

}  // namespace services_test
