#pragma once
// The frame's drop-files object: makes windows take files dragged onto them
// from the desktop's file manager and turns one drop into the list of the
// dropped names (platform/ui/file_drop.h). The frame holds one, created and
// destroyed with it; it registers itself in its open, and its `dropfiles`
// event hands the drop's handle to getdragdrop.
//
// Registered objects stay in the lists; ending acceptance only marks an
// entry disabled. The objects are not owned: an entry whose object has gone
// refers to nothing.

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>

#include "platform/ui/file_drop.h"

class nca_dragdrop {
 public:
  nca_dragdrop() = default;
  // Ends drop acceptance for every registered object that is still there.
  ~nca_dragdrop();
  nca_dragdrop(const nca_dragdrop&) = delete;
  nca_dragdrop& operator=(const nca_dragdrop&) = delete;

  // Makes `awo_graphicobject` take dropped files and registers it. 1.
  int16_t begindragdrop(QWidget* awo_graphicobject);
  // Stores the names of the drop `aul_hdrop` at positions 0 to n - 1 of
  // `as_filenames` (in the drop's order, whole, folders alike; the positions
  // behind them are left as they were), releases the handle and returns n.
  int16_t getdragdrop(platform::DropHandle aul_hdrop, QStringList& as_filenames);
  // Ends drop acceptance for `awo_object` where it is registered and still
  // enabled.
  void enddragdrop(QWidget* awo_object);

  QList<QPointer<QWidget>> iwo_objects;
  QList<bool> ib_dragenabled;
  int32_t il_count = 0;
};
