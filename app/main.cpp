// The program: the application object's start-up, the event loop while the
// frame is open, then the application's close.
#include <QApplication>
#include <QStringList>

#include "shell/vendrak.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vendrak application;
  application.create();
  application.open(QCoreApplication::arguments().mid(1));
  int result = 0;
  if (gw_frame()) result = app.exec();
  application.close();
  return result;
}
