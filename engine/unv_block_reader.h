#pragma once
// Reads single 512-byte blocks of one file by file offset. The file is opened
// at the first read and stays open between reads until another name is set or
// the reader is destroyed.

#include <cstdint>
#include <string>

class unv_block_reader {
 public:
  unv_block_reader() = default;
  ~unv_block_reader();
  unv_block_reader(const unv_block_reader&) = delete;
  unv_block_reader& operator=(const unv_block_reader&) = delete;

  // The 512 bytes that start at file offset `al_offset`, or an empty blob when
  // the file cannot be opened, the offset is negative or past the file's
  // length, or fewer than 512 bytes can be read there.
  std::string uf_read_block(int32_t al_offset);
  // Names the file to read; another name (case counts) closes the open file,
  // the same name changes nothing.
  void uf_set_filename(const std::string& as_filename);
  std::string uf_get_filename() const;

  // The platform's file number of the open file; below 1 while none is open.
  int16_t uf_get_filenum() const { return ii_filenum; }

 private:
  void close_file();

  int16_t ii_filenum = 0;
  std::string is_filename;
  std::string iblb_current;
  int16_t ii_blocksize = 512;
  uint32_t il_filelength = 0;
};
