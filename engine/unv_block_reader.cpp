#include "engine/unv_block_reader.h"

#include "platform/file/file.h"

unv_block_reader::~unv_block_reader() {
  close_file();
}

void unv_block_reader::close_file() {
  if (ii_filenum >= 1) platform::file_close(ii_filenum);
  ii_filenum = 0;
}

std::string unv_block_reader::uf_read_block(int32_t al_offset) {
  if (ii_filenum < 1) {
    ii_filenum = platform::file_open_read(is_filename);
    // A length that cannot be had refuses no offset that is not negative;
    // lengths beyond 32 bits are held as the largest 32-bit length.
    int64_t length = platform::file_length(is_filename);
    il_filelength = length < 0 || length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
  }
  if (ii_filenum < 1) return {};
  if (al_offset < 0 || static_cast<uint32_t>(al_offset) > il_filelength) return {};
  int64_t here = platform::file_seek(ii_filenum, 0, platform::seek_from::current);
  int64_t reached = platform::file_seek(ii_filenum, al_offset - here, platform::seek_from::current);
  if (reached != al_offset) return {};
  // Only the block is used, so only the block is read.
  int32_t n = platform::file_read(ii_filenum, iblb_current, ii_blocksize);
  if (n < ii_blocksize) return {};
  return iblb_current.substr(0, static_cast<size_t>(ii_blocksize));
}

void unv_block_reader::uf_set_filename(const std::string& as_filename) {
  if (as_filename == is_filename) return;
  close_file();
  is_filename = as_filename;
}

std::string unv_block_reader::uf_get_filename() const {
  return is_filename;
}
