#pragma once
// The engine's own sort and filter dialogs, which a grid control opens when
// SetSort or SetFilter is given a null. Tests install a scripted provider.

#include <QString>

namespace report::grid {

class DataWindow;

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  // Returns true with the new criteria / filter when the user confirms.
  virtual bool sortDialog(DataWindow& dw, QString& criteria) = 0;
  virtual bool filterDialog(DataWindow& dw, QString& filter) = 0;
  static DialogProvider& current();
  static void setCurrent(DialogProvider* provider);  // nullptr: the Qt dialogs
};

}  // namespace report::grid
