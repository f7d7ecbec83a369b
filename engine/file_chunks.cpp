#include "engine/file_chunks.h"

#include <algorithm>

#include "platform/file/file.h"

file_chunks::file_chunks(int16_t file) : file_(file) {
  view_.open(file);
}

int64_t file_chunks::size() const {
  if (view_.is_open()) return view_.size();
  // This leaves the stream positioned at its end.
  return platform::file_seek(file_, 0, platform::seek_from::end);
}

std::string file_chunks::at(int64_t offset, int32_t size) {
  std::string data;
  if (offset < 0 || size <= 0) return data;
  if (view_.is_open()) {
    data.resize(static_cast<size_t>(size));
    const int64_t n = view_.copy(offset, data.data(), size);
    data.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return data;
  }
  if (platform::file_seek(file_, offset, platform::seek_from::beginning) != offset) return data;
  if (platform::file_read(file_, data, size) < 1) data.clear();
  return data;
}

int32_t file_chunks::at(int64_t offset, char* dst, int32_t size) {
  if (offset < 0 || size <= 0) return 0;
  if (view_.is_open()) {
    const int64_t n = view_.copy(offset, dst, size);
    return n > 0 ? static_cast<int32_t>(n) : 0;
  }
  // With no view open, the string overload takes its stream path; a failed seek or read copies
  // nothing and returns 0.
  const std::string data = at(offset, size);
  data.copy(dst, data.size());
  return static_cast<int32_t>(data.size());
}

void file_chunks::each(const int64_t* offsets, int64_t count, int32_t size, char* dst,
                       int32_t* got) {
  if (view_.is_open()) {
    constexpr int64_t k_run = 64;
    int64_t counts[k_run];
    for (int64_t k = 0; k < count; k += k_run) {
      const int64_t run = std::min(k_run, count - k);
      view_.copy_each(offsets + k, run, size, dst + k * size, counts);
      for (int64_t j = 0; j < run; ++j)
        got[k + j] = counts[j] > 0 ? static_cast<int32_t>(counts[j]) : 0;
    }
    return;
  }
  for (int64_t k = 0; k < count; ++k) got[k] = at(offsets[k], dst + k * size, size);
}
