// Shows the cross-reference of a library in the program's frame, as the
// entry dump's XRef command opens it, for looking at it and taking
// screenshots:
//
//   xref_demo FILE [--maximized] [--popup ROW] [--fontsize] [--row ROW]
//
// --popup right-clicks row ROW of the cross-reference grid and leaves its
// pop-up menu open (--fontsize also opens the "Fontsize" sub-menu); --row
// makes ROW the current row and scrolls to it.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

#include "shell/vendrak.h"
#include "shell/w_genapp_frame.h"
#include "views/m_popup.h"
#include "views/udw_pbl_xref.h"
#include "views/w_s_library_xref.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) {
    qWarning("usage: xref_demo FILE [--maximized] [--popup ROW] [--fontsize] [--row ROW]");
    return 2;
  }
  const QString file = args[0];
  const bool maximized = args.contains("--maximized");
  const bool fontsize = args.contains("--fontsize");
  const auto number_after = [&](const char* flag) {
    const int i = args.indexOf(QString::fromLatin1(flag));
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toLong() : 0L;
  };
  const long popup_row = number_after("--popup");
  const long current_row = number_after("--row");

  vendrak application;
  application.create();
  application.open({file});
  if (!gw_frame()) return 1;
  gw_frame()->showMaximized();

  QTimer::singleShot(300, [&] {
    w_s_library_xref* sheet = w_s_library_xref::uf_open(file);
    if (!sheet) return;
    if (maximized) sheet->parentWidget()->showMaximized();
    udw_pbl_xref* dw = sheet->dw_lib;
    if (current_row > 0) {
      dw->SetRow(current_row);
      dw->ScrollToRow(current_row);
    }
    if (popup_row > 0) {
      QTimer::singleShot(300, [dw, popup_row, fontsize] {
        dw->SetRow(popup_row);
        udw_pbl_xref::im_popup()->mf_set_dw(dw);
        const QPoint at = dw->mapToGlobal(QPoint(dw->width() / 3, dw->height() / 3));
        udw_pbl_xref::im_popup()->mf_popup(at);
        if (fontsize) {
          QMenu* rows = udw_pbl_xref::im_popup()->m_rows();
          rows->setActiveAction(udw_pbl_xref::im_popup()->m_fontsize()->menuAction());
          udw_pbl_xref::im_popup()->m_fontsize()->popup(
              rows->mapToGlobal(rows->actionGeometry(rows->activeAction()).topRight()));
        }
      });
    }
  });
  const int result = app.exec();
  application.close();
  return result;
}
