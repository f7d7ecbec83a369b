#include "engine/pb_time.h"

namespace pb_time {
namespace {
int64_t floor_div(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int weekday(int64_t days) {
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

bool valid_date(int64_t y, int64_t m, int64_t d) {
  static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= (m == 2 && leap ? 29 : k[m - 1]);
}

namespace {
void set_date_uncached(pb_datetime& dt, int64_t z);
}  // namespace

// Times come in runs of the same day: the last day's date is kept.
void set_date(pb_datetime& dt, int64_t z) {
  static thread_local int64_t last_z = INT64_MIN;
  static thread_local pb_datetime last;
  if (z != last_z) {
    set_date_uncached(last, z);
    last_z = z;
  }
  dt.year = last.year;
  dt.month = last.month;
  dt.day = last.day;
}

namespace {
void set_date_uncached(pb_datetime& dt, int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
  dt.year = static_cast<int>(y);
  dt.month = static_cast<int>(m);
  dt.day = static_cast<int>(d);
}
}  // namespace

pb_datetime from_seconds(int64_t seconds) {
  pb_datetime dt;
  const int64_t days = floor_div(seconds, 86400);
  const int64_t rest = seconds - days * 86400;
  set_date(dt, days);
  dt.hour = static_cast<int>(rest / 3600);
  dt.minute = static_cast<int>(rest / 60 % 60);
  dt.second = static_cast<int>(rest % 60);
  return dt;
}

int64_t to_seconds(const pb_datetime& dt) {
  return days_from_civil(dt.year, dt.month, dt.day) * 86400 + dt.hour * 3600 + dt.minute * 60 +
         dt.second;
}

}  // namespace pb_time
