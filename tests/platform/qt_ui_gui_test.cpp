// The Qt dialogs behind platform::Ui, driven as a user drives them: the save
// dialog tells which type was chosen and gives a name typed without a suffix
// that type's suffix; the printer setup only chooses a printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/ui/qt_ui.h"

namespace {

// Runs `step` on the modal dialog once it is open.
void onModalDialog(const std::function<void(QDialog&)>& step) {
  QTimer::singleShot(0, [step] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    step(*dialog);
  });
}

TEST(QtUiDialogs, TheSaveDialogTellsTheTypeChosenAndGivesTheNameItsSuffix) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString filter = QStringLiteral(
      "Text with headers (*.txt),*.txt,CSV (*.csv),*.csv,Powersoft Report (*.PSR),*.psr,"
      "All Files (*.*),*.*");
  struct Case {
    int type;  // picked in the dialog's type list, -1 none
    const char* typed;
    const char* chosen;
  } cases[] = {
      {2, "noext", "noext.psr"},
      {1, "list", "list.csv"},
      {-1, "plain", "plain.txt"},  // the first type, the default suffix
      {3, "README", "README"},     // any name: no suffix
  };
  platform::QtUi ui;
  for (const Case& c : cases) {
    onModalDialog([&](QDialog& dialog) {
      auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_TRUE(types && name);
      if (c.type >= 0) {
        types->setCurrentIndex(c.type);
        emit types->activated(c.type);
        emit types->textActivated(types->itemText(c.type));
      }
      name->setText(QLatin1String(c.typed));
      dialog.accept();
    });
    QString path = dir.path(), file;
    int chosen = -7;
    ASSERT_EQ(ui.getFileSaveName("Save As", path, file, "txt", filter, &chosen), 1) << c.typed;
    EXPECT_EQ(chosen, std::max(0, c.type)) << c.typed;
    EXPECT_EQ(file.toStdString(), c.chosen);
    EXPECT_EQ(path, dir.filePath(QLatin1String(c.chosen)));
  }
}

TEST(QtUiDialogs, ThePrinterSetupChoosesAPrinterAndPrintsNothing) {
  platform::QtUi ui;
  QString accept_text;
  onModalDialog([&](QDialog& dialog) {
    EXPECT_TRUE(qobject_cast<QPrintDialog*>(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Print Setup");
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) accept_text = ok->text();
    dialog.reject();
  });
  QPrinter printer;
  EXPECT_EQ(ui.printSetup(printer), 0);
  EXPECT_EQ(accept_text.toStdString(), "OK");
}

}  // namespace
