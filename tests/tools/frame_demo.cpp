// Drives the program's frame through a few steps, one every half second, for
// looking at it and taking screenshots under Xvfb:
//
//   frame_demo STEP...
//
// A step is a file name (opened as File > Open opens it) or one of
// --maximize and --restore (the active sheet), --cascade, --tile-vertical,
// --tile-horizontal, --layer (the Window menu's arrangements) and
// --activate N (the N-th sheet opened becomes the active one), --row N (the
// active entry dump's current row), --dumpblock (the block dump window of its
// current row), --viewsource (View Source of its current row), --objectinfo
// (its Ver. Control Info), --new (File > New), --preferences and --about
// (Tools > Preferences, Help > About).

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "shell/m_frame.h"
#include "shell/vendrak.h"
#include "shell/w_genapp_frame.h"
#include "views/udw_pbl_dump.h"
#include "views/w_s_library_dump.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList steps = QCoreApplication::arguments().mid(1);
  vendrak application;
  application.create();
  application.open({});
  if (!gw_frame()) return 1;

  int at = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (at >= steps.size() || !gw_frame()) {
      timer.stop();
      return;
    }
    const QString step = steps[at++];
    m_frame* menu = gw_frame()->menu();
    QMdiArea* area = gw_frame()->mdi_1;
    if (step == QLatin1String("--maximize")) {
      if (QMdiSubWindow* w = area->currentSubWindow()) w->showMaximized();
    } else if (step == QLatin1String("--restore")) {
      if (QMdiSubWindow* w = area->currentSubWindow()) w->showNormal();
    } else if (step == QLatin1String("--cascade")) {
      menu->m_cascade->trigger();
    } else if (step == QLatin1String("--tile-vertical")) {
      menu->m_tilevertical->trigger();
    } else if (step == QLatin1String("--tile-horizontal")) {
      menu->m_tilehorizontal->trigger();
    } else if (step == QLatin1String("--layer")) {
      menu->m_layer->trigger();
    } else if (step == QLatin1String("--dumpblock")) {
      if (auto* sheet = qobject_cast<w_s_library_dump*>(gw_frame()->activeSheet()))
        sheet->dw_lib_blocks->ue_dumpblock();
    } else if (step == QLatin1String("--objectinfo")) {
      if (auto* sheet = qobject_cast<w_s_library_dump*>(gw_frame()->activeSheet()))
        sheet->dw_lib_blocks->ue_object_info();
    } else if (step == QLatin1String("--preferences")) {
      menu->m_preferences->trigger();
    } else if (step == QLatin1String("--about")) {
      // Modal: it runs once this step has returned, and the steps after it
      // go on while it is open.
      QMetaObject::invokeMethod(menu->m_aboutsaltmere, &QAction::trigger, Qt::QueuedConnection);
    } else if (step == QLatin1String("--row") && at < steps.size()) {
      const long row = steps[at++].toLong();
      if (auto* sheet = qobject_cast<w_s_library_dump*>(gw_frame()->activeSheet()))
        sheet->dw_lib_blocks->SetRow(row);
    } else if (step == QLatin1String("--viewsource")) {
      if (auto* sheet = qobject_cast<w_s_library_dump*>(gw_frame()->activeSheet()))
        sheet->dw_lib_blocks->ue_viewsource();
    } else if (step == QLatin1String("--new")) {
      menu->m_new->trigger();
    } else if (step == QLatin1String("--activate") && at < steps.size()) {
      const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
      const int n = steps[at++].toInt();
      if (n >= 1 && n <= windows.size()) area->setActiveSubWindow(windows[n - 1]);
    } else {
      gw_frame()->wf_open_file(step);
    }
  });
  timer.start(500);
  const int rc = QApplication::exec();
  application.close();
  return rc;
}
