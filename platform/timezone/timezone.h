#pragma once
// The time-zone record and the zone calls, computed from the system's zone
// data (TZ and the tz database through localtime_r): the zone in force now
// and the conversion of a UTC time to local time, on a date and time of day
// or on seconds (the engine reads the zone and converts on seconds).
//
// gettimezoneinformation describes the zone in force now as a record: its
// standard offset as `bias` (UTC = local + bias, minutes), the daylight offset
// as `daylight_bias`, and the current year's two transitions as yearly rules
// (month, weekday, occurrence 1-4 or 5 for the last, local time of day).
//
// systemtimetotzspecificlocaltime converts a UTC time under a record:
//  - a record equal to the one gettimezoneinformation last gave for the system
//    zone is converted by the system's own zone history (zone_history: the
//    offsets localtime_r gives, read once per zone), so every date gets the
//    zone's real local time, with the rules that applied in that year;
//  - any other record (one a caller filled in, or one read under another zone)
//    is converted by its own biases and rules: the daylight bias applies from
//    the daylight transition (local standard time) up to the standard
//    transition (local daylight time) of the local year.
//  - a null record means the system zone.
// It returns false for a time that is no valid date, and always while a test
// forces the failure (timezone_testing::set_conversion_fails).
//
// Every call may come from any thread. Reading the zone is serialised; the
// conversions read only immutable tables.

#include <cstdint>
#include <optional>

struct s_systemtime {
  uint16_t ui_wyear = 0;
  uint16_t ui_wmonth = 0;      // 1..12
  uint16_t ui_wdayofweek = 0;  // 0 = Sunday .. 6 = Saturday
  uint16_t ui_wday = 0;
  uint16_t ui_whour = 0;
  uint16_t ui_wminute = 0;
  uint16_t ui_wsecond = 0;
  uint16_t ui_wmilliseconds = 0;

  bool operator==(const s_systemtime&) const = default;
};

struct s_time_zone_information {
  int32_t bias = 0;             // minutes; UTC = local time + bias
  char standard_name[64] = {};  // 32 UTF-16LE characters
  s_systemtime standard_date;   // daylight -> standard
  int32_t standard_bias = 0;
  char daylight_name[64] = {};
  s_systemtime daylight_date;  // standard -> daylight
  int32_t daylight_bias = 0;

  bool operator==(const s_time_zone_information&) const = default;
};

static_assert(sizeof(s_systemtime) == 16);
static_assert(sizeof(s_time_zone_information) == 172);

namespace platform {

// Zone ids returned by gettimezoneinformation.
inline constexpr int32_t k_time_zone_id_unknown = 0;  // no daylight time
inline constexpr int32_t k_time_zone_id_standard = 1;
inline constexpr int32_t k_time_zone_id_daylight = 2;
inline constexpr int32_t k_time_zone_id_invalid = -1;

// Fills `tzi` with the zone in force now; returns its zone id.
int32_t gettimezoneinformation(s_time_zone_information& tzi);

// Local time of the UTC time `utc` under `tzi` (null: the system zone), with
// the zone's daylight period applied for that date; fills every field of
// `local` including the weekday. False when it cannot convert.
bool systemtimetotzspecificlocaltime(const s_time_zone_information* tzi, const s_systemtime& utc,
                                     s_systemtime& local);

// The same conversion on seconds since 1970-01-01: the local wall-clock
// seconds of the UTC seconds `utc` under `tzi`, without the calendar on
// either side. False only while a test forces the failure (or, far outside
// the range of stored times, when the system cannot convert).
bool utc_to_local_seconds(const s_time_zone_information* tzi, int64_t utc, int64_t& local);

namespace timezone_testing {
// While set, gettimezoneinformation hands out this record instead of the
// system's zone (so code that reads the zone itself can be tested with a
// chosen record); std::nullopt returns to the system zone.
void set_zone(const std::optional<s_time_zone_information>& tzi);
// While true, both conversions (systemtimetotzspecificlocaltime and
// utc_to_local_seconds) fail for every call.
void set_conversion_fails(bool fails);
}  // namespace timezone_testing

}  // namespace platform
