#pragma once
// Heap accounting for the benchmarks: a program that links counted_heap.cpp
// counts the bytes of every operator new and delete of the process.

#include <cstddef>

namespace bench {

// The bytes allocated now, and the most allocated at once since the last reset.
size_t heap_now();
size_t heap_peak();
// Starts a new peak from what is allocated now.
void heap_reset_peak();

}  // namespace bench
