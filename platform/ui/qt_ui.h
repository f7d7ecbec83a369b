/*
 * Declares the Qt-backed dialogs that Ui::current() falls back on when none are installed; the
 * calls keep no state between them except for the pointer.
 */
#pragma once
// The Ui on real Qt dialogs.

#include "platform/ui/ui.h"

namespace platform {

class QtUi : public Ui {
 public:
  int messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons,
                 int default_button) override;
  int getFileSaveName(const QString& title, QString& pathname, QString& filename,
                      const QString& default_extension, const QString& filter,
                      int* chosen_filter = nullptr) override;
  int getFileOpenName(const QString& title, QString& pathname, QString& filename,
                      const QString& default_extension, const QString& filter) override;
  int getFolder(const QString& title, QString& folder) override;
  int printSetup(QPrinter& printer) override;
  void beep(int count) override;
  void setPointer(Pointer pointer) override;

 private:
  // Whether setPointer has the wait cursor pushed; it makes repeated requests harmless and tells
  // messageBox to lift the cursor while a box is open.
  bool hourglass_ = false;
};

}  // namespace platform
