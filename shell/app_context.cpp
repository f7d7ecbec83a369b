/*
 * Creates the services in a fixed order and publishes each through its global pointer; teardown
 * sets each global to null before destroying its service, so code run by a service's destructor
 * finds null there.
 */
#include "shell/app_context.h"

#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_stringf.h"
#include "shell/unv_mnu_srv.h"
#include "shell/vendrak.h"

app_context::app_context() : app_context(std::make_unique<nvo_app>()) {}

app_context::app_context(std::unique_ptr<nvo_app> app) {
  inv_app = std::move(app);
  gnv_app = inv_app.get();
  inv_stringf = std::make_unique<unv_stringf>();
  gnv_stringf = inv_stringf.get();
  inv_mnu_srv = std::make_unique<unv_mnu_srv>();
  gnv_mnu_srv = inv_mnu_srv.get();
}

app_context::~app_context() {
  close();
  gnv_mnu_srv = nullptr;
  inv_mnu_srv.reset();
}

void app_context::close() {
  gnv_stringf = nullptr;
  inv_stringf.reset();
  gnv_app = nullptr;
  inv_app.reset();
}
