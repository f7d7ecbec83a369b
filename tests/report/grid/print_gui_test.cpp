// Printing: the default printer (the PDF stand-in here, or none), the print
// dialog's records, the printer's paper, a grid printed into a PDF file with
// its page range, copies and collation, the question for a file, the cancel
// box (the only window that takes the user's input while it stands), a print
// file that would reach a library, and the grid's print-preview view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/print/print_dialog.h"
#include "platform/print/printers.h"
#include "report/grid/datawindow.h"
#include "report/grid/dw_preview.h"
#include "tests/report/grid/dw_util.h"
#include "tests/support/gui_test.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/test_files.h"

using namespace report;
using namespace report::grid;
namespace print = platform::print;
using dw_test::Item;

namespace {

// Puts the printer source back to the tests' stand-in when it goes.
struct SourceScope {
  explicit SourceScope(print::PrinterSource source) { print::setPrinterSource(source); }
  ~SourceScope() { print::setPrinterSource(print::PrinterSource::PdfStandIn); }
};

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    dw_test::registerItems();
    testing_support::globalUi().clear();
    ASSERT_EQ(dw.report().setDataObject("t_items"), 1);
    std::vector<Item> rows;
    for (int i = 1; i <= 300; ++i) rows.push_back({"row" + std::to_string(i), i, "W", {}, 0});
    ASSERT_EQ(dw.report().SetRows(rows, dw_test::itemBinder()), 300);
    dw.resize(900, 700);
  }
  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

  QTemporaryDir dir;
  DataWindow dw;
};

TEST_F(PrintTest, ThePrintDialogDescribesTheDefaultPrinterInRecordsTheProgramOwns) {
  print::s_printdlg pd;
  print::PrintDialogRecords records;
  // Only the modes that never wait for the user, and only a record of 66 bytes.
  pd.l_flags = print::PD_RETURNDEFAULT;
  EXPECT_FALSE(print::printdlga(pd, records));
  EXPECT_EQ(print::commdlgextendederror(), print::CDERR_STRUCTSIZE);
  pd.l_struct_size = sizeof(print::s_printdlg);
  pd.l_flags = print::PD_RETURNDC;
  EXPECT_FALSE(print::printdlga(pd, records));
  EXPECT_EQ(print::commdlgextendederror(), print::CDERR_INITIALIZATION);
  pd.l_flags = print::PD_RETURNDEFAULT | 0x4;
  EXPECT_FALSE(print::printdlga(pd, records));

  pd.l_flags = print::PD_RETURNDEFAULT | print::PD_RETURNDC;
  ASSERT_TRUE(print::printdlga(pd, records));
  EXPECT_EQ(print::commdlgextendederror(), 0u);
  EXPECT_EQ(records.device_name, "PDF file");
  EXPECT_STREQ(records.devmode.dmdevicename, "PDF file");
  EXPECT_EQ(records.devmode.dmsize, 148);
  ASSERT_TRUE(records.hdc);
  EXPECT_GT(records.hdc->getDeviceCaps(print::LOGPIXELSY), 0);
  EXPECT_GT(records.hdc->getDeviceCaps(print::PHYSICALHEIGHT),
            records.hdc->getDeviceCaps(print::PHYSICALWIDTH));
  EXPECT_EQ(pd.l_hdevmode, 0);  // no addresses: the records are the caller's
  EXPECT_EQ(pd.l_hdc, 0);

  // A name longer than the device record's field comes whole beside it.
  SourceScope system(print::PrinterSource::System);
  const QString name = QStringLiteral("Laser printer of the second floor, east wing, room 2.14");
  print::setChosenPrinter(name);
  pd.l_flags = print::PD_RETURNDEFAULT;
  ASSERT_TRUE(print::printdlga(pd, records));
  EXPECT_EQ(records.device_name, name);
  EXPECT_EQ(QByteArray(records.devmode.dmdevicename), name.left(31).toLatin1());
  EXPECT_EQ(dw.report().Describe("datawindow.printer"), name);

  // No printer at all.
  print::setPrinterSource(print::PrinterSource::None);
  EXPECT_FALSE(print::printdlga(pd, records));
  EXPECT_EQ(print::commdlgextendederror(), print::PDERR_NODEFAULTPRN);
  EXPECT_EQ(dw.report().Describe("datawindow.printer"), "");
  EXPECT_EQ(dw.Print(false), -1);
}

