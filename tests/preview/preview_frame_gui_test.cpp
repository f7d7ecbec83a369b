// The preview frame: what its open posts and what the status window shows
// when the frame appears, the hidden mode, no default printer, where the
// report comes from (a grid, a data store, a name, syntax, a report file),
// the owner names of the cross-reference, report files saved and opened
// again and foreign ones refused, the layout, and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>

#include "preview/m_printpreview.h"
#include "preview/udw_report.h"
#include "preview/w_print_status_popup.h"
#include "preview/w_printpreview_status.h"
#include "preview/w_printpreview_zoom.h"
#include "report/report_file.h"
#include "tests/preview/preview_util.h"
#include "tests/support/gui_test.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/report_items.h"
#include "tests/support/test_files.h"

using namespace preview_test;
using report::grid::DataWindow;

namespace {

class PreviewFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    testing_support::globalUi().clear();
  }
  void TearDown() override {
    std::vector<QPointer<w_printpreview>> frames;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* frame = qobject_cast<w_printpreview*>(w)) frames.emplace_back(frame);
    for (auto& frame : frames) delete frame.data();
    settle();
  }
  static int previews() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      n += qobject_cast<w_printpreview*>(w) != nullptr;
    return n;
  }
  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  QTemporaryDir dir;
};

TEST_F(PreviewFrameTest, TheDisplaysAreFilledBeforeTheFrameAppears) {
  auto grid = itemsGrid(300);
  s_w_printpreview parameter;
  parameter.apo_datasource = grid.get();
  w_printpreview* frame = w_printpreview::uf_open(QVariant::fromValue(parameter), nullptr);
  ASSERT_TRUE(frame);
  // Right after open: hidden, the status window made, blank, nothing paged yet.
  EXPECT_FALSE(frame->isVisible());
  ASSERT_TRUE(frame->iw_status);
  EXPECT_EQ(frame->iw_status->st_microhelp->text(), " ");
  EXPECT_EQ(frame->iw_status->st_seiten->text(), "");
  EXPECT_FALSE(frame->iw_status_popup);
  // What the status window shows at the moment the frame is shown.
  struct ShowWatch : QObject {
    w_printpreview* frame;
    QStringList seen;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Show)
        seen = {frame->iw_status->st_microhelp->text(), frame->iw_status->st_seiten->text(),
                frame->iw_status->st_zoom->text()};
      return false;
    }
  } watch;
  watch.frame = frame;
  frame->installEventFilter(&watch);
  settle();
  const QString count = QString::number(frame->dw_report->report().PageCount());
  EXPECT_EQ(watch.seen, (QStringList{" Document loaded", "1/" + count, "100 % "}));
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->iw_status->isVisible());
  EXPECT_EQ(frame->windowTitle(), "Print Preview");
  EXPECT_EQ(frame->dw_report->report().Describe("datawindow.print.preview"), "yes");
  // The menu followed: page 1 of several.
  EXPECT_FALSE(frame->menu()->m_page_prev->isEnabled());
  EXPECT_TRUE(frame->menu()->m_page_next->isEnabled());
}

TEST_F(PreviewFrameTest, WithoutADefaultPrinterTheFrameClosesUnseen) {
  PrinterSourceScope none(platform::print::PrinterSource::None);
  auto grid = itemsGrid(10);
  EXPECT_EQ(openPreviewOf(grid.get()), nullptr);
  settle();
  EXPECT_EQ(previews(), 0);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(qobject_cast<w_print_status_popup*>(w));
    EXPECT_FALSE(w->isVisible() && w->inherits("w_printpreview_status"));
  }
}

TEST_F(PreviewFrameTest, TheHiddenModeShowsItsStatusTextsInThePopupOnly) {
  auto grid = itemsGrid(50);
  for (const char* command : {"invisible", "INVISIBLE mode", "InViSiBlE"}) {
    s_w_printpreview parameter;
    parameter.apo_datasource = grid.get();
    parameter.s_command = QLatin1String(command);
    w_printpreview* frame = openPreview(QVariant::fromValue(parameter));
    ASSERT_TRUE(frame) << command;
    EXPECT_FALSE(frame->ib_open_gui);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->iw_status);
    ASSERT_TRUE(frame->iw_status_popup);
    w_print_status_popup* popup = frame->iw_status_popup;
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(popup->st_hinweis->text(), "Document loaded");  // no leading blank
    EXPECT_EQ(popup->st_prozent->text(), "");
    EXPECT_EQ(popup->uo_3d_meter->st_bar->width(), 0);
    EXPECT_EQ(frame->setmicrohelp("Print Started"), 1);
    EXPECT_EQ(popup->st_hinweis->text(), "Print Started");
    frame->setmicrohelp("");
    EXPECT_EQ(popup->st_hinweis->text(), "");
    // Closing the frame closes the popup.
    QPointer<w_print_status_popup> watched = popup;
    frame->close();
    settle();
    EXPECT_FALSE(watched);
  }
  // "invisible" only as a prefix.
  s_w_printpreview parameter;
  parameter.apo_datasource = grid.get();
  parameter.s_command = QStringLiteral("show invisible");
  w_printpreview* frame = openPreview(QVariant::fromValue(parameter));
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(frame->iw_status_popup);
}

