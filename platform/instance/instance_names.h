#pragma once
// Where the single-instance lock and the hand-over channel live: in the
// user's own runtime folder, XDG_RUNTIME_DIR, or, when that is not set or not
// private, <temp>/vendrak-runtime-<uid>, made with mode 0700; when another
// user has taken that name first, in $XDG_STATE_HOME/vendrak (else
// ~/.local/state/vendrak), made with mode 0700 too. A folder that another
// user owns or can enter is never used. The environment variable
// VENDRAK_INSTANCE, when set, names a separate instance: its lock and channel
// names carry it, so that tests never meet a copy the user runs.

#include <QString>

namespace platform::instance {

// The runtime folder, without a trailing '/'; empty when no private folder
// can be had.
QString runtimeDir();
// `name` made into a file name (every character outside [A-Za-z0-9._-]
// becomes '_'), followed by "-" and VENDRAK_INSTANCE when that is set.
QString qualifiedName(const QString& name);
// runtimeDir() + "/" + qualifiedName(name) + suffix.
QString runtimePath(const QString& name, const QString& suffix);

}  // namespace platform::instance
