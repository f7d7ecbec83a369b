/*
 * Locates the program's folder and settings file, then serves settings and the temporary folder to
 * callers. Both constructors first make is_inifile a full path and then share one last step that
 * creates the bridge, since later reads and writes of settings go through that path.
 */
#include "services/nvo_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/ini/profile.h"
#include "platform/os/os.h"
#include "services/n_appinfo.h"
#include "services/unv_filesystem.h"

// The current folder is set beforehand because uf_get_info leaves is_path untouched when the
// program cannot be determined.
nvo_app::nvo_app(QObject* parent) : QObject(parent), is_path(QDir::currentPath()) {
  uf_load_app_path();
  uf_finish_construction();
}

nvo_app::nvo_app(const QString& program_folder, QObject* parent) : QObject(parent) {
  is_path = QDir::fromNativeSeparators(program_folder);
  while (is_path.endsWith(QLatin1Char('/'))) is_path.chop(1);
  is_inifile = is_path + QLatin1Char('/') + is_inifile;
  uf_finish_construction();
}

nvo_app::~nvo_app() = default;

void nvo_app::uf_finish_construction() {
  inv_dw_carver_ifc = std::make_unique<unv_dw_carver_ifc>();
  inv_dw_carver_ifc->of_set_app_mgr(this);
  inv_dw_carver_ifc->ue_load_cfg();
}

// Prefixes the folder to the bare file name in is_inifile, so a second call would prefix an
// already full path.
void nvo_app::uf_load_app_path() {
  n_appinfo info;
  if (info.uf_get_info(iul_handle, is_path, is_filename) == 1)
    is_inifile = is_path + QLatin1Char('/') + is_inifile;
}

// Only the bridge needs telling, as uf_profilestring reads the file at each call.
void nvo_app::ue_ini_changed() {
  inv_dw_carver_ifc->ue_load_cfg();
}

QString nvo_app::uf_profilestring(const QString& as_section, const QString& as_key,
                                  const QString& as_default) const {
  return platform::ini::profileString(is_inifile, as_section, as_key, as_default);
}

int nvo_app::uf_setprofilestring(const QString& as_section, const QString& as_key,
                                 const QString& as_value) {
  // The settings file is written where its links lead, never onto a library
  // nor through a link that may not be followed.
  const platform::os::WriteTarget target = platform::os::writeTarget(is_inifile);
  if (target.kind == platform::os::WriteTarget::Kind::Other ||
      unv_filesystem::uf_is_library_name(target.path))
    return -1;
  if (!QFileInfo::exists(is_inifile)) {
    // Append keeps the contents if the file has appeared since the test. A failed creation is not
    // reported here; the result of the write below decides.
    QFile create(is_inifile);
    if (create.open(QIODevice::WriteOnly | QIODevice::Append)) create.close();
  }
  return platform::ini::setProfileString(is_inifile, as_section, as_key, as_value) ? 1 : -1;
}

QString nvo_app::uf_get_vendrak_tempdir() {
  // The folder is tested on disk at each call, so one deleted while the program runs is not handed
  // out from the cache.
  if (!is_tempdir.isEmpty() && QFileInfo(is_tempdir).isDir()) return is_tempdir;
  const QString platform_temp = platform::os::tempFolder();
  if (!platform_temp.isEmpty()) is_tempdir = platform_temp;
  return is_tempdir;
}
