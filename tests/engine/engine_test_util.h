#pragma once
// Byte-level helpers for the engine tests: small files laid out by hand, for
// the cases where the exact bytes are the point of the test.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/pb_datetime.h"

namespace engine_test {

// A file in a fresh temporary folder, removed with the object.
class temp_file {
 public:
  explicit temp_file(std::string_view content = {}, std::string_view name = "lib.pbl");
  ~temp_file();
  temp_file(const temp_file&) = delete;
  temp_file& operator=(const temp_file&) = delete;
  const std::string& path() const { return path_; }
  const std::string& dir() const { return dir_; }
  void write(std::string_view content) const;

 private:
  std::string dir_;
  std::string path_;
};

// Writes `v` little-endian into `buf` at 0-based `offset` (growing it).
void put32(std::string& buf, size_t offset, uint32_t v);
void put16(std::string& buf, size_t offset, uint16_t v);
void put_bytes(std::string& buf, size_t offset, std::string_view bytes);

// A 512-byte block that begins with `tag`.
std::string block(std::string_view tag);
// A "DAT*" block with its next offset, used count and data.
std::string dat_block(uint32_t next, uint16_t used, std::string_view data = {});
// A directory entry: "ENT*", version, first block, size, time, comment length,
// name length (name + NUL) and the name with its NUL.
std::string entry(std::string_view name, uint32_t first_block, uint32_t size = 0, uint32_t time = 0,
                  uint16_t comment_len = 0, std::string_view version = "0600");
// A 3,072-byte "NOD*" node with links and packed entries from offset 32.
std::string node(uint32_t left, uint32_t parent, uint32_t right, std::string_view entries);

pb_datetime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);

// The system zone for a test: use() sets TZ (and runs tzset); the value TZ
// had before comes back with the object's end.
class scoped_zone {
 public:
  scoped_zone();
  ~scoped_zone();
  scoped_zone(const scoped_zone&) = delete;
  scoped_zone& operator=(const scoped_zone&) = delete;
  void use(const char* tz) const;

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace engine_test

#include <ostream>
// Readable date-times in test failure messages.
inline void PrintTo(const pb_datetime& d, std::ostream* os) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                d.minute, d.second);
  *os << buf;
}