TEST_F(PreviewFrameTest, TheReportComesFromTheParameterInItsOrder) {
  auto grid = itemsGrid(30);
  grid->SetSort("size D");
  grid->report().Sort();
  grid->SetFilter("size > 10");
  grid->report().Filter();
  // A grid by its definition's name: the rows shown, in their order.
  w_printpreview* frame = openPreviewOf(grid.get());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->dw_report->report().dataObject(), "t_items");
  EXPECT_EQ(shownCells(*frame->dw_report), shownCells(*grid));
  EXPECT_EQ(frame->dw_report->report().GetItemString(1, "name"), "row30");
  // A data store (a report without a window) serves the same way.
  report::Report store;
  store.setDataObject("t_items");
  ASSERT_EQ(grid->report().RowsCopyTo(store), 1);
  frame = openPreviewOf(&store);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->dw_report->report().RowCount(), 20);
  // A source whose definition has no name of two characters: from its syntax.
  DataWindow unnamed;
  ASSERT_EQ(unnamed.report().Create(grid->report().Describe("datawindow.syntax")), 1);
  ASSERT_EQ(grid->report().RowsCopyTo(unnamed.report()), 1);
  frame = openPreviewOf(&unnamed);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->dw_report->report().dataObject(), "");
  // The same columns and objects (the preview mode aside).
  const auto columnsAndObjects = [](const DataWindow& dw) {
    const QString syntax = dw.report().Describe("datawindow.syntax");
    return syntax.mid(syntax.indexOf("table(")).toStdString();
  };
  EXPECT_EQ(columnsAndObjects(*frame->dw_report), columnsAndObjects(*grid));
  EXPECT_EQ(frame->dw_report->report().RowCount(), 20);
  // A name or syntax given: the source gives its rows only.
  s_w_printpreview parameter;
  parameter.s_dwsyntax = grid->report().Describe("datawindow.syntax");
  parameter.apo_datasource = grid.get();
  frame = openPreview(QVariant::fromValue(parameter));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->dw_report->report().dataObject(), "");
  EXPECT_EQ(frame->dw_report->report().RowCount(), 20);
  // Any other object, or a parameter of another type: an empty preview.
  QObject other;
  frame = openPreviewOf(&other);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->dw_report->report().RowCount(), 0);
  frame = openPreview(QVariant(QStringLiteral("s_w_printpreview")));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->dw_report->report().Describe("datawindow.print.preview"), "yes");
  // A report file replaces what came before it.
  ASSERT_EQ(report::writeReportFile(store, path("store.psr")), 1);
  parameter.s_psrfile = path("store.psr");
  parameter.s_dwsyntax.clear();
  parameter.apo_datasource = itemsGrid(3).release();
  frame = openPreview(QVariant::fromValue(parameter));
  delete parameter.apo_datasource.data();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->dw_report->report().RowCount(), 20);
  EXPECT_EQ(frame->dw_report->report().dataObject(), path("store.psr"));
}

TEST_F(PreviewFrameTest, TheCrossReferencePreviewShowsOwnerNamesOfItsOwnCopy) {
  auto grid = xrefGrid(30);
  w_printpreview* frame = openPreviewOf(grid.get());
  ASSERT_TRUE(frame);
  const int owner = 3;  // the display column of "objectid"
  EXPECT_EQ(frame->dw_report->report().displayText(1, owner), "d_list.srd");
  EXPECT_EQ(frame->dw_report->report().displayText(2, owner), "m_frame.srm");
  EXPECT_EQ(shownCells(*frame->dw_report), shownCells(*grid));
  // The preview keeps its copy when the grid's list goes.
  report::DataWindowChild* child = nullptr;
  grid->report().GetChild("objectid", child);
  child->Reset();
  EXPECT_EQ(grid->report().displayText(1, owner), "6");
  EXPECT_EQ(frame->dw_report->report().displayText(1, owner), "d_list.srd");
}

