// view_probe's export and source commands.
#include <cstdio>

#include "tests/tools/view_probe.h"

namespace view_probe {

int run_export(const QStringList&) {
  std::fputs("view_probe export: this command is not there yet\n", stderr);
  return 2;
}

int run_source(const QStringList&) {
  std::fputs("view_probe source: this command is not there yet\n", stderr);
  return 2;
}

}  // namespace view_probe
