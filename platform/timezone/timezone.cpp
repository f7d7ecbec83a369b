#include "platform/timezone/timezone.h"

#include "platform/timezone/calendar.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::optional<s_time_zone_information> g_test_zone;
bool g_conversion_fails = false;

// The system record, cached for the TZ value it was computed under, and the
// offsets kept per hour. Loads convert times on worker threads while the
// user-interface thread may read the zone: all of it is used under this lock.
std::mutex g_cache_mutex;
bool g_cache_valid = false;
std::string g_cache_tz;
bool g_cache_tz_set = false;
s_time_zone_information g_cache_record;
int32_t g_cache_id = k_time_zone_id_unknown;

struct hour_slot {
  int64_t hour = INT64_MIN;
  long offset = 0;
};
hour_slot g_hours[4096];
uint64_t g_hours_generation = 0;           // changes whenever the zone is read
uint64_t g_slots_generation = UINT64_MAX;  // the generation g_hours belongs to

using calendar::civil_from_days;
using calendar::days_from_civil;
using calendar::days_in_month;
using calendar::floor_div;
using calendar::weekday;

bool valid(const s_systemtime& st) {
  return st.ui_wyear >= 1601 && st.ui_wmonth >= 1 && st.ui_wmonth <= 12 && st.ui_wday >= 1 &&
         st.ui_wday <= days_in_month(st.ui_wyear, st.ui_wmonth) && st.ui_whour < 24 &&
         st.ui_wminute < 60 && st.ui_wsecond < 60 && st.ui_wmilliseconds < 1000;
}

int64_t to_seconds(const s_systemtime& st) {
  return days_from_civil(st.ui_wyear, st.ui_wmonth, st.ui_wday) * 86400 + st.ui_whour * 3600 +
         st.ui_wminute * 60 + st.ui_wsecond;
}

bool from_seconds(int64_t secs, uint16_t ms, s_systemtime& st) {
  int64_t days = floor_div(secs, 86400);
  int64_t rest = secs - days * 86400;
  int64_t y, m, d;
  civil_from_days(days, y, m, d);
  if (y < 1601 || y > 30827) return false;
  st.ui_wyear = static_cast<uint16_t>(y);
  st.ui_wmonth = static_cast<uint16_t>(m);
  st.ui_wday = static_cast<uint16_t>(d);
  st.ui_wdayofweek = static_cast<uint16_t>(weekday(days));
  st.ui_whour = static_cast<uint16_t>(rest / 3600);
  st.ui_wminute = static_cast<uint16_t>(rest / 60 % 60);
  st.ui_wsecond = static_cast<uint16_t>(rest % 60);
  st.ui_wmilliseconds = ms;
  return true;
}

// UTC offset (seconds east) and daylight flag of the system zone at `t`.
bool local_info(int64_t t, long& gmtoff, bool& dst) {
  time_t tt = static_cast<time_t>(t);
  struct tm tm {};
  if (!localtime_r(&tt, &tm)) return false;
  gmtoff = tm.tm_gmtoff;
  dst = tm.tm_isdst > 0;
  return true;
}

// First second in (lo, hi] at which the daylight flag differs from that at lo.
int64_t find_change(int64_t lo, int64_t hi) {
  long off = 0;
  bool dst_lo = false, dst = false;
  local_info(lo, off, dst_lo);
  while (hi - lo > 1) {
    int64_t mid = lo + (hi - lo) / 2;
    local_info(mid, off, dst);
    if (dst == dst_lo)
      lo = mid;
    else
      hi = mid;
  }
  return hi;
}

// A transition instant as a yearly rule in the wall time in force before it.
s_systemtime rule_for(int64_t change, long offset_before) {
  s_systemtime st;
  from_seconds(change + offset_before, 0, st);
  int occurrence = (st.ui_wday - 1) / 7 + 1;
  if (st.ui_wday + 7 > days_in_month(st.ui_wyear, st.ui_wmonth)) occurrence = 5;
  st.ui_wday = static_cast<uint16_t>(occurrence);
  st.ui_wyear = 0;
  return st;
}

void put_name(char (&out)[64], const char* name) {
  std::memset(out, 0, sizeof out);
  for (int i = 0; name && name[i] && i < 31; ++i) out[2 * i] = name[i];
}

