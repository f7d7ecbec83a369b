// view_probe's edit command: FILE opened in the program's frame as File >
// Open opens it (the text editor sheet and its load), then saved as OUT as
// File > Save As saves it (the save dialog answered with OUT, a question
// whether to replace it with Yes), so that what a load and a save make of a
// file can be checked from outside. Exit code 0 when OUT was written; 1 when
// the load or the save told the user why not (the message on stderr); 2 for
// a FILE that does not open in the editor.
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>

#include "controls/w_lib_notepad.h"
#include "platform/mdi/mdi.h"
#include "shell/w_genapp_frame.h"
#include "tests/tools/view_probe.h"

namespace view_probe {

int run_edit(const QStringList& args) {
  if (args.size() != 2) {
    std::fputs("usage: view_probe edit FILE OUT\n", stderr);
    return 2;
  }
  const QString& file = args[0];
  if (w_genapp_frame::wf_sheet_kind(file) != w_genapp_frame::sheet_kind::notepad) {
    std::fprintf(stderr, "view_probe: %s opens as a library or a log, not in the editor\n",
                 qPrintable(file));
    return 2;
  }
  w_genapp_frame frame;
  platform::mdi::FrameRegistration registration{&frame};
  frame.wf_open_file(file);
  QCoreApplication::processEvents();
  const QList<QMdiSubWindow*> windows = frame.mdi_1->subWindowList();
  auto* sheet = windows.size() == 1 ? qobject_cast<w_lib_notepad*>(windows[0]->widget()) : nullptr;
  if (!sheet) return 1;
  if (!ui().messages.empty()) return 1;  // the load said why it showed nothing

  ui().file_answers.push_back({1, QFileInfo(args[1]).absoluteFilePath(), {}});
  sheet->ue_saveas();
  QCoreApplication::processEvents();
  if (!ui().file_answers.empty()) return 1;  // the dialog never came
  return sheet->ib_save_failed ? 1 : 0;
}

}  // namespace view_probe
