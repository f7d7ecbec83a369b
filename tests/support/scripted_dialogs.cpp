/*
 * Both dialogs count their call, then let answer take the next scripted reply.
 */
#include "tests/support/scripted_dialogs.h"

namespace testing_support {

bool ScriptedDialogs::answer(QString& value) {
  last_shown = value;
  if (answers.empty()) return false;
  auto a = answers.front();
  answers.pop_front();
  // A cancel uses up its queue entry but leaves value untouched.
  if (!a) return false;
  value = *a;
  return true;
}

bool ScriptedDialogs::sortDialog(report::grid::DataWindow&, QString& criteria) {
  ++sort_calls;
  return answer(criteria);
}

bool ScriptedDialogs::filterDialog(report::grid::DataWindow&, QString& filter) {
  ++filter_calls;
  return answer(filter);
}

}  // namespace testing_support
