#pragma once
// The head of a directory node as the node walk reads it.

#include <cstdint>
#include <string>

struct s_node {
  std::string s_hdr;
  int32_t l_left = 0;
  int32_t l_parent = 0;
  int32_t l_right = 0;
  int32_t l_blah01 = 0;
  int16_t i_count = 0;
  int32_t l_blah02 = 0;
};
