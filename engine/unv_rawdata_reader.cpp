#include "engine/unv_rawdata_reader.h"

#include <algorithm>
#include <unordered_set>

#include "engine/unv_block_reader.h"
#include "platform/file/file.h"

int16_t unv_rawdata_reader::uf_get_data(const std::string& as_filename, int32_t al_offset,
                                        std::string& alb_data) {
  int16_t result = -1;
  unv_block_reader reader;
  reader.uf_set_filename(as_filename);
  std::unordered_set<int32_t> ll_offset_read;
  // A chain of distinct, non-overlapping blocks has at most as many blocks as
  // the file; more can only come from blocks that overlap one another.
  const int64_t length = platform::file_length(as_filename);
  const int64_t max_blocks = length < 0 ? INT64_MAX : length / 512 + 1;
  int32_t current = al_offset;
  while (current > 0) {
    if (ll_offset_read.count(current) || static_cast<int64_t>(ll_offset_read.size()) >= max_blocks)
      return -2;
    std::string block = reader.uf_read_block(current);
    if (block.size() < 4) return -3;
    ll_offset_read.insert(current);
    auto byte = [&](size_t k) {
      return static_cast<uint32_t>(static_cast<unsigned char>(block[k]));
    };
    current = static_cast<int32_t>(byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24);
    // The used count is taken unsigned: a count of 32,768 or more fills the block.
    const uint32_t used = block.size() >= 10 ? (byte(8) | byte(9) << 8) : 0;
    if (block.size() != 512) return -4;
    alb_data.append(block, 10, std::min<uint32_t>(used, 502));
    result = 1;
  }
  return result;
}
