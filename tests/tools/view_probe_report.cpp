// view_probe's report command: FILE opened in an empty print preview as the
// preview's File > Open opens it (its open dialog answered with FILE), then
// its page and row counts, or the message it showed; with --print the
// toolbar's Print pressed, and what followed: each file dialog it asked
// (cancelled: the probe never chooses where to write), each message, and the
// status text. Only the "PDF file" printer is there, so nothing reaches a
// real printer.
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>

#include "platform/print/printers.h"
#include "preview/m_printpreview.h"
#include "preview/udw_report.h"
#include "preview/w_printpreview.h"
#include "preview/w_printpreview_status.h"
#include "tests/tools/view_probe.h"

namespace view_probe {

namespace {

void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

void print_line(const QString& line) {
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
}

// The messages shown since `from`; true when there was one.
bool print_messages(size_t from) {
  const auto& messages = ui().messages;
  for (size_t i = from; i < messages.size(); ++i)
    print_line(QStringLiteral("message \"%1\": %2").arg(messages[i].title, messages[i].text));
  return messages.size() > from;
}

}  // namespace

int run_report(const QStringList& args) {
  const bool press_print = args.size() == 2 && args[1] == QLatin1String("--print");
  if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && !press_print)) {
    std::fputs("usage: view_probe report FILE [--print]\n", stderr);
    return 2;
  }
  platform::print::setPrinterSource(platform::print::PrinterSource::PdfStandIn);
  QPointer<w_printpreview> frame = w_printpreview::uf_open(QVariant(), nullptr);
  settle();
  if (!frame) return 1;
  size_t messages = ui().messages.size();
  ui().file_answers.push_back({1, QFileInfo(args[0]).absoluteFilePath(), {}});
  frame->menu()->m_open->trigger();
  settle();
  if (print_messages(messages)) {
    delete frame.data();
    return 1;
  }
  print_line(QStringLiteral("pages %1").arg(frame->dw_report->report().PageCount()));
  print_line(QStringLiteral("rows %1").arg(frame->dw_report->report().RowCount()));
  if (press_print) {
    const size_t dialogs = ui().file_dialogs.size();
    messages = ui().messages.size();
    auto* button =
        qobject_cast<QToolButton*>(frame->menu()->toolbar->widgetForAction(frame->menu()->m_print));
    if (!button) return 1;
    button->click();
    settle();
    for (size_t i = dialogs; i < ui().file_dialogs.size(); ++i)
      print_line(QStringLiteral("dialog \"%1\": cancelled").arg(ui().file_dialogs[i].title));
    print_messages(messages);
    if (frame->iw_status)
      print_line(QStringLiteral("status ") + frame->iw_status->st_microhelp->text().trimmed());
  }
  delete frame.data();
  return 0;
}

}  // namespace view_probe
