#include "engine/unv_long.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>

#include "tests/engine/engine_test_util.h"

using engine_test::dt;

namespace {

// Hexadecimal text and values.

TEST(UnvLongHex, GivesEightUpperCaseDigits) {
  unv_long l;
  EXPECT_EQ(l.uf_get_hexstring(), "00000000");
  l.uf_set(4294967295u);
  EXPECT_EQ(l.uf_get_hexstring(), "FFFFFFFF");
  l.uf_set(1521152u);
  EXPECT_EQ(l.uf_get_hexstring(), "00173600");
  l.uf_set(0xA1B2C3D4u);
  EXPECT_EQ(l.uf_get_hexstring(), "A1B2C3D4");
}

TEST(UnvLongHex, SetFromHexAcceptsOnlyEightUpperCaseDigits) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t value;  // expected value afterwards
  };
  const uint32_t before = 42;
  const Case cases[] = {
      {"0017A600", true, 1549824},
      {"00173600XYZ", true, 1521152},
      {"FFFFFFFF", true, 4294967295u},
      {"0017a600", false, before},
      {"173600", false, before},
      {" 0173600", false, before},
      {"0017G600", false, before},
      {"0017:600", false, before},
      {"0017@600", false, before},
      {"0x173600", false, before},
      {"", false, before},
      {"-0173600", false, before},
  };
  for (const Case& c : cases) {
    unv_long l;
    l.uf_set(before);
    EXPECT_EQ(l.uf_set_from_hex(c.text), c.ok) << c.text;
    EXPECT_EQ(static_cast<uint32_t>(l.uf_get_long()), c.value) << c.text;
  }
}

TEST(UnvLongHex, ByteToCharWritesOnlyValidNibbles) {
  unv_long l;
  char c = 'x';
  EXPECT_EQ(l.uf_byte_to_char(10, c), 1);
  EXPECT_EQ(c, 'A');
  EXPECT_EQ(l.uf_byte_to_char(9, c), 1);
  EXPECT_EQ(c, '9');
  EXPECT_EQ(l.uf_byte_to_char(16, c), -1);
  EXPECT_EQ(c, '9');
  EXPECT_EQ(l.uf_byte_to_char(-1, c), -1);
  EXPECT_EQ(c, '9');
}

TEST(UnvLongValue, FourCharactersFirstIsHighByte) {
  unv_long l;
  EXPECT_EQ(l.uf_set(std::array<char, 4>{'A', 'B', 'C', 'D'}), 1094861636u);
  EXPECT_EQ(l.uf_get_hexstring(), "41424344");
  EXPECT_EQ(l.uf_set(std::array<char, 4>{'\xFF', '\x00', '\x80', '\x01'}), 0xFF008001u);
}

TEST(UnvLongValue, LittleEndianFieldFromBlob) {
  unv_long l;
  EXPECT_EQ(l.uf_set_reverse_from_blob(std::string("\x00\x36\x17\x00", 4), 1), 1521152);
  EXPECT_EQ(l.uf_set_reverse_from_blob("\xFF\xFF\xFF\xFF", 1), -1);
  EXPECT_EQ(l.uf_get_long(), -1);
  EXPECT_EQ(l.uf_get_hexstring(), "FFFFFFFF");
  // 1-based position: the field starts at byte offset 2.
  EXPECT_EQ(l.uf_set_reverse_from_blob(std::string("\x99\x99\x01\x02\x03\x04", 6), 3), 0x04030201);
}

TEST(UnvLongValue, FieldCutByTheBlobEndReadsMissingBytesAsZero) {
  unv_long l;
  const std::string blob("\x11\x22\x33", 3);
  EXPECT_EQ(l.uf_set_reverse_from_blob(blob, 2), 0x3322);
  EXPECT_EQ(l.uf_set_reverse_from_blob(blob, 4), 0);
  EXPECT_EQ(l.uf_set_reverse_from_blob(blob, 0), 0x332211 << 8);
  EXPECT_EQ(l.uf_set_reverse_from_blob(blob, -5), 0);
  EXPECT_EQ(l.uf_set_reverse_from_blob(blob, INT32_MAX), 0);
  EXPECT_EQ(l.uf_set_reverse_from_blob({}, 1), 0);
}

TEST(UnvLongValue, SignedValuePassesItsBits) {
  unv_long l;
  l.uf_set(static_cast<uint32_t>(-2));
  EXPECT_EQ(l.uf_get_long(), -2);
  EXPECT_EQ(l.uf_get_hexstring(), "FFFFFFFE");
}

// Stored times.

