#pragma once
// File helpers of the views and the text editor: temporary copies, saving a
// blob through the save dialog, and writing a blob piece by piece.

#include <QByteArray>
#include <QString>
#include <cstdint>

class QIODevice;

class unv_filesystem {
 public:
  // The most one write takes, and the most pieces a blob may have.
  static constexpr qsizetype ics_piece_size = 32765;
  static constexpr qsizetype ics_max_pieces = 32767;

  virtual ~unv_filesystem() = default;

  // Copies `as_filename` to a new file in the temporary folder named "VK", a
  // unique part and `as_suffix` (dot included), created exclusively and
  // readable by its owner only. Returns the copy's full path, or the empty
  // text when nothing was copied. The caller deletes the copy after use.
  QString uf_make_tempfile(const QString& as_filename, const QString& as_suffix);

  // Deletes a file; true when it was deleted. Nothing is shown.
  bool uf_delete_file(const QString& as_filename);

  // Lets the user choose a file in the save dialog (proposing `as_pathname`
  // and `as_filename`), asks before replacing an existing one (naming the
  // file a link leads to), refuses a library file (uf_is_library_name, also
  // behind a link), and writes the blob there, replacing it. 1 when written;
  // -1 when the user cancelled, the name was refused, or the write failed
  // (the user is told, and a replaced file keeps its old content).
  int uf_blob_saveas(const QString& as_filename, const QString& as_pathname,
                     const QByteArray& albl_blob);

  // Writes `ablb_data` to `as_filename` in pieces of at most 32,765 bytes,
  // appending when `ab_append` is true, else replacing the file's content
  // (through a temporary file renamed into place, so that a failed write
  // leaves the old file as it was). Symbolic links are followed: the write
  // goes to the file they finally name, except through another user's link
  // in a sticky world-writable folder (platform::os::mayFollowLink). 1 when
  // every piece was written; -1 when the name, or that of the file its links
  // lead to, is a library's (after a message), when that file exists and is
  // no regular file (a folder, a FIFO, a device), a link may not be
  // followed, the blob has more pieces than allowed, the file does not open
  // or a write fails.
  int uf_filewrite(const QString& as_filename, const QByteArray& ablb_data, bool ab_append);

  // True when `as_filename` ends in a library's suffix: ".pbl", ".pbd",
  // ".exe" or ".dll", in any case.
  static bool uf_is_library_name(const QString& as_filename);
  // True when a write to `as_filename` would reach a library: by its own
  // name or by that of the file its links lead to. uf_filewrite refuses such
  // a write with its message.
  static bool uf_reaches_library(const QString& as_filename);

 protected:
  // Writes one piece at the file's current position; true when all of it was
  // written. Tests watch or fail the pieces here.
  virtual bool uf_write_piece(QIODevice& file, const char* data, qsizetype size);
};
