#pragma once
// One 512-byte block of the file in the block cross-reference. The field order
// is the column order of the cross-reference grid. 20 bytes a row: a large
// library has hundreds of thousands.

#include <cstdint>
#include <string_view>

struct s_xref_block {
  int32_t l_blockid = 0;  // 1-based block number
  // The first letter of the block's tag: 'D' ("DAT*"), 'N' ("NOD*"), 'F'
  // ("FRE*"), 'H' ("HDR*"), 'T' ("TRL*"); 0 for an unrecognised block.
  char c_blocktype = 0;
  int16_t i_seq = 0;
  int16_t i_object_idx = 0;  // 1-based position in the object list, 0 for none
  int32_t l_next_block = 0;
  int32_t l_next_block2 = 0;
};

// The whole tag that a block type letter stands for; empty for none.
constexpr std::string_view xref_block_tag(char c_blocktype) {
  switch (c_blocktype) {
    case 'D':
      return "DAT*";
    case 'N':
      return "NOD*";
    case 'F':
      return "FRE*";
    case 'H':
      return "HDR*";
    case 'T':
      return "TRL*";
    default:
      return {};
  }
}
