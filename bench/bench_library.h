#pragma once
// The library the benchmarks load, shaped like real ones: entries of every
// kind with data chains of a few blocks and every 50th a long one, comments
// on every third, time stamps spread over twenty years (every entry's in
// another hour), compiled objects with their two times more; 40 entries a
// node, each node followed by the data of its entries.

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

inline constexpr uint32_t k_first_stamp = 1072915200u;  // 2004-01-01 00:00:00 UTC
inline constexpr uint32_t k_twenty_years = 631152000u;

struct built_library {
  size_t bytes = 0;
  int entries = 0;
  size_t nodes = 0;
};

// Writes a library of about `megabytes` MB to `path`, written through to the
// disk (so that no write-back runs while it is measured): 20,000 entries at
// 228 MB, fewer in smaller ones, at most 30,000 (with longer chains) in
// larger ones.
built_library write_library(const std::string& path, double megabytes);

}  // namespace bench
