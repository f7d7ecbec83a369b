#pragma once
// The owners of a cross-reference's blocks kept as runs, so that the owner
// text of a range of blocks (unv_library::uf_get_xref_info) costs a binary
// search and a step for each name it holds, not a step for each block it
// spans: an access of 2 GiB to a file of empty blocks names them in a few
// steps.
//
// A run is the blocks first .. last, one after the other, each owned by an
// object of the same name; a group is the runs of one name with only unowned
// blocks between them, so consecutive groups differ in name. Made from the
// rows once, in one pass; the rows and the object list it was made from must
// stay as they are while it is used (the object list is read for the names).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/s_xref_block.h"
#include "engine/s_xref_libentry.h"

class xref_owner_runs {
 public:
  xref_owner_runs(const std::vector<s_xref_block>& blocks,
                  const std::vector<s_xref_libentry>& objects);

  // The owners of blocks al_block .. al_block + al_size - 1 as
  // unv_library::uf_get_xref_info gives them: the names in block order, a
  // name again only after another came between, "read over EOF?" for every
  // block past the last, joined by "; " (in front of every part that does
  // not come from the first block); "" when al_block is no block of the
  // file. Cut to its first al_max_length + 1 bytes once it is longer.
  std::string text(int32_t al_block, int64_t al_size, size_t al_max_length) const;

  // The steps that the owner texts of this process have taken, the making of
  // the runs included (a step a block): tests count them.
  static int64_t steps();

 private:
  struct run {
    int32_t first;
    int32_t last;
    int16_t object;  // 1-based position in the object list
  };
  const std::string& name(const run& r) const;

  const std::vector<s_xref_libentry>& objects_;
  int64_t blocks_;
  std::vector<run> runs_;         // in block order
  std::vector<uint32_t> groups_;  // the first run of each group, in order
};
