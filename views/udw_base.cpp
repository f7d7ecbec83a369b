#include "views/udw_base.h"

#include <QScrollBar>
#include <QTableView>

#include "platform/mdi/named_event.h"
#include "views/grid_definitions.h"

namespace {
udw_base::print_preview_opener& opener() {
  static udw_base::print_preview_opener o;
  return o;
}
}  // namespace

udw_base::udw_base(QWidget* parent) : report::grid::DataWindow(parent) {
  register_grid_definitions();
  // Live scrolling: the rows follow the scroll box while it is dragged.
  if (auto* view = findChild<QTableView*>()) view->verticalScrollBar()->setTracking(true);
}

void udw_base::set_print_preview_opener(print_preview_opener o) {
  opener() = std::move(o);
}

void udw_base::ue_saveas() {
  SaveAs();
}

void udw_base::ue_sortdlg() {
  if (SetSort(QString()) == 1) report().Sort();
  setFocus();
}

void udw_base::ue_filterdlg() {
  if (SetFilter(QString()) == 1) report().Filter();
  setFocus();
}

void udw_base::ue_printpreview() {
  // w_printpreview with an s_w_printpreview whose apo_datasource is this grid.
  if (opener()) opener()(*this);
}

void udw_base::getfocus() {
  report::grid::DataWindow::getfocus();
  platform::triggerEvent(GetParent(), QStringLiteral("ue_control_getfocus"));
}

void udw_base::editaction() {
  report::grid::DataWindow::editaction();
  platform::triggerEvent(GetParent(), QStringLiteral("ue_control_editaction"));
}

void udw_base::ue_font_small() {
  report().Modify(QStringLiteral("datawindow.zoom=100"));
}
void udw_base::ue_font_medium() {
  report().Modify(QStringLiteral("datawindow.zoom=110"));
}
void udw_base::ue_font_large() {
  report().Modify(QStringLiteral("datawindow.zoom=120"));
}
