#pragma once
// The grid services a sheet keeps for its list grid: the column widths
// (unv_dw_grid_srv) and, for a sheet that keeps a sort order, the sort order
// (unv_dw_sort_srv), both in the settings file under the sheet's class and
// the grid's name. The sheet makes them at its open, which reads the stored
// settings, and holds them; the grid only borrows them (udw_base::
// inv_dw_grid_srv, inv_dw_sort_srv, which become null when they go). At its
// close the sheet saves them and lets them go:
//
//   std::optional<grid_services> inv_grid_services;             // the sheet's
//   inv_grid_services.emplace(*dw_grid, grid_services::sort::none);   // open
//   inv_grid_services->of_save();  inv_grid_services.reset();         // close

#include <memory>

class udw_base;
class unv_dw_grid_srv;
class unv_dw_sort_srv;

class grid_services {
 public:
  enum class sort { none, kept };

  // Attaches the services to `grid` and applies what is stored: the column
  // widths, and the sort expression (set on the grid, not yet sorted by).
  grid_services(udw_base& grid, sort kept);
  ~grid_services();
  grid_services(const grid_services&) = delete;
  grid_services& operator=(const grid_services&) = delete;

  // Writes the grid's column widths, then its sort expression.
  void of_save();

 private:
  std::unique_ptr<unv_dw_grid_srv> inv_dw_grid_srv;
  std::unique_ptr<unv_dw_sort_srv> inv_dw_sort_srv;
};
