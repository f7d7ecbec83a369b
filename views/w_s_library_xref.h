#pragma once
// The cross-reference sheet: every whole 512-byte block of one library file
// (PBL, PBD, or an EXE or DLL with a library appended) in its grid dw_lib, with
// its type, its place in its directory node, its owner and its next blocks.
// Opened from the entry-dump grid's XRef command. As every library sheet
// (w_s_library_base) it owns its library reader, subscribes "ue_reload" and
// keeps the grid's column widths in the settings file (section
// "w_s_library_xref", key "dw_lib_grid_layout"); there is no sort order.

#include "views/w_s_library_base.h"

class udw_pbl_xref;

class w_s_library_xref : public w_s_library_base {
  Q_OBJECT

 public:
  explicit w_s_library_xref(QWidget* parent = nullptr);

  // Opens a new cross-reference sheet for `as_filename` in `frame` and loads
  // it; null when no sheet could be opened.
  static w_s_library_xref* uf_open(const QString& as_filename,
                                   platform::mdi::Frame* frame = platform::mdi::frame()) {
    return uf_open_sheet<w_s_library_xref>(as_filename, frame);
  }

  udw_pbl_xref* const dw_lib;
};