TEST_F(PrintTest, PagesAreLaidOutOnThePrintersPaperInItsSizeAndOrientation) {
  EXPECT_EQ(print::pageLayout("", 9, 0).pageSize().id(), QPageSize::A4);
  EXPECT_EQ(print::pageLayout("", 1, 0).pageSize().id(), QPageSize::Letter);
  EXPECT_EQ(print::pageLayout("", 5, 1).orientation(), QPageLayout::Landscape);
  EXPECT_EQ(print::pageLayout("", 0, 2).fullRect(QPageLayout::Millimeter).size().toSize(),
            QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QSize(216, 279)
                                                                               : QSize(210, 297));
  // Letter is shorter than A4, Legal longer; landscape has fewer rows a page.
  dw.report().Modify("datawindow.print.paper.size=9");
  const long a4 = dw.report().PageCount();
  const long a4_rows = dw.report().pages().rowsPerPage();
  dw.report().Modify("datawindow.print.paper.size=1");
  EXPECT_LT(dw.report().pages().rowsPerPage(), a4_rows);
  dw.report().Modify("datawindow.print.paper.size=5");
  EXPECT_GT(dw.report().pages().rowsPerPage(), a4_rows);
  EXPECT_LT(dw.report().PageCount(), a4);
  dw.report().Modify("datawindow.print.paper.size=9 datawindow.print.orientation=1");
  EXPECT_LT(dw.report().pages().rowsPerPage(), a4_rows * 3 / 4);
}

TEST_F(PrintTest, AGridPrintsIntoAPdfFileWithItsRangeCopiesAndCollation) {
  const long count = dw.report().PageCount();
  ASSERT_GE(count, 4);
  struct Case {
    const char* settings;
    int pages;
  } cases[] = {
      {"datawindow.print.page.range='' datawindow.print.copies=0", static_cast<int>(count)},
      {"datawindow.print.page.range='1-3' datawindow.print.copies=2", 6},
      {"datawindow.print.page.range='1-3' datawindow.print.collate=no", 6},
      {"datawindow.print.page.range='2-4' datawindow.print.copies=1 "
       "datawindow.print.page.rangeinclude=2",
       1},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString file = path("print") + QString::number(++n) + ".pdf";
    ASSERT_EQ(dw.report().Modify(QString::fromLatin1(c.settings) + " datawindow.print.filename='" +
                                 file + "'"),
              "");
    EXPECT_EQ(dw.Print(false), 1) << c.settings;
    EXPECT_EQ(testing_support::pdfPageCount(file), c.pages) << c.settings;
  }
  // Copies beyond the device record's 16 bits are refused.
  EXPECT_NE(dw.report().Modify("datawindow.print.copies=2000000000"), "");
  EXPECT_NE(dw.report().Modify("datawindow.print.copies=32768"), "");
  EXPECT_EQ(dw.report().Describe("datawindow.print.copies"), "1");
  // No page selected: nothing printed, a failure.
  dw.report().Modify("datawindow.print.page.range='90-99' datawindow.print.filename='" +
                     path("none.pdf") + "'");
  EXPECT_EQ(dw.Print(false), -1);
  EXPECT_FALSE(QFile::exists(path("none.pdf")));
}

TEST_F(PrintTest, ThePdfPrinterAsksForAFileAndACancelledQuestionPrintsNothing) {
  testing_support::FakeUi& ui = testing_support::globalUi();
  ui.file_answers.push_back({0, {}, {}});
  EXPECT_EQ(dw.Print(false), 0);
  ASSERT_EQ(ui.file_dialogs.size(), 1u);
  EXPECT_EQ(ui.file_dialogs[0].title, "Print to File");
  EXPECT_EQ(ui.file_dialogs[0].default_extension, "PDF");
  ui.file_answers.push_back({1, path("asked.pdf"), {}});
  EXPECT_EQ(dw.Print(false), 1);
  EXPECT_EQ(testing_support::pdfPageCount(path("asked.pdf")), dw.report().PageCount());
  EXPECT_EQ(dw.report().Describe("datawindow.print.filename"), "");  // asked for this print only
}

TEST_F(PrintTest, NoPrintFileOrSavedFileReachesALibrary) {
  const QString library = path("app.pbl");
  ASSERT_TRUE(testing_support::writeFile(library, "HDR*"));
  ASSERT_EQ(
      ::symlink(library.toLocal8Bit().constData(), path("print.pdf").toLocal8Bit().constData()), 0);
  for (const QString& target : {path("print.pdf"), library, path("x.DLL")}) {
    dw.report().Modify("datawindow.print.filename='" + target + "'");
    EXPECT_EQ(dw.Print(false), -1) << target.toStdString();
  }
  // Save As asks again for a name whose links lead to a library.
  ASSERT_EQ(::symlink(library.toLocal8Bit().constData(), path("x.txt").toLocal8Bit().constData()),
            0);
  testing_support::FakeUi& ui = testing_support::globalUi();
  ui.file_answers.push_back({1, path("x.txt"), {}});
  ui.file_answers.push_back({0, {}, {}});
  EXPECT_EQ(dw.SaveAs(), -1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "This File Suffix is not allowed");
  EXPECT_EQ(testing_support::readFile(library), "HDR*");
  EXPECT_FALSE(QFile::exists(path("x.DLL")));
}

