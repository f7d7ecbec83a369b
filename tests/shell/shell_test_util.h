#pragma once
// A running frame for the shell's GUI tests: the global services as start-up
// makes them (the settings file in a temporary program folder), a frame
// opened under a test-only instance name, and small libraries written by the
// fixture writer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <memory>

#include "platform/mdi/unv_mnu_ifc.h"
#include "shell/app_context.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_frame.h"

class w_genapp_frame;
class QAction;

namespace shell_test {

// A sheet that takes part in the sheet contract with the subscriptions it is
// given and counts the tag events that reach it. It answers ue_saveas only
// when `answers_saveas` is set, through a subclass.
class TestSheet : public QWidget {
  Q_OBJECT

 public:
  explicit TestSheet(QStringList subscriptions, QWidget* parent = nullptr);
  Q_INVOKABLE void activate();
  Q_INVOKABLE void ue_reload() { ++reloads; }
  Q_INVOKABLE void ue_sortdlg() { ++sorts; }

  unv_mnu_ifc inv_mnu_ifc;
  QLineEdit* sle = nullptr;
  int reloads = 0;
  int sorts = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

class SavingSheet : public TestSheet {
  Q_OBJECT

 public:
  using TestSheet::TestSheet;
  Q_INVOKABLE void ue_saveas() { ++saves; }
  int saves = 0;
};

// A control that answers the tag event ue_saveas.
class SavingEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;
  Q_INVOKABLE void ue_saveas() { ++saves; }
  Q_INVOKABLE void ue_filterdlg() { ++filters; }
  int saves = 0;
  int filters = 0;
};

// Runs posted events (the sheets' reports) and deferred deletions.
using testing_support::settle;
// Makes `window` the active window, as a click on it does, and waits until
// it is; false when it did not become active.
bool activate(QWidget* window);

// The instance name of this test process ("test-<pid>"), set as
// VENDRAK_INSTANCE, so that the lock and the channel are the test's own.
QString instanceName();

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The frame the test runs (a test may run one of its own class).
  virtual w_genapp_frame* makeFrame();

  // Writes a library of `entries` entries named e0.srw, e1.srd, ... to
  // `name` in the temporary folder and returns its path.
  // `host_prefix` > 0 writes a host file: that many bytes of code before the
  // library and a trailer block after it.
  QString writeLibrary(const QString& name, int entries = 3, uint32_t host_prefix = 0);
  QAction* item(const char* name) const;
  // The sheets on show (the widgets inside the sheet windows).
  QList<QWidget*> sheets() const;
  QWidget* activeSheet() const;

  testing_support::FakeUi& ui() { return testing_support::globalUi(); }

  QTemporaryDir dir_;
  std::unique_ptr<app_context> context_;
  w_genapp_frame* frame_ = nullptr;
};

}  // namespace shell_test
