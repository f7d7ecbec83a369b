#include "platform/timezone/timezone.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/timezone/calendar.h"
#include "platform/timezone/zone_history.h"

namespace platform {
namespace {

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

// First second in (lo, hi] at which the daylight flag differs from that at lo.
int64_t find_change(const zone_history& zone, int64_t lo, int64_t hi) {
  int32_t off = 0;
  bool dst_lo = false, dst = false;
  zone.at(lo, off, dst_lo);
  while (hi - lo > 1) {
    int64_t mid = lo + (hi - lo) / 2;
    zone.at(mid, off, dst);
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

// Describes the system zone (as read into `zone`) as a record.
int32_t system_record(const zone_history& zone, s_time_zone_information& tzi) {
  tzi = s_time_zone_information{};
  int64_t now = static_cast<int64_t>(std::time(nullptr));
  s_systemtime today;
  if (!from_seconds(now, 0, today)) return k_time_zone_id_invalid;
  // Scan the current year (with a day of margin) for daylight changes.
  int64_t start = days_from_civil(today.ui_wyear, 1, 1) * 86400 - 86400;
  int64_t end = days_from_civil(today.ui_wyear + 1, 1, 1) * 86400 + 86400;
  int32_t off_now = 0;
  bool dst_now = false;
  if (!zone.at(now, off_now, dst_now)) return k_time_zone_id_invalid;
  int32_t std_off = off_now, dst_off = off_now;
  bool have_dst = false;
  int64_t to_dst = 0, to_std = 0;
  int32_t off = 0;
  bool dst = false;
  zone.at(start, off, dst);
  bool prev = dst;
  int32_t prev_off = off;
  if (!dst) std_off = off;
  // Step by days, then narrow each change down to the second.
  for (int64_t t = start + 86400; t <= end; t += 86400) {
    zone.at(t, off, dst);
    if (dst != prev) {
      int64_t at = find_change(zone, t - 86400, t);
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
[[gnu::noinline]] int64_t by_rules(const s_time_zone_information& z, int64_t t) {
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

// The system zone as gettimezoneinformation last read it: the record that
// describes it and its history. Immutable once published; every one made is
// kept while the program runs (a new one comes only when the zone or its
// record changes), so a conversion may go on using the one it found.
struct system_zone {
  s_time_zone_information record;
  int32_t id = k_time_zone_id_unknown;
  const zone_history* history = nullptr;
};

std::mutex g_mutex;  // guards everything below but g_current and g_conversion_fails
std::atomic<const system_zone*> g_current{nullptr};
std::atomic<bool> g_conversion_fails{false};
std::optional<s_time_zone_information> g_test_zone;
// Each zone's history is read once; zones are told apart by zone_history::identity().
std::vector<std::pair<std::string, std::unique_ptr<const zone_history>>> g_histories;
std::vector<std::unique_ptr<const system_zone>> g_zones;

// Reads the system zone afresh (TZ as it is now, the zone file as it is on
// disk) and makes it the current one. Called with g_mutex held.
const system_zone* read_system_zone() {
  tzset();
  const std::string identity = zone_history::identity();
  const zone_history* history = nullptr;
  for (const auto& [key, h] : g_histories)
    if (key == identity) history = h.get();
  if (!history) {
    g_histories.emplace_back(identity, std::make_unique<const zone_history>());
    history = g_histories.back().second.get();
  }
  system_zone next;
  next.history = history;
  next.id = system_record(*history, next.record);
  const system_zone* found = nullptr;
  for (const auto& z : g_zones)
    if (z->history == history && z->id == next.id && z->record == next.record) found = z.get();
  if (!found) {
    g_zones.push_back(std::make_unique<const system_zone>(next));
    found = g_zones.back().get();
  }
  g_current.store(found, std::memory_order_release);
  return found;
}

// The system zone as last read; read now when it never was.
[[gnu::noinline]] const system_zone& first_zone() {
  std::lock_guard lock(g_mutex);
  if (const system_zone* z = g_current.load(std::memory_order_relaxed)) return *z;
  return *read_system_zone();
}

const system_zone& current_zone() {
  if (const system_zone* z = g_current.load(std::memory_order_acquire)) return *z;
  return first_zone();
}

}  // namespace

int32_t gettimezoneinformation(s_time_zone_information& tzi) {
  std::lock_guard lock(g_mutex);
  if (g_test_zone) {
    tzi = *g_test_zone;
    if (tzi.daylight_date.ui_wmonth == 0) return k_time_zone_id_unknown;
    return k_time_zone_id_standard;
  }
  const system_zone* zone = read_system_zone();  // afresh, as the system would
  tzi = zone->record;
  return zone->id;
}

bool utc_to_local_seconds(const s_time_zone_information* tzi, int64_t utc, int64_t& local) {
  if (g_conversion_fails.load(std::memory_order_relaxed)) return false;
  const system_zone& zone = current_zone();
  // The record has no padding (172 bytes of fields), so bytes compare as fields.
  if (tzi == nullptr || std::memcmp(tzi, &zone.record, sizeof *tzi) == 0) {
    int32_t offset = 0;
    if (!zone.history->offset_at(utc, offset)) return false;
    local = utc + offset;
    return true;
  }
  local = by_rules(*tzi, utc);
  return true;
}

bool systemtimetotzspecificlocaltime(const s_time_zone_information* tzi, const s_systemtime& utc,
                                     s_systemtime& local) {
  if (!valid(utc)) return false;
  int64_t seconds = 0;
  return utc_to_local_seconds(tzi, to_seconds(utc), seconds) &&
         from_seconds(seconds, utc.ui_wmilliseconds, local);
}

namespace timezone_testing {
void set_zone(const std::optional<s_time_zone_information>& tzi) {
  std::lock_guard lock(g_mutex);
  g_test_zone = tzi;
}
void set_conversion_fails(bool fails) {
  g_conversion_fails.store(fails, std::memory_order_relaxed);
}
}  // namespace timezone_testing

}  // namespace platform
