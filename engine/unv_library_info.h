#pragma once
// Splits the version-control records' data into rows.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/s_object_info.h"

class unv_library_info {
 public:
  // Most records one list holds.
  static constexpr size_t k_max_records = 32767;

  // Appends one row per complete record of `abl_data` behind the rows already
  // in `astr_object_info`: library, object and user names (each ended by a
  // NUL or the end of the data) and one flag byte; an empty object name ends
  // the list, and so does the 32,767th row. -1 for null data (the array is
  // left alone), otherwise 1.
  int16_t uf_parse(std::optional<std::string_view> abl_data,
                   std::vector<s_object_info>& astr_object_info) const;
};
