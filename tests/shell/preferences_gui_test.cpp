// Tools > Preferences: the window's texts and look, its round trip through
// the settings file with the warnings, the Browse buttons; Help > About: the
// modal about box.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "services/globals.h"
#include "services/nvo_app.h"
#include "shell/m_frame.h"
#include "shell/w_genapp_about.h"
#include "shell/w_genapp_frame.h"
#include "shell/w_lib_app_preferences.h"
#include "tests/shell/shell_test_util.h"

namespace {

using platform::MessageBoxCall;
using shell_test::settle;

class PreferencesTest : public shell_test::FrameTest {
 protected:
  // Tools > Preferences; the window it shows.
  w_lib_app_preferences* openPreferences() {
    item("m_preferences")->trigger();
    settle();
    auto* w = frame_->findChild<w_lib_app_preferences*>();
    return w && w->isVisible() ? w : nullptr;
  }
  QString stored(const QString& key) const {
    return gnv_app->uf_profilestring(QStringLiteral("DW_Carver"), key, QStringLiteral("<none>"));
  }
  void store(const QString& key, const QString& value) {
    ASSERT_EQ(gnv_app->uf_setprofilestring(QStringLiteral("DW_Carver"), key, value), 1);
  }
  // A folder in the test's folder holding the tool's file, and its path.
  QString toolFolder() {
    const QString folder = dir_.filePath(QStringLiteral("tools"));
    QDir().mkpath(folder);
    QFile tool(folder + QStringLiteral("/dw_carver.exe"));
    EXPECT_TRUE(tool.open(QIODevice::WriteOnly));
    return folder;
  }
  std::vector<std::pair<std::string, std::string>> messages() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const MessageBoxCall& m : ui().messages)
      out.emplace_back(m.title.toStdString(), m.text.toStdString());
    ui().messages.clear();
    return out;
  }
  // The bridge's settings, set to something no OK would store.
  void markBridge() {
    gnv_app->inv_dw_carver_ifc->is_filename = QStringLiteral("<unread>");
    gnv_app->inv_dw_carver_ifc->is_temp = QStringLiteral("<unread>");
  }
};

using Messages = std::vector<std::pair<std::string, std::string>>;

TEST_F(PreferencesTest, TheWindowShowsItsTextsAndTheStoredValues) {
  store(QStringLiteral("Location"), QStringLiteral("/opt/carver/dw_carver.exe"));
  store(QStringLiteral("TempDir"), QStringLiteral("/var/tmp/"));
  w_lib_app_preferences* w = openPreferences();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "General Options");
  EXPECT_FALSE(w->isModal());
  EXPECT_TRUE(w->isWindow());
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
  EXPECT_EQ(w->sle_dw_carver->text(), "/opt/carver/dw_carver.exe");
  EXPECT_EQ(w->sle_temp->text(), "/var/tmp/");
  const std::pair<QWidget*, const char*> texts[] = {
      {w->st_1, "DW Carver Location:"},
      {w->cb_1, "&Browse..."},
      {w->st_2, "DW Carver and \"Extract and Run...\" Temp Directory "},
      {w->cb_4, "&Browse..."},
      {w->st_4, "Empty String means \"Use System Temp Directory\""},
      {w->st_3, "\"Extract and Run...\" Files will not be deleted after run!"},
      {w->cb_2, "&OK"},
      {w->cb_3, "&Cancel"},
  };
  for (const auto& [control, text] : texts) {
    const QString shown = qobject_cast<QLabel*>(control)
                              ? qobject_cast<QLabel*>(control)->text()
                              : qobject_cast<QPushButton*>(control)->text();
    EXPECT_EQ(shown.toStdString(), text);
    // Nothing is cut: every text has the room it asks for.
    EXPECT_GE(control->width(), control->sizeHint().width()) << text;
    EXPECT_GE(control->height(), control->sizeHint().height()) << text;
    EXPECT_EQ(control->font().family(), "Arial") << text;
    EXPECT_EQ(control->font().pointSize(), 8) << text;
  }
  EXPECT_EQ(w->st_3->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_EQ(w->st_4->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_TRUE(w->cb_2->isDefault());
  // The fields and buttons in their order; the labels take no focus.
  QWidget* order[] = {w->sle_dw_carver, w->cb_1, w->sle_temp, w->cb_4, w->cb_2, w->cb_3};
  auto nextTabStop = [](QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next != from && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    return next;
  };
  for (size_t i = 0; i < std::size(order); ++i)
    EXPECT_EQ(nextTabStop(order[i]), order[(i + 1) % std::size(order)]) << i;
  EXPECT_EQ(w->st_1->focusPolicy(), Qt::NoFocus);
  // Chosen again while it is open, the same window comes forward.
  EXPECT_EQ(openPreferences(), w);
  EXPECT_EQ(frame_->findChildren<w_lib_app_preferences*>().size(), 1);
}

TEST_F(PreferencesTest, OkStoresBothValuesThenWarnsAndStaysOpenUntilCancel) {
  ASSERT_FALSE(QFile::exists(gnv_app->is_inifile));
  w_lib_app_preferences* w = openPreferences();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->sle_dw_carver->text(), "");
  EXPECT_EQ(w->sle_temp->text(), "");
  // An empty tool path is stored and warned about; an empty folder is the
  // system's temporary folder: stored, no warning.
  markBridge();
  w->cb_2->click();
  EXPECT_EQ(messages(),
            (Messages{{"Set DW Carver Directory", "Warning!\r\nNo dw_carver.exe found!"}}));
  EXPECT_TRUE(QFile::exists(gnv_app->is_inifile));
  EXPECT_EQ(stored(QStringLiteral("Location")), "");
  EXPECT_EQ(stored(QStringLiteral("TempDir")), "");
  EXPECT_EQ(gnv_app->inv_dw_carver_ifc->is_filename, "") << "the bridge read the values again";
  settle();
  ASSERT_TRUE(w->isVisible());
  // Both wrong: both stored, both warned about in order.
  w->sle_dw_carver->setText(QStringLiteral("/no/such/dw_carver.exe"));
  w->sle_temp->setText(QStringLiteral("/no/such/folder/"));
  markBridge();
  w->cb_2->click();
  EXPECT_EQ(messages(),
            (Messages{{"Set DW Carver Directory", "Warning!\r\nNo dw_carver.exe found!"},
                      {"Temp Directory", "Warning\r\nNot a valid directory"}}));
  EXPECT_EQ(stored(QStringLiteral("Location")), "/no/such/dw_carver.exe");
  EXPECT_EQ(stored(QStringLiteral("TempDir")), "/no/such/folder/");
  EXPECT_EQ(gnv_app->inv_dw_carver_ifc->is_filename, "/no/such/dw_carver.exe");
  settle();
  ASSERT_TRUE(w->isVisible());
  // Cancel closes and writes nothing; what OK stored stays.
  QPointer<w_lib_app_preferences> gone = w;
  w->sle_dw_carver->setText(QStringLiteral("/changed"));
  w->cb_3->click();
  settle();
  EXPECT_FALSE(gone);
  EXPECT_EQ(stored(QStringLiteral("Location")), "/no/such/dw_carver.exe");
  EXPECT_TRUE(messages().empty());
}

