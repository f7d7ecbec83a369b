#pragma once
// Stream-mode file access by file number, as the library engine and the file
// helpers use it. A file number is a small positive 16-bit integer; -1 means
// the open failed. Reads bring in at most 32,765 bytes (fewer near the end of
// the file) and report a negative value at the end of the file or on an error.
//
// Files opened for reading take no lock: other processes may go on reading and
// writing them. Files opened for writing take an exclusive advisory lock, so a
// second writer through this layer is refused while the first holds the file.
//
// The position of an open file is kept here, not in the descriptor: a seek
// never touches the file (except from the end, which asks for its length) and
// a read is one positioned read, so seek-then-read costs one system call.
//
// Every function may be called from any thread. Reads of different files run
// at once; the calls on one file number run one after the other.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class file_write_mode { append, replace };
enum class seek_from { beginning, current, end };

// The most bytes one stream read returns and one stream write takes.
inline constexpr int32_t k_stream_chunk = 32765;
// What file_read returns at the end of the file.
inline constexpr int32_t k_read_end = -100;

// Opens `path`, a regular file, for reading without ever waiting on it.
// Returns the file number, or -1 (missing file, a folder, a FIFO or a device,
// no permission, no free file number).
int16_t file_open_read(const std::string& path);

// Opens `path` for writing, creating it when missing; `replace` empties it
// first, `append` writes behind its end. Returns the file number or -1 (also
// when another writer holds the file).
int16_t file_open_write(const std::string& path, file_write_mode mode);

// Reads up to min(max_bytes, 32,765) bytes from the current position into
// `data` (replacing its content) and advances the position. Returns the count
// read (1 or more), k_read_end at the end of the file (or for max_bytes < 1),
// -1 on an error or a bad file number; `data` is empty then.
int32_t file_read(int16_t filenum, std::string& data, int32_t max_bytes = k_stream_chunk);

// Bulk read for the engine's sequential scans: up to `size` bytes into `buffer`
// from the current position, in as few system calls as the system allows.
// Returns the count read, 0 at the end of the file, -1 on an error.
int64_t file_read_bulk(int16_t filenum, char* buffer, int64_t size);

// Moves the position; returns the position reached, or -1 when the file number
// is bad or the target would lie before the start of the file (the position
// then stays). A position past the end is allowed; a read there reports the end.
int64_t file_seek(int16_t filenum, int64_t offset, seek_from origin);

// Writes up to 32,765 bytes of `data` at the position (at the end in append
// mode). Returns the count written, -1 on an error, a file opened for reading
// or a bad file number.
int32_t file_write(int16_t filenum, std::string_view data);

// Closes the file; 1, or -1 for a bad file number.
int16_t file_close(int16_t filenum);

// The length in bytes of the file `path`, or -1 when it cannot be had.
int64_t file_length(const std::string& path);
// Whether `path` names an existing file or folder.
bool file_exists(const std::string& path);
// Deletes the file `path` (not a folder); true on success.
bool file_delete(const std::string& path);

// Counters of what the reads of this process brought in, for benchmarks and
// tests that check how much a load reads.
struct file_read_stats {
  int64_t calls = 0;  // read system calls made
  int64_t bytes = 0;  // bytes they returned, and bytes copied out of file views
};
file_read_stats file_stats();
void file_reset_stats();

namespace file_testing {
// Calls `hook` (null: nothing) with the file number before each read system
// call, while the read holds that file.
void set_before_read(void (*hook)(int16_t filenum));
}  // namespace file_testing

}  // namespace platform
