#include "tests/support/fake_ui.h"

#include <QFileInfo>

namespace testing_support {

int FakeUi::messageBox(const QString& title, const QString& text, platform::Icon icon,
                       platform::Buttons buttons, int default_button) {
  messages.push_back({title, text, icon, buttons, default_button});
  if (on_message) {
    // A copy, because the callback may open another message box, and the push_back for that one
    // can move the vector's elements. The answer is taken after the callback, which can therefore
    // still queue it.
    const platform::MessageBoxCall call = messages.back();
    on_message(call);
  }
  if (message_answers.empty()) return 1;
  const int answer = message_answers.front();
  message_answers.pop_front();
  return answer;
}

int FakeUi::fileDialog(bool save, const QString& title, QString& pathname, QString& filename,
                       const QString& default_extension, const QString& filter,
                       int* chosen_filter) {
  file_dialogs.push_back({title, pathname, filename, default_extension, filter, save});
  if (chosen_filter) *chosen_filter = -1;
  if (file_answers.empty()) return 0;
  FileAnswer answer = file_answers.front();
  file_answers.pop_front();
  if (answer.result == 1) {
    pathname = answer.pathname;
    filename = answer.filename.isEmpty() ? QFileInfo(answer.pathname).fileName() : answer.filename;
    if (chosen_filter) *chosen_filter = answer.filter;
  }
  return answer.result;
}

int FakeUi::getFileSaveName(const QString& title, QString& pathname, QString& filename,
                            const QString& default_extension, const QString& filter,
                            int* chosen_filter) {
  return fileDialog(true, title, pathname, filename, default_extension, filter, chosen_filter);
}

int FakeUi::getFileOpenName(const QString& title, QString& pathname, QString& filename,
                            const QString& default_extension, const QString& filter) {
  return fileDialog(false, title, pathname, filename, default_extension, filter);
}

int FakeUi::getFolder(const QString& title, QString& folder) {
  folder_dialogs.push_back(title);
  folder_starts.push_back(folder);
  if (folder_answers.empty()) return 0;
  FileAnswer answer = folder_answers.front();
  folder_answers.pop_front();
  // As with files, a result other than 1 leaves the caller's value untouched.
  if (answer.result == 1) folder = answer.pathname;
  return answer.result;
}

void FakeUi::clear() {
  // The callback may hold references to a finished test's locals, so it must not outlive that
  // test.
  on_message = nullptr;
  message_answers.clear();
  file_answers.clear();
  folder_answers.clear();
  messages.clear();
  file_dialogs.clear();
  folder_dialogs.clear();
  folder_starts.clear();
  pointers.clear();
  beeps = 0;
  print_setups = 0;
  setup_printer = nullptr;
}

}  // namespace testing_support
