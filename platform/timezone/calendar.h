#pragma once
// Proleptic Gregorian calendar arithmetic on day counts from 1970-01-01,
// shared by the zone conversion and the engine's date-times.

#include <cstdint>

namespace platform::calendar {

// Day count of a date (1970-01-01 is 0).
int64_t days_from_civil(int64_t year, int64_t month, int64_t day);
// Date of a day count. Times come in runs of the same day, so the last day's
// date is kept (per thread).
void civil_from_days(int64_t days, int64_t& year, int64_t& month, int64_t& day);
// 0 = Sunday .. 6 = Saturday.
int weekday(int64_t days);
bool leap(int64_t year);
int days_in_month(int64_t year, int month);
// Division rounded toward minus infinity.
int64_t floor_div(int64_t a, int64_t b);

}  // namespace platform::calendar
