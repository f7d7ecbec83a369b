#pragma once
// Maps the logged accesses of a file-monitor log to library objects: every
// row of a file-monitor grid (definition "dw_filemon") whose `other` column
// reads "Offset: <offset> Length: <length>" gets, in its `object` column, the
// names of the objects that own the 512-byte blocks the access touches in
// the file of its `path` column, as the cross-reference numbers them (block
// n holds the file bytes (n - 1) * 512 to n * 512 - 1).
//
// Ownership comes from the library reader cache: one unv_library per library
// file (known by its device and inode, whatever the spelling of its path in
// the log), its cross-reference read at the file's first access and kept,
// unchanged, until the program ends. Every file-monitor sheet makes its own
// instance; the cache is the program's and all of them share it, also
// across threads.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace report {
struct Definition;
class RowStore;
}  // namespace report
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

  // Maps every row of `rows`, the rows of a grid on "dw_filemon" (its
  // `definition` names the columns), in row order: a row whose `other` reads
  // "Offset: " (from its first character), a plain decimal offset, "Length: "
  // and a plain decimal length (each within 32 bits, blanks around them
  // allowed) gets the owner text of its access in `object`; every other row
  // is left as it is. It runs on the calling thread and reads the libraries
  // a log names on first sight, so the sheet runs it beside the window on
  // rows that no grid shows meanwhile. A library that this call read first
  // and could not read (more blocks than a grid holds, not enough memory)
  // adds a text saying so to `problems`. Returns 1.
  int16_t uf_populate(report::RowStore& rows, const report::Definition& definition,
                      QStringList* problems = nullptr) const;

  // The owner text of `al_size` blocks from block `al_block` on in the file
  // `as_path`: the empty text for a path that does not end in ".pbd",
  // ".pbl", ".dll" or ".exe" (in any case) and for a block outside the file;
  // otherwise the owners' names in block order, "read over EOF?" for every
  // block past the end, joined by "; " (in front of every part that does not
  // come from the first block), at most ics_object_length characters. The
  // first access to a file reads its cross-reference into the cache. Safe
  // on any thread.
  QString uf_get_info(const QString& as_path, int32_t al_block, int64_t al_size) const;

  // The blocks of the access that `as_other` (UTF-8) describes; none when it
  // is no access with an offset and a length, or its numbers are no plain
  // decimal numbers within 32 bits.
  static std::optional<access> uf_parse_access(std::string_view as_other);

  // The number of library paths in the cache (si_library_ub), and the number
  // of library files whose cross-reference it has read.
  static size_t si_library_ub();
  static size_t si_libraries_read();
};
