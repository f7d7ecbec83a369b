#pragma once
// The version-control sheet: the version-control records of one PBL (library,
// object, user, flag), in stored order, in the plain grid dw_1
// ("dw_lib_object_info"). Opened from Object Info of the library grids'
// pop-up menu; every command opens a new sheet, which reads the file itself,
// once.
//
// The sheet tells the frame that it opened and closed, so that File > Close,
// Print and the window arrangements follow it; otherwise it stays outside
// the menu routing: it subscribes nothing and reports neither activation nor
// focus, and its grid has no grid services (the main menu's Save As, Sort,
// Filter and Print Preview find no handler on it, and the columns open at
// their designed widths every time).

#include <QString>
#include <QWidget>

#include "engine/unv_library.h"
#include "platform/mdi/mdi.h"

namespace platform::dw {
class DataWindow;
}

class w_s_library_object_info : public QWidget {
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

  platform::dw::DataWindow* const dw_1;

 protected:
  // Refused while a load runs (it reads through this sheet's reader).
  void closeEvent(QCloseEvent* event) override;

 private:
  unv_library inv_library;
};
