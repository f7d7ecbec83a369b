#pragma once
// The entry-dump sheet: the directory entries of one library file (PBL, PBD,
// or an EXE or DLL with a library appended) in its grid dw_lib_blocks. The
// sheet owns the library reader, attaches the grid services that keep the
// grid's column widths and sort order in the settings file (section
// "w_s_library_dump", keys "dw_lib_blocks_grid_layout" and
// "dw_lib_blocks_sort_expr"), and takes part in the sheet contract: it
// subscribes "ue_reload", reports its activation and its grid's focus, and
// sorts by a column on a double-click on its header.

#include <QWidget>
#include <memory>

#include "platform/mdi/unv_mnu_ifc.h"

class unv_library;
class udw_pbl_dump;

class w_s_library_dump : public QWidget {
  Q_OBJECT

 public:
  explicit w_s_library_dump(QWidget* parent = nullptr);
  ~w_s_library_dump() override;

  // Shows the library `as_filename` (title: the path unchanged) and loads it.
  void wf_set_filename(const QString& as_filename);

  // The sheet contract.
  Q_INVOKABLE void activate();
  Q_INVOKABLE void ue_control_getfocus();
  Q_INVOKABLE void ue_control_editaction();

  udw_pbl_dump* dw_lib_blocks = nullptr;
  std::unique_ptr<unv_library> inv_library;
  unv_mnu_ifc inv_mnu_ifc;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void dw_lib_blocks_doubleclicked();
  bool closed_ = false;
};
