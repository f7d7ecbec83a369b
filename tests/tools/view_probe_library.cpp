// view_probe's export and source commands: an entry-dump sheet on the library
// in the program's frame, the entry's row made the current row, and the row
// command run as the pop-up menu runs it.
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>
#include <memory>

#include "controls/w_lib_notepad.h"
#include "platform/mdi/mdi.h"
#include "shell/w_genapp_frame.h"
#include "tests/tools/view_probe.h"
#include "views/udw_pbl_dump.h"
#include "views/w_s_library_dump.h"

namespace view_probe {

namespace {

// The frame (registered, without the hand-over server of a started program)
// and an entry-dump sheet on FILE whose current row is ENTRY.
class session {
 public:
  bool open(const QString& file, const QString& entry) {
    sheet_ = w_s_library_dump::uf_open(file, &frame_);
    QCoreApplication::processEvents();
    if (!sheet_) return false;
    udw_pbl_dump& grid = *sheet_->dw_lib_blocks;
    for (long row = 1; row <= grid.report().RowCount(); ++row) {
      if (grid.report().GetItemString(row, QStringLiteral("objectname")) == entry) {
        grid.SetRow(row);
        return true;
      }
    }
    std::fprintf(stderr, "view_probe: %s holds no entry %s\n", qPrintable(file), qPrintable(entry));
    return false;
  }

  udw_pbl_dump& grid() { return *sheet_->dw_lib_blocks; }

  // The text editor sheets the commands opened.
  std::vector<w_lib_notepad*> notepads() const {
    std::vector<w_lib_notepad*> out;
    for (QMdiSubWindow* window : frame_.mdi_1->subWindowList())
      if (auto* sheet = qobject_cast<w_lib_notepad*>(window->widget())) out.push_back(sheet);
    return out;
  }

 private:
  w_genapp_frame frame_;
  platform::mdi::FrameRegistration registration_{&frame_};
  w_s_library_dump* sheet_ = nullptr;
};

}  // namespace

int run_export(const QStringList& args) {
  if (args.size() != 3) return 2;
  session s;
  if (!s.open(args[0], args[1])) return 1;
  // The save dialog is answered with OUT; a question whether to replace it
  // is answered Yes.
  ui().file_answers.push_back({1, QFileInfo(args[2]).absoluteFilePath(), {}});
  s.grid().ue_export();
  QCoreApplication::processEvents();
  if (!ui().file_answers.empty()) return 1;  // the dialog never came
  for (const platform::MessageBoxCall& m : ui().messages)
    if (!m.text.startsWith(QLatin1String("Do you want to replace "))) return 1;
  return QFileInfo::exists(args[2]) ? 0 : 1;
}

int run_source(const QStringList& args) {
  if (args.size() != 2) return 2;
  session s;
  if (!s.open(args[0], args[1])) return 1;
  s.grid().ue_viewsource();
  QCoreApplication::processEvents();
  const std::vector<w_lib_notepad*> sheets = s.notepads();
  if (sheets.size() != 1) return 1;
  // The editor's text as a plain-text save writes it.
  const QByteArray text = sheets.front()->wf_get_plain_text();
  std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
  return 0;
}

}  // namespace view_probe
