#pragma once
// Calendar arithmetic on pb_datetime: proleptic Gregorian days and seconds
// counted from 1970-01-01 00:00:00.

#include <cstdint>

#include "engine/pb_datetime.h"

namespace pb_time {

int64_t days_from_civil(int64_t year, int64_t month, int64_t day);
// 0 = Sunday .. 6 = Saturday, of a day count from 1970-01-01.
int weekday(int64_t days);
bool valid_date(int64_t year, int64_t month, int64_t day);
// Sets the date part of `dt` from a day count.
void set_date(pb_datetime& dt, int64_t days);
// 1970-01-01 00:00:00 plus `seconds` (whole days toward the past, the rest the time of day).
pb_datetime from_seconds(int64_t seconds);
int64_t to_seconds(const pb_datetime& dt);

}  // namespace pb_time
