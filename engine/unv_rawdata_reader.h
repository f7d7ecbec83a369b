#pragma once
// Follows a data chain from a file offset and joins the used bytes of its
// blocks into one blob.

#include <cstdint>
#include <string>

class unv_rawdata_reader {
 public:
  // Appends the used bytes of every block of the chain that starts at file
  // offset `al_offset` of `as_filename` to `alb_data`, in chain order.
  // 1: the chain ended (next offset 0 or negative) after at least one block;
  // -1: `al_offset` below 1, nothing read;
  // -2: the chain comes back to a block already read (or holds more blocks
  //     than the file has room for, which only a chain of overlapping blocks can);
  // -3: a block could not be read; -4: a block was not 512 bytes long.
  // What was appended before a failure stays in `alb_data`.
  int16_t uf_get_data(const std::string& as_filename, int32_t al_offset, std::string& alb_data);
};
