/*
 * Holds one 32-bit number and turns it into or out of text, bytes and dates. The setters replace
 * the stored value and the getters read it back, so a caller stores a field first and then asks
 * the same instance for the form it wants. Dates also depend on the zone record that the
 * constructor fills: the platform conversion is tried first, and bias arithmetic over that same
 * record takes over when it fails.
 */
#include "engine/unv_long.h"

#include "engine/pb_time.h"

unv_long::unv_long() : istr_tzi{}, idt_null{} {
  uf_init_timezoneinformation();
}

int32_t unv_long::uf_get_long() const {
  return static_cast<int32_t>(il_long);
}

std::string unv_long::uf_get_hexstring() const {
  std::string out(8, '0');
  uint32_t work = il_long;
  // Fills from the right, lowest digit first, for eight rounds whatever the value, so leading
  // zeros stay: 255 gives 000000FF.
  for (int pos = 8; pos >= 1; --pos) {
    uf_byte_to_char(static_cast<int16_t>(work % 16), out[pos - 1]);
    work /= 16;
  }
  return out;
}

bool unv_long::uf_set_from_hex(const std::string& as_string) {
  uint32_t acc = 0;
  for (size_t pos = 0; pos < 8; ++pos) {
    int code = pos < as_string.size() ? static_cast<unsigned char>(as_string[pos]) : 0;
    // A missing character counts as code 0 and fails here. The digits gather in acc, so a rejected
    // text never reaches il_long.
    if (code < 48 || code > 70) return false;
    if (code >= 58 && code <= 64) return false;
    int digit = code > 63 ? code - 55 : code - 48;
    acc = acc * 16 + static_cast<uint32_t>(digit);
  }
  il_long = acc;
  return true;
}

int16_t unv_long::uf_byte_to_char(int16_t ai_value, char& ac_char) const {
  if (ai_value < 0 || ai_value > 15) return -1;
  ac_char = static_cast<char>(ai_value < 10 ? ai_value + 48 : ai_value + 55);
  return 1;
}

void unv_long::uf_set(uint32_t al_long) {
  il_long = al_long;
}

uint32_t unv_long::uf_set(const std::array<char, 4>& ac_char) {
  auto c = [&](int k) { return static_cast<uint32_t>(static_cast<unsigned char>(ac_char[k])); };
  il_long = c(0) * 16777216u + c(1) * 65536u + c(2) * 256u + c(3);
  return il_long;
}

int32_t unv_long::uf_set_reverse_from_blob(std::string_view ablb_blob, int32_t al_offset) {
  // The whole field lies inside the blob; the sum is made in 64 bits so that an offset near the
  // int32_t maximum can't wrap. The bytes 34 12 00 00 (hex) give 4660.
  if (al_offset >= 1 && static_cast<uint64_t>(al_offset) + 3 <= ablb_blob.size()) {
    const auto* b = reinterpret_cast<const unsigned char*>(ablb_blob.data()) + (al_offset - 1);
    il_long = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return static_cast<int32_t>(il_long);
  }
  uint32_t value = 0;
  for (int k = 0; k < 4; ++k) {
    int64_t index = static_cast<int64_t>(al_offset) - 1 + k;
    if (index < 0 || index >= static_cast<int64_t>(ablb_blob.size())) continue;
    value |= static_cast<uint32_t>(static_cast<unsigned char>(ablb_blob[index])) << (8 * k);
  }
  il_long = value;
  return static_cast<int32_t>(value);
}

int16_t unv_long::uf_init_timezoneinformation() {
  platform::gettimezoneinformation(istr_tzi);
  return 1;
}

