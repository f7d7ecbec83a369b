#pragma once
// The entry-dump sheet: the directory entries of one library file (PBL, PBD,
// or an EXE or DLL with a library appended) in its grid dw_lib_blocks. As
// every library sheet (w_s_library_base) it owns the library reader,
// subscribes "ue_reload" and keeps the grid's column widths in the settings
// file; it keeps the sort order too (section "w_s_library_dump", keys
// "dw_lib_blocks_grid_layout" and "dw_lib_blocks_sort_expr") and sorts by a
// column on a double-click on its header.

#include "views/w_s_library_base.h"

class udw_pbl_dump;

class w_s_library_dump : public w_s_library_base {
  Q_OBJECT

 public:
  explicit w_s_library_dump(QWidget* parent = nullptr);

  // Opens a new entry-dump sheet for `as_filename` in `frame` and loads it;
  // null when no sheet could be opened.
  static w_s_library_dump* uf_open(const QString& as_filename,
                                   platform::mdi::Frame* frame = platform::mdi::frame()) {
    return uf_open_sheet<w_s_library_dump>(as_filename, frame);
  }

  udw_pbl_dump* const dw_lib_blocks;
};
