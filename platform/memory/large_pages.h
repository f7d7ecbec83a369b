#pragma once
// Fresh memory in large pages. Memory that a load fills for the first time
// costs a page fault for every 4 KiB it touches; many megabytes of rows spend
// much of their load's time there. Where the system backs memory with large
// pages (transparent huge pages), 2 MiB cost one fault.

#include <cstddef>

namespace platform {

// Asks the system to back the whole 2 MiB pieces that lie inside [p, p + n)
// with large pages when they are first touched. Memory outside those pieces
// is left alone, so any memory the caller owns may be named; the contents
// never change. Does nothing where the system has no large pages.
void advise_large_pages(void* p, size_t n);

// The same for the storage of a vector (its capacity), for a vector about to
// be filled.
template <class Vector>
void advise_large_pages_for(Vector& v) {
  advise_large_pages(v.data(), v.capacity() * sizeof(typename Vector::value_type));
}

}  // namespace platform
