#pragma once
// Helpers of the grid engine tests: a small definition and a scripted
// provider of the sort and filter dialogs.

#include <deque>
#include <optional>

#include "platform/dw/datawindow.h"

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

class ScriptedDialogs : public platform::dw::DialogProvider {
 public:
  // nullopt: the user cancels.
  std::deque<std::optional<QString>> answers;
  int sort_calls = 0, filter_calls = 0;
  QString last_shown;
  bool sortDialog(platform::dw::DataWindow& dw, QString& criteria) override;
  bool filterDialog(platform::dw::DataWindow& dw, QString& filter) override;

 private:
  bool answer(QString& value);
};

// Installs a provider for the lifetime of the scope.
class DialogScope {
 public:
  explicit DialogScope(platform::dw::DialogProvider& p) {
    platform::dw::DialogProvider::setCurrent(&p);
  }
  ~DialogScope() { platform::dw::DialogProvider::setCurrent(nullptr); }
};

// The names in the grid's display order (column "name").
QStringList names(const platform::dw::DataWindow& dw);

}  // namespace dw_test
