#pragma once
// The cross-reference sheet: every whole 512-byte block of one library file
// (PBL, PBD, or an EXE or DLL with a library appended) in its grid dw_lib, with
// its type, its place in its directory node, its owner and its next blocks.
// Opened from the entry-dump grid's XRef command. The sheet owns its library
// reader, keeps the grid's column widths in the settings file (section
// "w_s_library_xref", key "dw_lib_grid_layout"; there is no sort order), and
// takes part in the sheet contract: it subscribes "ue_reload" and reports its
// activation and its grid's focus.

#include <QWidget>
#include <memory>

#include "platform/mdi/unv_mnu_ifc.h"

class udw_pbl_xref;
class unv_dw_grid_srv;
class unv_library;

class w_s_library_xref : public QWidget {
  Q_OBJECT

 public:
  explicit w_s_library_xref(QWidget* parent = nullptr);
  ~w_s_library_xref() override;

  // Opens a new cross-reference sheet for `as_filename` in the frame and
  // loads it; null when no sheet could be opened.
  static w_s_library_xref* uf_open(const QString& as_filename);

  // Shows the library `as_filename` (title: the path unchanged) and loads it.
  void wf_set_filename(const QString& as_filename);

  // The sheet contract.
  Q_INVOKABLE void activate();
  Q_INVOKABLE void ue_control_getfocus();
  Q_INVOKABLE void ue_control_editaction();

  udw_pbl_xref* dw_lib() const { return dw_lib_; }
  unv_library* library() const { return inv_library.get(); }

  unv_mnu_ifc inv_mnu_ifc;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void wf_close();

  std::unique_ptr<unv_library> inv_library;
  udw_pbl_xref* dw_lib_ = nullptr;
  unv_dw_grid_srv* inv_dw_grid_srv = nullptr;  // the sheet's; lent to dw_lib
  bool ib_closed = false;
};
