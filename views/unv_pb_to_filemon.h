#pragma once
// Maps the logged accesses of a file-monitor log to library objects: every
// row of a file-monitor grid (definition "dw_filemon") whose `other` column
// reads "Offset: <offset> Length: <length>" gets, in its `object` column, the
// names of the objects that own the 512-byte blocks the access touches in
// the file of its `path` column, as the cross-reference numbers them (block
// n holds the file bytes (n - 1) * 512 to n * 512 - 1).
//
// Ownership comes from the library reader cache: one unv_library per logged
// library path (exactly as the log writes it), its cross-reference read at
// the path's first access and kept, unchanged, until the program ends. Every
// file-monitor sheet makes its own instance; the cache is the program's and
// all of them share it, also across threads.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::dw {
class DataWindow;
}
class unv_library;

class unv_pb_to_filemon {
 public:
  // The most an `object` text holds (the column's 256 characters); a longer
  // one keeps its first 255 and ends in "…".
  static constexpr qsizetype ics_object_length = 256;

  // The blocks an access touches: from the one that holds its first byte to
  // the one that holds its last (none for a length of 0).
  struct access {
    int32_t first_block = 0;
    int64_t block_count = 0;
  };

  // Maps every row of `adw_data`, a grid on "dw_filemon", in row order: a
  // row whose `other` reads "Offset: " (from its first character), a plain
  // decimal offset, "Length: " and a plain decimal length (each within 32
  // bits, blanks around them allowed) gets the owner text of its access in
  // `object`; every other row is left as it is. The libraries are read
  // beside the window (behind the busy dialog when that takes a while).
  // Returns 1.
  int16_t uf_populate(platform::dw::DataWindow& adw_data);

  // The owner text of `al_size` blocks from block `al_block` on in the file
  // `as_path`: the empty text for a path that does not end in ".pbd",
  // ".pbl", ".dll" or ".exe" (in any case) and for a block outside the file;
  // otherwise the owners' names in block order, "read over EOF?" for every
  // block past the end, joined by "; " (in front of every part that does not
  // come from the first block), at most ics_object_length characters. The
  // first access to a path reads its cross-reference into the cache. Safe
  // on any thread.
  QString uf_get_info(const QString& as_path, int32_t al_block, int64_t al_size) const;

  // The blocks of the access that `as_other` describes; none when it is no
  // access with an offset and a length, or its numbers are no plain decimal
  // numbers within 32 bits.
  static std::optional<access> uf_parse_access(const QString& as_other);

  // The number of library paths in the cache (si_library_ub).
  static size_t si_library_ub();

 private:
  // The cached reader of a library path (read now when it is new); null for
  // a path that names no library file by its extension.
  static const unv_library* uf_library(const QString& as_path);
  // The reader's owner text of the run, cut to the column.
  static QString uf_owner_text(const unv_library& anv_library, int32_t al_block, int64_t al_size);
};