TEST_F(PrintTest, TheCancelBoxStopsThePrintAndKeepsTheOldFile) {
  const QString file = path("kept.pdf");
  ASSERT_TRUE(testing_support::writeFile(file, "old"));
  dw.report().Modify("datawindow.print.filename='" + file + "' datawindow.print.copies=50");
  int steps = 0;
  // Cancel as soon as the box shows (while the first pages print).
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible()) {
        ++steps;
        EXPECT_EQ(box->labelText(), "Printing t_items");
        box->cancel();
      }
  });
  poll.start(0);
  EXPECT_EQ(dw.Print(true), 0);
  poll.stop();
  EXPECT_GE(steps, 1);
  EXPECT_EQ(testing_support::readFile(file), "old");
}

TEST_F(PrintTest, WhileTheCancelBoxStandsOnlyItTakesTheUsersInput) {
  QWidget other;
  auto* edit = new QLineEdit(&other);
  auto* button = new QPushButton(QStringLiteral("Other"), &other);
  button->move(0, 40);
  other.show();
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  dw.report().Modify("datawindow.print.filename='" + path("guarded.pdf") +
                     "' datawindow.print.copies=50");
  // While the pages print: input for another window, then a click on the
  // box's own Cancel button.
  bool typed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible()) {
        if (!typed) {
          QTest::keyClicks(edit, QStringLiteral("abc"));
          QTest::mouseClick(button, Qt::LeftButton);
          typed = true;
        } else if (auto* cancel = box->findChild<QPushButton*>()) {
          QTest::mouseClick(cancel, Qt::LeftButton);
        }
      }
  });
  poll.start(0);
  EXPECT_EQ(dw.Print(true), 0);  // the click on Cancel came through
  poll.stop();
  ASSERT_TRUE(typed);
  EXPECT_EQ(edit->text(), "");
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(QFile::exists(path("guarded.pdf")));
  // Afterwards the other window takes input again.
  QTest::keyClicks(edit, QStringLiteral("d"));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(edit->text(), "d");
  EXPECT_EQ(clicks, 1);
}

TEST_F(PrintTest, InPrintPreviewTheGridShowsItsPageAtThePreviewZoomWithRulers) {
  dw.show();
  QTableView* table = dw.findChild<QTableView*>();
  DwPreview* view = dw.previewView();
  ASSERT_TRUE(table && view);
  EXPECT_FALSE(view->isVisible());
  ASSERT_EQ(dw.report().Modify("datawindow.print.preview=yes datawindow.print.paper.size=9"), "");
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(table->isVisible());
  // A4 at 96 dots per inch at 100 %, half of it at 50 %.
  const QSize full = view->paperPixels();
  EXPECT_NEAR(full.width(), 794 * view->logicalDpiX() / 96, 2);
  EXPECT_NEAR(full.height(), 1123 * view->logicalDpiY() / 96, 2);
  dw.report().Modify("datawindow.print.preview.zoom=50");
  EXPECT_NEAR(view->paperPixels().width(), full.width() / 2, 1);
  EXPECT_EQ(view->viewport()->geometry().topLeft(), QPoint(0, 0));
  dw.report().Modify("datawindow.print.preview.rulers=yes");
  EXPECT_EQ(view->viewport()->geometry().topLeft(),
            QPoint(DwPreview::kRulerSize, DwPreview::kRulerSize));
  // The keys turn the pages; the current row follows the page.
  const long per_page = dw.report().pages().rowsPerPage();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QApplication::sendEvent(view, &down);
  EXPECT_EQ(dw.report().Describe("Evaluate('Page()',0)"), "2");
  EXPECT_EQ(dw.report().GetRow(), per_page + 1);
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QApplication::sendEvent(view, &end);
  EXPECT_EQ(dw.report().Describe("Evaluate('Page()',0)"), QString::number(dw.report().PageCount()));
  // Out of preview the table is back.
  dw.report().Modify("datawindow.print.preview=no");
  EXPECT_TRUE(table->isVisible());
  EXPECT_FALSE(view->isVisible());
}

}  // namespace
