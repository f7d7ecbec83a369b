#pragma once
// A scripted Ui for tests: records every question and answers from queues.
// Install it with a FakeUi::Scope; unanswered message boxes answer 1 (the
// first button) and unanswered file dialogs are cancelled (0).

#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/ui.h"

namespace testing_support {

struct FileAnswer {
  int result = 1;    // 1 chosen, 0 cancelled, -1 error
  QString pathname;  // chosen full path
  QString filename;  // chosen bare name (derived from pathname when empty)
  int filter = -1;   // the entry of a save dialog's type list chosen; -1 none said
};

class FakeUi : public platform::Ui {
 public:
  int messageBox(const QString& title, const QString& text, platform::Icon icon,
                 platform::Buttons buttons, int default_button) override;
  int getFileSaveName(const QString& title, QString& pathname, QString& filename,
                      const QString& default_extension, const QString& filter,
                      int* chosen_filter = nullptr) override;
  int getFileOpenName(const QString& title, QString& pathname, QString& filename,
                      const QString& default_extension, const QString& filter) override;
  int getFolder(const QString& title, QString& folder) override;
  int printSetup(QPrinter& printer) override {
    ++print_setups;
    setup_printer = &printer;
    return 0;
  }
  void beep(int count) override { beeps += count; }
  void setPointer(platform::Pointer pointer) override { pointers.push_back(pointer); }

  // Runs inside every message box, after it has been recorded: a test can
  // spin a nested event loop here, as a real message box does.
  std::function<void(const platform::MessageBoxCall&)> on_message;

  // Answers, consumed in order.
  std::deque<int> message_answers;
  std::deque<FileAnswer> file_answers;
  std::deque<FileAnswer> folder_answers;

  // What was asked.
  std::vector<platform::MessageBoxCall> messages;
  std::vector<platform::FileDialogCall> file_dialogs;
  std::vector<QString> folder_dialogs;  // their titles
  std::vector<QString> folder_starts;   // the folders they were to start in
  std::vector<platform::Pointer> pointers;
  int beeps = 0;
  int print_setups = 0;
  QPrinter* setup_printer = nullptr;  // the printer the last setup was shown for

  void clear();

  // Installs a FakeUi for the lifetime of the scope.
  class Scope {
   public:
    explicit Scope(FakeUi& ui) { platform::Ui::setCurrent(&ui); }
    ~Scope() { platform::Ui::setCurrent(nullptr); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

 private:
  int fileDialog(bool save, const QString& title, QString& pathname, QString& filename,
                 const QString& default_extension, const QString& filter,
                 int* chosen_filter = nullptr);
};

}  // namespace testing_support
