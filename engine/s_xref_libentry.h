#pragma once
// One object of the block cross-reference: a pseudo-object ("HDR*", "FRE*",
// "NOD*", "TRL*") or a directory entry. Field order is the grid's column order.

#include <cstdint>
#include <string>

struct s_xref_libentry {
  int16_t i_objectid = 0;
  std::string s_objectname;
  int32_t l_first_block = 0;
};
