#pragma once
// Proleptic Gregorian calendar arithmetic on day counts from 1970-01-01,
// shared by the zone conversion and the engine's date-times. Every stored
// time passes through here, so the common cases are inline and free of
// divisions by variables.

#include <cstdint>

namespace platform::calendar {

// Division rounded toward minus infinity.
inline int64_t floor_div(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Day count of a date (1970-01-01 is 0).
int64_t days_from_civil(int64_t year, int64_t month, int64_t day);

// Any day count; civil_from_days takes this way outside its fast range.
void civil_from_days_any(int64_t days, int64_t& year, int64_t& month, int64_t& day);

// Date of a day count. From the year -32,800 to about 2.9 million years after
// 1970 in 32-bit steps without a division by a variable (Neri and Schneider's
// calendar algorithm), else the general way.
inline void civil_from_days(int64_t days, int64_t& year, int64_t& month, int64_t& day) {
  constexpr int64_t k_shift = 82;                           // 400-year cycles moved
  constexpr uint32_t k_offset = 719468 + 146097 * k_shift;  // days from 0000-03-01, moved
  constexpr uint32_t k_years = 400 * k_shift;
  if (days < -static_cast<int64_t>(k_offset) || days > 1061042401) {
    civil_from_days_any(days, year, month, day);
    return;
  }
  const uint32_t n = static_cast<uint32_t>(days + k_offset);
  const uint32_t n1 = 4 * n + 3;
  const uint32_t century = n1 / 146097;
  const uint32_t n2 = (n1 % 146097) / 4 * 4 + 3;
  const uint64_t p2 = uint64_t{2939745} * n2;
  const uint32_t year_of_century = static_cast<uint32_t>(p2 >> 32);
  const uint32_t day_of_year = static_cast<uint32_t>(p2) / 2939745 / 4;  // from March 1
  const uint32_t n3 = 2141 * day_of_year + 197913;
  const bool january_or_february = day_of_year >= 306;
  year = static_cast<int64_t>(100 * century + year_of_century) - k_years + january_or_february;
  month = january_or_february ? n3 / 65536 - 12 : n3 / 65536;
  day = (n3 % 65536) / 2141 + 1;
}

// 0 = Sunday .. 6 = Saturday.
inline int weekday(int64_t days) {
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}
bool leap(int64_t year);
int days_in_month(int64_t year, int month);

}  // namespace platform::calendar
