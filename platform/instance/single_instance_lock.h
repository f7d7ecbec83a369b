#pragma once
// The named single-instance lock: a lock file in the user's runtime folder.
// The first copy that takes a name keeps it until its process ends; a lock
// left behind by a copy that died is taken over.

#include <QString>

namespace platform {

class SingleInstanceLock {
 public:
  // Takes the lock `name` for the life of this process. True exactly when
  // another running copy holds it already; false when this copy got it and
  // also when the lock cannot be made at all (the copy then runs as the
  // first). Asking again for a name this process holds answers false.
  static bool alreadyHeld(const QString& name);
};

}  // namespace platform
