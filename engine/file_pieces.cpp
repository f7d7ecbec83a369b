/*
 * Returns byte ranges of an open file, copied from a view if one opened, else read after an
 * absolute seek.
 */
#include "engine/file_pieces.h"

#include "platform/file/file.h"

file_pieces::file_pieces(int16_t file) : file_(file) {
  view_.open(file);
}

std::string file_pieces::at(int64_t offset, int32_t size) {
  std::string data;
  if (offset < 0 || size <= 0) return data;
  if (view_.is_open()) {
    data.resize(static_cast<size_t>(size));
    const int64_t n = view_.copy(offset, data.data(), size);
    // A count of zero or less comes back as an empty string.
    data.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return data;
  }
  if (platform::file_seek(file_, offset, platform::seek_from::beginning) != offset) return data;
  if (platform::file_read(file_, data, size) < 1) data.clear();
  return data;
}
