/*
 * Rounds the range inward to 2 MiB borders and passes it to madvise, ignoring a refusal.
 */
#include "platform/memory/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void advise_large_pages(void* p, size_t n) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t k_large = uintptr_t{2} << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + k_large - 1) & ~(k_large - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(k_large - 1);
  // In a range without a whole piece, end can lie below begin and the unsigned length would wrap.
  if (p && end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)p;
  (void)n;
#endif
}

}  // namespace platform
