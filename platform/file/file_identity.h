#pragma once
// Which file a path names, whatever its spelling: "/a/x.pbl", "/a/./x.pbl",
// a link to it and another name of it all give the same device and inode.
// The time of the inode's last change and the length come with them, so that
// a file made later under an inode number that a deleted one had is another
// file (as is a file that was written since).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct file_identity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t changed_ns = 0;  // the inode's last change, in nanoseconds since 1970
  int64_t size = 0;
  friend auto operator<=>(const file_identity&, const file_identity&) = default;
};

// The identity of the regular file that `path` names, taken from the file
// opened for reading, without ever waiting on it; none for a path that names
// no file, a folder, a FIFO or a device, or a file that cannot be opened.
std::optional<file_identity> file_identity_of(const std::string& path);

// The bytes that the regular file `path` takes on its disk: about its length
// for a common file, far less for a sparse one (whose holes read as zeros);
// -1 when it cannot be had.
int64_t file_stored_bytes(const std::string& path);

}  // namespace platform
