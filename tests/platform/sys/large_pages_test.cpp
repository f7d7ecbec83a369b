#include "platform/memory/large_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/fixtures/skip_unless.h"

namespace {

constexpr uintptr_t k_large = uintptr_t{2} << 20;

// Whether the mapping that holds `at` asks for large pages (VmFlags "hg").
bool asks_for_large_pages(uintptr_t at) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = at >= from && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return (" " + line.substr(8) + " ").find(" hg ") != std::string::npos;
    }
  }
  return false;
}

TEST(LargePages, OnlyTheWholeLargePagesInsideTheMemoryAreAdvised) {
  VENDRAK_SKIP_UNLESS(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good(),
                      "the system has no large pages");
  // Eight large pages of memory; the advice names from 100 bytes into the
  // second to 100 bytes into the seventh: the whole large pages inside are
  // the third to the sixth.
  const size_t size = 9 * k_large;
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  const uintptr_t base = (reinterpret_cast<uintptr_t>(map) + k_large - 1) & ~(k_large - 1);
  char* first = reinterpret_cast<char*>(base + k_large + 100);
  const size_t n = 5 * k_large;
  std::memset(first, 'x', n);
  platform::advise_large_pages(first, n);
  EXPECT_FALSE(asks_for_large_pages(base + k_large + 4096));  // the part before
  for (uintptr_t k = 2; k <= 5; ++k) EXPECT_TRUE(asks_for_large_pages(base + k * k_large)) << k;
  EXPECT_FALSE(asks_for_large_pages(base + 6 * k_large));  // the part after
  // The contents stay as they were.
  EXPECT_EQ(std::string(first, n), std::string(n, 'x'));
  // Less than a whole large page, or none, is left alone.
  platform::advise_large_pages(first + 5 * k_large, k_large);
  EXPECT_FALSE(asks_for_large_pages(base + 7 * k_large));
  platform::advise_large_pages(nullptr, size);
  munmap(map, size);
}

}  // namespace
