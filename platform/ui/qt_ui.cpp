/*
 * Turns the program's dialog requests into modal Qt dialogs and their results into small integers.
 * The helpers translate buttons, icons, start paths and filters; both file choices share
 * fileDialog, which writes to the caller's strings only after a file was accepted. Message boxes
 * and the pointer share one flag that tells whether the wait cursor is up. The calls need a
 * running QApplication.
 */
#include "platform/ui/qt_ui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace platform {

namespace {

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* dialogParent() {
  return QApplication::activeWindow();
}

struct ButtonSet {
  QList<QMessageBox::StandardButton> buttons;
};

// The order within each list matters: messageBox adds the buttons in that order and returns the
// position counted from 1, so in YesNoCancel the Cancel button is 3, wherever the desktop's style
// places it.
ButtonSet buttonsFor(Buttons b) {
  switch (b) {
    case Buttons::OK:
      return {{QMessageBox::Ok}};
    case Buttons::OKCancel:
      return {{QMessageBox::Ok, QMessageBox::Cancel}};
    case Buttons::YesNo:
      return {{QMessageBox::Yes, QMessageBox::No}};
    case Buttons::YesNoCancel:
      return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}};
    case Buttons::RetryCancel:
      return {{QMessageBox::Retry, QMessageBox::Cancel}};
    case Buttons::AbortRetryIgnore:
      return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}};
  }
  // Reached only by a value outside the enumerators; the box still gets a button to close it.
  return {{QMessageBox::Ok}};
}

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::None:
      return QMessageBox::NoIcon;
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::StopSign:
      return QMessageBox::Critical;
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// Where the dialog starts: folder "/tmp" with "a.csv" gives "/tmp/a.csv", while a pathname that is
// no existing folder is taken as the full path and `filename` is ignored. With both empty the
// result is empty and nothing is preselected.
QString startPath(const QString& pathname, const QString& filename) {
  if (pathname.isEmpty()) return filename;
  QFileInfo info(pathname);
  if (info.isDir()) return info.filePath() + QLatin1Char('/') + filename;
  return pathname;
}

// The suffix of the first pattern of a name filter in Qt's form ("CSV
// (*.csv)": "csv"); empty for a pattern of any name ("*", "*.*").
QString filterSuffix(const QString& qt_filter) {
  // The last parenthesis is sought because a label may hold others. "Text (*.txt *.log)" leaves
  // "*.txt *.log", whose first pattern gives "txt"; without a parenthesis the search yields -1 and
  // the whole text is read.
  const qsizetype open = qt_filter.lastIndexOf(u'(');
  const QString first =
      qt_filter.mid(open + 1).remove(u')').split(u' ', Qt::SkipEmptyParts).value(0);
  // "*.*" leaves "*" after the cut, which the wildcard test below turns into no suffix.
  const QString suffix = first.startsWith(QLatin1String("*.")) ? first.mid(2) : QString();
  return suffix.contains(u'*') || suffix.contains(u'?') ? QString() : suffix;
}

int fileDialog(bool save, const QString& title, QString& pathname, QString& filename,
               const QString& default_extension, const QString& filter,
               int* chosen_filter = nullptr) {
  const QString qt_filter = toQtFilter(filter);
  QFileDialog dialog(dialogParent(), title, QString(), qt_filter);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The program asks its own replace question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!default_extension.isEmpty()) dialog.setDefaultSuffix(default_extension);
  // A name without a suffix gets the suffix of the type chosen.
  if (save)
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& chosen) { dialog.setDefaultSuffix(filterSuffix(chosen)); });
  const QString start = startPath(pathname, filename);
  if (!start.isEmpty()) dialog.selectFile(start);
  // Cancelling returns before any output is assigned, so the caller's proposed names survive.
  if (dialog.exec() != QDialog::Accepted) return 0;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return 0;
  pathname = files.first();
  filename = QFileInfo(pathname).fileName();
  // toQtFilter writes one entry per label and pattern pair, so the position among the ";;" parts
  // is the entry's number in `filter`: the second of two gives 1, and a name not found gives -1.
  if (chosen_filter)
    *chosen_filter = static_cast<int>(
        qt_filter.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter()));
  return 1;
}

}  // namespace

int QtUi::messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons,
                     int default_button) {
  QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, dialogParent());
  // Without this Qt guesses the format, and a text holding tags such as "<b>" could be shown as
  // markup.
  box.setTextFormat(Qt::PlainText);
  const ButtonSet set = buttonsFor(buttons);
  QList<QAbstractButton*> made;
  for (auto b : set.buttons) made << box.addButton(b);
  // The number is 1-based: 2 with YesNo picks made[1], the No button. Zero or a number past the
  // last button leaves the default to Qt.
  if (default_button >= 1 && default_button <= made.size())
    box.setDefaultButton(static_cast<QPushButton*>(made[default_button - 1]));
  const bool had_hourglass = hourglass_;
  if (had_hourglass) QApplication::restoreOverrideCursor();
  box.exec();
  if (had_hourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
  // The position in `made` is the answer, not Qt's button code; a null clickedButton() is not in
  // the list and gives -1.
  const int index = made.indexOf(box.clickedButton());
  if (index >= 0) return index + 1;
  // Closed with Escape or the window button: the last button (Cancel/No) or 1.
  return made.size() > 1 ? static_cast<int>(made.size()) : 1;
}

int QtUi::getFileSaveName(const QString& title, QString& pathname, QString& filename,
                          const QString& default_extension, const QString& filter,
                          int* chosen_filter) {
  // Set before the dialog runs, so a cancelled one does not leave an old number behind.
  if (chosen_filter) *chosen_filter = -1;
  return fileDialog(true, title, pathname, filename, default_extension, filter, chosen_filter);
}

int QtUi::getFileOpenName(const QString& title, QString& pathname, QString& filename,
                          const QString& default_extension, const QString& filter) {
  return fileDialog(false, title, pathname, filename, default_extension, filter);
}

int QtUi::getFolder(const QString& title, QString& folder) {
  const QString chosen = QFileDialog::getExistingDirectory(dialogParent(), title, folder);
  // An empty name means cancelled; `folder` keeps its proposal.
  if (chosen.isEmpty()) return 0;
  folder = chosen;
  return 1;
}

int QtUi::printSetup(QPrinter& printer) {
  QPrintDialog dialog(&printer, dialogParent());
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  // The setup only chooses the printer: its button does not say "Print".
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

void QtUi::beep(int count) {
  for (int i = 0; i < count; ++i) QApplication::beep();
}

void QtUi::setPointer(Pointer pointer) {
  const bool want = pointer == Pointer::HourGlass;
  // Override cursors stack in Qt, so each push needs one pop. This test keeps them paired here: a
  // second HourGlass pushes nothing, and Arrow without an hourglass pops nothing.
  if (want == hourglass_) return;
  hourglass_ = want;
  if (want) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The hourglass lasts until the current handler returns to the event
    // loop.
    QTimer::singleShot(0, QApplication::instance(), [this] { setPointer(Pointer::Arrow); });
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace platform