// The zone of the examples: UTC+1, daylight UTC+2 from the last Sunday of
// March 02:00 to the last Sunday of October 03:00.
s_time_zone_information central_europe() {
  s_time_zone_information z;
  z.bias = -60;
  z.standard_bias = 0;
  z.daylight_bias = -60;
  z.daylight_date = s_systemtime{0, 3, 0, 5, 2, 0, 0, 0};
  z.standard_date = s_systemtime{0, 10, 0, 5, 3, 0, 0, 0};
  return z;
}

class StoredTimes : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { platform::timezone_testing::set_conversion_fails(GetParam()); }
  void TearDown() override { platform::timezone_testing::set_conversion_fails(false); }
  pb_optional_datetime convert(const s_time_zone_information& z, uint32_t value) {
    unv_long l;
    l.istr_tzi = z;
    l.uf_set(value);
    return l.uf_get_datetime();
  }
};

TEST_P(StoredTimes, ZeroGivesNoDate) {
  EXPECT_FALSE(convert(central_europe(), 0).has_value());
}

TEST_P(StoredTimes, ZoneWithDaylightRules) {
  const s_time_zone_information z = central_europe();
  EXPECT_EQ(convert(z, 1052946758), dt(2003, 5, 14, 23, 12, 38));
  // Winter: standard bias only.
  EXPECT_EQ(convert(z, 1042000000), dt(2003, 1, 8, 5, 26, 40));
}

TEST_P(StoredTimes, LateDatesKeepTheirTrueDate) {
  s_time_zone_information utc;  // all zero: UTC
  EXPECT_EQ(convert(utc, 2147483648u), dt(2038, 1, 19, 3, 14, 8));
  EXPECT_EQ(convert(utc, 2831155200u), dt(2059, 9, 19, 0, 0, 0));
  EXPECT_EQ(convert(utc, 4294967295u), dt(2106, 2, 7, 6, 28, 15));
  const s_time_zone_information z = central_europe();
  EXPECT_EQ(convert(z, 2147483648u), dt(2038, 1, 19, 4, 14, 8));
  EXPECT_EQ(convert(z, 4294967295u), dt(2106, 2, 7, 7, 28, 15));
}

