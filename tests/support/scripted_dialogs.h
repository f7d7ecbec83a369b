#pragma once
// A scripted provider of the grid engine's own sort and filter dialogs, for
// tests: each dialog takes the next answer (nullopt: the user cancels).

#include <deque>
#include <optional>

#include "report/grid/dw_dialogs.h"

namespace testing_support {

class ScriptedDialogs : public report::grid::DialogProvider {
 public:
  std::deque<std::optional<QString>> answers;
  int sort_calls = 0, filter_calls = 0;
  QString last_shown;  // the text the last dialog was opened with
  bool sortDialog(report::grid::DataWindow& dw, QString& criteria) override;
  bool filterDialog(report::grid::DataWindow& dw, QString& filter) override;

 private:
  bool answer(QString& value);
};

// Installs a provider for the lifetime of the scope.
class DialogScope {
 public:
  explicit DialogScope(report::grid::DialogProvider& p) {
    report::grid::DialogProvider::setCurrent(&p);
  }
  ~DialogScope() { report::grid::DialogProvider::setCurrent(nullptr); }
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;
};

}  // namespace testing_support
