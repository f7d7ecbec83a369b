#pragma once
// One unsigned 32-bit stored value and its forms: a little-endian field of a
// block, four bytes in file order, eight upper-case hexadecimal digits, and,
// read as seconds since 1970-01-01 UTC, a local date-time.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/pb_datetime.h"
#include "platform/timezone/timezone.h"

class unv_long {
 public:
  // Reads the time zone in force now (once for the instance's life).
  unv_long();

  // The value as a signed 32-bit number (same bits).
  int32_t uf_get_long() const;
  // The value as exactly eight upper-case hexadecimal digits, most significant first.
  std::string uf_get_hexstring() const;
  // Takes the first eight characters of `as_string`, each 0-9 or A-F; true and
  // stored, or false with the value unchanged (a text shorter than eight
  // characters is always rejected; characters after the eighth are ignored).
  bool uf_set_from_hex(const std::string& as_string);
  // Writes the hexadecimal digit of `ai_value` (0..15) to `ac_char`: 1, or -1
  // with `ac_char` untouched.
  int16_t uf_byte_to_char(int16_t ai_value, char& ac_char) const;
  // The value read as Unix seconds as a local date-time; null for 0.
  pb_optional_datetime uf_get_datetime() const;
  // Stores `al_long` (a signed value passes its bits unchanged).
  void uf_set(uint32_t al_long);
  // Stores the four bytes, element 0 the most significant; returns the value.
  uint32_t uf_set(const std::array<char, 4>& ac_char);
  // Stores the little-endian field whose first byte is at 1-based position
  // `al_offset` of `ablb_blob`; returns it as a signed 32-bit number. Bytes of
  // the field that lie outside the blob count as 0.
  int32_t uf_set_reverse_from_blob(std::string_view ablb_blob, int32_t al_offset);
  // Reads the zone in force now into istr_tzi; returns 1.
  int16_t uf_init_timezoneinformation();
  // The date-time at which the transition record falls in `ai_defaultyear`.
  pb_datetime of_convertsystemtimetopb(const s_systemtime& astr_systemtime,
                                       int16_t ai_defaultyear) const;

  // The zone the conversions use; tests may set it directly.
  s_time_zone_information istr_tzi;
  pb_optional_datetime idt_null;

 private:
  uint32_t il_long = 0;
};
