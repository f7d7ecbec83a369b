#pragma once
// A small report definition and rows for the tests of the report engine and
// of the grid control.

#include <QStringList>
#include <optional>
#include <string>

#include "platform/dw/report.h"

namespace testing_support {

// "t_items": name char(20) "Name", size long "Size", kind char(4) "Kind",
// stamp datetime (hidden), offset ulong "Offset".
platform::dw::Definition itemsDefinition();
void registerItems();

struct Item {
  std::string name;
  int32_t size = 0;
  std::string kind;
  std::optional<platform::dw::DateTime> stamp;
  uint32_t offset = 0;
};
const platform::dw::RowBinder<Item>& itemBinder();

// The values of column "name" in the report's display order.
QStringList names(const platform::dw::Report& report);

}  // namespace testing_support
