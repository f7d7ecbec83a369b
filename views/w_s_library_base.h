#pragma once
// What the two library sheets share (the entry dump w_s_library_dump and the
// cross-reference w_s_library_xref): a sheet of the sheet contract that
// subscribes "ue_reload", owns the reader of its one library file and lends
// it to its one grid, which fills the sheet; the grid services that keep the
// grid's settings under the sheet's class (made at open, saved at close); the
// focus given to the grid on activation; and no closing while a load runs.
//
// A library sheet makes its grid with the sheet as parent and hands it over
// with wf_set_grid in its constructor (its open).

#include <QString>
#include <memory>
#include <optional>

#include "platform/mdi/mdi.h"
#include "platform/mdi/w_sheet.h"
#include "views/grid_services.h"
#include "views/open_sheet.h"

class udw_pbl_base;
class unv_library;

class w_s_library_base : public w_sheet {
  Q_OBJECT

 public:
  // Shows the library `as_filename` (title: the path unchanged) and loads it.
  void wf_set_filename(const QString& as_filename);

  // The subscribable items follow the sheet; the grid takes the focus
  // unless no control has it.
  void activate() override;

  // The sheet's reader; null once the sheet has closed.
  unv_library* library() const { return inv_library.get(); }

 protected:
  explicit w_s_library_base(QWidget* parent = nullptr);

  // The sheet's grid: it fills the sheet and gets the column-width service
  // (and, with `sort` kept, the sort service), which read the stored
  // settings now.
  void wf_set_grid(udw_pbl_base* adw_grid, grid_services::sort sort);

  // A load in progress reads through this sheet's reader: the sheet stays.
  int closequery() override;
  // Saves the grid's settings, lets the services and the reader go.
  void wf_close() override;

  // Opens a new sheet of class `Sheet` in `frame` and shows the library
  // `as_filename` in it; null when no sheet could be opened.
  template <class Sheet>
  static Sheet* uf_open_sheet(const QString& as_filename, platform::mdi::Frame* frame);

 private:
  udw_pbl_base* idw_grid = nullptr;
  std::shared_ptr<unv_library> inv_library;
  std::optional<grid_services> inv_grid_services;
};

template <class Sheet>
Sheet* w_s_library_base::uf_open_sheet(const QString& as_filename, platform::mdi::Frame* frame) {
  return views::open_sheet<Sheet>(frame, [&](Sheet& sheet) { sheet.wf_set_filename(as_filename); });
}
