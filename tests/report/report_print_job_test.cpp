// A print of a report without a window: the pages its print settings select,
// in their print order, onto a printer's paged device or into a PDF file; the
// step that stops it; a device that fails; a file that must not be written.
#include "report/report_print_job.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "report/report.h"
#include "tests/report/report_util.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/report_items.h"

using namespace report;
using report_test::PageRecorder;
using testing_support::Item;

namespace {

// A4 at 96 dots per inch.
constexpr int kPageWidth = 794;
// 297 mm / 25.4 * 96 is 1122.5, rounded up to 1123; the width comes from 210 mm in the same way,
// 793.7 to 794.
constexpr int kPageHeight = 1123;

// Runs each test on a fresh report of 300 unsorted rows and a fresh temporary folder, so print
// settings and files never carry over from one test to the next. Within a test they do: every
// Modify stays in force until a later one replaces it.
class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs a GUI application object before text can be painted with fonts, so this comes
    // before any print.
    report_test::ensureGuiApplication();
    ASSERT_TRUE(dir.isValid());
    testing_support::registerItems();
    ASSERT_EQ(report.setDataObject("t_items"), 1);
    std::vector<Item> rows;
    // The name holds the row's number, which printedPages reads back from the painted text.
    for (int i = 1; i <= 300; ++i) rows.push_back({"row" + std::to_string(i), i, "W", {}, 0});
    ASSERT_EQ(report.SetRows(rows, testing_support::itemBinder()), 300);
    // The tests select pages up to 4 and let a device fail at page 3; with fewer pages their
    // expected lists would not hold.
    ASSERT_GE(report.PageCount(), 4);
  }
  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

  // The page each device page shows, told by its first row.
  std::vector<long> printedPages(const PageRecorder& device) const {
    std::vector<long> pages;
    for (const QStringList& texts : device.pages()) {
      // Stays 0, which is no page number, when a device page shows no row at all, so such a page
      // fails the comparison.
      long page = 0;
      for (const QString& t : texts)
        if (t.startsWith(QLatin1String("row"))) {
          // "row41" loses its first three characters and gives row 41, whose page the report then
          // works out. This holds only while the rows keep the order they were set in.
          page = report.pageOfRow(t.mid(3).toLong());
          break;
        }
      pages.push_back(page);
    }
    return pages;
  }

  // The target keeps only a pointer, so the device must outlive the print.
  static PrintTarget onPrinter(PageRecorder& device) {
    PrintTarget target;
    target.printer = &device;
    return target;
  }
  PrintTarget intoFile(const QString& file) const {
    PrintTarget target;
    target.file = file;
    target.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    return target;
  }

  QTemporaryDir dir;
  Report report;
};

