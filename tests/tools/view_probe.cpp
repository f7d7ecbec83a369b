/*
 * Command dispatcher of the probe: main() looks up the first argument in k_commands, builds the
 * program's services and the scripted Ui, and hands the remaining arguments to the chosen command.
 * The commands reach that same Ui through ui(), to queue answers and read back messages. What the
 * command returns becomes the exit code; a missing or unknown command word prints the usage and
 * gives 2.
 */
#include "tests/tools/view_probe.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>

#include "services/nvo_app.h"
#include "shell/app_context.h"

namespace view_probe {

testing_support::FakeUi& ui() {
  static testing_support::FakeUi instance;
  return instance;
}

}  // namespace view_probe

namespace {

struct command {
  const char* name;
  const char* usage;
  int (*run)(const QStringList& args);
};

constexpr command k_commands[] = {
    {"export", "export FILE ENTRY OUT", view_probe::run_export},
    {"source", "source FILE ENTRY", view_probe::run_source},
    {"filemon", "filemon LOG", view_probe::run_filemon},
    {"objectinfo", "objectinfo FILE", view_probe::run_objectinfo},
    {"edit", "edit FILE OUT", view_probe::run_edit},
    {"report", "report FILE [--print]", view_probe::run_report},
};

int usage() {
  std::fputs("usage:\n", stderr);
  for (const command& c : k_commands) std::fprintf(stderr, "  view_probe %s\n", c.usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to precede QApplication, which loads its platform plugin on construction; a value set by
  // the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) return usage();
  const command* chosen = nullptr;
  for (const command& c : k_commands)
    if (args[0] == QLatin1String(c.name)) chosen = &c;
  if (!chosen) return usage();

  // The program's services on a settings folder of this run, so that nothing
  // the probe does reaches the user's settings.
  QTemporaryDir settings;
  if (!settings.isValid()) return 1;
  // Declared after the settings folder, so it is destroyed first, while the folder still exists.
  app_context context(std::make_unique<nvo_app>(settings.path()));
  platform::Ui::setCurrent(&view_probe::ui());
  view_probe::ui().on_message = [](const platform::MessageBoxCall& m) {
    std::fprintf(stderr, "message \"%s\": %s\n", qPrintable(m.title), qPrintable(m.text));
  };
  const int rc = chosen->run(args.mid(1));
  platform::Ui::setCurrent(nullptr);
  return rc;
}
