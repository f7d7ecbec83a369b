#pragma once
// One 512-byte block of the file in the block cross-reference. The field order
// is the column order of the cross-reference grid.

#include <cstdint>
#include <string>

struct s_xref_block {
  int32_t l_blockid = 0;    // 1-based block number
  std::string c_blocktype;  // "DAT*", "NOD*", "FRE*", "HDR*", "TRL*", or empty (unrecognised)
  int16_t i_seq = 0;
  int16_t i_object_idx = 0;  // 1-based position in the object list, 0 for none
  int32_t l_next_block = 0;
  int32_t l_next_block2 = 0;
};
