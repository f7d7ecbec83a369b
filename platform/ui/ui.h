#pragma once
// The desktop dialogs the program asks questions through. Every message box,
// file dialog, beep and pointer change goes through platform::Ui::current(),
// so that tests can install a scripted stand-in and never wait for a person.

#include <QString>
#include <QStringList>

class QPrinter;

namespace platform {

enum class Icon { None, Information, StopSign, Exclamation, Question };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Pointer { Arrow, HourGlass };

// One message box as it was asked (kept by stand-ins for tests).
struct MessageBoxCall {
  QString title;
  QString text;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::OK;
  int default_button = 1;
};

// A file dialog as it was asked. `filter` is the platform's list form:
// "Label,pattern,Label,pattern" (e.g. "Text Files (*.txt),*.txt,All Files (*.*),*.*").
struct FileDialogCall {
  QString title;
  QString pathname;  // proposed path (full path or folder)
  QString filename;  // proposed file name
  QString default_extension;
  QString filter;
  bool save = false;
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Shows a modal message box; returns the number (1-based) of the button
  // pressed: OK=1; OKCancel 1/2; YesNo 1/2; YesNoCancel 1/2/3; RetryCancel 1/2;
  // AbortRetryIgnore 1/2/3. `default_button` is 1-based.
  virtual int messageBox(const QString& title, const QString& text, Icon icon = Icon::None,
                         Buttons buttons = Buttons::OK, int default_button = 1) = 0;

  // Save dialog: on entry `pathname`/`filename` propose the defaults, on 1 they
  // hold the chosen full path and the bare file name, and `chosen_filter`
  // (when given) the entry of `filter` the user had chosen (0 for the first;
  // -1 when the dialog does not say). Returns 1 chosen, 0 cancelled, -1
  // error. The platform's own overwrite question is off; a name typed
  // without a suffix gets the chosen entry's (else `default_extension`).
  virtual int getFileSaveName(const QString& title, QString& pathname, QString& filename,
                              const QString& default_extension, const QString& filter,
                              int* chosen_filter = nullptr) = 0;
  // Open dialog: same conventions as the save dialog.
  virtual int getFileOpenName(const QString& title, QString& pathname, QString& filename,
                              const QString& default_extension, const QString& filter) = 0;
  // Folder choice: on entry `folder` proposes the start, on 1 it holds the choice.
  virtual int getFolder(const QString& title, QString& folder) = 0;

  // The printer setup dialog for `printer`: 1 confirmed (the printer then
  // holds the choice), 0 cancelled.
  virtual int printSetup(QPrinter& printer) = 0;

  virtual void beep(int count = 1) = 0;
  virtual void setPointer(Pointer pointer) = 0;

  // The program's single instance of the dialogs; a Qt implementation unless a
  // test installed its own. Never null.
  static Ui& current();
  // Installs `ui` (not owned) as the current one; nullptr restores the default.
  static void setCurrent(Ui* ui);
};

// Splits the platform's "Label,pattern,Label,pattern" filter list into Qt's
// "Label (pattern);;..." form. Patterns separated by ';' are kept as Qt wants
// them (blank-separated).
QString toQtFilter(const QString& filter);

}  // namespace platform
