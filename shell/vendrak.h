#pragma once
// The application object: start-up and close of the program, the
// single-instance test and the program's global references.
//
//   vendrak app;  app.create();  app.open(arguments);  (event loop)  app.close();
//
// open() decides whether this start is the only running copy (the named lock
// "Vendrak8 by Harnwexel"). The first copy makes the application's context,
// which creates the global services (gnv_app, gnv_stringf, gnv_mnu_srv, in
// this order), and opens the frame; a further copy hands its file to the
// running copy (w_dde_client) and opens nothing. The application object owns
// the context: close() destroys gnv_stringf and gnv_app, and gnv_mnu_srv goes
// with the application object at the end of the program.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "shell/app_context.h"

class unv_mnu_srv;
class w_genapp_frame;

// The menu-command service (owned by the application's context); null
// outside its life.
extern unv_mnu_srv* gnv_mnu_srv;
// The frame while it is open: it registers itself when it has opened and
// unregisters when it closes or is destroyed (platform/mdi/mdi.h). Null
// before and after.
w_genapp_frame* gw_frame();

class vendrak : public QObject {
  Q_OBJECT

 public:
  explicit vendrak(QObject* parent = nullptr);

  // The service name of the hand-over channel.
  const QString is_ddeappname = QStringLiteral("murgalith");
  // The single-instance lock.
  static inline const QString cs_mutex_name = QStringLiteral("Vendrak8 by Harnwexel");

  // Sets the application name.
  void create();
  // Start-up with the program's arguments (without the program itself). The
  // file to open is the first argument, whole as the system split it.
  void open(const QStringList& arguments);
  // True when another running copy holds the lock `as_mutex_name`.
  bool is_running(const QString& as_mutex_name);
  // Destroys gnv_stringf and gnv_app when they exist.
  void close();

  // How long a further copy keeps trying to reach the running copy (which
  // may still be starting up) before it gives up.
  int il_handover_wait_ms = 5000;

 private:
  std::unique_ptr<app_context> inv_context;
};