// Reads the system zone (under the current TZ) into a record.
int32_t system_record(s_time_zone_information& tzi) {
  tzi = s_time_zone_information{};
  tzset();
  int64_t now = static_cast<int64_t>(std::time(nullptr));
  s_systemtime today;
  if (!from_seconds(now, 0, today)) return k_time_zone_id_invalid;
  // Scan the current year (with a day of margin) for daylight changes.
  int64_t start = days_from_civil(today.ui_wyear, 1, 1) * 86400 - 86400;
  int64_t end = days_from_civil(today.ui_wyear + 1, 1, 1) * 86400 + 86400;
  long off_now = 0;
  bool dst_now = false;
  if (!local_info(now, off_now, dst_now)) return k_time_zone_id_invalid;
  long std_off = off_now, dst_off = off_now;
  bool have_dst = false;
  int64_t to_dst = 0, to_std = 0;
  long off = 0;
  bool dst = false;
  local_info(start, off, dst);
  bool prev = dst;
  long prev_off = off;
  if (!dst) std_off = off;
  // Step by days, then narrow each change down to the second.
  for (int64_t t = start + 86400; t <= end; t += 86400) {
    local_info(t, off, dst);
    if (dst != prev) {
      int64_t at = find_change(t - 86400, t);
      if (dst) {
        to_dst = at;
        std_off = prev_off;
        dst_off = off;
        have_dst = true;
        tzi.daylight_date = rule_for(at, prev_off);
      } else {
        to_std = at;
        std_off = off;
        dst_off = prev_off;
        have_dst = true;
        tzi.standard_date = rule_for(at, prev_off);
      }
    } else if (!dst) {
      std_off = off;
    }
    prev = dst;
    prev_off = off;
  }
  if (have_dst && (to_dst == 0 || to_std == 0)) {
    // Only one change this year (a zone that gave up or took up daylight
    // time): no yearly rule describes it; keep the offset in force now.
    tzi.daylight_date = s_systemtime{};
    tzi.standard_date = s_systemtime{};
    have_dst = false;
    std_off = off_now;
  }
  tzi.bias = static_cast<int32_t>(-std_off / 60);
  tzi.standard_bias = 0;
  tzi.daylight_bias = have_dst ? static_cast<int32_t>(-(dst_off - std_off) / 60) : 0;
  put_name(tzi.standard_name, tzname[0]);
  put_name(tzi.daylight_name, have_dst ? tzname[1] : tzname[0]);
  if (!have_dst) return k_time_zone_id_unknown;
  return dst_now ? k_time_zone_id_daylight : k_time_zone_id_standard;
}

const s_time_zone_information& cached_system_record(int32_t* id = nullptr) {
  const char* tz = std::getenv("TZ");
  bool tz_set = tz != nullptr;
  std::string tz_value = tz ? tz : "";
  if (!g_cache_valid || tz_set != g_cache_tz_set || tz_value != g_cache_tz) {
    g_cache_id = system_record(g_cache_record);
    ++g_hours_generation;
    g_cache_tz = tz_value;
    g_cache_tz_set = tz_set;
    g_cache_valid = true;
  }
  if (id) *id = g_cache_id;
  return g_cache_record;
}

// The system record as last read (by gettimezoneinformation, or at the first
// conversion). Conversions do not look at TZ again: the C library keeps the
// zone it last read until tzset runs, which only reading the record does, so
// a record and the offsets the system gives stay the zone of one moment.
const s_time_zone_information& system_record_now() {
  if (!g_cache_valid) return cached_system_record();
  return g_cache_record;
}

// Offsets of the system zone, kept per hour: an hour whose first and last
// second have the same offset and daylight flag has that offset throughout
// (no zone changes its offset twice within an hour), so the system is asked
// once per hour met instead of once per conversion.
bool system_offset(int64_t t, long& offset) {
  if (g_slots_generation != g_hours_generation) {
    for (hour_slot& h : g_hours) h = hour_slot{};
    g_slots_generation = g_hours_generation;
  }
  const int64_t hour = floor_div(t, 3600);
  hour_slot& slot = g_hours[static_cast<uint64_t>(hour) % 4096];
  if (slot.hour == hour) {
    offset = slot.offset;
    return true;
  }
  long off_a = 0, off_b = 0;
  bool dst_a = false, dst_b = false;
  if (!local_info(t, offset, dst_a)) return false;
  if (local_info(hour * 3600, off_a, dst_a) && local_info(hour * 3600 + 3599, off_b, dst_b) &&
      off_a == off_b && dst_a == dst_b) {
    slot.hour = hour;
    slot.offset = off_a;
  }
  return true;
}

