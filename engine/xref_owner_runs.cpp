#include "engine/xref_owner_runs.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>

namespace {

std::atomic<int64_t> g_steps{0};

// A binary search over n elements, in steps.
int64_t search_steps(size_t n) {
  return static_cast<int64_t>(std::bit_width(n));
}

}  // namespace

xref_owner_runs::xref_owner_runs(const std::vector<s_xref_block>& blocks,
                                 const std::vector<s_xref_libentry>& objects)
    : objects_(objects), blocks_(static_cast<int64_t>(blocks.size())) {
  const auto owned = [&](int16_t object) {
    return object >= 1 && static_cast<size_t>(object) <= objects.size();
  };
  const auto same_name = [&](int16_t a, int16_t b) {
    return a == b || objects[a - 1].s_objectname == objects[b - 1].s_objectname;
  };
  for (size_t k = 0; k < blocks.size(); ++k) {
    const int16_t object = blocks[k].i_object_idx;
    if (!owned(object)) continue;
    const auto block = static_cast<int32_t>(k + 1);
    const bool same = !runs_.empty() && same_name(runs_.back().object, object);
    if (same && runs_.back().last == block - 1) {
      runs_.back().last = block;
      continue;
    }
    if (!same) groups_.push_back(static_cast<uint32_t>(runs_.size()));
    runs_.push_back({block, block, object});
  }
  g_steps.fetch_add(blocks_, std::memory_order_relaxed);
}

const std::string& xref_owner_runs::name(const run& r) const {
  return objects_[r.object - 1].s_objectname;
}

std::string xref_owner_runs::text(int32_t al_block, int64_t al_size, size_t al_max_length) const {
  if (al_block < 1 || al_block > blocks_ || al_size < 1) return "";
  const int64_t end = al_size > std::numeric_limits<int64_t>::max() - al_block
                          ? std::numeric_limits<int64_t>::max()
                          : al_block + al_size - 1;
  const int64_t last_in_file = std::min(end, blocks_);
  int64_t steps = search_steps(runs_.size());
  std::string result;
  // The first run that reaches block al_block: its first block in the range
  // is al_block itself or the run's first (runs have no gaps).
  const auto first = std::partition_point(runs_.begin(), runs_.end(),
                                          [&](const run& r) { return r.last < al_block; });
  if (first != runs_.end() && first->first <= last_in_file) {
    // An empty name equals the empty last name a text starts with: it adds
    // nothing.
    if (!name(*first).empty()) {
      if (first->first > al_block) result = "; ";
      result += name(*first);
    }
    // Every later group differs in name from the one before it.
    const auto index = static_cast<uint32_t>(first - runs_.begin());
    steps += search_steps(groups_.size());
    for (auto g = std::upper_bound(groups_.begin(), groups_.end(), index);
         g != groups_.end() && result.size() <= al_max_length; ++g) {
      ++steps;
      const run& r = runs_[*g];
      if (r.first > last_in_file) break;
      result += "; ";
      result += name(r);
    }
  }
  for (int64_t block = blocks_ + 1; block <= end && result.size() <= al_max_length; ++block) {
    ++steps;
    result += "; read over EOF?";
  }
  if (result.size() > al_max_length) result.resize(al_max_length + 1);
  g_steps.fetch_add(steps, std::memory_order_relaxed);
  return result;
}

int64_t xref_owner_runs::steps() {
  return g_steps.load(std::memory_order_relaxed);
}
