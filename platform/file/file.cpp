#include "platform/file/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct open_file {
  int fd = -1;
  bool writable = false;
  bool append = false;
  int64_t position = 0;
};

// Slot k holds file number k + 1.
std::mutex g_mutex;
std::vector<open_file> g_files;
file_read_stats g_stats;

open_file* find(int16_t filenum) {
  if (filenum < 1 || static_cast<size_t>(filenum) > g_files.size()) return nullptr;
  open_file& f = g_files[filenum - 1];
  return f.fd < 0 ? nullptr : &f;
}

int16_t add(const open_file& f) {
  for (size_t i = 0; i < g_files.size(); ++i) {
    if (g_files[i].fd < 0) {
      g_files[i] = f;
      return static_cast<int16_t>(i + 1);
    }
  }
  if (g_files.size() >= 32767) return -1;
  g_files.push_back(f);
  return static_cast<int16_t>(g_files.size());
}

// pread that retries on signals and short counts until `size` bytes, the end
// of the file or an error; counts each system call.
int64_t read_at(int fd, char* buffer, int64_t size, int64_t position) {
  int64_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, buffer + done, static_cast<size_t>(size - done), position + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? done : -1;
    }
    ++g_stats.calls;
    g_stats.bytes += n;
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
  std::lock_guard lock(g_mutex);
  int16_t n = add(open_file{fd, false, false, 0});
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
  std::lock_guard lock(g_mutex);
  int16_t n = add(open_file{fd, true, mode == file_write_mode::append, 0});
  if (n < 0) ::close(fd);
  return n;
}

int32_t file_read(int16_t filenum, std::string& data, int32_t max_bytes) {
  data.clear();
  std::lock_guard lock(g_mutex);
  open_file* f = find(filenum);
  if (!f || f->writable) return -1;
  if (max_bytes < 1) return k_read_end;
  int64_t want = std::min<int64_t>(max_bytes, k_stream_chunk);
  data.resize(static_cast<size_t>(want));
  int64_t n = read_at(f->fd, data.data(), want, f->position);
  if (n <= 0) {
    data.clear();
    return n < 0 ? -1 : k_read_end;
  }
  data.resize(static_cast<size_t>(n));
  f->position += n;
  return static_cast<int32_t>(n);
}

int64_t file_read_bulk(int16_t filenum, char* buffer, int64_t size) {
  std::lock_guard lock(g_mutex);
  open_file* f = find(filenum);
  if (!f || f->writable || size < 0) return -1;
  int64_t n = read_at(f->fd, buffer, size, f->position);
  if (n > 0) f->position += n;
  return n;
}

int64_t file_seek(int16_t filenum, int64_t offset, seek_from origin) {
  std::lock_guard lock(g_mutex);
  open_file* f = find(filenum);
  if (!f) return -1;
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
  std::lock_guard lock(g_mutex);
  open_file* f = find(filenum);
  if (!f || !f->writable) return -1;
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
  std::lock_guard lock(g_mutex);
  open_file* f = find(filenum);
  if (!f) return -1;
  ::close(f->fd);  // releases the write lock too
  *f = open_file{};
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
  std::lock_guard lock(g_mutex);
  open_file* f = find(filenum);
  return f && !f->writable ? f->fd : -1;
}
void count_bytes(int64_t bytes) {
  std::lock_guard lock(g_mutex);
  g_stats.bytes += bytes;
}
}  // namespace detail

file_read_stats file_stats() {
  std::lock_guard lock(g_mutex);
  return g_stats;
}

void file_reset_stats() {
  std::lock_guard lock(g_mutex);
  g_stats = {};
}

}  // namespace platform
