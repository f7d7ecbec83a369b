#include "platform/timezone/timezone.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/timezone/calendar.h"
#include "platform/timezone/zone_history.h"

namespace {

using namespace platform;

class ZoneEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had_ = tz != nullptr;
    if (tz) old_ = tz;
  }
  void TearDown() override {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    timezone_testing::set_zone(std::nullopt);
    timezone_testing::set_conversion_fails(false);
  }
  void use(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  bool had_ = false;
  std::string old_;
};

s_systemtime utc(int y, int mo, int d, int h, int mi, int s) {
  s_systemtime st;
  st.ui_wyear = static_cast<uint16_t>(y);
  st.ui_wmonth = static_cast<uint16_t>(mo);
  st.ui_wday = static_cast<uint16_t>(d);
  st.ui_whour = static_cast<uint16_t>(h);
  st.ui_wminute = static_cast<uint16_t>(mi);
  st.ui_wsecond = static_cast<uint16_t>(s);
  return st;
}

TEST_F(ZoneEnv, RecordOfAZoneWithoutDaylightTime) {
  use("Asia/Kolkata");
  s_time_zone_information z;
  EXPECT_EQ(gettimezoneinformation(z), k_time_zone_id_unknown);
  EXPECT_EQ(z.bias, -330);
  EXPECT_EQ(z.daylight_bias, 0);
  EXPECT_EQ(z.daylight_date, s_systemtime{});
  EXPECT_EQ(z.standard_date, s_systemtime{});
}

TEST_F(ZoneEnv, RecordOfANorthernAndASouthernZone) {
  use("Europe/Berlin");
  s_time_zone_information z;
  int32_t id = gettimezoneinformation(z);
  EXPECT_TRUE(id == k_time_zone_id_standard || id == k_time_zone_id_daylight);
  EXPECT_EQ(z.bias, -60);
  EXPECT_EQ(z.daylight_bias, -60);
  EXPECT_EQ(z.daylight_date, (s_systemtime{0, 3, 0, 5, 2, 0, 0, 0}));
  EXPECT_EQ(z.standard_date, (s_systemtime{0, 10, 0, 5, 3, 0, 0, 0}));
  EXPECT_EQ(z.standard_name[0], 'C');  // "CET" in wide characters
  EXPECT_EQ(z.standard_name[1], 0);
  use("Australia/Sydney");
  gettimezoneinformation(z);
  EXPECT_EQ(z.bias, -600);
  EXPECT_EQ(z.daylight_date.ui_wmonth, 10);
  EXPECT_EQ(z.daylight_date.ui_wday, 1);
  EXPECT_EQ(z.standard_date.ui_wmonth, 4);
  EXPECT_EQ(z.standard_date.ui_whour, 3);
}

TEST_F(ZoneEnv, ConversionUnderAChosenRecordUsesItsRules) {
  use("UTC");
  s_time_zone_information z;
  z.bias = -600;
  z.daylight_bias = -60;
  z.daylight_date = s_systemtime{0, 10, 0, 1, 2, 0, 0, 0};
  z.standard_date = s_systemtime{0, 4, 0, 1, 3, 0, 0, 0};
  s_systemtime out;
  // Southern summer: daylight (UTC+11) in January, standard (UTC+10) in July.
  ASSERT_TRUE(systemtimetotzspecificlocaltime(&z, utc(2010, 1, 15, 12, 0, 0), out));
  EXPECT_EQ(out, (s_systemtime{2010, 1, 5, 15, 23, 0, 0, 0}));
  ASSERT_TRUE(systemtimetotzspecificlocaltime(&z, utc(2010, 7, 15, 12, 0, 0), out));
  EXPECT_EQ(out.ui_whour, 22);
}

