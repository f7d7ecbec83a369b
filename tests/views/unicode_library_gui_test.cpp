// A library in the Unicode format of PowerBuilder 10 and later in the entry
// dump and the cross-reference: empty grids and, once the load's handler has
// returned, one message that says why.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <optional>

#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/unv_stringf.h"
#include "tests/fixtures/library_builder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_services.h"
#include "views/udw_pbl_dump.h"
#include "views/udw_pbl_xref.h"
#include "views/w_s_library_dump.h"
#include "views/w_s_library_xref.h"

namespace {

class UnicodeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ui().clear();
    services_.emplace(dir_.path(), testing_support::TestServices::strings::with);
  }
  void TearDown() override { services_.reset(); }
  std::optional<testing_support::TestServices> services_;
  static testing_support::FakeUi& ui() { return testing_support::globalUi(); }

  // The same library in the format the engine reads, or in the Unicode one.
  QString write(bool unicode) {
    fixtures::LibraryBuilder b;
    b.unicode_header(unicode);
    b.add_entry("w_main.srw", std::string(700, 'm'), "main window");
    b.add_entry("w_main.win", fixtures::pcode_object(5, 6));
    const QString path = dir_.filePath(QStringLiteral("app.pbl"));
    b.write(path.toStdString());
    return path;
  }

  // After the load: no message yet; after the event loop has run: the one.
  void expectTheMessageLater(const QString& path) {
    EXPECT_TRUE(ui().messages.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "FileOpen");
    EXPECT_EQ(ui().messages[0].text,
              path +
                  " is a library in the Unicode format of PowerBuilder 10 and later, which "
                  "Vendrak does not read.");
    EXPECT_EQ(ui().messages[0].icon, platform::Icon::Exclamation);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui().messages.size(), 1u);
    ui().clear();
  }

  QTemporaryDir dir_;
};

TEST_F(UnicodeLibraryTest, EntryDumpIsEmptyAndSaysWhy) {
  const QString path = write(true);
  w_s_library_dump sheet;
  sheet.wf_set_filename(path);
  EXPECT_EQ(sheet.windowTitle(), path);
  EXPECT_EQ(sheet.dw_lib_blocks->report().RowCount(), 0);
  expectTheMessageLater(path);
  // A reload after the file has become one: the rows go, the message comes.
  write(false);
  sheet.dw_lib_blocks->ue_reload();
  ASSERT_EQ(sheet.dw_lib_blocks->report().RowCount(), 2);
  write(true);
  sheet.dw_lib_blocks->ue_reload();
  EXPECT_EQ(sheet.dw_lib_blocks->report().RowCount(), 0);
  expectTheMessageLater(path);
}

TEST_F(UnicodeLibraryTest, CrossReferenceIsEmptyAndSaysWhy) {
  const QString path = write(false);
  w_s_library_xref sheet;
  sheet.wf_set_filename(path);
  udw_pbl_xref* dw = sheet.dw_lib;
  ASSERT_GT(dw->report().RowCount(), 0);
  ASSERT_GT(dw->inv_lib_xref_objectid().RowCount(), 0);
  QCoreApplication::processEvents();
  ASSERT_TRUE(ui().messages.empty());
  write(true);
  dw->ue_reload();
  EXPECT_EQ(dw->report().RowCount(), 0);
  EXPECT_EQ(dw->inv_lib_xref_objectid().RowCount(), 0);
  expectTheMessageLater(path);
}

}  // namespace
