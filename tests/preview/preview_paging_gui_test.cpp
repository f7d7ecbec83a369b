// Paging, zoom, fit and rulers of the preview: the pages of a grid of a few
// hundred rows on two papers and at two zooms, the page codes and the page
// display, the zoom keeping the page, the page metrics and the fit, the
// Ruler mark following the preview, and keys reaching the page display two
// posted steps later.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <climits>

#include "platform/ui/layout_units.h"
#include "preview/m_printpreview.h"
#include "preview/udw_report.h"
#include "preview/w_printpreview_status.h"
#include "report/grid/dw_preview.h"
#include "tests/preview/preview_util.h"
#include "tests/support/gui_test.h"

using namespace preview_test;

namespace {

class PreviewPagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::globalUi().clear();
    grid = itemsGrid(400);
    frame = openPreviewOf(grid.get());
    ASSERT_TRUE(frame);
    dw = frame->dw_report;
  }
  void TearDown() override {
    delete frame.data();
    settle();
  }
  long page() {
    long p = 0, n = 0;
    EXPECT_EQ(frame->wf_get_page_cnt(p, n), 1);
    return p;
  }
  long count() {
    long p = 0, n = 0;
    EXPECT_EQ(frame->wf_get_page_cnt(p, n), 1);
    return n;
  }
  QString shownPage() const { return frame->iw_status->st_seiten->text(); }

  std::unique_ptr<report::grid::DataWindow> grid;
  QPointer<w_printpreview> frame;
  udw_report* dw = nullptr;
};

TEST_F(PreviewPagingTest, PagesFollowThePaperAndNotTheZoom) {
  struct Layout {
    long pages;
    std::vector<long> first_rows;  // of pages 1 to 3
  };
  auto layout = [&] {
    Layout l;
    l.pages = count();
    for (int p = 1; p <= 3; ++p) {
      dw->ue_scroll_to_page(p);
      l.first_rows.push_back(dw->report().Describe("DataWindow.FirstRowOnPage").toLong());
    }
    return l;
  };
  std::map<int, Layout> by_paper;
  for (int paper : {9, 5}) {  // A4, Legal
    std::vector<Layout> by_zoom;
    for (int zoom : {100, 200, 35}) {
      ASSERT_EQ(dw->report().Modify(QStringLiteral("datawindow.print.paper.size=%1").arg(paper)),
                "");
      dw->ue_dwn_zoom(zoom);
      by_zoom.push_back(layout());
      EXPECT_EQ(dw->report().Describe("datawindow.print.preview.zoom"), QString::number(zoom));
    }
    for (const Layout& l : by_zoom) {
      EXPECT_EQ(l.pages, by_zoom[0].pages) << paper;
      EXPECT_EQ(l.first_rows, by_zoom[0].first_rows) << paper;
    }
    const long per_page = dw->report().pages().rowsPerPage();
    EXPECT_EQ(by_zoom[0].first_rows, (std::vector<long>{1, per_page + 1, 2 * per_page + 1}));
    EXPECT_EQ(by_zoom[0].pages, (400 + per_page - 1) / per_page);
    by_paper[paper] = by_zoom[0];
  }
  EXPECT_GT(by_paper[9].pages, by_paper[5].pages);
  EXPECT_LT(by_paper[9].first_rows[1], by_paper[5].first_rows[1]);
}

