/*
 * Creates the column-width service and, on request, the sort service, lends the grid a plain
 * pointer to each, and loads their stored settings.
 */
#include "views/grid_services.h"

#include "services/unv_dw_grid_srv.h"
#include "services/unv_dw_sort_srv.h"
#include "views/udw_base.h"

grid_services::grid_services(udw_base& grid, sort kept)
    : inv_dw_grid_srv(std::make_unique<unv_dw_grid_srv>()) {
  grid.inv_dw_grid_srv = inv_dw_grid_srv.get();
  // The load takes no argument, so the service has to be given its grid first.
  inv_dw_grid_srv->of_set_requestor(&grid);
  inv_dw_grid_srv->of_load_gridlayout();
  if (kept == sort::kept) {
    inv_dw_sort_srv = std::make_unique<unv_dw_sort_srv>();
    grid.inv_dw_sort_srv = inv_dw_sort_srv.get();
    inv_dw_sort_srv->of_set_requestor(&grid);
    inv_dw_sort_srv->of_load_sortexpr();
  }
}

// Defined here because unique_ptr needs the complete service types to delete them, and the header
// only declares them.
grid_services::~grid_services() = default;

void grid_services::of_save() {
  inv_dw_grid_srv->of_save_gridlayout();
  if (inv_dw_sort_srv) inv_dw_sort_srv->of_save_sortexpr();
}
