/*
 * Replaces the global operator new and delete with malloc and free, keeping an atomic total of
 * usable block sizes and its peak.
 */
#include "bench/counted_heap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_current{0};
std::atomic<size_t> g_peak{0};

void* counted_alloc(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const size_t now = g_current += malloc_usable_size(p);
  size_t peak = g_peak.load();
  // A failed exchange reloads peak, so the loop stops once another thread has stored one as high.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void counted_free(void* p) {
  if (!p) return;
  // Must come before free, while the block is still valid.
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
// The passed size is ignored: the total counts usable sizes, which can be larger.
void operator delete(void* p, size_t) noexcept {
  counted_free(p);
}
void operator delete[](void* p, size_t) noexcept {
  counted_free(p);
}
