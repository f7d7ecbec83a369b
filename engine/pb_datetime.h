#pragma once
// A calendar date with a time of day in whole seconds; a date-time that may
// be null is a std::optional<pb_datetime> (null: no value, shown empty).
// Eight bytes (seven of fields), ten with the optional's flag: an entry dump row
// holds three.

#include <compare>
#include <cstdint>
#include <optional>

struct pb_datetime {
  int16_t year = 1900;
  int8_t month = 1;   // 1..12
  int8_t day = 1;     // 1..31
  int8_t hour = 0;    // 0..23
  int8_t minute = 0;  // 0..59
  int8_t second = 0;  // 0..59

  auto operator<=>(const pb_datetime&) const = default;
};

using pb_optional_datetime = std::optional<pb_datetime>;
