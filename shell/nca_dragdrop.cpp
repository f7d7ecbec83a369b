/*
 * Switches file drops on and off per widget and reads out a finished drop, keeping iwo_objects,
 * ib_dragenabled and il_count in step so that one index describes one registration.
 */
#include "shell/nca_dragdrop.h"

#include <limits>

nca_dragdrop::~nca_dragdrop() {
  for (int32_t i = 0; i < il_count; ++i)
    if (iwo_objects[i]) enddragdrop(iwo_objects[i]);
}

int16_t nca_dragdrop::begindragdrop(QWidget* awo_graphicobject) {
  platform::dragAcceptFiles(awo_graphicobject, true);
  iwo_objects.append(awo_graphicobject);
  ib_dragenabled.append(true);
  ++il_count;
  return 1;
}

int16_t nca_dragdrop::getdragdrop(platform::DropHandle aul_hdrop, QStringList& as_filenames) {
  // The count is a 16-bit number: a drop of more names stores as many as it
  // can count.
  const uint32_t n = std::min<uint32_t>(platform::dragQueryFileCount(aul_hdrop),
                                        std::numeric_limits<int16_t>::max());
  int16_t count = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const QString name = platform::dragQueryFile(aul_hdrop, i);
    // Existing positions are overwritten before the list grows: with 1 old entry and 3 dropped
    // names, position 0 is replaced and two names are appended.
    if (count < as_filenames.size())
      as_filenames[count] = name;
    else
      as_filenames.append(name);
    ++count;
  }
  // The handle is released only after the last name has been read from it.
  platform::dragFinish(aul_hdrop);
  return count;
}

void nca_dragdrop::enddragdrop(QWidget* awo_object) {
  for (int32_t i = 0; i < il_count; ++i) {
    if (ib_dragenabled[i] && iwo_objects[i] && iwo_objects[i] == awo_object) {
      platform::dragAcceptFiles(iwo_objects[i], false);
      ib_dragenabled[i] = false;
    }
  }
}
