#pragma once
// Helpers of the grid control tests: the items definition of the report
// tests, and the scripted sort and filter dialogs.

#include "report/grid/datawindow.h"
#include "tests/support/report_items.h"
#include "tests/support/scripted_dialogs.h"

namespace dw_test {

using testing_support::Item;
using testing_support::itemBinder;
using testing_support::itemsDefinition;
using testing_support::registerItems;

using testing_support::DialogScope;
using testing_support::ScriptedDialogs;

// The names in the grid's display order (column "name").
QStringList names(const report::grid::DataWindow& dw);

}  // namespace dw_test
