/*
 * Reports the running program's process id, folder and file name, writing to the caller's
 * arguments only after the path has been split successfully.
 */
#include "services/n_appinfo.h"

#include <QCoreApplication>

#include "platform/os/os.h"

bool n_appinfo::uf_split_program_path(const QString& program_file, QString& as_path,
                                      QString& as_filename) {
  if (program_file.isEmpty()) return false;
  // "/opt/app/tool" gives "/opt/app" and "tool". Without a slash the index is -1, so the folder is
  // empty and the whole text is the name.
  const qsizetype slash = program_file.lastIndexOf(QLatin1Char('/'));
  as_path = program_file.left(slash < 0 ? 0 : slash);
  as_filename = program_file.mid(slash + 1);
  return true;
}

int n_appinfo::uf_get_info(uint32_t& aul_apphandle, QString& as_path, QString& as_filename) const {
  if (!QCoreApplication::instance()) return 1;
  const QString program = platform::os::programFilePath();
  QString path, filename;
  if (!uf_split_program_path(program, path, filename)) return 1;
  aul_apphandle = static_cast<uint32_t>(QCoreApplication::applicationPid());
  as_path = path;
  as_filename = filename;
  return 1;
}
