#pragma once
// Helpers of the view grid tests: rows as the engine hands them over and a
// scripted provider of the engine's sort and filter dialogs.

#include <deque>
#include <optional>
#include <vector>

#include "engine/s_libentry.h"
#include "engine/s_object_info.h"
#include "engine/s_xref_block.h"
#include "engine/s_xref_libentry.h"
#include "report/grid/datawindow.h"
#include "tests/support/scripted_dialogs.h"

namespace grid_test {

std::vector<s_libentry> libentries();
std::vector<s_xref_block> xrefBlocks();
std::vector<s_xref_libentry> xrefObjects();
std::vector<s_object_info> objectInfos();

// The titles of the shown columns, in screen order.
QStringList titles(report::grid::DataWindow& dw);
// What row `row` shows, column by column in screen order.
QStringList shownRow(report::grid::DataWindow& dw, long row);

using testing_support::DialogScope;
using testing_support::ScriptedDialogs;

}  // namespace grid_test
