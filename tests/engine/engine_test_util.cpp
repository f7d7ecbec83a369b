/*
 * Builds library blocks, directory entries and nodes as plain strings and puts them on disk for a
 * test. The layout functions all write through put_bytes, which grows the buffer as needed, and
 * store the numbers they are given without checking them, so a test can describe a broken file.
 * temp_file owns a folder of its own for as long as it lives, and scoped_zone changes the TZ
 * variable of the whole process and puts it back at its end.
 */
#include "tests/engine/engine_test_util.h"

#include <stdlib.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace engine_test {

temp_file::temp_file(std::string_view content, std::string_view name) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vendrak_engine_XXXXXX").string();
  // mkdtemp replaces the X characters in place, so `tmpl` holds the real folder name afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  path_ = dir_ + "/" + std::string(name);
  write(content);
}

temp_file::~temp_file() {
  std::error_code ec;
  // The overload with an error code is used because a destructor must not throw when the folder
  // cannot be removed.
  std::filesystem::remove_all(dir_, ec);
}

void temp_file::write(std::string_view content) const {
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

void put_bytes(std::string& buf, size_t offset, std::string_view bytes) {
  if (buf.size() < offset + bytes.size()) buf.resize(offset + bytes.size(), '\0');
  buf.replace(offset, bytes.size(), bytes);
}

void put32(std::string& buf, size_t offset, uint32_t v) {
  char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
               static_cast<char>(v >> 24)};
  put_bytes(buf, offset, std::string_view(b, 4));
}

void put16(std::string& buf, size_t offset, uint16_t v) {
  char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  put_bytes(buf, offset, std::string_view(b, 2));
}

std::string block(std::string_view tag) {
  std::string b(512, '\0');
  put_bytes(b, 0, tag);
  return b;
}

std::string dat_block(uint32_t next, uint16_t used, std::string_view data) {
  std::string b = block("DAT*");
  put32(b, 4, next);
  put16(b, 8, used);
  // A block has 512 - 10 = 502 bytes for data. Longer data is cut, but `used` is stored as passed
  // and may disagree with it.
  put_bytes(b, 10, data.substr(0, 502));
  return b;
}

std::string entry(std::string_view name, uint32_t first_block, uint32_t size, uint32_t time,
                  uint16_t comment_len, std::string_view version) {
  std::string e = "ENT*";
  put_bytes(e, 4, version.substr(0, 4));
  put32(e, 8, first_block);
  put32(e, 12, size);
  put32(e, 16, time);
  put16(e, 20, comment_len);
  put16(e, 22, static_cast<uint16_t>(name.size() + 1));
  put_bytes(e, 24, name);
  e.push_back('\0');
  return e;
}

std::string node(uint32_t left, uint32_t parent, uint32_t right, std::string_view entries) {
  std::string n(3072, '\0');
  put_bytes(n, 0, "NOD*");
  put32(n, 4, left);
  put32(n, 8, parent);
  put32(n, 12, right);
  put_bytes(n, 32, entries);
  n.resize(std::max<size_t>(3072, n.size()));
  return n;
}

scoped_zone::scoped_zone() {
  const char* tz = std::getenv("TZ");
  had_ = tz != nullptr;
  if (tz) old_ = tz;
}

scoped_zone::~scoped_zone() {
  // An unset TZ and an empty one are different states, so a variable that was missing is removed
  // again.
  if (had_)
    setenv("TZ", old_.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

void scoped_zone::use(const char* tz) const {
  setenv("TZ", tz, 1);
  tzset();
}

pb_datetime dt(int y, int mo, int d, int h, int mi, int s) {
  pb_datetime r;
  r.year = static_cast<int16_t>(y);
  r.month = static_cast<int8_t>(mo);
  r.day = static_cast<int8_t>(d);
  r.hour = static_cast<int8_t>(h);
  r.minute = static_cast<int8_t>(mi);
  r.second = static_cast<int8_t>(s);
  return r;
}

}  // namespace engine_test
