/*
 * Reads file metadata through the system's stat calls: one function opens the path and asks the
 * descriptor, the other asks by path alone, and both refuse whatever is not a regular file.
 */
#include "platform/file/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<file_identity> file_identity_of(const std::string& path) {
  // O_NOCTTY keeps a terminal named by the path from becoming this process's controlling terminal.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) return std::nullopt;
  return file_identity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                       static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec,
                       static_cast<int64_t>(st.st_size)};
}

int64_t file_stored_bytes(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_blocks) * 512;  // st_blocks counts 512-byte units
}

}  // namespace platform
