/*
 * Converts between calendar date-times and day or second counts from 1970, with the calendar rules
 * left to platform::calendar.
 */
#include "engine/pb_time.h"

#include "platform/timezone/calendar.h"

namespace pb_time {

namespace cal = platform::calendar;

int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  return cal::days_from_civil(y, m, d);
}

int weekday(int64_t days) {
  return cal::weekday(days);
}

bool valid_date(int64_t y, int64_t m, int64_t d) {
  // The month is checked before days_in_month gets it, so narrowing it to int cannot change its
  // value.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  return d <= cal::days_in_month(y, static_cast<int>(m));
}

// The time of day in dt stays as it was.
void set_date(pb_datetime& dt, int64_t z) {
  int64_t y, m, d;
  cal::civil_from_days(z, y, m, d);
  dt.year = static_cast<int16_t>(y);
  dt.month = static_cast<int8_t>(m);
  dt.day = static_cast<int8_t>(d);
}

pb_datetime from_seconds(int64_t seconds) {
  pb_datetime dt;
  // Flooring keeps the rest non-negative before 1970: -1 second is day -1 with rest 86,399, which
  // gives 1969-12-31 23:59:59.
  const int64_t days = cal::floor_div(seconds, 86400);
  const uint32_t rest = static_cast<uint32_t>(seconds - days * 86400);  // 0 .. 86,399
  int64_t y, m, d;
  cal::civil_from_days(days, y, m, d);
  dt.year = static_cast<int16_t>(y);
  dt.month = static_cast<int8_t>(m);
  dt.day = static_cast<int8_t>(d);
  dt.hour = static_cast<int8_t>(rest / 3600);
  dt.minute = static_cast<int8_t>(rest / 60 % 60);
  dt.second = static_cast<int8_t>(rest % 60);
  return dt;
}

int64_t to_seconds(const pb_datetime& dt) {
  return days_from_civil(dt.year, dt.month, dt.day) * 86400 + dt.hour * 3600 + dt.minute * 60 +
         dt.second;
}

}  // namespace pb_time
