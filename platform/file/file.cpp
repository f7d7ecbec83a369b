#include "platform/file/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// An open file. Its own mutex guards its descriptor and position, so that
// reads of different files run at once; the table's mutex guards only the
// table. A file is closed under its own mutex, so a read that has found it
// never meets a descriptor that was closed (or reused) under it.
struct open_file {
  std::mutex mutex;
  int16_t number = 0;
  int fd = -1;
  bool writable = false;
  bool append = false;
  int64_t position = 0;
};

// Slot k holds file number k + 1; an empty slot is a free number.
std::mutex g_table_mutex;
std::vector<std::shared_ptr<open_file>> g_files;

std::atomic<int64_t> g_read_calls{0};
std::atomic<int64_t> g_read_bytes{0};
std::atomic<void (*)(int16_t)> g_before_read{nullptr};

// The open file `filenum`, held while the caller uses it; null for a number
// that names no open file.
std::shared_ptr<open_file> find(int16_t filenum) {
  std::lock_guard lock(g_table_mutex);
  if (filenum < 1 || static_cast<size_t>(filenum) > g_files.size()) return nullptr;
  return g_files[filenum - 1];
}

int16_t add(int fd, bool writable, bool append) {
  auto f = std::make_shared<open_file>();
  f->fd = fd;
  f->writable = writable;
  f->append = append;
  std::lock_guard lock(g_table_mutex);
  size_t slot = 0;
  while (slot < g_files.size() && g_files[slot]) ++slot;
  if (slot == g_files.size()) {
    if (g_files.size() >= 32767) return -1;
    g_files.emplace_back();
  }
  f->number = static_cast<int16_t>(slot + 1);
  g_files[slot] = std::move(f);
  return static_cast<int16_t>(slot + 1);
}

// pread on `f` (its mutex held) that retries on signals and short counts
// until `size` bytes, the end of the file or an error; counts each system call.
int64_t read_at(const open_file& f, char* buffer, int64_t size, int64_t position) {
  if (void (*hook)(int16_t) = g_before_read.load(std::memory_order_relaxed)) hook(f.number);
  const int fd = f.fd;
  int64_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, buffer + done, static_cast<size_t>(size - done), position + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? done : -1;
    }
    g_read_calls.fetch_add(1, std::memory_order_relaxed);
    g_read_bytes.fetch_add(n, std::memory_order_relaxed);
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace

int16_t file_open_read(const std::string& path) {
  if (path.empty()) return -1;
  // Only a regular file is read. The open does not block, so a FIFO or a
  // device named as a file is refused instead of waiting for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  const int16_t n = add(fd, false, false);
  if (n < 0) ::close(fd);
  return n;
}

int16_t file_open_write(const std::string& path, file_write_mode mode) {
  if (path.empty()) return -1;
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  if (mode == file_write_mode::append) flags |= O_APPEND;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  // Empty the file only once the lock is ours, so a refused writer changes nothing.
  if (mode == file_write_mode::replace && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  const int16_t n = add(fd, true, mode == file_write_mode::append);
  if (n < 0) ::close(fd);
  return n;
}

int32_t file_read(int16_t filenum, std::string& data, int32_t max_bytes) {
  data.clear();
  const std::shared_ptr<open_file> f = find(filenum);
  if (!f) return -1;
  std::lock_guard lock(f->mutex);
  if (f->fd < 0 || f->writable) return -1;
  if (max_bytes < 1) return k_read_end;
  int64_t want = std::min<int64_t>(max_bytes, k_stream_chunk);
  data.resize(static_cast<size_t>(want));
  int64_t n = read_at(*f, data.data(), want, f->position);
  if (n <= 0) {
    data.clear();
    return n < 0 ? -1 : k_read_end;
  }
  data.resize(static_cast<size_t>(n));
  f->position += n;
  return static_cast<int32_t>(n);
}

int64_t file_read_bulk(int16_t filenum, char* buffer, int64_t size) {
  const std::shared_ptr<open_file> f = find(filenum);
  if (!f) return -1;
  std::lock_guard lock(f->mutex);
  if (f->fd < 0 || f->writable || size < 0) return -1;
  int64_t n = read_at(*f, buffer, size, f->position);
  if (n > 0) f->position += n;
  return n;
}

int64_t file_seek(int16_t filenum, int64_t offset, seek_from origin) {
  const std::shared_ptr<open_file> f = find(filenum);
  if (!f) return -1;
  std::lock_guard lock(f->mutex);
  if (f->fd < 0) return -1;
  int64_t base = 0;
  switch (origin) {
    case seek_from::beginning:
      base = 0;
      break;
    case seek_from::current:
      base = f->position;
      break;
    case seek_from::end: {
      struct stat st {};
      if (::fstat(f->fd, &st) != 0) return -1;
      base = st.st_size;
      break;
    }
  }
  // Overflow-safe: offsets come from files and may be anything.
  if ((offset < 0 && base < -offset) || (offset > 0 && base > INT64_MAX - offset)) return -1;
  f->position = base + offset;
  return f->position;
}

int32_t file_write(int16_t filenum, std::string_view data) {
  const std::shared_ptr<open_file> f = find(filenum);
  if (!f) return -1;
  std::lock_guard lock(f->mutex);
  if (f->fd < 0 || !f->writable) return -1;
  size_t want = std::min<size_t>(data.size(), k_stream_chunk);
  size_t done = 0;
  while (done < want) {
    ssize_t n = f->append ? ::write(f->fd, data.data() + done, want - done)
                          : ::pwrite(f->fd, data.data() + done, want - done, f->position + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  f->position += static_cast<int64_t>(done);
  return static_cast<int32_t>(done);
}

int16_t file_close(int16_t filenum) {
  std::shared_ptr<open_file> f;
  {
    std::lock_guard lock(g_table_mutex);
    if (filenum < 1 || static_cast<size_t>(filenum) > g_files.size() || !g_files[filenum - 1])
      return -1;
    f = std::move(g_files[filenum - 1]);  // the number is free from here on
  }
  // A read of this file that is under way ends first.
  std::lock_guard lock(f->mutex);
  ::close(f->fd);  // releases the write lock too
  f->fd = -1;
  return 1;
}

int64_t file_length(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return st.st_size;
}

bool file_exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool file_delete(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

namespace detail {
int descriptor(int16_t filenum) {
  const std::shared_ptr<open_file> f = find(filenum);
  if (!f) return -1;
  std::lock_guard lock(f->mutex);
  return !f->writable ? f->fd : -1;
}
void count_bytes(int64_t bytes) {
  g_read_bytes.fetch_add(bytes, std::memory_order_relaxed);
}
void count_read(int64_t bytes) {
  g_read_calls.fetch_add(1, std::memory_order_relaxed);
  g_read_bytes.fetch_add(bytes, std::memory_order_relaxed);
}
}  // namespace detail

file_read_stats file_stats() {
  return {g_read_calls.load(std::memory_order_relaxed),
          g_read_bytes.load(std::memory_order_relaxed)};
}

namespace file_testing {
void set_before_read(void (*hook)(int16_t filenum)) {
  g_before_read.store(hook, std::memory_order_relaxed);
}
}  // namespace file_testing

void file_reset_stats() {
  g_read_calls.store(0, std::memory_order_relaxed);
  g_read_bytes.store(0, std::memory_order_relaxed);
}

}  // namespace platform