TEST_F(PreferencesTest, OkWithGoodValuesStoresThemTrimmedAndCloses) {
  // Any existing file will do for the tool; blanks around the values go.
  const QString tool = toolFolder() + QStringLiteral("/dw_carver.exe");
  w_lib_app_preferences* w = openPreferences();
  ASSERT_TRUE(w);
  w->sle_dw_carver->setText(QStringLiteral("  ") + tool + QStringLiteral(" "));
  w->sle_temp->setText(QStringLiteral(" ") + dir_.path() + QStringLiteral("/  "));
  QPointer<w_lib_app_preferences> gone = w;
  markBridge();
  w->cb_2->click();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(stored(QStringLiteral("Location")), tool);
  EXPECT_EQ(stored(QStringLiteral("TempDir")), dir_.path() + QStringLiteral("/"));
  EXPECT_EQ(gnv_app->inv_dw_carver_ifc->is_filename, tool);
  EXPECT_EQ(gnv_app->inv_dw_carver_ifc->is_temp, dir_.path() + QStringLiteral("/"));
  settle();
  EXPECT_FALSE(gone);
  // Opened again, it shows them; OK without a change writes them again.
  w = openPreferences();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->sle_dw_carver->text(), tool);
  QFile::remove(gnv_app->is_inifile);
  w->cb_2->click();
  EXPECT_EQ(stored(QStringLiteral("Location")), tool);
  EXPECT_TRUE(messages().empty());
}

TEST_F(PreferencesTest, ASettingThatCannotBeWrittenIsReportedAndTheWindowStaysOpen) {
  w_lib_app_preferences* w = openPreferences();
  ASSERT_TRUE(w);
  const QString tool = toolFolder() + QStringLiteral("/dw_carver.exe");
  // The settings file's place is a folder: nothing can be written there.
  ASSERT_TRUE(QDir().mkpath(gnv_app->is_inifile));
  w->sle_dw_carver->setText(tool + QStringLiteral(" "));
  w->cb_2->click();
  EXPECT_EQ(messages(),
            (Messages{{"General Options", "The settings could not be written to " +
                                              gnv_app->is_inifile.toStdString() + "."}}));
  settle();
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->sle_dw_carver->text(), tool) << "the field keeps the value, trimmed";
}