TEST_F(PreviewFrameTest, AReportFileSavedOpensAgainAndAForeignOneIsRefused) {
  auto grid = xrefGrid(120);
  w_printpreview* frame = openPreviewOf(grid.get());
  ASSERT_TRUE(frame);
  frame->dw_report->report().Modify("datawindow.print.preview.zoom=75");
  testing_support::FakeUi& ui = testing_support::globalUi();
  ui.file_answers.push_back({1, path("blocks.psr"), {}});
  frame->ue_file_saveas();
  ASSERT_TRUE(QFileInfo::exists(path("blocks.psr")));
  ASSERT_TRUE(ui.file_dialogs.back().filter.contains("Powersoft Report (*.PSR)"));

  w_printpreview* again = openPreviewOf(itemsGrid(5).get());
  ASSERT_TRUE(again);
  ui.file_answers.push_back({1, path("blocks.psr"), {}});
  again->ue_file_open();
  EXPECT_EQ(ui.file_dialogs.back().title, "Open Report");
  EXPECT_EQ(ui.file_dialogs.back().default_extension, "PSR");
  EXPECT_EQ(ui.file_dialogs.back().filter, "Powersoft Report (*.PSR),*.PSR");
  EXPECT_EQ(shownCells(*again->dw_report), shownCells(*grid));
  EXPECT_EQ(again->dw_report->report().displayText(1, 3), "d_list.srd");
  EXPECT_EQ(again->dw_report->report().Describe("datawindow.print.preview.zoom"), "75");
  settle();
  EXPECT_EQ(again->iw_status->st_seiten->text(),
            "1/" + QString::number(again->dw_report->report().PageCount()));

  // A file that is not ours: refused with a message, the report as it was.
  QFile foreign(path("other.psr"));
  ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
  foreign.write(QByteArray("\x11\x22PSR of another program", 24));
  foreign.close();
  const QStringList before = shownCells(*again->dw_report);
  ui.messages.clear();
  // "Loading Report.." stands while the file is read, up to its message.
  QString while_read;
  ui.on_message = [&](const platform::MessageBoxCall&) {
    while_read = again->iw_status->st_microhelp->text();
  };
  EXPECT_EQ(again->wf_report_load(path("other.psr")), -1);
  ui.on_message = nullptr;
  EXPECT_EQ(while_read.toStdString(), " Loading Report..");
  EXPECT_EQ(again->iw_status->st_microhelp->text(),
            " Page 1 of " + QString::number(again->dw_report->report().PageCount()));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Open Report");
  EXPECT_TRUE(ui.messages[0].text.contains("is not a report file of Vendrak"));
  EXPECT_EQ(shownCells(*again->dw_report), before);
  // Cancelling the dialog changes nothing; File > Close empties the report.
  ui.file_answers.push_back({0, {}, {}});
  again->ue_file_open();
  EXPECT_EQ(shownCells(*again->dw_report), before);
  again->menu()->m_close->trigger();
  EXPECT_EQ(again->dw_report->report().RowCount(), 0);
  EXPECT_EQ(again->dw_report->report().dataObject(), "");
  EXPECT_EQ(again->dw_report->report().definition().columns.size(), 0u);
  EXPECT_EQ(again->wf_report_load(path("blocks.psr")), 1);
  EXPECT_EQ(again->dw_report->report().RowCount(), 120);
  EXPECT_EQ(again->iw_status->st_microhelp->text(), " Page 1 of 2");
}

TEST_F(PreviewFrameTest, AReportFileNeverChoosesWherePrintWrites) {
  ASSERT_TRUE(testing_support::writeFile(path("victim.txt"), "kept"));
  ASSERT_TRUE(testing_support::writeFile(
      path("crafted.psr"),
      testing_support::craftedReportFile(
          1, "long", 0, 0,
          "printer=\"PDF file\" print.filename=\"" + path("victim.txt") + "\" print.copies=2")));
  auto grid = itemsGrid(5);
  w_printpreview* frame = openPreviewOf(grid.get());
  ASSERT_TRUE(frame);
  testing_support::FakeUi& ui = testing_support::globalUi();
  ASSERT_EQ(frame->wf_report_load(path("crafted.psr")), 1);
  // Print asks where to write, as it does for any report without a print file.
  frame->menu()->m_print->trigger();
  ASSERT_FALSE(ui.file_dialogs.empty());
  EXPECT_EQ(ui.file_dialogs.back().title, "Print to File");
  EXPECT_EQ(frame->iw_status->st_microhelp->text(), " Print cancelled");
  // The print file the user chose stays through closing and opening reports.
  frame->dw_report->report().Modify("datawindow.print.filename='" + path("mine.pdf") + "'");
  frame->ue_file_close();
  ASSERT_EQ(frame->wf_report_load(path("crafted.psr")), 1);
  EXPECT_EQ(
      frame->dw_report->report().Describe("datawindow.print.filename datawindow.print.copies"),
      path("mine.pdf") + "\n2");
  frame->menu()->m_print->trigger();
  EXPECT_EQ(frame->iw_status->st_microhelp->text(), " Finished");
  EXPECT_EQ(testing_support::pdfPageCount(path("mine.pdf")), 2);
  EXPECT_EQ(testing_support::readFile(path("victim.txt")), "kept");
}

