#pragma once
// The owner of the program's global services. The application's start-up
// makes one (vendrak::open, first copy only), which creates the services in
// start-up order: gnv_app (nvo_app), gnv_stringf (unv_stringf), gnv_mnu_srv
// (unv_mnu_srv, which registers itself as the menu routing of the sheets).
// close() destroys gnv_stringf and then gnv_app, as the application's close
// does; gnv_mnu_srv lives until the context goes, at the end of the program.
//
// The globals (services/globals.h, shell/vendrak.h) only point at what the
// context holds; nothing else creates or destroys these services. The frame
// is no service of the context: it registers itself while it is open
// (w_genapp_frame::open), and gw_frame() answers it.

#include <memory>

class nvo_app;
class unv_mnu_srv;
class unv_stringf;

class app_context {
 public:
  // The services of the running program.
  app_context();
  // With `app` as the application manager (a test's, on a folder of its own).
  explicit app_context(std::unique_ptr<nvo_app> app);
  ~app_context();
  app_context(const app_context&) = delete;
  app_context& operator=(const app_context&) = delete;

  // Destroys gnv_stringf and gnv_app, in this order; again: nothing.
  void close();

 private:
  std::unique_ptr<nvo_app> inv_app;
  std::unique_ptr<unv_stringf> inv_stringf;
  std::unique_ptr<unv_mnu_srv> inv_mnu_srv;
};
