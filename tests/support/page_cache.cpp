/*
 * Measures and steers how much of a file sits in the page cache. resident maps the range and has
 * mincore report on its pages; drop and read_all_but change the cache first and finish by
 * returning that measurement, so its -1 passes through them as well. drops_pages tries drop once
 * on a scratch file.
 */
#include "tests/support/page_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace page_cache {

double drop(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  // Dirty pages are not dropped: they go to the disk first.
  ::fsync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
  return resident(path);
}

double resident(const std::string& path, long long offset, long long length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
    ::close(fd);
    return -1;
  }
  const long long size = st.st_size;
  const long long page = ::sysconf(_SC_PAGESIZE);
  // mmap takes only page-aligned offsets, so the start moves down to its page. With 4096-byte
  // pages, offset 5000 and length 100 give the range 4096 to 5100, counted as one page.
  const long long begin = std::clamp(offset, 0LL, size) / page * page;
  const long long end = length < 0 ? size : std::clamp(offset + length, begin, size);
  if (end <= begin) {
    ::close(fd);
    return -1;
  }
  // Mapping reads nothing in, so the measurement leaves the cache as it was.
  void* p = ::mmap(nullptr, static_cast<size_t>(end - begin), PROT_READ, MAP_SHARED, fd, begin);
  ::close(fd);
  if (p == MAP_FAILED) return -1;
  std::vector<unsigned char> pages(static_cast<size_t>((end - begin + page - 1) / page));
  const int rc = ::mincore(p, static_cast<size_t>(end - begin), pages.data());
  ::munmap(p, static_cast<size_t>(end - begin));
  if (rc != 0) return -1;
  // Only the lowest bit of each byte has a meaning.
  const auto in = std::count_if(pages.begin(), pages.end(), [](unsigned char v) { return v & 1; });
  return static_cast<double>(in) / static_cast<double>(pages.size());
}

double read_all_but(const std::string& path, long long offset, long long length) {
  drop(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
  const long long page = ::sysconf(_SC_PAGESIZE);
  std::vector<char> buffer(static_cast<size_t>(page));
  for (long long at = 0;; at += page) {
    // Skips each page that overlaps the gap: for bytes 5000 to 5100 the page at 4096 is left out,
    // those at 0 and 8192 are read.
    if (at + page > offset && at < offset + length) continue;
    if (::pread(fd, buffer.data(), buffer.size(), at) <= 0) break;
  }
  ::close(fd);
  return resident(path, offset, length);
}

bool drops_pages() {
  static const bool drops = [] {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vendrak_page_cache_" + std::to_string(::getpid())))
                                 .string();
    {
      // The block closes the stream, so the bytes are written out before drop opens the file.
      std::ofstream out(path, std::ios::binary);
      out << std::string(size_t{1} << 16, 'p');
    }
    const bool went = drop(path) == 0;
    std::filesystem::remove(path);
    return went;
  }();
  return drops;
}

bool read_whole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> buffer(size_t{1} << 20);
  ssize_t n;
  while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
  }
  ::close(fd);
  return n == 0;
}

}  // namespace page_cache
