#include "bench/bench_library.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>

#include "tests/fixtures/library_builder.h"

namespace bench {
namespace {

// Data sizes of 502-byte blocks: mostly a few blocks, every 50th a long chain.
size_t data_size(int i) {
  if (i % 50 == 0) return 502u * (300 + (i * 7) % 240);
  return 502u * (6 + (i * 13) % 15) + (i * 31) % 502;
}

}  // namespace

built_library write_library(const std::string& path, double megabytes) {
  const int entries = std::clamp(static_cast<int>(20000 * megabytes / 227.9 + 0.5), 50, 30000);
  const double scale = std::max(1.0, megabytes / 227.9 * 20000 / entries);
  // Every entry's stamp in another hour: the entries take the slots of the
  // twenty years in a scattered order.
  const uint32_t step = k_twenty_years / static_cast<uint32_t>(entries);
  uint32_t prime = 7919;
  while (std::gcd(prime, static_cast<uint32_t>(entries)) != 1) prime += 2;

  fixtures::LibraryBuilder b;
  b.comment("engine benchmark").entries_per_node(40).free_blocks(110);
  static const char* const kExt[] = {"srw", "win", "srd", "dwo", "sru", "udo", "srf", "fun"};
  for (int i = 0; i < entries; ++i) {
    fixtures::Entry e;
    e.name = "bench_object_" + std::to_string(100000 + i) + "." + kExt[i % 8];
    const uint32_t slot = static_cast<uint32_t>((static_cast<uint64_t>(i) * prime) % entries);
    e.time = k_first_stamp + slot * step + static_cast<uint32_t>(i % 3600);
    std::string body(static_cast<size_t>(data_size(i) * scale), static_cast<char>('a' + i % 26));
    e.data = i % 2 ? fixtures::pcode_object(e.time - step / 3, e.time + step / 3, body)
                   : std::move(body);
    e.comment = i % 3 == 0 ? "comment of entry " + std::to_string(i) : "";
    b.add_entry(std::move(e));
  }
  const fixtures::Library lib = b.write(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fdatasync(fd);
    ::close(fd);
  }
  return {lib.bytes.size(), entries, lib.nodes.size()};
}

}  // namespace bench