TEST_F(PrintJobTest, TheSelectedPagesPrintInTheirPrintOrderOneToADevicePage) {
  const long count = report.PageCount();
  std::vector<long> all;
  for (long p = 1; p <= count; ++p) all.push_back(p);
  struct Case {
    const char* settings;
    // The cases build on each other, so their order matters: the third names no copies and prints
    // 1, 1, 2, 2 because the second left copies at 2.
    std::vector<long> pages;
  } cases[] = {
      {"datawindow.print.page.range='' datawindow.print.copies=0", all},
      {"datawindow.print.page.range='1-2' datawindow.print.copies=2", {1, 2, 1, 2}},
      {"datawindow.print.page.range='1-2' datawindow.print.collate=no", {1, 1, 2, 2}},
      {"datawindow.print.page.range='1-4' datawindow.print.copies=1 "
       "datawindow.print.page.rangeinclude=2",
       {1, 3}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(report.Modify(QString::fromLatin1(c.settings)), "") << c.settings;
    PageRecorder device(kPageWidth, kPageHeight);
    EXPECT_EQ(ReportPrintJob(report).print(onPrinter(device)), 1) << c.settings;
    EXPECT_EQ(printedPages(device), c.pages) << c.settings;
  }
  // Every page carries the header band's titles.
  PageRecorder device(kPageWidth, kPageHeight);
  // The last case's settings still apply here, so this prints pages 1 and 3.
  ASSERT_EQ(ReportPrintJob(report).print(onPrinter(device)), 1);
  for (const QStringList& texts : device.pages()) EXPECT_TRUE(texts.contains("Name"));
}

TEST_F(PrintJobTest, TheStepIsAskedBeforeEachPageAndStopsThePrint) {
  report.Modify("datawindow.print.copies=3 datawindow.print.page.range='1-2'");
  std::vector<std::pair<int64_t, int64_t>> asked;
  // Answers true for 0 and 1 pages done and false for 2, so it is asked three times and the third
  // page never begins. The total is 2 pages * 3 copies = 6. A stopped print returns 0, apart from
  // 1 for done and -1 for failed.
  const ReportPrintJob::PageStep stop_after_two = [&asked](int64_t done, int64_t total) {
    asked.emplace_back(done, total);
    return done < 2;
  };
  PageRecorder device(kPageWidth, kPageHeight);
  EXPECT_EQ(ReportPrintJob(report).print(onPrinter(device), stop_after_two), 0);
  EXPECT_EQ(device.pages().size(), 2u);
  const std::vector<std::pair<int64_t, int64_t>> expected = {{0, 6}, {1, 6}, {2, 6}};
  EXPECT_EQ(asked, expected);

  // Into a file: the old file stays as it was.
  const QString file = path("kept.pdf");
  {
    // The inner block closes the file, so its content is on disk before the print starts.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  EXPECT_EQ(ReportPrintJob(report).print(intoFile(file), stop_after_two), 0);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "old");
}

TEST_F(PrintJobTest, ADeviceThatFailsOrNowhereToPrintFails) {
  struct Case {
    const char* what;
    // Counted from 1: a device failing at 3 has begun two pages, one failing at 1 none.
    int fail_at;        // of the device; 0 never
    bool printer;       // a device given
    const char* range;  // the page range
    size_t pages;       // device pages begun
  } cases[] = {
      {"the device cannot start", 1, true, "", 0},
      {"the device refuses page 3", 3, true, "", 2},
      {"neither a printer nor a file", 0, false, "", 0},
      {"no page selected", 0, true, "90-99", 0},
  };
  for (const Case& c : cases) {
    report.Modify(QStringLiteral("datawindow.print.page.range='%1'").arg(c.range));
    PageRecorder device(kPageWidth, kPageHeight, c.fail_at);
    PrintTarget target;
    if (c.printer) target.printer = &device;
    EXPECT_EQ(ReportPrintJob(report).print(target), -1) << c.what;
    EXPECT_EQ(device.pages().size(), c.pages) << c.what;
  }
}

TEST_F(PrintJobTest, APrintFileIsAPdfOfThePagesAndNeverReachesALibrary) {
  report.Modify("datawindow.print.page.range='1-3' datawindow.print.copies=2");
  // A file named goes before the printer, which takes nothing.
  PageRecorder device(kPageWidth, kPageHeight);
  PrintTarget target = intoFile(path("print.pdf"));
  target.printer = &device;
  EXPECT_EQ(ReportPrintJob(report).print(target), 1);
  // Pages 1 to 3 in two copies.
  EXPECT_EQ(testing_support::pdfPageCount(path("print.pdf")), 6);
  EXPECT_TRUE(device.pages().empty());

  // No page selected: no file.
  report.Modify("datawindow.print.page.range='90-99'");
  EXPECT_EQ(ReportPrintJob(report).print(intoFile(path("none.pdf"))), -1);
  EXPECT_FALSE(QFile::exists(path("none.pdf")));

  // A library, by its name or at the end of a link, is never written.
  report.Modify("datawindow.print.page.range=''");
  const QString library = path("app.pbl");
  {
    QFile f(library);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("HDR*");
  }
  ASSERT_EQ(
      ::symlink(library.toLocal8Bit().constData(), path("link.pdf").toLocal8Bit().constData()), 0);
  // The link's own name ends in .pdf, so only following it reveals the library; x.DLL does not
  // exist yet, so its name alone, in capitals, has to be enough.
  for (const QString& file : {library, path("link.pdf"), path("x.DLL")})
    EXPECT_EQ(ReportPrintJob(report).print(intoFile(file)), -1) << file.toStdString();
  QFile f(library);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The same bytes show that the refusal came before the file was opened for writing, which would
  // have emptied it.
  EXPECT_EQ(f.readAll(), "HDR*");
  EXPECT_FALSE(QFile::exists(path("x.DLL")));
}

TEST_F(PrintJobTest, APrintGoesByTheDocumentNameElseTheDefinitionsName) {
  EXPECT_EQ(ReportPrintJob(report).title(), "t_items");
  ASSERT_EQ(report.Modify("datawindow.print.documentname='Library Information'"), "");
  EXPECT_EQ(ReportPrintJob(report).title(), "Library Information");
}

}  // namespace