// Transition instant of a rule in local wall-clock seconds of year `y`;
// false when the rule names no date.
bool rule_instant(const s_systemtime& r, int64_t y, int64_t& wall) {
  if (r.ui_wmonth < 1 || r.ui_wmonth > 12 || r.ui_whour > 23 || r.ui_wminute > 59 ||
      r.ui_wsecond > 59)
    return false;
  int64_t day;
  if (r.ui_wyear == 0) {
    if (r.ui_wdayofweek > 6 || r.ui_wday < 1 || r.ui_wday > 5) return false;
    int64_t first = days_from_civil(y, r.ui_wmonth, 1);
    int64_t d = first + ((r.ui_wdayofweek - weekday(first)) + 7) % 7 + 7 * (r.ui_wday - 1);
    while (d >= first + days_in_month(y, r.ui_wmonth)) d -= 7;
    day = d;
  } else {
    if (r.ui_wday < 1 || r.ui_wday > days_in_month(y, r.ui_wmonth)) return false;
    day = days_from_civil(y, r.ui_wmonth, r.ui_wday);
  }
  wall = day * 86400 + r.ui_whour * 3600 + r.ui_wminute * 60 + r.ui_wsecond;
  return true;
}

// Local seconds of UTC seconds `t` under the record's own rules.
int64_t by_rules(const s_time_zone_information& z, int64_t t) {
  int64_t standard = t - 60 * (static_cast<int64_t>(z.bias) + z.standard_bias);
  if (z.daylight_date.ui_wmonth == 0 || z.standard_date.ui_wmonth == 0) return standard;
  int64_t daylight = t - 60 * (static_cast<int64_t>(z.bias) + z.daylight_bias);
  int64_t y, m, d;
  civil_from_days(floor_div(standard, 86400), y, m, d);
  int64_t on_wall, off_wall;
  if (!rule_instant(z.daylight_date, y, on_wall) || !rule_instant(z.standard_date, y, off_wall))
    return standard;
  // Daylight begins at on_wall in standard time and ends at off_wall in daylight time.
  int64_t on_utc = on_wall + 60 * (static_cast<int64_t>(z.bias) + z.standard_bias);
  int64_t off_utc = off_wall + 60 * (static_cast<int64_t>(z.bias) + z.daylight_bias);
  bool in_daylight = on_utc < off_utc ? (t >= on_utc && t < off_utc) : (t >= on_utc || t < off_utc);
  return in_daylight ? daylight : standard;
}

}  // namespace

int32_t gettimezoneinformation(s_time_zone_information& tzi) {
  if (g_test_zone) {
    tzi = *g_test_zone;
    if (tzi.daylight_date.ui_wmonth == 0) return k_time_zone_id_unknown;
    return k_time_zone_id_standard;
  }
  std::lock_guard lock(g_cache_mutex);
  g_cache_valid = false;  // read the zone afresh, as the system would
  int32_t id;
  tzi = cached_system_record(&id);
  return id;
}

bool systemtimetotzspecificlocaltime(const s_time_zone_information* tzi, const s_systemtime& utc,
                                     s_systemtime& local) {
  if (g_conversion_fails || !valid(utc)) return false;
  int64_t t = to_seconds(utc);
  // The record has no padding (172 bytes of fields), so bytes compare as fields.
  std::unique_lock lock(g_cache_mutex);
  if (tzi == nullptr || std::memcmp(tzi, &system_record_now(), sizeof *tzi) == 0) {
    long off = 0;
    if (!system_offset(t, off)) return false;
    lock.unlock();
    return from_seconds(t + off, utc.ui_wmilliseconds, local);
  }
  lock.unlock();
  return from_seconds(by_rules(*tzi, t), utc.ui_wmilliseconds, local);
}

namespace timezone_testing {
void set_zone(const std::optional<s_time_zone_information>& tzi) {
  g_test_zone = tzi;
}
void set_conversion_fails(bool fails) {
  g_conversion_fails = fails;
}
}  // namespace timezone_testing

}  // namespace platform
