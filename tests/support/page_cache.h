#pragma once
// What the system keeps of a file in memory (its page cache), for the tests
// and benchmarks that measure or count a load of a file that is not in
// memory yet, as on the first open of the day. Needs no root.

#include <string>

namespace page_cache {

// Writes the file's pages to the disk and asks the system to drop them from
// memory (fsync, then posix_fadvise POSIX_FADV_DONTNEED). Returns the share
// of its pages still in memory afterwards (0 when all went: see resident),
// or -1 when the file cannot be opened.
double drop(const std::string& path);

// The share (0 to 1) of the file's pages in memory, asked with mincore; the
// bytes [offset, offset + length) only, when length is 0 or more. -1 when it
// cannot be told (the file cannot be opened or mapped, or is empty).
double resident(const std::string& path, long long offset = 0, long long length = -1);

// Drops the file's pages, then reads it back a page at a time without the
// system's read-ahead, all but the bytes [offset, offset + length): a file in
// memory with a gap. Returns the share of the gap's pages in memory then.
double read_all_but(const std::string& path, long long offset, long long length);

// Whether the system lets a file's pages go when asked (not where it keeps
// every file in memory, as on tmpfs): tried once, on a small file in the
// temporary folder, and remembered.
bool drops_pages();

// Reads the whole file sequentially in pieces of 1 MiB, so that the system
// keeps it in memory as a sequential read leaves it. False when it cannot.
bool read_whole(const std::string& path);

}  // namespace page_cache
