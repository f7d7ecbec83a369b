// The base grid's events as the menus reach them by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include "preview/udw_report.h"
#include "preview/w_printpreview.h"
#include "tests/support/gui_test.h"
#include "tests/views/grid_util.h"
#include "views/grid_rows.h"
#include "views/udw_base.h"

namespace {

// A descendant that defines a reload, as the entry-dump grid does.
class reloading_grid : public udw_base {
  Q_OBJECT
 public:
  using udw_base::udw_base;
  // Q_INVOKABLE enters the override in the meta-object, which is what makes it reachable by name.
  // Overriding the virtual function alone would not do that.
  Q_INVOKABLE void ue_reload() override { ++reloads; }
  int reloads = 0;
};

// Gives each test a grid with the entry-dump definition and a fixed set of rows, bound directly
// without a library file or the engine.
class BaseGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::globalUi().clear();
    grid.report().setDataObject("dw_lib_dump_objects");
    // Comes after setDataObject, because the rows are bound to the columns of that definition.
    bind_rows(grid.report(), grid_test::libentries());
  }
  // Reads the names in the grid's current order, so both sorting and filtering show in the result.
  QStringList names() {
    QStringList out;
    for (long r = 1; r <= grid.report().RowCount(); ++r)
      out << grid.report().GetItemString(r, "objectname");
    return out;
  }
  udw_base grid;
};

TEST_F(BaseGrid, MenuEventsAreHandledByNameAndReloadOnlyByDescendants) {
  // indexOfMethod wants the full signature, hence the added "()", and gives -1 for a method it
  // does not know.
  for (const char* ev : {"ue_saveas", "ue_sortdlg", "ue_filterdlg", "ue_printpreview",
                         "ue_font_small", "ue_font_medium", "ue_font_large"})
    EXPECT_GE(grid.metaObject()->indexOfMethod(QByteArray(ev) + "()"), 0) << ev;
  EXPECT_EQ(grid.metaObject()->indexOfMethod("ue_reload()"), -1);
  // The base class has the virtual function but does not expose it, so the call by name finds
  // nothing and returns false.
  EXPECT_FALSE(QMetaObject::invokeMethod(&grid, "ue_reload"));
  reloading_grid dump;
  EXPECT_TRUE(QMetaObject::invokeMethod(&dump, "ue_reload"));
  EXPECT_EQ(dump.reloads, 1);
  EXPECT_EQ(grid.controlKind(), "datawindow");
  EXPECT_EQ(grid.property("controlKind").toString(), "datawindow");
  EXPECT_EQ(grid.inv_dw_grid_srv, nullptr);
  EXPECT_EQ(grid.inv_dw_sort_srv, nullptr);
}

TEST_F(BaseGrid, SortAndFilterDialogsApplyOnlyWhatIsConfirmed) {
  grid_test::ScriptedDialogs dialogs;
  grid_test::DialogScope scope(dialogs);
  grid.show();
  // A widget can only hold the focus in an active window. The window is activated and its events
  // are run first, then the focus is taken away, so that the later check proves the dialog's end
  // brought it back.
  QApplication::setActiveWindow(&grid);
  QApplication::processEvents();
  grid.clearFocus();
  ASSERT_NE(QApplication::focusWidget(), grid.focusProxy());
  const QStringList before = names();
  // An empty optional stands for a cancelled dialog, a string for a confirmed expression.
  dialogs.answers = {std::nullopt};
  QMetaObject::invokeMethod(&grid, "ue_sortdlg");
  EXPECT_EQ(names(), before);
  // "?" is the answer when no sort is set, so the cancelled dialog left no criterion behind.
  EXPECT_EQ(grid.report().Describe("datawindow.table.sort"), "?");
  EXPECT_EQ(QApplication::focusWidget(), grid.focusProxy());  // focus back on the grid
  dialogs.answers = {QString("objectname A")};
  QMetaObject::invokeMethod(&grid, "ue_sortdlg");
  EXPECT_EQ(names(),
            (QStringList{"d_list.srd", QString::fromLatin1("u_\xe4rger.sru"), "w_main.srw"}));
  dialogs.answers = {QString("size > 1000")};
  QMetaObject::invokeMethod(&grid, "ue_filterdlg");
  EXPECT_EQ(names(), (QStringList{"d_list.srd", "w_main.srw"}));
  // Cancelling keeps the filter already in force; it does not remove it.
  dialogs.answers = {std::nullopt};
  QMetaObject::invokeMethod(&grid, "ue_filterdlg");
  EXPECT_EQ(names(), (QStringList{"d_list.srd", "w_main.srw"}));
}

