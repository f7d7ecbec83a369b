// The pages of a report: rows per page from the paper, the margins and the
// bands (the bands drawn smaller where the columns are wider than the
// paper); the pages a print takes and their order; paging in preview
// without a window; and what the page painter paints on a page.
#include <gtest/gtest.h>

#include <QPainter>
#include <limits>

#include "report/report.h"
#include "report/report_page_painter.h"
#include "tests/report/report_util.h"
#include "tests/support/report_items.h"

using namespace report;
using testing_support::Item;

namespace {

// Paper wide enough for any columns, `height` units high.
Paper tall(int height) {
  return Paper{100000, height};
}

std::vector<long> expanded(const PrintSequence& sequence) {
  std::vector<long> pages;
  for (int64_t i = 0; i < sequence.size(); ++i) pages.push_back(sequence[i]);
  return pages;
}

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
    const ReportPages pages(def, c.rows, tall(1000));
    EXPECT_EQ(pages.rowsPerPage(), 11);
    EXPECT_EQ(pages.pageCount(), c.count) << c.rows;
    EXPECT_EQ(pages.lastRowOfPage(c.count), c.last_of_last) << c.rows;
  }
  const ReportPages pages(def, 23, tall(1000));
  EXPECT_EQ(pages.pageOfRow(11), 1);
  EXPECT_EQ(pages.pageOfRow(12), 2);
  EXPECT_EQ(pages.pageOfRow(0), 1);
  EXPECT_EQ(pages.firstRowOfPage(3), 23);
  EXPECT_EQ(pages.lastRowOfPage(2), 22);
  // A page too small for one row, or none at all, still takes one.
  def.detail_height = 800;
  EXPECT_EQ(ReportPages(def, 5, tall(1000)).rowsPerPage(), 1);
  EXPECT_EQ(ReportPages(def, 5, tall(100)).pageCount(), 5);
  // Landscape paper is the portrait sheet turned; 0 (the printer's) is portrait.
  PrintSettings ps;
  const Paper portrait = ReportPages::defaultPaper(ps);
  EXPECT_LT(portrait.width, portrait.height);
  ps.orientation = 1;
  const Paper landscape = ReportPages::defaultPaper(ps);
  EXPECT_EQ(landscape,
            ReportPages::paperFromInches(portrait.height / 384.0, portrait.width / (96 * 4.57)));
  ps.orientation = 2;
  EXPECT_EQ(ReportPages::defaultPaper(ps), portrait);
  // A4 in layout units: 96 pixels to the inch, 4.57 and 4 units to the pixel.
  EXPECT_EQ(ReportPages::paperFromInches(210 / 25.4, 297 / 25.4), (Paper{3627, 4490}));
}

TEST(ReportPagesTest, ColumnsWiderThanThePaperAreDrawnSmallerAndThePageTakesMoreRows) {
  Definition def;
  def.print.margin_left = def.print.margin_right = 100;
  def.print.margin_top = def.print.margin_bottom = 100;
  def.header_height = 80;
  def.detail_height = 60;
  Object cell;
  cell.type = ObjType::Column;
  cell.x = 0;
  cell.width = 1600;  // twice the room between the side margins below
  def.objects.push_back(cell);
  // 1000 units across: 800 between the margins; 2000 down: 1800 between them.
  const ReportPages narrow(def, 500, Paper{1000, 2000});
  EXPECT_DOUBLE_EQ(narrow.scale(), 0.5);
  EXPECT_EQ(narrow.rowsPerPage(), (1800 * 2 - 80) / 60);  // 58 rows at half the size
  // Paper that takes the columns: full size.
  const ReportPages wide(def, 500, Paper{2000, 2000});
  EXPECT_DOUBLE_EQ(wide.scale(), 1.0);
  EXPECT_EQ(wide.rowsPerPage(), (1800 - 80) / 60);
  EXPECT_EQ(ReportPages::contentWidth(def), 1600);
  // Hidden objects and the background layer take no room.
  cell.visible = false;
  cell.width = 5000;
  def.objects.push_back(cell);
  cell.visible = true;
  cell.band = Band::Background;
  def.objects.push_back(cell);
  EXPECT_EQ(ReportPages::contentWidth(def), 1600);
  // An object at the end of the 32-bit range (a report file may place one
  // there) reaches the end of the range, not past it.
  cell.band = Band::Detail;
  cell.x = std::numeric_limits<int>::max() - 10;
  cell.width = 100;
  def.objects.push_back(cell);
  EXPECT_EQ(ReportPages::contentWidth(def), std::numeric_limits<int>::max());
  const ReportPages far(def, 500, Paper{1000, 2000});
  EXPECT_GT(far.scale(), 0.0);
  EXPECT_GE(far.rowsPerPage(), 1);
}

TEST(ReportPagesTest, APrintTakesTheSelectedPagesInCopiesAndCollation) {
  Definition def;
  def.print.margin_top = def.print.margin_bottom = 0;
  def.header_height = 0;
  def.detail_height = 10;
  const ReportPages pages(def, 50, tall(100));  // 10 rows a page, 5 pages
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
    EXPECT_EQ(expanded(pages.printSequence(ps)), c.printed) << c.range << " " << c.include;
  }
  // Any number of copies is worked out page by page, never held as a list.
  PrintSettings ps;
  ps.page_range = "2-3";
  ps.copies = 32767;
  ps.collate = true;
  const PrintSequence collated = pages.printSequence(ps);
  ASSERT_EQ(collated.size(), 2 * 32767);
  EXPECT_EQ(collated[0], 2);
  EXPECT_EQ(collated[65533], 3);
  ps.collate = false;
  const PrintSequence together = pages.printSequence(ps);
  EXPECT_EQ(together[32766], 2);
  EXPECT_EQ(together[32767], 3);
  const PrintSequence huge({1, 2, 3}, 2'000'000'000, true);
  EXPECT_EQ(huge.size(), 6'000'000'000LL);
  EXPECT_EQ(huge[5'999'999'999LL], 3);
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
