// Shows the print preview of a library's entry dump (or its cross-reference)
// as Data > Print Preview opens it from the program's frame, for looking at
// it and taking screenshots under Xvfb:
//
//   preview_demo FILE [--xref] [--zoom N] [--rulers] [--page N] [--fit h|w]
//                     [--dialog zoom|goto|options] [--hidden]
//
// --zoom and --page go through the zoom and go-to events, --rulers through
// the Ruler item, --fit through Full Height or Full Width; --dialog leaves
// the zoom, go-to or print options dialog open; --hidden opens the preview in
// its hidden mode (only the progress box shows). Printing goes to the PDF
// stand-in unless the system has a printer.

#include <QApplication>
#include <QTimer>

#include "platform/mdi/named_event.h"
#include "preview/m_printpreview.h"
#include "preview/udw_report.h"
#include "preview/w_printpreview.h"
#include "shell/vendrak.h"
#include "shell/w_genapp_frame.h"
#include "views/udw_pbl_dump.h"
#include "views/udw_pbl_xref.h"
#include "views/w_s_library_dump.h"
#include "views/w_s_library_xref.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) {
    qWarning(
        "usage: preview_demo FILE [--xref] [--zoom N] [--rulers] [--page N] [--fit h|w] "
        "[--dialog zoom|goto|options] [--hidden]");
    return 2;
  }
  const QString file = args[0];
  const auto after = [&](const char* flag) {
    const int i = args.indexOf(QString::fromLatin1(flag));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  const bool xref = args.contains("--xref");
  const bool rulers = args.contains("--rulers");
  const bool hidden = args.contains("--hidden");

  vendrak application;
  application.create();
  application.open({xref ? QString() : file});
  if (!gw_frame()) return 1;
  gw_frame()->showMaximized();

  QTimer::singleShot(500, [&] {
    report::grid::DataWindow* grid = nullptr;
    if (xref) {
      if (w_s_library_xref* sheet = w_s_library_xref::uf_open(file)) grid = sheet->dw_lib;
    } else if (auto* sheet = qobject_cast<w_s_library_dump*>(gw_frame()->activeSheet())) {
      grid = sheet->dw_lib_blocks;
    }
    if (!grid) return;
    w_printpreview* preview = nullptr;
    if (hidden) {
      s_w_printpreview parameter;
      parameter.apo_datasource = grid;
      parameter.s_command = QStringLiteral("invisible");
      preview = w_printpreview::uf_open(QVariant::fromValue(parameter), gw_frame());
    } else {
      grid->setFocus();
      platform::triggerEvent(grid, QStringLiteral("ue_printpreview"));
      preview = gw_frame()->findChild<w_printpreview*>();
    }
    if (!preview) return;
    QTimer::singleShot(300, [=] {
      if (hidden) return;
      if (rulers && !preview->menu()->m_ruler->isChecked()) preview->menu()->m_ruler->trigger();
      if (const QString zoom = after("--zoom"); !zoom.isEmpty())
        preview->dw_report->ue_dwn_zoom(zoom.toInt());
      if (const QString fit = after("--fit"); !fit.isEmpty()) preview->ue_dwn_zoom_full(fit);
      if (const QString page = after("--page"); !page.isEmpty())
        preview->ue_scroll_to_page(page.toInt());
      const QString dialog = after("--dialog");
      if (dialog == u"zoom") preview->ue_dlg_zoom();
      if (dialog == u"goto") preview->ue_dlg_goto_page();
      if (dialog == u"options")
        QTimer::singleShot(0, preview, [preview] { preview->ue_dlg_printoptions(); });
    });
  });
  const int result = app.exec();
  application.close();
  return result;
}
