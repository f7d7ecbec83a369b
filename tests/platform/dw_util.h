#pragma once
// Helpers of the grid engine tests: a small definition, and the scripted
// sort and filter dialogs.

#include <deque>
#include <optional>

#include "platform/dw/datawindow.h"
#include "tests/support/scripted_dialogs.h"

namespace dw_test {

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

using testing_support::DialogScope;
using testing_support::ScriptedDialogs;

// The names in the grid's display order (column "name").
QStringList names(const platform::dw::DataWindow& dw);

}  // namespace dw_test
