/*
 * Replaces the global operator new and delete so that each block is counted as it is taken and
 * given back. The throwing forms lead into two allocators, the nothrow forms wrap these, and the
 * delete forms share one release function. They keep two atomic totals, which the bench functions
 * read or reset.
 */
#include "bench/counted_heap.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so they are ready for allocations made by other files' static
// constructors. They sum usable sizes, which can exceed the bytes requested.
std::atomic<size_t> g_current{0};
std::atomic<size_t> g_peak{0};

// A failed exchange reloads peak, so the loop ends once this total is stored or another thread has
// recorded one at least as high.
void count(void* p) {
  const size_t now = g_current += malloc_usable_size(p);
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}

void* counted_alloc(size_t n) {
  // malloc(0) may return null, which would look like exhausted memory.
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  count(p);
  return p;
}

void* counted_aligned_alloc(size_t n, std::align_val_t alignment) {
  // With a = 64, n = 100 gives 163 / 64 * 64 = 128; n = 0 gives 0, which max raises to 64.
  const size_t a = static_cast<size_t>(alignment);
  // aligned_alloc takes a whole number of alignments.
  void* p = std::aligned_alloc(a, std::max(a, (n + a - 1) / a * a));
  if (!p) throw std::bad_alloc();
  count(p);
  return p;
}

void counted_free(void* p) {
  if (!p) return;
  // The size must be read before free, while the block is still valid.
  g_current -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

namespace bench {

size_t heap_now() {
  return g_current.load();
}
size_t heap_peak() {
  return g_peak.load();
}
void heap_reset_peak() {
  g_peak = g_current.load();
}

}  // namespace bench

void* operator new(size_t n) {
  return counted_alloc(n);
}
void* operator new[](size_t n) {
  return counted_alloc(n);
}
void operator delete(void* p) noexcept {
  counted_free(p);
}
void operator delete[](void* p) noexcept {
  counted_free(p);
}
void operator delete(void* p, size_t) noexcept {
  counted_free(p);
}
void operator delete[](void* p, size_t) noexcept {
  counted_free(p);
}
// Every other form as well, so that each allocation and its release go
// through malloc and free alike (the sanitizers check that they match).
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function would end the process, so failure becomes null here.
  try {
    return counted_alloc(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted_alloc(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  counted_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  counted_free(p);
}
void* operator new(size_t n, std::align_val_t a) {
  return counted_aligned_alloc(n, a);
}
void* operator new[](size_t n, std::align_val_t a) {
  return counted_aligned_alloc(n, a);
}
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return counted_aligned_alloc(n, a);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return counted_aligned_alloc(n, a);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
// Memory from aligned_alloc is released by plain free, so the alignment is not needed.
void operator delete(void* p, std::align_val_t) noexcept {
  counted_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  counted_free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  counted_free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  counted_free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  counted_free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  counted_free(p);
}
