#pragma once
// Reads pieces of an open file for the loads: through a view of the file when
// the system gives one (a piece costs a memory copy), else with a positioned
// stream read (a seek and a read).

#include <cstdint>
#include <string>

#include "platform/file/file_view.h"

class file_chunks {
 public:
  explicit file_chunks(int16_t file);

  // Up to `size` bytes at `offset` (fewer near the end of the file); empty
  // when the position cannot be reached or nothing is there.
  std::string at(int64_t offset, int32_t size);
  // The same into `dst` (room for `size` bytes); returns the count.
  int32_t at(int64_t offset, char* dst, int32_t size);
  // Up to `size` bytes at each of `count` offsets into `dst`, `size` bytes
  // apart, and the count of each into `got` (0 where nothing could be had).
  void each(const int64_t* offsets, int64_t count, int32_t size, char* dst, int32_t* got);
  // The length of the file (as the view saw it when there is one); -1 when it
  // cannot be had.
  int64_t size() const;

 private:
  int16_t file_;
  platform::file_view view_;
};
