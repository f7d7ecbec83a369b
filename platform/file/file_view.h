#pragma once
// A read-only view of an open file's bytes, for loads that take small pieces
// from all over a large file: a piece costs a memory copy instead of a system
// call. The file is mapped in windows of 64 MiB: few enough for a load that
// jumps about the file (the node walk) to stay mostly in one, while no more of
// the file is mapped at a time than a window. A file that shrinks while it is
// viewed does not crash the reader: the copy that meets the missing bytes
// reports -1.
//
// The view covers the file as long as it was when the view was opened. Copies
// count into file_stats() like reads (bytes only; they make no system call).
//
// A file that is not in memory yet (the first open of the day) would be read
// a page fault at a time, each one waiting for the disk. So before it copies
// from a piece of 2 MiB that it has not looked at yet, the view asks the
// system (mincore) whether the piece's pages are in memory. At the first
// piece of which much is not, it starts reading the file from there to its
// end, in order and with large reads, on a thread of its own, while the
// copies go on behind those reads and wait only for the bytes they need. A
// piece that lacks only a few pages (the system let them go), or one before
// the point where those reads began, is read in with large reads before it
// is copied from. So a cold file streams in at the speed of the disk, and a
// file in memory costs one question per piece. These reads count in
// file_stats() as reads. The thread ends with the view, or at its next
// open(): asked to stop (it notices within one read), then waited for.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class file_view {
 public:
  static constexpr int64_t k_window = int64_t{64} << 20;
  // The part of the file whose presence in memory is asked for at once.
  static constexpr int64_t k_piece = int64_t{2} << 20;

  // `window`: the bytes mapped at a time (a multiple of the page size).
  explicit file_view(int64_t window = k_window);
  ~file_view();
  file_view(const file_view&) = delete;
  file_view& operator=(const file_view&) = delete;

  // Views the open file `filenum`. False when it cannot be viewed (bad file
  // number, empty file, the system refuses): read with file_read instead.
  bool open(int16_t filenum);
  bool is_open() const { return fd_ >= 0; }
  // The length of the file when the view was opened.
  int64_t size() const { return size_; }

  // Copies up to `n` bytes from file offset `offset` into `dst`. Returns the
  // count copied (fewer near the end, 0 at or past it or for a negative
  // offset), -1 when the file has shrunk under the view.
  int64_t copy(int64_t offset, char* dst, int64_t n);
  // The bytes copy_heads() takes of each block.
  static constexpr int64_t k_head = 16;
  // Copies the first 16 bytes of each of `count` blocks of `stride` bytes (at
  // least 16), the first block at `offset`, into `dst` (16 bytes per block,
  // packed). Only whole blocks within the file are taken. Returns the number
  // of blocks copied, -1 when the file has shrunk under the view.
  int64_t copy_heads(int64_t offset, int64_t stride, int64_t count, char* dst);
  // Copies up to `n` bytes from each of `count` offsets (best in ascending
  // order) into `dst`, `n` bytes apart, and the count copied of each into
  // `got` (as copy() gives it: fewer near the end, 0 past it, -1 where the
  // file has shrunk under the view). The copies of a run of offsets are made
  // together, so that their reads from memory overlap.
  void copy_each(const int64_t* offsets, int64_t count, int64_t n, char* dst, int64_t* got);

 private:
  // Maps the window that holds [offset, offset + n); false when it cannot.
  bool cover(int64_t offset, int64_t n);
  void unmap();
  // Makes sure that the bytes [offset, offset + n), which lie in the window,
  // are in memory (see above).
  void bring_in(int64_t offset, int64_t n);
  // present: all of its pages are in memory; gaps: a few are not (the
  // system let them go); absent: much of it is not (a file not read yet).
  enum class presence { present, gaps, absent, unknown };
  // Whether the pages of the piece [begin, end) are in memory.
  presence in_memory(int64_t begin, int64_t end);
  // Reads [begin, end) with large reads, so that its pages come into memory.
  void read_in(int64_t begin, int64_t end);

  int64_t window_bytes_;
  int fd_ = -1;
  int64_t size_ = 0;
  char* window_ = nullptr;
  int64_t window_offset_ = 0;
  int64_t window_size_ = 0;
  std::vector<bool> piece_known_;     // a piece known to be in memory (or read in)
  std::vector<unsigned char> pages_;  // mincore's answer for one piece
  std::unique_ptr<char[]> scratch_;   // what the reads of read_in land in
  // The reads of a file not in memory, from the first such piece to its end.
  class stream;
  std::unique_ptr<stream> stream_;
};

namespace file_view_testing {
// While true, no view opens, so that the loads' paths without one can be tested.
void set_disabled(bool disabled);
}  // namespace file_view_testing

}  // namespace platform
