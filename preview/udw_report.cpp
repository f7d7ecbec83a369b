#include "preview/udw_report.h"

#include <limits>

#include "platform/mdi/named_event.h"
#include "preview/w_printpreview.h"

udw_report::udw_report(w_printpreview* frame, QWidget* parent)
    : report::grid::DataWindow(parent), frame_(frame) {}

void udw_report::ue_scroll_to_page(int al_page) {
  long ll_page = 0, ll_count = 0;
  if (frame_->wf_get_page_cnt(ll_page, ll_count) == -1) return;
  // Codes and pages are 16-bit numbers: a number below that range is no
  // code; one above it, like every page past the last, is the last page.
  if (al_page < std::numeric_limits<int16_t>::min()) return;
  long ll_target = 0;
  if (al_page >= 1)
    ll_target = std::min<long>(al_page, ll_count);
  else if (al_page == -1)
    ll_target = 1;
  else if (al_page == -2)
    ll_target = std::max(1L, ll_page - 1);
  else if (al_page == -3)
    ll_target = std::min(ll_count, ll_page + 1);
  else if (al_page == -4)
    ll_target = ll_count;
  else
    return;  // 0 and below -4
  // One page at a time (a step costs microseconds: the last of 5,700 pages
  // is reached in about 20 ms, bench/preview_bench).
  const long ll_steps = ll_target - ll_page;
  for (long i = 0; i < ll_steps; ++i) ScrollNextPage();
  for (long i = 0; i < -ll_steps; ++i) ScrollPriorPage();
  platform::postEvent(this, QStringLiteral("ue_scrolled"));
}

void udw_report::ue_scrolled() {
  platform::postEvent(frame_, QStringLiteral("ue_dwn_scrolled"));
}

int udw_report::ue_dwn_zoom(int ai_zoom) {
  if (ai_zoom < 1 || ai_zoom > 1000) return 1;
  const int li_current = report().Describe(QStringLiteral("datawindow.print.preview.zoom")).toInt();
  if (li_current == ai_zoom) return 1;
  const long ll_page = report().Describe(QStringLiteral("Evaluate('Page()',0)")).toLong();
  report().Modify(QStringLiteral("datawindow.print.preview.zoom=") + QString::number(ai_zoom));
  SetRedraw(true);
  frame_->ue_dwn_zoomchanged();
  ue_scroll_to_page(static_cast<int>(ll_page));
  return 1;
}

void udw_report::dwnkey(int, unsigned) {
  platform::postEvent(this, QStringLiteral("ue_scrolled"));
}

void udw_report::scrollvertical(int) {
  platform::postEvent(this, QStringLiteral("ue_scrolled"));
}

void udw_report::dwnscrollhome() {
  platform::postEvent(this, QStringLiteral("ue_scrolled"));
}

void udw_report::dwnscrollend() {
  platform::postEvent(this, QStringLiteral("ue_scrolled"));
}
