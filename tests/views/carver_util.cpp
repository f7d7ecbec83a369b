/*
 * Writes a shell script that understands the -dw, -o and -i options and enters it as the tool in
 * the settings of gnv_app, which must exist before the call.
 */
#include "tests/views/carver_util.h"

#include <QFile>

#include "services/globals.h"
#include "services/nvo_app.h"
#include "tests/support/test_files.h"

namespace views_test {

bool installStandInCarver(const QString& folder) {
  const QString tool = folder + QStringLiteral("/carver.sh");
  // The script joins folder and name without a separator: -o /tmp/x/ with -dw d_list writes
  // /tmp/x/d_list.srd.
  if (!gnv_app || !testing_support::writeFile(
                      tool,
                      "#!/bin/sh\nwhile [ $# -gt 0 ]; do case \"$1\" in -dw) dw=$2; shift;; "
                      "-o) out=$2; shift;; -i) lib=$2; shift;; esac; shift; done\n"
                      "if [ \"$dw\" = d_hangs ]; then exec sleep 30; fi\n"
                      "printf 'release 6;\\r\\ndatawindow(name=%s) // %s' \"$dw\" \"$lib\" "
                      "> \"${out}${dw}.srd\"\n"))
    return false;
  // The script is started as a program, which needs the execute bit.
  QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  gnv_app->uf_setprofilestring(QStringLiteral("DW_Carver"), QStringLiteral("Location"), tool);
  gnv_app->uf_setprofilestring(QStringLiteral("DW_Carver"), QStringLiteral("TempDir"), folder);
  gnv_app->ue_ini_changed();
  return true;
}

}  // namespace views_test
