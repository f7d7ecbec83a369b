// The pages of a report: rows per page from the paper, the margins and the
// bands; the pages a print takes and their order; paging in preview without
// a window; and what the page painter paints on a page.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/dw/report.h"
#include "platform/dw/report_page_painter.h"
#include "tests/platform/report/report_util.h"
#include "tests/support/report_items.h"

using namespace platform::dw;
using testing_support::Item;

namespace {

TEST(ReportPagesTest, APageHoldsTheRowsThatFitBetweenItsBands) {
  Definition def;
  def.print.margin_top = 100;
  def.print.margin_bottom = 100;
  def.header_height = 72;
  def.footer_height = 28;
  def.detail_height = 60;  // 1000 - 300 = 700 units: 11 rows
  struct Case {
    long rows;
    long count;
    long last_of_last;  // the last row of the last page
  };
  for (const Case& c :
       {Case{0, 1, 0}, Case{1, 1, 1}, Case{11, 1, 11}, Case{12, 2, 12}, Case{23, 3, 23}}) {
    const ReportPages pages(def, c.rows, 1000);
    EXPECT_EQ(pages.rowsPerPage(), 11);
    EXPECT_EQ(pages.pageCount(), c.count) << c.rows;
    EXPECT_EQ(pages.lastRowOfPage(c.count), c.last_of_last) << c.rows;
  }
  const ReportPages pages(def, 23, 1000);
  EXPECT_EQ(pages.pageOfRow(11), 1);
  EXPECT_EQ(pages.pageOfRow(12), 2);
  EXPECT_EQ(pages.pageOfRow(0), 1);
  EXPECT_EQ(pages.firstRowOfPage(3), 23);
  EXPECT_EQ(pages.lastRowOfPage(2), 22);
  // A page too small for one row, or none at all, still takes one.
  def.detail_height = 800;
  EXPECT_EQ(ReportPages(def, 5, 1000).rowsPerPage(), 1);
  EXPECT_EQ(ReportPages(def, 5, 100).pageCount(), 5);
  // Landscape paper is lower than portrait; 0 (the printer's) is portrait.
  PrintSettings ps;
  const int portrait = ReportPages::defaultPageHeight(ps);
  ps.orientation = 1;
  EXPECT_LT(ReportPages::defaultPageHeight(ps), portrait);
  ps.orientation = 2;
  EXPECT_EQ(ReportPages::defaultPageHeight(ps), portrait);
}

TEST(ReportPagesTest, APrintTakesTheSelectedPagesInCopiesAndCollation) {
  Definition def;
  def.print.margin_top = def.print.margin_bottom = 0;
  def.header_height = 0;
  def.detail_height = 10;
  const ReportPages pages(def, 50, 100);  // 10 rows a page, 5 pages
  ASSERT_EQ(pages.pageCount(), 5);
  struct Case {
    const char* range;
    int include;  // 0 all, 1 even, 2 odd
    int copies;
    bool collate;
    std::vector<long> printed;
  };
  const Case cases[] = {
      {"", 0, 0, true, {1, 2, 3, 4, 5}},  {"", 1, 1, true, {2, 4}},
      {"", 2, 1, true, {1, 3, 5}},        {"4, 2-3", 0, 1, true, {4, 2, 3}},
      {"0-2,9", 0, 1, true, {1, 2}},  // pages before the first and past the last
      {"3-1,x,2-", 0, 1, true, {}},   // nothing usable
      {"2-4", 2, 1, true, {3}},           {"1-2", 0, 2, true, {1, 2, 1, 2}},
      {"1-2", 0, 2, false, {1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    PrintSettings ps;
    ps.page_range = c.range;
    ps.page_range_include = c.include;
    ps.copies = c.copies;
    ps.collate = c.collate;
    EXPECT_EQ(pages.printSequence(ps), c.printed) << c.range << " " << c.include;
  }
}

class ReportPagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::registerItems();
    ASSERT_EQ(report.setDataObject("t_items"), 1);
    std::vector<Item> rows;
    for (int i = 1; i <= 200; ++i)
      rows.push_back({"row" + std::to_string(i), i, "W", std::nullopt, 0});
    ASSERT_EQ(report.SetRows(rows, testing_support::itemBinder()), 200);
  }
  Report report;
};

TEST_F(ReportPagingTest, PreviewScrollsPageByPageWithoutAWindow) {
  ASSERT_EQ(report.Modify("datawindow.print.preview=yes"), "");
  const long per_page = report.pages().rowsPerPage();
  const long count = report.PageCount();
  ASSERT_GE(count, 3);
  EXPECT_EQ(report.ScrollPriorPage(), -1);
  EXPECT_EQ(report.ScrollNextPage(), 2);
  EXPECT_EQ(report.Describe("datawindow.firstrowonpage Evaluate('Page()',0)"),
            QString::number(per_page + 1) + "\n2");
  long last = 2;
  for (long page; (page = report.ScrollNextPage()) > 0;) last = page;
  EXPECT_EQ(last, count);
  EXPECT_EQ(report.Describe("Evaluate('Page()',0) Evaluate('PageCount()',0)"),
            QString::number(count) + "\n" + QString::number(count));
  EXPECT_EQ(report.ScrollPriorPage(), count - 1);
  // Fewer rows than the page shown held: the preview starts on page 1 again.
  report.SetFilter("size <= 5");
  report.Filter();
  EXPECT_EQ(report.Describe("datawindow.firstrowonpage Evaluate('Page()',0)"), "1\n1");
  EXPECT_EQ(report.ScrollNextPage(), -1);
  report.Reset();
  EXPECT_EQ(report.ScrollNextPage(), -1);
  EXPECT_EQ(report.ScrollPriorPage(), -1);
  EXPECT_EQ(report.PageCount(), 1);
}

TEST_F(ReportPagingTest, ThePainterPaintsTheTitlesAndThePagesRows) {
  report_test::ensureGuiApplication();
  report.SetSort("size D");
  report.Sort();
  const ReportPages pages = report.pages();
  const long per_page = pages.rowsPerPage();
  report_test::TextRecorder page(800, 1100);
  QPainter painter(&page);
  ReportPagePainter(report).paintPage(painter, QRectF(0, 0, 800, 1100), 2);
  painter.end();
  // The titles, then each row of page 2 in the order shown, cell by cell in
  // the order of the columns.
  QStringList expected{"Name", "Size", "Kind", "Offset"};
  for (long r = pages.firstRowOfPage(2); r <= pages.lastRowOfPage(2); ++r) {
    for (int c = 0; c < 4; ++c) {
      const QString text = report.displayText(r, c);
      if (!text.isEmpty()) expected << text;
    }
  }
  EXPECT_EQ(page.texts(), expected);
  ASSERT_EQ(page.texts().mid(4, 2), (QStringList{"row" + QString::number(200 - per_page),
                                                 QString::number(200 - per_page)}));
  // Row after row down the page, and every text on the page: the columns
  // are narrower than the paper, so the page's height sets the scale.
  const std::vector<QPointF> at = page.positions();
  for (size_t i = 4 + 4; i < at.size(); i += 4) EXPECT_GT(at[i].y(), at[i - 4].y()) << i;
  for (const QPointF& p : at) {
    EXPECT_GE(p.x(), 0);
    EXPECT_LT(p.x(), 800);
    EXPECT_GE(p.y(), 0);
    EXPECT_LT(p.y(), 1100);
  }
}

}  // namespace
