#pragma once
// One version-control record. Field order is the grid's column order.

#include <string>

struct s_object_info {
  std::string s_library;
  std::string s_objectname;
  std::string s_username;
  std::string c_info;  // one flag character
};