TEST_P(StoredTimes, NegativeBiasCanCrossTheEpochBackwards) {
  s_time_zone_information z;
  z.bias = 300;  // UTC-5
  EXPECT_EQ(convert(z, 1), dt(1969, 12, 31, 19, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(PlatformAndFallback, StoredTimes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fallback" : "Platform"; });

class FallbackTimes : public ::testing::Test {
 protected:
  void SetUp() override { platform::timezone_testing::set_conversion_fails(true); }
  void TearDown() override { platform::timezone_testing::set_conversion_fails(false); }
  pb_optional_datetime convert(const s_time_zone_information& z, uint32_t value) {
    unv_long l;
    l.istr_tzi = z;
    l.uf_set(value);
    return l.uf_get_datetime();
  }
};

TEST_F(FallbackTimes, ComparesUtcWithTheRuleTimes) {
  const s_time_zone_information z = central_europe();
  // 2003-03-30 01:30 UTC lies before the daylight start 02:00 as the rule gives it.
  EXPECT_EQ(convert(z, 1048987800), dt(2003, 3, 30, 2, 30, 0));
  // 2003-03-30 02:00:00 UTC is at the start: daylight bias.
  EXPECT_EQ(convert(z, 1048989600), dt(2003, 3, 30, 4, 0, 0));
  // 2003-10-26 02:59:59 UTC is before the end 03:00: still daylight.
  EXPECT_EQ(convert(z, 1067137199), dt(2003, 10, 26, 4, 59, 59));
  EXPECT_EQ(convert(z, 1067137200), dt(2003, 10, 26, 4, 0, 0));
}

TEST_F(FallbackTimes, SouthernZoneAndZoneWithoutDaylightGetStandardBias) {
  s_time_zone_information south;
  south.bias = -600;
  south.daylight_bias = -60;
  south.daylight_date = s_systemtime{0, 10, 0, 5, 2, 0, 0, 0};
  south.standard_date = s_systemtime{0, 3, 0, 5, 3, 0, 0, 0};
  EXPECT_EQ(convert(south, 1042000000), dt(2003, 1, 8, 14, 26, 40));  // summer there, no daylight
  EXPECT_EQ(convert(south, 1052946758), dt(2003, 5, 15, 7, 12, 38));
  s_time_zone_information plain;
  plain.bias = -330;
  plain.standard_bias = 0;
  EXPECT_EQ(convert(plain, 1052946758), dt(2003, 5, 15, 2, 42, 38));
}

TEST_F(FallbackTimes, NthWeekdayRulesAreResolved) {
  // US-style rules: second Sunday of March, first Sunday of November, 02:00.
  s_time_zone_information z;
  z.bias = 300;
  z.daylight_bias = -60;
  z.daylight_date = s_systemtime{0, 3, 0, 2, 2, 0, 0, 0};
  z.standard_date = s_systemtime{0, 11, 0, 1, 2, 0, 0, 0};
  // 2009-07-01 12:00 UTC: daylight, UTC-4.
  EXPECT_EQ(convert(z, 1246449600), dt(2009, 7, 1, 8, 0, 0));
  // 2009-03-08 01:59:59 UTC is before the start (2009-03-08 02:00).
  EXPECT_EQ(convert(z, 1236477599), dt(2009, 3, 7, 20, 59, 59));
}

TEST_F(FallbackTimes, TransitionMillisecondsDelayTheTransition) {
  s_time_zone_information z = central_europe();
  z.daylight_date.ui_wmilliseconds = 500;
  // 02:00:00 UTC is now before the start at 02:00:00.500.
  EXPECT_EQ(convert(z, 1048989600), dt(2003, 3, 30, 3, 0, 0));
  EXPECT_EQ(convert(z, 1048989601), dt(2003, 3, 30, 4, 0, 1));
}

TEST(TransitionDates, LastWeekdayOfTheMonth) {
  unv_long l;
  struct Case {
    uint16_t month, weekday;
    int16_t year;
    pb_datetime want;
  };
  const Case cases[] = {
      {3, 0, 2001, dt(2001, 3, 25, 2)},  // April 1, 2001 is itself a Sunday
      {10, 0, 2009, dt(2009, 10, 25, 2)},
      {12, 0, 2003, dt(2003, 12, 28, 2)},  // via January 1, 2004
      {2, 0, 2004, dt(2004, 2, 29, 2)},    // leap year, the 29th is a Sunday
      {3, 6, 2003, dt(2003, 3, 29, 2)},    // last Saturday
  };
  for (const Case& c : cases) {
    s_systemtime r{0, c.month, c.weekday, 5, 2, 0, 0, 0};
    EXPECT_EQ(l.of_convertsystemtimetopb(r, c.year), c.want) << c.month << "/" << c.year;
  }
}

TEST(TransitionDates, UnresolvedAndAbsoluteRecords) {
  unv_long l;
  // Occurrence 0 or above 5: no date, the time of day stays.
  EXPECT_EQ(l.of_convertsystemtimetopb(s_systemtime{0, 3, 0, 0, 2, 30, 0, 0}, 2003),
            dt(1900, 1, 1, 2, 30));
  EXPECT_EQ(l.of_convertsystemtimetopb(s_systemtime{0, 3, 0, 6, 2, 0, 0, 0}, 2003),
            dt(1900, 1, 1, 2));
  // A zero record (no daylight time).
  EXPECT_EQ(l.of_convertsystemtimetopb(s_systemtime{}, 2003), dt(1900, 1, 1));
  // A year of 0 as default year resolves no rule.
  EXPECT_EQ(l.of_convertsystemtimetopb(s_systemtime{0, 3, 0, 5, 2, 0, 0, 0}, 0), dt(1900, 1, 1, 2));
  // An absolute record is its own date.
  EXPECT_EQ(l.of_convertsystemtimetopb(s_systemtime{2005, 4, 3, 3, 1, 2, 3, 0}, 2003),
            dt(2005, 4, 3, 1, 2, 3));
  // The n-th weekday: second Sunday of March 2009 is the 8th, fourth Thursday of November 2003 the
  // 27th.
  EXPECT_EQ(l.of_convertsystemtimetopb(s_systemtime{0, 3, 0, 2, 2, 0, 0, 0}, 2009),
            dt(2009, 3, 8, 2));
  EXPECT_EQ(l.of_convertsystemtimetopb(s_systemtime{0, 11, 4, 4, 0, 0, 0, 0}, 2003),
            dt(2003, 11, 27));
}

// The zone that the system gives: an instance reads it when it is created
// and converts through the system's own zone data.
class SystemZone : public ::testing::Test {
 protected:
  void use(const char* tz) { zone_.use(tz); }
  engine_test::scoped_zone zone_;
};

TEST_F(SystemZone, ConvertsWithTheRealLocalTime) {
  use("Europe/Berlin");
  unv_long l;
  EXPECT_EQ(l.istr_tzi.bias, -60);
  EXPECT_EQ(l.istr_tzi.daylight_bias, -60);
  EXPECT_EQ(l.istr_tzi.daylight_date.ui_wmonth, 3);
  EXPECT_EQ(l.istr_tzi.daylight_date.ui_wday, 5);
  EXPECT_EQ(l.istr_tzi.standard_date.ui_wmonth, 10);
  struct Case {
    uint32_t value;
    pb_datetime want;
  };
  const Case cases[] = {
      {1052946758, dt(2003, 5, 14, 23, 12, 38)},
      {1048987800, dt(2003, 3, 30, 3, 30, 0)},  // real rule: daylight from 01:00 UTC
      {2147483648u, dt(2038, 1, 19, 4, 14, 8)},
      {2831155200u, dt(2059, 9, 19, 2, 0, 0)},
      {4294967295u, dt(2106, 2, 7, 7, 28, 15)},
  };
  for (const Case& c : cases) {
    l.uf_set(c.value);
    EXPECT_EQ(l.uf_get_datetime(), c.want) << c.value;
  }
}

TEST_F(SystemZone, SystemZoneAppliesTheRulesOfThatYear) {
  // New York moved its daylight start from April to March in 2007: the
  // system's own data knows it, a yearly rule of today's zone would not.
  use("America/New_York");
  unv_long l;
  l.uf_set(1048161600);  // 2003-03-20 12:00:00 UTC
  EXPECT_EQ(l.uf_get_datetime(), dt(2003, 3, 20, 7, 0, 0));
  l.uf_set(1237550400);  // 2009-03-20 12:00:00 UTC
  EXPECT_EQ(l.uf_get_datetime(), dt(2009, 3, 20, 8, 0, 0));
  // The same record, once it no longer is the system's, goes by its rules.
  s_time_zone_information record = l.istr_tzi;
  use("UTC");
  unv_long other;
  other.istr_tzi = record;
  other.uf_set(1048161600);
  EXPECT_EQ(other.uf_get_datetime(), dt(2003, 3, 20, 8, 0, 0));
}

TEST_F(SystemZone, TransitionInsideAnHour) {
  // Lord Howe Island moves by 30 minutes, at 15:30 UTC: both sides of the
  // change within one hour keep their own offset.
  use("Australia/Lord_Howe");
  unv_long l;
  const struct {
    uint32_t value;
    pb_datetime want;
  } cases[] = {
      {1067095800 - 1, dt(2003, 10, 26, 1, 59, 59)},
      {1067095800, dt(2003, 10, 26, 2, 30, 0)},
      {1067095800 - 1800, dt(2003, 10, 26, 1, 30, 0)},
      {1067095800 + 1799, dt(2003, 10, 26, 2, 59, 59)},
  };
  for (int pass = 0; pass < 2; ++pass) {  // the second pass meets what the first one kept
    for (const auto& c : cases) {
      l.uf_set(c.value);
      EXPECT_EQ(l.uf_get_datetime(), c.want) << c.value;
    }
  }
}

TEST_F(SystemZone, EachInstanceKeepsTheZoneOfItsCreation) {
  use("America/New_York");
  unv_long ny;
  use("UTC");
  unv_long utc;
  ny.uf_set(1052946758);
  utc.uf_set(1052946758);
  EXPECT_EQ(ny.uf_get_datetime(), dt(2003, 5, 14, 17, 12, 38));
  EXPECT_EQ(utc.uf_get_datetime(), dt(2003, 5, 14, 21, 12, 38));
}

TEST_F(SystemZone, StampsOfManyYearsAsTheCLibraryGivesThem) {
  // Stamps spread over the whole range of stored times, in zones north
  // and south, without daylight time and with rules that changed over the
  // years; the reference is localtime_r itself.
  std::mt19937 rng(7);
  std::vector<uint32_t> stamps;
  for (int i = 0; i < 3000; ++i) stamps.push_back(rng() | 1);
  for (const char* zone : {"Europe/Berlin", "Australia/Sydney", "Asia/Tokyo", "America/Sao_Paulo",
                           "America/New_York", "Pacific/Auckland"}) {
    use(zone);
    unv_long l;
    int wrong = 0;
    for (uint32_t v : stamps) {
      const time_t t = static_cast<time_t>(v);
      struct tm m {};
      localtime_r(&t, &m);
      l.uf_set(v);
      if (l.uf_get_datetime() !=
              dt(m.tm_year + 1900, m.tm_mon + 1, m.tm_mday, m.tm_hour, m.tm_min, m.tm_sec) &&
          ++wrong <= 3)
        ADD_FAILURE() << zone << ": " << v;
    }
  }
}

TEST_F(SystemZone, ChosenZoneReachesNewInstances) {
  platform::timezone_testing::set_zone(central_europe());
  unv_long l;
  platform::timezone_testing::set_zone(std::nullopt);
  EXPECT_EQ(l.istr_tzi, central_europe());
  l.uf_set(1052946758);
  EXPECT_EQ(l.uf_get_datetime(), dt(2003, 5, 14, 23, 12, 38));
}

}  // namespace
