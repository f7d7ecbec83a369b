#include "shell/vendrak.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "platform/instance/single_instance_lock.h"
#include "platform/mdi/mdi.h"
#include "shell/w_dde_client.h"
#include "shell/w_genapp_frame.h"

unv_mnu_srv* gnv_mnu_srv = nullptr;

w_genapp_frame* gw_frame() {
  platform::mdi::Frame* frame = platform::mdi::frame();
  return frame ? qobject_cast<w_genapp_frame*>(frame->frameWindow()) : nullptr;
}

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
  inv_context = std::make_unique<app_context>();

  auto* frame = new w_genapp_frame();
  // Maximized; where no window manager maximizes it (a bare X server), it
  // still takes the whole screen.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    frame->setGeometry(screen->availableGeometry());
  frame->showMaximized();
  frame->activateWindow();
  // A frame whose hand-over server cannot start closes itself and goes away.
  frame->open(is_ddeappname, commandline.trimmed().isEmpty() ? QString() : commandline);
}

bool vendrak::is_running(const QString& as_mutex_name) {
  return platform::SingleInstanceLock::alreadyHeld(as_mutex_name);
}

void vendrak::close() {
  if (inv_context) inv_context->close();
}
