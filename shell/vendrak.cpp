#include "shell/vendrak.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "platform/instance/single_instance_lock.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_stringf.h"
#include "shell/unv_mnu_srv.h"
#include "shell/w_dde_client.h"
#include "shell/w_genapp_frame.h"

unv_mnu_srv* gnv_mnu_srv = nullptr;
w_genapp_frame* gw_frame = nullptr;

vendrak::vendrak(QObject* parent) : QObject(parent) {}

void vendrak::create() {
  QCoreApplication::setApplicationName(QStringLiteral("vendrak"));
}

void vendrak::open(const QStringList& arguments) {
  const QString commandline = arguments.isEmpty() ? QString(QLatin1String("")) : arguments.first();
  if (is_running(cs_mutex_name)) {
    w_dde_client client(is_ddeappname, il_handover_wait_ms);
    client.open(commandline);
    return;
  }
  gnv_app = new nvo_app();
  gnv_stringf = new unv_stringf();
  if (!gnv_mnu_srv) gnv_mnu_srv = new unv_mnu_srv();

  auto* frame = new w_genapp_frame();
  gw_frame = frame;
  // Maximized; where no window manager maximizes it (a bare X server), it
  // still takes the whole screen.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    frame->setGeometry(screen->availableGeometry());
  frame->showMaximized();
  frame->activateWindow();
  if (!frame->open(is_ddeappname, commandline.trimmed().isEmpty() ? QString() : commandline))
    gw_frame = nullptr;  // it closed itself and goes away
}

bool vendrak::is_running(const QString& as_mutex_name) {
  return platform::SingleInstanceLock::alreadyHeld(as_mutex_name);
}

void vendrak::close() {
  delete gnv_stringf;
  gnv_stringf = nullptr;
  delete gnv_app;
  gnv_app = nullptr;
}
