#pragma once
// A calendar date with a time of day in whole seconds; a date-time that may
// be null is a std::optional<pb_datetime> (null: no value, shown empty).

#include <compare>
#include <cstdint>
#include <optional>

struct pb_datetime {
  int year = 1900;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59

  auto operator<=>(const pb_datetime&) const = default;
};

using pb_optional_datetime = std::optional<pb_datetime>;
