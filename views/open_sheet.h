#pragma once
// Opening a sheet of the views in the frame: every command that opens a
// sheet opens a new one, and only a sheet that did open is given its file.
//
//   views::open_sheet<w_s_filemon>(frame, [&](w_s_filemon& s) { s.wf_load_file(path); });

#include <QPointer>

#include "platform/mdi/mdi.h"

namespace views {

// Opens a new sheet of class `Sheet` in `frame` and runs `load` on it; null
// when there is no frame or the sheet did not open (or closed meanwhile).
template <class Sheet, class Load>
Sheet* open_sheet(platform::mdi::Frame* frame, Load&& load) {
  if (!frame) return nullptr;
  QPointer<Sheet> sheet = new Sheet;
  if (!frame->openSheet(sheet)) return nullptr;
  if (sheet) load(*sheet);
  return sheet;
}

}  // namespace views
