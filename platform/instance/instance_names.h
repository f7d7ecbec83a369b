#pragma once
// Where the single-instance lock and the hand-over channel live: in the
// user's own runtime folder (XDG_RUNTIME_DIR, which only the user can enter;
// Qt makes a private one when it is not set). The environment variable
// VENDRAK_INSTANCE, when set, names a separate instance: its lock and channel
// names carry it, so that tests never meet a copy the user runs.

#include <QString>

namespace platform::instance {

// The runtime folder, without a trailing '/'.
QString runtimeDir();
// `name` made into a file name (every character outside [A-Za-z0-9._-]
// becomes '_'), followed by "-" and VENDRAK_INSTANCE when that is set.
QString qualifiedName(const QString& name);
// runtimeDir() + "/" + qualifiedName(name) + suffix.
QString runtimePath(const QString& name, const QString& suffix);

}  // namespace platform::instance
