// view_probe's filemon and objectinfo commands.
#include <cstdio>

#include "tests/tools/view_probe.h"

namespace view_probe {

int run_filemon(const QStringList&) {
  std::fputs("view_probe filemon: this command is not there yet\n", stderr);
  return 2;
}

int run_objectinfo(const QStringList&) {
  std::fputs("view_probe objectinfo: this command is not there yet\n", stderr);
  return 2;
}

}  // namespace view_probe
