#pragma once
// The version-control sheet: the version-control records of one PBL (library,
// object, user, flag), in stored order, in the grid dw_1
// ("dw_lib_object_info"). Opened from Ver. Control Info of the library grids'
// pop-up menu; every command opens a new sheet, which reads the file itself,
// once.
//
// It keeps the sheet contract without a subscribable event, so Data > Reload
// is off while it is active (nothing reloads it); its grid is a base grid
// that answers the main menu's Save As, Sort, Filter and Print Preview and
// the Edit items as the other sheets' grids do. It has no grid services: the
// columns open at their designed widths every time.

#include <QString>

#include "engine/unv_library.h"
#include "platform/mdi/mdi.h"
#include "platform/mdi/w_sheet.h"

class udw_base;

class w_s_library_object_info : public w_sheet {
  Q_OBJECT

 public:
  explicit w_s_library_object_info(QWidget* parent = nullptr);

  // Opens a new version-control sheet in `frame` and shows the records of
  // `as_filename`; null when no sheet could be opened.
  static w_s_library_object_info* uf_open(const QString& as_filename,
                                          platform::mdi::Frame* frame = platform::mdi::frame());

  // Title: the path as given. Reads the records and shows them when there is
  // at least one; no records, an unreadable file or a broken chain leave the
  // grid empty, without a message.
  void wf_set_filename(const QString& as_filename);

  udw_base* const dw_1;

 protected:
  // Refused while a load runs (it reads through this sheet's reader).
  int closequery() override;

 private:
  unv_library inv_library;
};
