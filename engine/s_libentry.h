#pragma once
// One directory entry as the entry dump lists it. The field order is the
// column order of the dump grid (rows are bound by position).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/pb_datetime.h"

struct s_libentry {
  // Texts of the fixed table of object kinds (static storage, never freed).
  std::string_view s_objecttype;
  std::string_view s_filetype;
  std::string s_objectname;
  int16_t i_comment_len = 0;
  std::string s_comment;
  pb_optional_datetime dt_node;
  pb_optional_datetime dt_modified;
  pb_optional_datetime dt_regenerate;
  int32_t i_blocks = 0;
  int32_t l_size = 0;
  int32_t ul_offset = 0;
  std::string s_offset;
  int16_t i_libversion = 0;
};
