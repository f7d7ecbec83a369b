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
#include "platform/dw/datawindow.h"

namespace grid_test {

std::vector<s_libentry> libentries();
std::vector<s_xref_block> xrefBlocks();
std::vector<s_xref_libentry> xrefObjects();
std::vector<s_object_info> objectInfos();

// The titles of the shown columns, in screen order.
QStringList titles(platform::dw::DataWindow& dw);
// What row `row` shows, column by column in screen order.
QStringList shownRow(platform::dw::DataWindow& dw, long row);

class ScriptedDialogs : public platform::dw::DialogProvider {
 public:
  std::deque<std::optional<QString>> answers;  // nullopt: cancelled
  bool sortDialog(platform::dw::DataWindow&, QString& criteria) override {
    return answer(criteria);
  }
  bool filterDialog(platform::dw::DataWindow&, QString& filter) override { return answer(filter); }

 private:
  bool answer(QString& value);
};

class DialogScope {
 public:
  explicit DialogScope(platform::dw::DialogProvider& p) {
    platform::dw::DialogProvider::setCurrent(&p);
  }
  ~DialogScope() { platform::dw::DialogProvider::setCurrent(nullptr); }
};

}  // namespace grid_test
