#pragma once
// The system zone's history: its UTC offset and daylight flag at every second
// from 1970-01-01 UTC up to three years past today (or up to the zone file's
// last listed change when that is later, at most the end of the stored 32-bit
// times in 2106), read once from the C library (localtime_r) into an
// immutable table. Lookups are a few nanoseconds and safe from any thread;
// outside the table they ask the C library directly (exact, but a hundred
// times slower; stored times after the next few years are rare).
//
// Reading: the transitions named by the zone file that the C library reads
// for the current TZ (tzfile(5)) are probed on both sides, so each change,
// however close to the next, is found exactly; where the file ends (its
// closing yearly rule) or where there is no file (TZ holds a rule of its
// own), the changes of the first year are found by a scan, and each later one
// is looked for a year after the one before it (52 or 53 weeks, or 365 or 366
// days). Between two probes the zone is taken to change at most once; a
// change that no probe expects is still found by bisection between the two
// probes around it.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class zone_history {
 public:
  static constexpr int64_t k_begin = 0;
  static constexpr int64_t k_end = int64_t{1} << 32;

  // Reads the zone the C library holds now (the caller has run tzset).
  zone_history();

  // Offset in seconds east of UTC and daylight flag at UTC second `t`; false
  // when the C library cannot say (only outside the range).
  bool at(int64_t t, int32_t& offset, bool& daylight) const;

  // Offset alone, the conversions' lookup.
  bool offset_at(int64_t t, int32_t& offset) const {
    if (static_cast<uint64_t>(t - k_begin) >= static_cast<uint64_t>(end_ - k_begin)) {
      bool daylight = false;
      return system_at(t, offset, daylight);
    }
    offset = offsets_[segment_of(t)];
    return true;
  }

  // Where the table ends.
  int64_t end() const { return end_; }
  // The instants within the table at which the offset or the daylight flag
  // changes, in order.
  const std::vector<int64_t>& changes() const { return changes_; }

  // Which zone the C library reads for the current TZ: the zone file's path
  // with its identity on disk (so a replaced file is another zone), or the
  // TZ text when it names no file.
  static std::string identity();

 private:
  static constexpr int k_chunk_bits = 20;  // chunks of about 12 days

  // A chunk holds at most a change or two: two steps without a branch, then
  // the rare rest (the last start is a sentinel, so no step runs past it).
  size_t segment_of(int64_t t) const {
    size_t i = first_[static_cast<uint64_t>(t - k_begin) >> k_chunk_bits];
    i += starts_[i + 1] <= t;
    i += starts_[i + 1] <= t;
    while (starts_[i + 1] <= t) ++i;
    return i;
  }
  static bool system_at(int64_t t, int32_t& offset, bool& daylight);

  // Segment i holds from starts_[i] up to starts_[i + 1]; the last start is
  // a sentinel past the range.
  std::vector<int64_t> starts_;
  std::vector<int32_t> offsets_;
  std::vector<uint8_t> daylight_;
  std::vector<uint32_t> first_;  // per chunk: the segment in force at its start
  std::vector<int64_t> changes_;
  int64_t end_ = k_end;
};

}  // namespace platform