// view_probe report FILE [--print]: the preview's File > Open on FILE, its
// pages and rows or the message shown, and the toolbar's Print.
TEST_F(PreviewFrameTest, ViewProbeOpensAReportFileAsThePreviewsFileOpenDoes) {
  auto grid = itemsGrid(300);
  ASSERT_EQ(report::writeReportFile(grid->report(), path("items.psr")), 1);
  ASSERT_TRUE(testing_support::writeFile(path("cut.psr"),
                                         testing_support::craftedReportFile(2, "long", 10, 0)));
  ASSERT_TRUE(testing_support::writeFile(
      path("crafted.psr"), testing_support::craftedReportFile(
                               1, "long", 0, 0, "print.filename=\"" + path("victim.pdf") + "\"")));
  w_printpreview* frame = openPreviewOf(grid.get());
  ASSERT_TRUE(frame);
  const QString pages = QString::number(frame->dw_report->report().PageCount());
  struct Case {
    QStringList args;
    int exit_code;
    QString out;
  } cases[] = {
      {{path("items.psr")}, 0, "pages " + pages + "\nrows 300\n"},
      {{path("cut.psr")},
       1,
       "message \"Open Report\": The report file " + path("cut.psr") +
           " is damaged and cannot be opened.\n"},
      {{path("crafted.psr"), "--print"},
       0,
       "pages 1\nrows 0\ndialog \"Print to File\": cancelled\nstatus Print cancelled\n"},
      {{path("items.psr"), "--printer"}, 2, ""},
  };
  for (const Case& c : cases) {
    QProcess probe;
    probe.start(QStringLiteral(VENDRAK_BINARY_DIR "/tests/tools/view_probe"),
                QStringList{"report"} + c.args);
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), c.exit_code) << c.args.join(' ').toStdString();
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).toStdString(), c.out.toStdString());
  }
  EXPECT_FALSE(QFile::exists(path("victim.pdf")));
}

TEST_F(PreviewFrameTest, TheReportFillsTheWorkSpaceAboveTheStatusWindow) {
  auto grid = itemsGrid(10);
  w_printpreview* frame = openPreviewOf(grid.get());
  ASSERT_TRUE(frame);
  frame->resize(1000, 700);
  settle();
  const QRect ws = frame->workSpace();
  const int microhelp = frame->statusBar()->height();
  EXPECT_EQ(frame->dw_report->geometry(), QRect(0, 0, ws.width(), ws.height() - microhelp - 1));
  EXPECT_EQ(frame->iw_status->height(), microhelp);
  // The status window lies over the bottom edge, inside the frame.
  const QRect status = frame->iw_status->geometry();
  EXPECT_GT(status.bottom(), frame->height() - microhelp);
  EXPECT_LE(status.bottom(), frame->height());
  EXPECT_LT(status.right(), frame->width());
  // The placement in layout units, from the parent's rectangle.
  const auto p = w_printpreview_status::wf_placement(0, 0, 3000, 2000, 72, 4, 4);
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 1916);
  EXPECT_EQ(p.width, 2901);
  // A moved toolbar redoes the layout after the current event.
  frame->dw_report->resize(10, 10);
  frame->toolbarmoved();
  EXPECT_EQ(frame->dw_report->width(), 10);
  settle();
  EXPECT_EQ(frame->dw_report->width(), ws.width());
  // Without a parent the status window stays where it is.
  w_printpreview_status orphan(nullptr);
  EXPECT_EQ(orphan.ue_setposition(), -1);
}

TEST_F(PreviewFrameTest, APreviewGoesWithItsOwnerAndClosesItsWindows) {
  auto owner = std::make_unique<QWidget>();
  auto grid = itemsGrid(10);
  s_w_printpreview parameter;
  parameter.apo_datasource = grid.get();
  QPointer<w_printpreview> frame =
      w_printpreview::uf_open(QVariant::fromValue(parameter), owner.get());
  settle();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->isWindow());
  frame->ue_dlg_zoom();
  frame->ue_dlg_goto_page();
  QPointer<QWidget> status = frame->iw_status.data();
  QPointer<QWidget> zoom = frame->iw_zoom.data();
  owner.reset();
  EXPECT_FALSE(frame);
  EXPECT_FALSE(status);
  EXPECT_FALSE(zoom);
  // Exit closes the frame and its status window.
  w_printpreview* other = openPreviewOf(grid.get());
  ASSERT_TRUE(other);
  QPointer<w_printpreview> watched = other;
  other->menu()->m_exit->trigger();
  settle();
  EXPECT_FALSE(watched);
}

}  // namespace
