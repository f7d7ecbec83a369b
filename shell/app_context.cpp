/*
 * Creates the global services, publishes plain pointers to them and takes them down in a fixed
 * order. Each pointer is cleared before its object is destroyed, so code running during the
 * destruction finds null and not a dying object.
 */
#include "shell/app_context.h"

#include <QVariant>

#include "platform/mdi/mdi.h"
#include "preview/w_printpreview.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_stringf.h"
#include "shell/unv_mnu_srv.h"
#include "shell/vendrak.h"
#include "views/udw_base.h"

namespace {

// The grids' print preview: a preview frame of the main frame (of the
// grid's window without one) with the grid as its data source.
void open_print_preview(udw_base& grid) {
  s_w_printpreview parameter;
  // The preview gets the grid's address, not a copy of its data.
  parameter.apo_datasource = &grid;
  platform::mdi::Frame* frame = platform::mdi::frame();
  w_printpreview::uf_open(QVariant::fromValue(parameter),
                          frame ? frame->frameWindow() : grid.window());
}

}  // namespace

app_context::app_context() : app_context(std::make_unique<nvo_app>()) {}

app_context::app_context(std::unique_ptr<nvo_app> app) {
  inv_app = std::move(app);
  gnv_app = inv_app.get();
  inv_stringf = std::make_unique<unv_stringf>();
  gnv_stringf = inv_stringf.get();
  inv_mnu_srv = std::make_unique<unv_mnu_srv>();
  gnv_mnu_srv = inv_mnu_srv.get();
  udw_base::set_print_preview_opener(open_print_preview);
}

app_context::~app_context() {
  // The opener goes first, so no preview can be started through it while the services are being
  // destroyed.
  udw_base::set_print_preview_opener(nullptr);
  // After an earlier close this finds the pointers already empty and changes nothing.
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