TEST_F(PreviewPagingTest, PageCodesMoveThePreviewAndThePageDisplayFollows) {
  const long n = count();
  ASSERT_GE(n, 4);
  struct Case {
    long code;
    long from, to;
  } cases[] = {
      {-3, 1, 2},     {-4, 2, n},      {-3, n, n},  // next on the last page stays
      {-2, n, n - 1}, {-1, n - 1, 1},  {-2, 1, 1},  // previous on page 1 stays
      {3, 1, 3},      {0, 3, 3},       {-5, 3, 3},  // no codes
      {65535, 3, n},  // beyond 16 bits: the last page, not -1 (the first)
      {n + 10, 1, n}, {INT_MIN, n, n},
  };
  for (const Case& c : cases) {
    dw->ue_scroll_to_page(static_cast<int>(c.from));
    settle();
    ASSERT_EQ(page(), c.from);
    frame->iw_status->st_seiten->clear();
    dw->ue_scroll_to_page(static_cast<int>(c.code));
    EXPECT_EQ(page(), c.to) << c.code;
    const bool code = c.code != 0 && c.code >= -4 && c.code != INT_MIN;
    // The display follows after the posted ue_scrolled and ue_dwn_scrolled.
    EXPECT_EQ(shownPage(), "");
    settle();
    EXPECT_EQ(shownPage(), code ? QString::number(c.to) + "/" + QString::number(n) : "") << c.code;
  }
  // The menu's paging items follow the page.
  m_printpreview* menu = frame->menu();
  dw->ue_scroll_to_page(-1);
  settle();
  EXPECT_FALSE(menu->m_page_first->isEnabled());
  EXPECT_FALSE(menu->m_page_prev->isEnabled());
  EXPECT_TRUE(menu->m_page_next->isEnabled());
  EXPECT_TRUE(menu->m_page_last->isEnabled());
  EXPECT_TRUE(menu->m_page_goto->isEnabled());
  EXPECT_EQ(frame->iw_status->st_microhelp->text(), " Page 1 of " + QString::number(n));
  menu->m_page_last->trigger();
  settle();
  EXPECT_TRUE(menu->m_page_prev->isEnabled());
  EXPECT_FALSE(menu->m_page_next->isEnabled());
  // One page: nothing to page to, not even Goto page.
  dw->SetFilter("size < 5");
  dw->report().Filter();
  frame->ue_dwn_scrolled();
  EXPECT_EQ(shownPage(), "1/1");
  for (QAction* a : {menu->m_page_first, menu->m_page_prev, menu->m_page_next, menu->m_page_last,
                     menu->m_page_goto})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(PreviewPagingTest, ThePageFieldHoldsItsWholeText) {
  auto many = itemsGrid(100'000);
  w_printpreview* big = openPreviewOf(many.get());
  ASSERT_TRUE(big);
  ASSERT_EQ(big->dw_report->report().Modify("datawindow.detail.height=4000"), "");  // a row a page
  big->ue_scroll_to_page(65535);
  settle();
  QLabel* field = big->iw_status->st_seiten;
  ASSERT_EQ(field->text(), "65535/100000");
  EXPECT_GE(field->width(), field->sizeHint().width());
  // The zoom field and the progress grid stand after it, whole.
  EXPECT_LT(field->geometry().right(), big->iw_status->st_zoom->x());
  EXPECT_LT(big->iw_status->st_zoom->geometry().right(), big->iw_status->dw_progress->x());
  delete big;
}

TEST_F(PreviewPagingTest, AZoomKeepsThePageAndShowsItself) {
  dw->ue_scroll_to_page(3);
  settle();
  frame->iw_status->st_seiten->clear();
  const int width = dw->previewView()->paperPixels().width();
  EXPECT_EQ(dw->ue_dwn_zoom(200), 1);
  EXPECT_EQ(frame->iw_status->st_zoom->text(), "200 % ");
  EXPECT_EQ(page(), 3);
  settle();
  EXPECT_EQ(shownPage(), "3/" + QString::number(count()));
  EXPECT_NEAR(dw->previewView()->paperPixels().width(), 2 * width, 1);
  // The zoom in force, and zooms the preview cannot show: nothing happens.
  frame->iw_status->st_zoom->clear();
  for (int zoom : {200, 0, -5, 1001, 65535}) {
    EXPECT_EQ(dw->ue_dwn_zoom(zoom), 1);
    EXPECT_EQ(frame->iw_status->st_zoom->text(), "") << zoom;
  }
  EXPECT_EQ(dw->report().Describe("datawindow.print.preview.zoom"), "200");
}

TEST_F(PreviewPagingTest, ThePageMetricsComeFromThePrinterAndTheScreen) {
  FakeContexts contexts;  // 600 dpi, 4960 x 7016 pixels; a screen of 96 dpi
  long w = -7, h = -7;
  ASSERT_EQ(frame->wf_get_printer_pagesize(w, h), 1);
  EXPECT_EQ(w, layout_units::fromX(793));  // 793.6 rounded down
  EXPECT_EQ(h, layout_units::fromY(1122));
  // A resolution of 0 in either direction: -1, both unchanged.
  for (int* dpi : {&contexts.printer_dpi_x, &contexts.printer_dpi_y}) {
    *dpi = 0;
    w = h = -7;
    EXPECT_EQ(frame->wf_get_printer_pagesize(w, h), -1);
    EXPECT_EQ(w, -7);
    EXPECT_EQ(h, -7);
    *dpi = 600;
  }
  // Beyond 16 bits: 0.
  contexts.sheet_height = 300'000;
  ASSERT_EQ(frame->wf_get_printer_pagesize(w, h), 1);
  EXPECT_EQ(h, 0);
  // ... and a fit to the height of a page of height 0 changes nothing.
  EXPECT_EQ(frame->ue_dwn_zoom_full("h"), 1);
  EXPECT_EQ(dw->report().Describe("datawindow.print.preview.zoom"), "100");
  // Without a printer no metrics.
  {
    PrinterSourceScope none(platform::print::PrinterSource::None);
    EXPECT_EQ(frame->wf_get_printer_pagesize(w, h), -1);
  }
}

TEST_F(PreviewPagingTest, FitToHeightOrWidthLeavesRoomForTheRulersAndAScrollBar) {
  FakeContexts contexts;
  frame->resize(1100, 900);
  settle();
  long w = 0, h = 0;
  ASSERT_EQ(frame->wf_get_printer_pagesize(w, h), 1);
  // Less the rulers, a scroll bar, the frame and the gaps round the sheet.
  auto allowance = [&](int ruler) {
    return ruler + std::max(17, dw->style()->pixelMetric(QStyle::PM_ScrollBarExtent)) +
           2 * report::grid::DwPreview::kGap + 2 * dw->frameWidth();
  };
  auto expected = [&](bool height, int ruler) {
    const double room =
        height ? layout_units::fromY(dw->height()) - layout_units::fromY(allowance(ruler))
               : layout_units::fromX(dw->width()) - layout_units::fromX(allowance(ruler));
    return QString::number(static_cast<int>(room / (height ? h : w) * 100));
  };
  frame->ue_dwn_zoom_full("Height");
  EXPECT_EQ(dw->report().Describe("datawindow.print.preview.zoom"), expected(true, 0));
  frame->ue_set_ruler(true);
  frame->ue_dwn_zoom_full("h");
  EXPECT_EQ(dw->report().Describe("datawindow.print.preview.zoom"), expected(true, 36));
  frame->ue_dwn_zoom_full("w");
  EXPECT_EQ(dw->report().Describe("datawindow.print.preview.zoom"), expected(false, 36));
  // The whole sheet fits the width or the height it was fitted to, with
  // the rulers or without: no scroll bar across it.
  report::grid::DwPreview* view = dw->previewView();
  for (bool rulers : {true, false}) {
    frame->ue_set_ruler(rulers);
    frame->ue_dwn_zoom_full("w");
    settle();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << rulers;
    EXPECT_LE(view->paperPixels().width() + 2 * report::grid::DwPreview::kGap,
              view->viewport()->width())
        << rulers;
    frame->ue_dwn_zoom_full("h");
    settle();
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << rulers;
  }
  frame->ue_set_ruler(true);
  // Landscape turns the sheet: the fit to the width uses the sheet's height.
  dw->report().Modify("datawindow.print.orientation=1");
  frame->ue_dwn_zoom_full("w");
  const double room = layout_units::fromX(dw->width()) - layout_units::fromX(allowance(36));
  EXPECT_EQ(
      dw->report().Describe("datawindow.print.preview.zoom"),
      QString::number(static_cast<int>(room / layout_units::fromX(layout_units::y(h)) * 100)));
  // Another mode, or no room: nothing.
  const QString zoom = dw->report().Describe("datawindow.print.preview.zoom");
  frame->ue_dwn_zoom_full("x");
  dw->resize(dw->width(), 10);
  frame->ue_dwn_zoom_full("h");
  EXPECT_EQ(dw->report().Describe("datawindow.print.preview.zoom"), zoom);
  EXPECT_TRUE(testing_support::globalUi().messages.empty());
}

TEST_F(PreviewPagingTest, TheRulerMarkFollowsWhatThePreviewShows) {
  m_printpreview* menu = frame->menu();
  // The mark starts on; after the load it follows the preview (no rulers).
  EXPECT_FALSE(menu->m_ruler->isChecked());
  EXPECT_FALSE(dw->previewView()->rulersShown());
  menu->m_ruler->trigger();
  EXPECT_EQ(dw->report().Describe("datawindow.print.preview.rulers"), "yes");
  EXPECT_TRUE(dw->previewView()->rulersShown());
  EXPECT_FALSE(menu->m_ruler->isChecked());  // until the posted ue_dwn_ruler
  settle();
  EXPECT_TRUE(menu->m_ruler->isChecked());
  menu->m_ruler->trigger();
  settle();
  EXPECT_EQ(dw->report().Describe("datawindow.print.preview.rulers"), "no");
  EXPECT_FALSE(menu->m_ruler->isChecked());
  // mf_set_ruler with the state shown changes nothing; null neither.
  menu->mf_set_ruler(false);
  menu->mf_set_ruler(std::nullopt);
  EXPECT_FALSE(menu->m_ruler->isChecked());
  menu->mf_set_ruler(true);
  EXPECT_TRUE(menu->m_ruler->isChecked());
}

TEST_F(PreviewPagingTest, KeysInThePreviewReachThePageDisplayTwoStepsLater) {
  report::grid::DwPreview* view = dw->previewView();
  QKeyEvent next(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QApplication::sendEvent(view, &next);
  EXPECT_EQ(page(), 2);
  EXPECT_EQ(shownPage(), "1/" + QString::number(count()));
  QCoreApplication::processEvents();  // ue_scrolled runs and posts ue_dwn_scrolled
  settle();
  EXPECT_EQ(shownPage(), "2/" + QString::number(count()));
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QApplication::sendEvent(view, &end);
  settle();
  EXPECT_EQ(shownPage(), QString::number(count()) + "/" + QString::number(count()));
}

}  // namespace