TEST_F(BaseGrid, ZoomEventsSetTheLevelEvenWhenItIsAlreadySet) {
  // The medium step is repeated on purpose: 110 must stay 110, which a handler that switched back
  // and forth or added to the current zoom would not give.
  const std::pair<const char*, const char*> steps[] = {{"ue_font_large", "120"},
                                                       {"ue_font_medium", "110"},
                                                       {"ue_font_medium", "110"},
                                                       {"ue_font_small", "100"}};
  for (const auto& [ev, zoom] : steps) {
    QMetaObject::invokeMethod(&grid, ev);
    EXPECT_EQ(grid.report().Describe("datawindow.zoom"), zoom) << ev;
  }
  // A new grid starts at the definition's zoom.
  QMetaObject::invokeMethod(&grid, "ue_font_large");
  // The first grid stands at 120 now, so 100 here shows that the zoom belongs to one grid and is
  // not shared.
  udw_base fresh;
  fresh.report().setDataObject("dw_lib_dump_objects");
  EXPECT_EQ(fresh.report().Describe("datawindow.zoom"), "100");
}

TEST_F(BaseGrid, SaveAsAsksForFileAndFormat) {
  QTemporaryDir dir;
  const QString path = dir.filePath("entries.csv");
  // This answer and the one for HTML differ only in the path, and the ending .csv or .html decides
  // the format written.
  testing_support::globalUi().file_answers.push_back({1, path, {}});
  QMetaObject::invokeMethod(&grid, "ue_saveas");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  // The text takes the definition's columns, including comment_len, blocks and libversion, which
  // have no title in the HTML below. The "\r" remains because the file is split at "\n" only.
  EXPECT_EQ(lines[0],
            "objecttype,filetype,objectname,comment_len,comment,dt_node,dt_modfied,dt_regenerate,"
            "blocks,size,l_offset,hexoffset,libversion\r");
  // The empty field between two commas is the regeneration time, which this row does not have.
  // Offset 4096 appears again as hexadecimal 00001000.
  EXPECT_EQ(
      lines[1],
      "Datawindow,srd,d_list.srd,7,Listing,2003-04-05 06:07:08,2004-01-02 03:04:05,,3,1500,4096,"
      "00001000,600\r");
  // HTML: the columns shown, in screen order; the closing empty cell under
  // its empty title (rightend) carries nothing and is left out.
  const QString html = dir.filePath("entries.html");
  testing_support::globalUi().file_answers.push_back({1, html, {}});
  QMetaObject::invokeMethod(&grid, "ue_saveas");
  QFile h(html);
  ASSERT_TRUE(h.open(QIODevice::ReadOnly));
  const QList<QByteArray> rows = h.readAll().split('\n');
  // The titles are in the second line and the first data row in the third, so at least three lines
  // must exist before they are read.
  ASSERT_GE(rows.size(), 3);
  EXPECT_EQ(rows[1],
            "<tr><th>Type</th><th>Filetype</th><th>Name</th><th>Offset</th><th>Offset "
            "(Hex)</th><th>Size</th><th>Node</th><th>Modfied</th><th>Regenerated</th>"
            "<th>Comment</th></tr>\r");
  EXPECT_TRUE(rows[2].startsWith("<tr><td>Datawindow</td><td>srd</td><td>d_list.srd</td>"));
  EXPECT_TRUE(rows[2].endsWith("<td>Listing</td></tr>\r")) << rows[2].toStdString();
  // Ten cells match the ten titles above.
  EXPECT_EQ(rows[2].count("<td>"), 10);
  // Cancelled: nothing written, nothing reported.
  testing_support::globalUi().clear();
  // clear() also emptied the queue of file answers, and a save dialog without an answer counts as
  // cancelled.
  QMetaObject::invokeMethod(&grid, "ue_saveas");
  EXPECT_TRUE(testing_support::globalUi().messages.empty());
}

TEST_F(BaseGrid, PrintPreviewOpensThePreviewOfTheGrid) {
  // Without a frame the preview is a window of the grid's window, with a copy
  // of the grid's definition and rows.
  grid.show();
  EXPECT_TRUE(QMetaObject::invokeMethod(&grid, "ue_printpreview"));
  // findChild succeeds only if the preview is a descendant of the grid. The QPointer turns null
  // when the preview is deleted, which the last check relies on.
  QPointer<w_printpreview> preview = grid.findChild<w_printpreview*>();
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->isWindow());
  EXPECT_EQ(preview->dw_report->report().dataObject(), "dw_lib_dump_objects");
  EXPECT_EQ(preview->dw_report->report().RowCount(), grid.report().RowCount());
  EXPECT_EQ(preview->dw_report->report().Describe("datawindow.print.preview"), "yes");
  preview->close();
  // The closed preview is deleted through a deferred event, which would otherwise wait for an
  // event loop to handle it. Sending that event type explicitly deletes it now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(preview);
}

}  // namespace

#include "udw_base_gui_test.moc"
