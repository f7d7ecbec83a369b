#pragma once
// The file-monitor sheet: a file-monitor log (".fil", ".log"; one access a
// line, tab-separated: sequence, time, process, request, path, result,
// other) in its grid dw_filemon, where every logged access to a library file
// with an offset and a length shows, under "Object", the objects that own the
// blocks it touches (unv_pb_to_filemon).
//
// It keeps the sheet contract without a subscribable event, so Data > Reload
// is off while it is active; the grid answers the main menu's Save As, Sort,
// Filter and Print Preview as every base grid does, and keeps its column
// widths in the settings file (section "w_s_filemon", key
// "dw_filemon_grid_layout"); it has no sort order and nothing reloads it.

#include <QString>
#include <optional>

#include "platform/mdi/mdi.h"
#include "platform/mdi/w_sheet.h"
#include "views/grid_services.h"
#include "views/unv_pb_to_filemon.h"

class udw_base;

class w_s_filemon : public w_sheet {
  Q_OBJECT

 public:
  explicit w_s_filemon(QWidget* parent = nullptr);

  // Opens a new file-monitor sheet in `frame` and loads the log
  // `as_filename` into it; null when no sheet could be opened.
  static w_s_filemon* uf_open(const QString& as_filename,
                              platform::mdi::Frame* frame = platform::mdi::frame());

  // Imports the log through a temporary copy (deleted afterwards) and maps
  // its accesses. The log is read as UTF-8, else as Windows-1252; a line
  // fills the columns with its first seven fields (further fields are
  // dropped, missing ones stay empty, a field that does not fit its column's
  // type stays empty). Title: "FileMon: " and the path as given, once the
  // copy was made; a log that cannot be copied leaves "Untitled" and no rows,
  // without a message. The log is read and mapped beside the window, behind
  // the busy dialog (views::run_busy), which tells a read that failed (for
  // want of memory, or more than the rows can hold) and leaves no rows; each
  // library that the mapping could not read first is told too, in one
  // message box titled "FileOpen" (the first ten named, the rest counted),
  // once the current event's handler has returned.
  void wf_load_file(const QString& as_filename);

  // The subscribable items go off; the grid takes the focus when no control
  // has it.
  void activate() override;

  udw_base* const dw_filemon;

 protected:
  // A mapping in progress: the sheet stays.
  int closequery() override;
  // Saves the column widths and lets the grid services go.
  void wf_close() override;

 private:
  unv_pb_to_filemon inv_pb_to_filemon;
  std::optional<grid_services> inv_grid_services;
};