pb_datetime unv_long::of_convertsystemtimetopb(const s_systemtime& astr_systemtime,
                                               int16_t ai_defaultyear) const {
  pb_datetime result;  // 1900-01-01 00:00:00
  const s_systemtime& r = astr_systemtime;
  if (ai_defaultyear >= 1 && r.ui_wyear == 0) {
    // A yearly rule: the n-th (1-4) or the last (5) weekday of the month.
    if (r.ui_wmonth >= 1 && r.ui_wmonth <= 12 && r.ui_wdayofweek <= 6 && r.ui_wday >= 1 &&
        r.ui_wday <= 5) {
      int64_t day;
      if (r.ui_wday == 5) {
        int64_t f = r.ui_wmonth == 12
                        ? pb_time::days_from_civil(ai_defaultyear + 1, 1, 1)
                        : pb_time::days_from_civil(ai_defaultyear, r.ui_wmonth + 1, 1);
        // f is the first day of the next month, so the step back must be 1 to 7 days: wanted
        // weekday 0 with f on weekday 3 gives -3, and with f on weekday 0 gives -7, as f itself is
        // outside the month.
        int64_t back = r.ui_wdayofweek - pb_time::weekday(f);
        if (back >= 0) back -= 7;
        day = f + back;
      } else {
        int64_t first = pb_time::days_from_civil(ai_defaultyear, r.ui_wmonth, 1);
        // Days from the 1st to the first wanted weekday, then whole weeks: the second weekday 0 of
        // a month that begins on weekday 3 is 4 + 7 = 11 days after the 1st, the 12th.
        day = first + (r.ui_wdayofweek - pb_time::weekday(first) + 7) % 7 + 7 * (r.ui_wday - 1);
      }
      pb_time::set_date(result, day);
    }
  } else if (pb_time::valid_date(r.ui_wyear, r.ui_wmonth, r.ui_wday)) {
    result.year = static_cast<int16_t>(r.ui_wyear);
    result.month = static_cast<int8_t>(r.ui_wmonth);
    result.day = static_cast<int8_t>(r.ui_wday);
  }
  // A time of day outside the clock leaves midnight, as an invalid time would.
  if (r.ui_whour < 24 && r.ui_wminute < 60 && r.ui_wsecond < 60) {
    result.hour = static_cast<int8_t>(r.ui_whour);
    result.minute = static_cast<int8_t>(r.ui_wminute);
    result.second = static_cast<int8_t>(r.ui_wsecond);
  }
  return result;
}

pb_optional_datetime unv_long::uf_get_datetime() const {
  if (il_long == 0) return idt_null;
  const int64_t secs = il_long;  // unsigned over the whole range
  // The platform conversion, on seconds: every stored time is a valid UTC
  // date, so no calendar is needed before it, only after it.
  int64_t converted = 0;
  if (platform::utc_to_local_seconds(&istr_tzi, secs, converted))
    return pb_time::from_seconds(converted);
  const pb_datetime entry = pb_time::from_seconds(secs);
  // Fallback: the zone's biases, with the daylight bias from the daylight
  // transition up to the standard transition of the UTC year. A transition's
  // milliseconds count: an entry (whole seconds) reaches a transition at
  // hh:mm:ss.500 only at the next second.
  int64_t extra = istr_tzi.standard_bias;
  const int16_t year = static_cast<int16_t>(entry.year);
  auto ms_of = [](const pb_datetime& dt, int ms) { return pb_time::to_seconds(dt) * 1000 + ms; };
  auto ms_ok = [](const s_systemtime& st) {
    return st.ui_wmilliseconds < 1000 ? st.ui_wmilliseconds : 0;
  };
  const int64_t entry_ms = secs * 1000;
  const int64_t start =
      ms_of(of_convertsystemtimetopb(istr_tzi.daylight_date, year), ms_ok(istr_tzi.daylight_date));
  // Two transition records with all fields 0 both convert to 1900-01-01 00:00:00, so the window
  // from start to end is empty and the standard bias stays.
  if (entry_ms >= start) {
    const int64_t end = ms_of(of_convertsystemtimetopb(istr_tzi.standard_date, year),
                              ms_ok(istr_tzi.standard_date));
    if (entry_ms < end) extra = istr_tzi.daylight_bias;
  }
  // Biases are minutes to subtract from UTC: a bias of 300 with an extra of -60 moves the time
  // back by 240 minutes.
  const int64_t local_secs = secs - 60 * static_cast<int64_t>(istr_tzi.bias) - 60 * extra;
  return pb_time::from_seconds(local_secs);
}
