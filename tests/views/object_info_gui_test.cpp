// The version-control sheet on fixture PBLs: the records in stored order, an
// empty sheet without a message where there are none, and the grid commands
// its grid takes.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/mdi/named_event.h"
#include "report/grid/datawindow.h"
#include "tests/fixtures/library_builder.h"
#include "tests/support/gui_test.h"
#include "tests/views/grid_util.h"
#include "views/udw_base.h"
#include "views/w_s_library_object_info.h"

namespace {

// Writes small libraries with chosen version-control records and reads the sheet's grid back as
// text, so that a test compares whole tables.
class ObjectInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works without its
    // folder.
    ASSERT_TRUE(dir_.isValid());
    testing_support::globalUi().clear();
  }

  QString writeLibrary(const QString& name, const std::vector<fixtures::VcsRecord>& records) {
    fixtures::LibraryBuilder b;
    // There is an ordinary entry in each library, so one without records is still not an empty
    // library.
    b.add_entry("w_main.srw", std::string(700, 'w'));
    for (const fixtures::VcsRecord& r : records) b.add_vcs_record(r);
    const QString path = dir_.filePath(name);
    b.write(path.toStdString());
    return path;
  }

  // Collects the rows in the order shown, counting from 1; an empty grid gives an empty vector.
  static std::vector<QStringList> rows(report::grid::DataWindow& grid) {
    std::vector<QStringList> out;
    for (long r = 1; r <= grid.report().RowCount(); ++r)
      out.push_back(grid_test::shownRow(grid, r));
    return out;
  }

  QTemporaryDir dir_;
};

TEST_F(ObjectInfoTest, ListsTheRecordsInStoredOrder) {
  // The object names are deliberately not in alphabetical order, so a grid that sorted them would
  // fail. The empty library name in the last record checks that such a record still gets its row.
  const QString path = writeLibrary("app.pbl", {{"c:\\work\\app.pbl", "w_main.srw", "anna", 'r'},
                                                {"c:\\work\\app.pbl", "d_list.srd", "bert", 'o'},
                                                {"", "u_tools.sru", "carla", 'i'}});
  w_s_library_object_info sheet;
  // Before a file name is set, the sheet already has its grid definition but a placeholder title.
  // wf_set_filename then sets the title and fills the rows in one call.
  EXPECT_EQ(sheet.windowTitle(), "Untitled");
  EXPECT_EQ(sheet.dw_1->report().dataObject(), "dw_lib_object_info");
  sheet.wf_set_filename(path);
  EXPECT_EQ(sheet.windowTitle(), path);
  EXPECT_EQ(grid_test::titles(*sheet.dw_1),
            (QStringList{"Library", "Objectname", "Username", "Info"}));
  const std::vector<QStringList> expected = {{"c:\\work\\app.pbl", "w_main.srw", "anna", "r"},
                                             {"c:\\work\\app.pbl", "d_list.srd", "bert", "o"},
                                             {"", "u_tools.sru", "carla", "i"}};
  EXPECT_EQ(rows(*sheet.dw_1), expected);
  // A second sheet of the same library reads it for itself and shows the same.
  w_s_library_object_info other;
  other.wf_set_filename(path);
  EXPECT_EQ(rows(*other.dw_1), expected);
  EXPECT_TRUE(testing_support::globalUi().messages.empty());
}

TEST_F(ObjectInfoTest, NoRecordsGiveAnEmptySheetWithoutAMessage) {
  // Two different causes with one expected result: plain.pbl exists but holds no records, while
  // missing.pbl is never written.
  const QString none = writeLibrary("plain.pbl", {});
  const QString missing = dir_.filePath("missing.pbl");
  for (const QString& path : {none, missing}) {
    w_s_library_object_info sheet;
    sheet.wf_set_filename(path);
    EXPECT_EQ(sheet.windowTitle(), path);
    EXPECT_EQ(sheet.dw_1->report().RowCount(), 0) << path.toStdString();
  }
  // Checked after the loop, so a message from either sheet would be caught.
  EXPECT_TRUE(testing_support::globalUi().messages.empty());
}

TEST_F(ObjectInfoTest, TheGridAnswersTheGridCommandsAndNothingReloads) {
  w_s_library_object_info sheet;
  EXPECT_EQ(sheet.inv_mnu_ifc.is_event, QStringList{""});
  // The commands belong to the grid alone. The sheet must not answer to the same names itself.
  for (const char* event : {"ue_saveas", "ue_sortdlg", "ue_filterdlg", "ue_printpreview"}) {
    EXPECT_EQ(platform::hasEvent(&sheet, event), false) << event;
    EXPECT_EQ(platform::hasEvent(sheet.dw_1, event), true) << event;
  }
  // udw_base has no ue_reload that can be called by name; a descendant has to declare one, and
  // neither object here does.
  EXPECT_FALSE(platform::hasEvent(&sheet, "ue_reload"));
  EXPECT_FALSE(platform::hasEvent(sheet.dw_1, "ue_reload"));
}

}  // namespace