TEST_F(PreferencesTest, BrowseForTheToolLooksForItInTheChosenFolder) {
  const QString folder = toolFolder();
  w_lib_app_preferences* w = openPreferences();
  ASSERT_TRUE(w);
  // Without a '/' the dialog starts in the program's folder; cancelled,
  // nothing changes.
  w->sle_dw_carver->setText(QStringLiteral("dw_carver.exe"));
  w->cb_1->click();
  EXPECT_EQ(ui().folder_dialogs.back(), "Set DW Carver Directory");
  EXPECT_EQ(ui().folder_starts.back(), gnv_app->is_path);
  EXPECT_EQ(w->sle_dw_carver->text(), "dw_carver.exe");
  // A folder that holds the tool: its path goes into the field.
  ui().folder_answers.push_back({1, folder, {}});
  w->cb_1->click();
  EXPECT_EQ(w->sle_dw_carver->text(), folder + QStringLiteral("/dw_carver.exe"));
  EXPECT_TRUE(messages().empty());
  // From a full path the dialog starts in the tool's folder; a folder
  // without the tool is refused and the field keeps its text.
  ui().folder_answers.push_back({1, dir_.path() + QStringLiteral("/"), {}});
  w->cb_1->click();
  EXPECT_EQ(ui().folder_starts.back(), folder);
  EXPECT_EQ(messages(), (Messages{{"Set DW Carver Directory", "No dw_carver.exe found!"}}));
  EXPECT_EQ(w->sle_dw_carver->text(), folder + QStringLiteral("/dw_carver.exe"));
  EXPECT_FALSE(QFile::exists(gnv_app->is_inifile)) << "Browse writes nothing";
}

TEST_F(PreferencesTest, BrowseForTheTemporaryFolderTakesAnExistingFolderEndingInASlash) {
  w_lib_app_preferences* w = openPreferences();
  ASSERT_TRUE(w);
  // An empty field gives the dialog no start folder.
  ui().folder_answers.push_back({1, dir_.path(), {}});
  w->cb_4->click();
  EXPECT_EQ(ui().folder_dialogs.back(), "Set DW Carver Temp Directory:");
  EXPECT_EQ(ui().folder_starts.back(), "");
  EXPECT_EQ(w->sle_temp->text(), dir_.path() + QStringLiteral("/"));
  // A field ending in '/' starts in that folder itself; the root folder is
  // taken as it is.
  ui().folder_answers.push_back({1, QStringLiteral("/"), {}});
  w->cb_4->click();
  EXPECT_EQ(ui().folder_starts.back(), dir_.path());
  EXPECT_EQ(w->sle_temp->text(), "/");
  // A folder that does not exist is refused.
  ui().folder_answers.push_back({1, dir_.filePath(QStringLiteral("missing")), {}});
  w->cb_4->click();
  EXPECT_EQ(messages(), (Messages{{"Temp Directory", "Not a valid directory"}}));
  EXPECT_EQ(w->sle_temp->text(), "/");
  EXPECT_FALSE(QFile::exists(gnv_app->is_inifile));
}

TEST_F(PreferencesTest, EnterIsOkAndEscIsCancel) {
  const QString tool = toolFolder() + QStringLiteral("/dw_carver.exe");
  QPointer<w_lib_app_preferences> w = openPreferences();
  ASSERT_TRUE(w);
  w->sle_dw_carver->setFocus();
  w->sle_dw_carver->setText(tool);
  QTest::keyClick(w->sle_dw_carver, Qt::Key_Return);
  settle();
  EXPECT_FALSE(w);
  EXPECT_EQ(stored(QStringLiteral("Location")), tool);
  w = openPreferences();
  ASSERT_TRUE(w);
  w->sle_dw_carver->setText(QStringLiteral("/elsewhere"));
  QTest::keyClick(w->sle_dw_carver, Qt::Key_Escape);
  settle();
  EXPECT_FALSE(w);
  EXPECT_EQ(stored(QStringLiteral("Location")), tool);
}

TEST_F(PreferencesTest, TheAboutBoxIsModalShowsTheProductAndClosesOnEnter) {
  // Help > About waits until the box has closed; meanwhile it is the one
  // window that takes input.
  QString title, product, maker;
  bool shown = false, modal = false, product_enabled = true, fits = false, closed = false;
  QTimer::singleShot(0, [&] {
    auto* about = frame_->findChild<w_genapp_about*>();
    if (!about) return;
    shown = about->isVisible();
    modal = about->isModal() && QApplication::activeModalWidget() == about;
    title = about->windowTitle();
    product = about->st_1->text();
    product_enabled = about->st_1->isEnabled();
    maker = about->st_2->text();
    fits = true;
    for (QWidget* w : {static_cast<QWidget*>(about->st_1), static_cast<QWidget*>(about->st_2),
                       static_cast<QWidget*>(about->cb_ok)})
      fits = fits && w->width() >= w->sizeHint().width() && w->height() >= w->sizeHint().height() &&
             about->rect().contains(w->geometry());
    EXPECT_TRUE(about->cb_ok->isDefault());
    QTest::keyClick(about, Qt::Key_Return);
    closed = !about->isVisible();
    if (!closed) about->reject();  // so that the test goes on
  });
  item("m_aboutsaltmere")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(modal);
  EXPECT_EQ(title, "About Vendrak");
  EXPECT_EQ(product, "Vendrak - PowerBuilder library inspector 1.0.2a");
  EXPECT_FALSE(product_enabled) << "drawn as disabled text";
  EXPECT_EQ(maker, "The Vendrak project, 2026");
  EXPECT_TRUE(fits) << "nothing is cut";
  EXPECT_TRUE(closed) << "Enter presses OK";
  EXPECT_TRUE(frame_->findChildren<w_genapp_about*>().isEmpty()) << "each About makes its own";
}

}  // namespace