TEST_F(ZoneEnv, SystemRecordAndNullRecordUseTheSystemZone) {
  use("Europe/London");
  s_time_zone_information z;
  gettimezoneinformation(z);
  s_systemtime a, b;
  ASSERT_TRUE(systemtimetotzspecificlocaltime(&z, utc(2003, 5, 14, 21, 12, 38), a));
  ASSERT_TRUE(systemtimetotzspecificlocaltime(nullptr, utc(2003, 5, 14, 21, 12, 38), b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.ui_whour, 22);
}

TEST_F(ZoneEnv, ForcedFailureAndInvalidTimes) {
  s_time_zone_information z;
  s_systemtime out;
  EXPECT_FALSE(systemtimetotzspecificlocaltime(&z, utc(2003, 2, 30, 0, 0, 0), out));
  EXPECT_FALSE(systemtimetotzspecificlocaltime(&z, utc(2003, 13, 1, 0, 0, 0), out));
  timezone_testing::set_conversion_fails(true);
  EXPECT_FALSE(systemtimetotzspecificlocaltime(&z, utc(2003, 5, 1, 0, 0, 0), out));
  timezone_testing::set_conversion_fails(false);
  EXPECT_TRUE(systemtimetotzspecificlocaltime(&z, utc(2003, 5, 1, 0, 0, 0), out));
}

// The local time the C library itself gives, as the conversion fills it in.
s_systemtime reference(int64_t t) {
  const time_t tt = static_cast<time_t>(t);
  struct tm m {};
  localtime_r(&tt, &m);
  return s_systemtime{static_cast<uint16_t>(m.tm_year + 1900), static_cast<uint16_t>(m.tm_mon + 1),
                      static_cast<uint16_t>(m.tm_wday),        static_cast<uint16_t>(m.tm_mday),
                      static_cast<uint16_t>(m.tm_hour),        static_cast<uint16_t>(m.tm_min),
                      static_cast<uint16_t>(m.tm_sec),         0};
}

s_systemtime utc_of(int64_t t) {
  const time_t tt = static_cast<time_t>(t);
  struct tm m {};
  gmtime_r(&tt, &m);
  return utc(m.tm_year + 1900, m.tm_mon + 1, m.tm_mday, m.tm_hour, m.tm_min, m.tm_sec);
}

long gmtoff(int64_t t) {
  const time_t tt = static_cast<time_t>(t);
  struct tm m {};
  localtime_r(&tt, &m);
  return m.tm_gmtoff;
}

// Compares the conversion under the system's own record with localtime_r:
// a few thousand stamps spread over the range of stored times, and both
// sides of every change of the offset, found by the test's own daily scan.
// Returns the number of stamps compared.
int expect_system_times(const char* zone) {
  s_time_zone_information z;
  gettimezoneinformation(z);
  std::vector<int64_t> stamps;
  std::mt19937 rng(2024);
  for (int i = 0; i < 3000; ++i) stamps.push_back(rng());
  const int64_t end = int64_t{1} << 32;
  for (int64_t t = 0; t + 86400 < end; t += 86400) {
    if (gmtoff(t) == gmtoff(t + 86400)) continue;
    int64_t lo = t, hi = t + 86400;
    while (hi - lo > 1) {
      const int64_t mid = lo + (hi - lo) / 2;
      (gmtoff(mid) == gmtoff(t) ? lo : hi) = mid;
    }
    for (int64_t d : {-3600, -1, 0, 1, 3599}) stamps.push_back(hi + d);
  }
  int failures = 0;
  for (int64_t t : stamps) {
    s_systemtime out;
    int64_t local = 0;
    const bool converted = systemtimetotzspecificlocaltime(&z, utc_of(t), out);
    const bool on_seconds = utc_to_local_seconds(&z, t, local);
    if (!converted || !on_seconds || out != reference(t) || local - t != gmtoff(t)) {
      if (++failures <= 5) ADD_FAILURE() << zone << ": stamp " << t;
    }
  }
  return static_cast<int>(stamps.size());
}

TEST_F(ZoneEnv, SystemZoneGivesTheLocalTimesOfTheCLibrary) {
  // North and south, no daylight time, rule changes between years (New York
  // 2007, Sao Paulo gave daylight time up in 2019), changes a week apart
  // (Gaza), half an hour of daylight time (Lord Howe), a negative daylight
  // bias (Dublin), and a zone that is only a rule (no zone file).
  for (const char* zone : {"Europe/Berlin", "Australia/Sydney", "Asia/Tokyo", "America/Sao_Paulo",
                           "America/New_York", "Pacific/Auckland", "Asia/Gaza",
                           "Australia/Lord_Howe", "Europe/Dublin", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    use(zone);
    EXPECT_GE(expect_system_times(zone), 3000) << zone;
  }
}

// A zone file of our own (tzfile(5), version 2): transitions and the yearly
// rule that follows them.
std::string zone_file(const std::vector<int64_t>& times, const std::vector<uint8_t>& types,
                      const std::vector<std::pair<int32_t, bool>>& kinds, const std::string& rule) {
  auto be = [](std::string& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  auto header = [&](std::string& out, size_t timecnt, size_t typecnt, size_t charcnt) {
    out += "TZif2";
    out.append(15, '\0');
    for (size_t v : {size_t{0}, size_t{0}, size_t{0}, timecnt, typecnt, charcnt}) be(out, v, 4);
  };
  std::string out;
  header(out, 0, 1, 4);  // an empty version 1 part: UTC
  out.append(6, '\0');
  out.append("UTC", 4);
  header(out, times.size(), kinds.size(), 4);
  for (int64_t t : times) be(out, static_cast<uint64_t>(t), 8);
  for (uint8_t type : types) out += static_cast<char>(type);
  for (const auto& [offset, daylight] : kinds) {
    be(out, static_cast<uint32_t>(offset), 4);
    out += static_cast<char>(daylight);
    out += '\0';
  }
  out.append("XST", 4);
  return out + "\n" + rule + "\n";
}

TEST_F(ZoneEnv, ZoneFileWithItsClosingRuleAndDamagedZoneFiles) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vendrak_zone_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  // Daylight time on and off a few days apart in 1995, then yearly changes
  // listed up to 2000, then the rule (this file lists no more than that).
  std::vector<int64_t> times = {794275200, 794880000, 795484800};
  std::vector<uint8_t> types = {1, 0, 1};
  for (int y = 1996; y <= 2000; ++y) {
    const int64_t year = (y - 1970) * 31556952LL;
    times.insert(times.end(), {year + 7776000, year + 25920000});
    types.insert(types.end(), {1, 0});
  }
  const std::string good =
      zone_file(times, types, {{7200, false}, {10800, true}}, "XST-2XDT,M3.5.0,M10.5.0/3");
  std::string truncated = good.substr(0, good.size() / 2);
  std::string garbage = good;
  for (size_t i = 44; i < garbage.size(); i += 7) garbage[i] = static_cast<char>(0xFF);
  // Out of order: the list's last transition is not its latest.
  std::vector<int64_t> shuffled_times = times;
  std::vector<uint8_t> shuffled_types = types;
  std::swap(shuffled_times[4], shuffled_times.back());
  std::swap(shuffled_types[4], shuffled_types.back());
  const std::string unordered = zone_file(
      shuffled_times, shuffled_types, {{7200, false}, {10800, true}}, "XST-2XDT,M3.5.0,M10.5.0/3");
  for (const auto& [name, bytes] :
       {std::pair{"good", good}, std::pair{"cut", truncated}, std::pair{"garbage", garbage},
        std::pair{"unordered", unordered}, std::pair{"empty", std::string()}}) {
    const std::string path = write(name, bytes);
    use(path.c_str());
    expect_system_times(name);
    if (bytes == good) {
      // The C library reads the file: the week of standard time in 1995, and
      // the rule in 2020, where the table follows the rule on its own.
      EXPECT_EQ(gmtoff(794275200 + 86400), 10800);
      EXPECT_EQ(gmtoff(794880000 + 86400), 7200);
      EXPECT_EQ(gmtoff(1593561600), 10800);  // 2020-07-01
      const zone_history history;
      EXPECT_EQ(std::count_if(history.changes().begin(), history.changes().end(),
                              [](int64_t c) { return c >= 1577836800 && c < 1609459200; }),
                2);  // two in 2020
    }
  }
  use((dir / "missing").c_str());
  expect_system_times("missing");
  std::filesystem::remove_all(dir);
}

TEST_F(ZoneEnv, HistoryChangesAreTheOffsetChanges) {
  use("Europe/Berlin");
  const zone_history history;
  ASSERT_GT(history.end(), std::time(nullptr) + 2 * 365 * 86400);  // some years past today
  // 2003: daylight time from 2003-03-30 01:00 UTC to 2003-10-26 01:00 UTC.
  int32_t offset = 0;
  bool daylight = false;
  for (auto [t, want, dst] : {std::tuple{1048986000 - 1, 3600, false},
                              {1048986000, 7200, true},
                              {1067130000 - 1, 7200, true},
                              {1067130000, 3600, false}}) {
    ASSERT_TRUE(history.at(t, offset, daylight));
    EXPECT_EQ(offset, want) << t;
    EXPECT_EQ(daylight, dst) << t;
  }
  const auto& changes = history.changes();
  EXPECT_TRUE(std::is_sorted(changes.begin(), changes.end()));
  EXPECT_EQ(std::count_if(changes.begin(), changes.end(),
                          [](int64_t c) { return c >= 1041379200 && c < 1072915200; }),
            2);  // two in 2003
  // Past the table: asked of the C library.
  ASSERT_TRUE(history.offset_at(4294967295LL, offset));
  EXPECT_EQ(offset, gmtoff(4294967295LL));
}

// Conversions on several threads while others read the zone again: every
// thread sees what one thread alone sees.
TEST_F(ZoneEnv, ConversionsOnSeveralThreadsAgreeWithOneThread) {
  use("Europe/Berlin");
  s_time_zone_information z;
  gettimezoneinformation(z);
  std::vector<int64_t> stamps;
  for (int i = 0; i < 20000; ++i) stamps.push_back(946684800 + int64_t{i} * 31557);  // 20 years
  std::vector<s_systemtime> alone(stamps.size());
  for (size_t i = 0; i < stamps.size(); ++i)
    systemtimetotzspecificlocaltime(&z, utc_of(stamps[i]), alone[i]);
  std::vector<int> wrong(8, 0);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; ++k) {
    threads.emplace_back([&, k] {
      for (int round = 0; round < 3; ++round) {
        s_time_zone_information mine;
        gettimezoneinformation(mine);  // as every load reads the zone
        for (size_t i = k; i < stamps.size(); i += 2) {
          s_systemtime out;
          if (!systemtimetotzspecificlocaltime(&mine, utc_of(stamps[i]), out) || out != alone[i])
            ++wrong[k];
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int k = 0; k < 8; ++k) EXPECT_EQ(wrong[k], 0) << "thread " << k;
}

TEST_F(ZoneEnv, ChosenZoneIsHandedOut) {
  s_time_zone_information chosen;
  chosen.bias = 123;
  timezone_testing::set_zone(chosen);
  s_time_zone_information z;
  gettimezoneinformation(z);
  EXPECT_EQ(z.bias, 123);
  timezone_testing::set_zone(std::nullopt);
  use("UTC");
  gettimezoneinformation(z);
  EXPECT_EQ(z.bias, 0);
}

}  // namespace

namespace {

TEST(Calendar, FastDateOfADayCountAgreesWithTheGeneralOne) {
  using namespace platform::calendar;
  auto check = [](int64_t days) {
    int64_t y, m, d, y2, m2, d2;
    civil_from_days(days, y, m, d);
    civil_from_days_any(days, y2, m2, d2);
    return y == y2 && m == m2 && d == d2 && days_from_civil(y, m, d) == days;
  };
  int wrong = 0;
  // 1601 to 30827 (what the conversions meet) and well beyond, day by day.
  for (int64_t days = -1000000; days <= 11000000 && wrong < 5; ++days)
    if (!check(days)) ADD_FAILURE() << "day " << days << (++wrong, "");
  // The ends of the fast way and past them.
  for (int64_t days :
       {-12699422LL - 1, -12699422LL, 1061042401LL, 1061042402LL, -(1LL << 40), 1LL << 40})
    EXPECT_TRUE(check(days)) << days;
  int64_t y, m, d;
  civil_from_days(0, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 19700101);
  civil_from_days(-719468, y, m, d);  // 0000-03-01
  EXPECT_EQ(y * 10000 + m * 100 + d, 301);
}

}  // namespace
