// The file-monitor and version-control sheets in the frame: a log opened
// through the open-file entry point, the menu while its sheet is active, and
// the version-control sheet opened from the pop-up menus of both library
// grids.
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "preview/udw_report.h"
#include "preview/w_printpreview.h"
#include "report/grid/datawindow.h"
#include "shell/w_genapp_frame.h"
#include "tests/fixtures/library_builder.h"
#include "tests/shell/shell_test_util.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_files.h"
#include "views/m_popup.h"
#include "views/udw_base.h"
#include "views/udw_pbl_dump.h"
#include "views/udw_pbl_xref.h"
#include "views/w_s_filemon.h"
#include "views/w_s_library_dump.h"
#include "views/w_s_library_object_info.h"
#include "views/w_s_library_xref.h"

namespace {

using shell_test::FrameTest;
using shell_test::settle;

// Opens the log and version-control sheets beside library sheets in one frame, and follows how the
// menu changes as the active sheet does. Files are written to the fixture's own directory.
class FilemonFrameTest : public FrameTest {
 protected:
  // Writes a log of one tab-separated line, a read of 1024 bytes at offset 0 of `library`. EXPECT
  // is used because the function answers a path, and a fatal assertion needs a void function.
  QString writeLog(const QString& name, const QString& library) {
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(testing_support::writeFile(
        path, ("1\t10:00:00\tpb.exe\tREAD\t" + library + "\tSUCCESS\tOffset: 0 Length: 1024\n")
                  .toUtf8()));
    return path;
  }
};

// Opens a library first so that Reload is on, then two logs that must switch it off, and closes
// the logs again to see it come back.
TEST_F(FilemonFrameTest, LogsOpenAFileMonitorSheetWhileReloadIsOff) {
  // The client area activates the next sheet after a close only in the
  // active window.
  ASSERT_TRUE(shell_test::activate(frame_));
  const QString library = writeLibrary(QStringLiteral("a.pbl"));
  frame_->wf_open_file(library);
  settle();
  EXPECT_TRUE(item("m_refresh")->isEnabled());
  // The two names cover both extensions, in lower and in upper case.
  for (const QString& name : {QStringLiteral("trace.log"), QStringLiteral("TRACE.FIL")}) {
    frame_->wf_open_file(writeLog(name, library));
    settle();
    auto* sheet = qobject_cast<w_s_filemon*>(activeSheet());
    ASSERT_TRUE(sheet) << name.toStdString();
    EXPECT_EQ(sheet->windowTitle(), "FileMon: " + dir_.filePath(name));
    // The logged read covers bytes 0 to 1023 of the library. Two blocks are named for that range,
    // joined by "; ".
    EXPECT_EQ(sheet->dw_filemon->report().GetItemString(1, "object"), "HDR*; FRE*");
    EXPECT_FALSE(item("m_refresh")->isEnabled());
    EXPECT_TRUE(item("m_close")->isEnabled());
    // The focused grid takes the main menu's Data items.
    auto* edit = new QLineEdit(sheet);
    // Takes the focus away from the grid so that Sort is off first; without this step the items
    // might be on already and the check below would prove nothing.
    edit->show();
    edit->setFocus();
    sheet->inv_mnu_ifc.ue_control_getfocus();
    ASSERT_FALSE(item("m_sort")->isEnabled());
    sheet->dw_filemon->setFocus();
    settle();
    for (const char* data_item : {"m_sort", "m_filter", "m_printpreview", "m_saveas"})
      EXPECT_TRUE(item(data_item)->isEnabled()) << data_item;
  }
  // The library sheet and one sheet for each log.
  EXPECT_EQ(sheets().size(), 3);
  // The file-monitor sheets close; with the entry dump active again, Reload
  // is back.
  for (QWidget* sheet : sheets())
    if (qobject_cast<w_s_filemon*>(sheet)) sheet->parentWidget()->close();
  settle();
  ASSERT_EQ(sheets().size(), 1);
  EXPECT_TRUE(qobject_cast<w_s_library_dump*>(activeSheet()));
  EXPECT_TRUE(item("m_refresh")->isEnabled());
  EXPECT_TRUE(ui().messages.empty());
}

// The same menu item is run from both grids. Afterwards the sheet is left as the only one, to see
// that Close and Print still work for it.
TEST_F(FilemonFrameTest, VerControlInfoOfBothGridsOpensTheVersionControlSheet) {
  fixtures::LibraryBuilder b;
  b.add_entry("w_main.srw", "x");
  b.add_vcs_record({"app.pbl", "w_main.srw", "anna", 'r'});
  const QString library = dir_.filePath("app.pbl");
  b.write(library.toStdString());
  frame_->wf_open_file(library);
  settle();
  auto* dump = qobject_cast<w_s_library_dump*>(activeSheet());
  ASSERT_TRUE(dump);
  // Opens a cross-reference sheet for the same library, which becomes the active one.
  dump->dw_lib_blocks->ue_show_xref();
  settle();
  auto* xref = qobject_cast<w_s_library_xref*>(activeSheet());
  ASSERT_TRUE(xref);

  const std::pair<report::grid::DataWindow*, m_popup*> grids[] = {
      {dump->dw_lib_blocks, udw_pbl_dump::im_popup()}, {xref->dw_lib, udw_pbl_xref::im_popup()}};
  for (const auto& [grid, popup] : grids) {
    // The pop-up menu is reached through its class and not through a grid, so it has to be told
    // which grid it acts on before an item is triggered.
    popup->mf_set_dw(grid);
    QAction* info = popup->item("m_vercontrolinfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text(), "Ver. Control &Info...");
    info->trigger();
    settle();
    auto* sheet = qobject_cast<w_s_library_object_info*>(activeSheet());
    ASSERT_TRUE(sheet) << grid->objectName().toStdString();
    EXPECT_EQ(sheet->windowTitle(), library);
    ASSERT_EQ(sheet->dw_1->report().RowCount(), 1);
    EXPECT_EQ(sheet->dw_1->report().GetItemString(1, "s_username"), "anna");
  }
  // The entry dump, the cross-reference and two version-control sheets: each trigger opens a new
  // one, even for the same library.
  EXPECT_EQ(sheets().size(), 4);
  // File > Close and Print follow the version-control sheets like any other.
  for (QWidget* sheet : sheets()) sheet->parentWidget()->close();
  settle();
  EXPECT_FALSE(item("m_close")->isEnabled());
  EXPECT_FALSE(item("m_print")->isEnabled());
  frame_->wf_open_file(library);
  settle();
  dump = qobject_cast<w_s_library_dump*>(activeSheet());
  ASSERT_TRUE(dump);
  // The grid the menu was last set to went with its sheet, so the new one is set before the item
  // is used.
  udw_pbl_dump::im_popup()->mf_set_dw(dump->dw_lib_blocks);
  udw_pbl_dump::im_popup()->item("m_vercontrolinfo")->trigger();
  settle();
  // Closes the entry dump, so that only the version-control sheet can keep Close and Print on.
  dump->parentWidget()->close();
  settle();
  ASSERT_TRUE(qobject_cast<w_s_library_object_info*>(activeSheet()));
  EXPECT_TRUE(item("m_close")->isEnabled());
  EXPECT_TRUE(item("m_print")->isEnabled());
  item("m_close")->trigger();
  settle();
  EXPECT_TRUE(sheets().isEmpty());
  EXPECT_FALSE(item("m_close")->isEnabled());
  EXPECT_TRUE(ui().messages.empty());
}

// Runs sort, filter, save and preview on one grid in that order; the later steps work on the rows
// the earlier ones left.
TEST_F(FilemonFrameTest, TheVersionControlGridTakesTheGridCommandsWhileReloadIsOff) {
  fixtures::LibraryBuilder b;
  b.add_entry("w_main.srw", "x");
  // The users are added as anna, carla, bert, which is not alphabetical, so the sort has something
  // to change.
  b.add_vcs_record({"app.pbl", "w_main.srw", "anna", 'r'});
  b.add_vcs_record({"app.pbl", "d_list.srd", "carla", 'o'});
  b.add_vcs_record({"app.pbl", "u_tools.sru", "bert", 'i'});
  const QString library = dir_.filePath("app.pbl");
  b.write(library.toStdString());
  ASSERT_TRUE(shell_test::activate(frame_));
  frame_->wf_open_file(library);
  settle();
  auto* dump = qobject_cast<w_s_library_dump*>(activeSheet());
  ASSERT_TRUE(dump);
  ASSERT_TRUE(item("m_refresh")->isEnabled());
  udw_pbl_dump::im_popup()->mf_set_dw(dump->dw_lib_blocks);
  udw_pbl_dump::im_popup()->item("m_vercontrolinfo")->trigger();
  settle();
  auto* sheet = qobject_cast<w_s_library_object_info*>(activeSheet());
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->dw_1->report().RowCount(), 3);
  // Reload is off while the sheet is active; its grid has the focus and takes
  // the grid commands.
  EXPECT_FALSE(item("m_refresh")->isEnabled());
  ASSERT_TRUE(sheet->dw_1->isAncestorOf(QApplication::focusWidget()));
  for (const char* data_item : {"m_sort", "m_filter", "m_printpreview", "m_saveas", "m_copy"})
    EXPECT_TRUE(item(data_item)->isEnabled()) << data_item;
  auto users = [&] {
    QStringList out;
    // Report rows count from 1 up to and including RowCount(). After the filter only the rows that
    // passed are counted.
    for (long r = 1; r <= sheet->dw_1->report().RowCount(); ++r)
      out << sheet->dw_1->report().GetItemString(r, "s_username");
    return out;
  };
  testing_support::ScriptedDialogs dialogs;
  testing_support::DialogScope scope(dialogs);
  // The answers are used in turn: the first goes to the sort dialog, ascending by user, the second
  // to the filter dialog. Only carla's record has the 'o' that the filter asks for.
  dialogs.answers = {QStringLiteral("s_username A"), QStringLiteral("c_info = 'o'")};
  item("m_sort")->trigger();
  EXPECT_EQ(users(), (QStringList{"anna", "bert", "carla"}));
  item("m_filter")->trigger();
  EXPECT_EQ(users(), QStringList{"carla"});
  const QString saved = dir_.filePath(QStringLiteral("records.csv"));
  // The answer has to be queued before Save As runs; a file dialog without one counts as
  // cancelled.
  ui().file_answers.push_back({1, saved, {}});
  item("m_saveas")->trigger();
  QFile csv(saved);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_TRUE(csv.readAll().contains("carla"));
  item("m_printpreview")->trigger();
  settle();
  QPointer<w_printpreview> preview = frame_->findChild<w_printpreview*>();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->dw_report->report().dataObject(), "dw_lib_object_info");
  // One row and not three: the preview shows the grid as filtered.
  EXPECT_EQ(preview->dw_report->report().RowCount(), 1);
  preview->close();
  settle();
  // Back on the entry dump, Reload is on again.
  ASSERT_TRUE(shell_test::activate(frame_));
  // Each sheet sits in a sub-window, its parent widget, and that is what the client area can
  // activate. The frame was made active first, because the preview had been opened since.
  frame_->mdi_1->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(dump->parentWidget()));
  settle();
  EXPECT_TRUE(item("m_refresh")->isEnabled());
  frame_->mdi_1->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sheet->parentWidget()));
  settle();
  EXPECT_FALSE(item("m_refresh")->isEnabled());
  EXPECT_TRUE(ui().messages.empty());
}

}  // namespace
