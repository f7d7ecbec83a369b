#pragma once
// What the program asks of the operating system beyond dialogs and files in
// stream mode: its own folder, the temporary folder and a private folder in
// it, copying and deleting files, the file a write to a path reaches
// (writeTarget) and the safe replacement of a file (openReplacement), and
// running another program hidden while waiting for it. Paths use '/' as
// separator; folders handed out end in one.

#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <memory>

class QSaveFile;

namespace platform::os {

// The full path of the running program's file; empty when it is not known
// (no application object yet).
QString programFilePath();

// The folder for temporary files, ending in '/': the TMPDIR of the
// environment (else /tmp) when it names an existing folder, otherwise empty.
// Asked afresh at every call.
QString tempFolder();

// A folder of this process's own inside tempFolder(), readable and writable
// by its owner only (0700), made at the first call and kept for the life of
// the process (a later call makes a new one when it has gone or is no longer
// private). It is never removed: what is written into it is meant to outlive
// the call that wrote it. Empty when no such folder can be made. Any thread
// may call it.
QString privateRunFolder();

// Copies `source` to a new file in `folder` named `prefix`, a unique part and
// `suffix`. Only a regular file is copied (a FIFO or a device is refused
// without waiting on it). The new file is created exclusively (never an
// existing file or a link) and readable by its owner only. Returns the new
// file's full path, or an empty text when nothing was copied (no file is left
// behind then).
QString copyToUniqueFile(const QString& source, const QString& folder, const QString& prefix,
                         const QString& suffix);

// Deletes a file (not a folder). True when it was deleted.
bool deleteFile(const QString& path);

// What a write to `path` reaches: the file the path finally names, with every
// symbolic link on the way followed (a link to a missing file names the file
// a write would create), and what is there now. `Other` is anything but a
// regular file (a folder, a FIFO, a device, a socket), a chain of links that
// does not end or cannot be read, and a link that mayFollowLink() forbids
// this process to follow (`path` is then that link).
struct WriteTarget {
  enum class Kind { Missing, RegularFile, Other };
  QString path;
  Kind kind = Kind::Other;
};
WriteTarget writeTarget(const QString& path);

// The kernel's rule for symbolic links in sticky world-writable folders such
// as /tmp (fs.protected_symlinks): a link there is followed only when it is
// the follower's own or belongs to the folder's owner, so that no other user
// can plant one that carries a write elsewhere. Links anywhere else are
// followed. `folder_mode` is the st_mode of the folder that holds the link.
bool mayFollowLink(uid_t follower, uid_t link_owner, uid_t folder_owner, mode_t folder_mode);

// Whether `path` ends in one of the suffixes of library files (".pbl",
// ".pbd", ".exe", ".dll", in any letter case): the program never writes one.
bool isLibraryName(const QString& path);

// A file that takes the place of what `path` finally names (writeTarget) once
// it is committed, written beside it and renamed over it atomically, so a
// write that fails keeps the old file and a link stays a link. Null (nothing
// opened) when the path or the file its links lead to has a library name,
// when that file is neither missing nor a regular file, or when it cannot be
// opened.
std::unique_ptr<QSaveFile> openReplacement(const QString& path);

// Runs `program` (an absolute path, never looked up or handed to a shell) with
// `arguments`, each passed to it as one argument, without a window of its own
// and without input; its output is discarded. Waits for it to end, for at
// most `timeout_ms` (a negative value: without a limit). Returns 1 when it
// was started and has ended, -1 when it could not be started, -2 when it had
// not ended within the limit: it is then killed together with every process
// it started (it runs as the leader of a process group of its own). The exit
// code is not examined. Any thread may call it.
int runHiddenAndWait(const QString& program, const QStringList& arguments, int timeout_ms = -1);

}  // namespace platform::os
