// The owner texts through the owner runs against the plain walk over every
// block of the range, on rows of random owners: unowned blocks, owners outside
// the object list, objects of the same name, empty names, runs past the end
// and bounds of any size.
#include "engine/xref_owner_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The owners of a run of blocks, block by block.
std::string walked_text(const std::vector<s_xref_block>& rows,
                        const std::vector<s_xref_libentry>& objects, int32_t al_block,
                        int64_t al_size, size_t al_max_length) {
  const auto blocks = static_cast<int64_t>(rows.size());
  if (al_block < 1 || al_block > blocks) return "";
  std::string result, separator, last_name;
  int64_t current = al_block;
  for (int64_t i = 0; i < al_size && result.size() <= al_max_length; ++i, ++current) {
    if (current > blocks) {
      result += separator + "read over EOF?";
    } else {
      const int32_t owner = rows[current - 1].i_object_idx;
      if (owner >= 1 && owner <= static_cast<int64_t>(objects.size())) {
        const std::string& name = objects[owner - 1].s_objectname;
        if (name != last_name) {
          result += separator + name;
          last_name = name;
        }
      }
    }
    separator = "; ";
  }
  if (result.size() > al_max_length) result.resize(al_max_length + 1);
  return result;
}

TEST(XrefOwnerRuns, TextsAreThoseOfTheWalkOverEveryBlock) {
  std::mt19937 rng(20);
  const auto below = [&](uint32_t n) { return n ? static_cast<uint32_t>(rng() % n) : 0u; };
  const std::string names[] = {"a", "b", "", "w_main.srw", "a", "HDR*"};
  for (int round = 0; round < 300; ++round) {
    std::vector<s_xref_libentry> objects;
    const uint32_t kinds = 1 + below(6);
    for (uint32_t k = 0; k < kinds; ++k)
      objects.push_back({static_cast<int16_t>(k + 1), names[below(6)], 0});
    std::vector<s_xref_block> rows(below(400));
    // Stretches of one owner (or none), as chains and gaps lie in a file.
    for (size_t k = 0; k < rows.size();) {
      const int16_t owner = below(3) == 0 ? 0 : static_cast<int16_t>(below(kinds + 3)) - 1;
      for (uint32_t n = 1 + below(below(2) ? 30 : 3); n > 0 && k < rows.size(); --n, ++k) {
        rows[k].l_blockid = static_cast<int32_t>(k + 1);
        rows[k].i_object_idx = owner;
      }
    }
    const xref_owner_runs runs(rows, objects);
    for (int q = 0; q < 40; ++q) {
      const auto block = static_cast<int32_t>(below(static_cast<uint32_t>(rows.size()) + 3)) - 1;
      const int64_t size = below(4) == 0 ? int64_t{1} << (30 + below(33)) : below(500) - 2;
      const size_t bounds[] = {0, 1, 2, 5, 17, 64, 256, std::string::npos - 1};
      const size_t bound = bounds[below(8)];
      if (bound == std::string::npos - 1 && size > 100'000) continue;  // a text of gigabytes
      ASSERT_EQ(runs.text(block, size, bound), walked_text(rows, objects, block, size, bound))
          << "round " << round << ": blocks " << rows.size() << ", from " << block << " for "
          << size << ", bound " << bound;
    }
  }
}

}  // namespace
