#pragma once
// Works on the directory entries of a load: reads the first data block of
// each entry of the entry dump (comment, times, block count) and marks the
// blocks that each object of the cross-reference owns.

#include <cstdint>
#include <vector>

#include "engine/file_chunks.h"
#include "engine/s_libentry.h"
#include "engine/s_xref_block.h"
#include "engine/s_xref_libentry.h"

class unv_entity {
 public:
  // Reads the first data block of every row's entry from the open file
  // `ai_filenum` and fills the row's comment, modification and regeneration
  // times and block count (1 when the block was read, else 0). The comments
  // together take no more bytes than the file has: one that no longer fits
  // is cut and ends in " [cut]" (only a damaged library gets there). The
  // chain walks for PCode times read each block they meet once.
  void uf_parse_entry_information(int16_t ai_filenum, std::vector<s_libentry>& astr_libentry);
  // The same through the pieces of the open file that the dump reads with.
  void uf_parse_entry_information(file_chunks& pieces, std::vector<s_libentry>& astr_libentry);
  // Marks each object's blocks: from its first block along the next-block
  // numbers; a block reached by several objects keeps the last in list order.
  int16_t uf_build_xref_information(std::vector<s_xref_libentry>& astr_xref_libentry,
                                    std::vector<s_xref_block>& astr_xref_block);
};
