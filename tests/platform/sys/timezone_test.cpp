#include "platform/timezone/timezone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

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
