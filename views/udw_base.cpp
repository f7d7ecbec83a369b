/*
 * Carries out the grid commands that arrive by name and passes focus and edit notices on to the
 * parent. The work itself is done by the inherited grid control and its report; the methods here
 * add the order of the steps and return the focus after the sort and filter commands.
 */
#include "views/udw_base.h"

#include <QScrollBar>
#include <QTableView>
#include <QVariant>

#include "platform/mdi/mdi.h"
#include "platform/mdi/named_event.h"
#include "preview/w_printpreview.h"
#include "views/grid_definitions.h"

udw_base::udw_base(QWidget* parent) : report::grid::DataWindow(parent) {
  register_grid_definitions();
  // Live scrolling: the rows follow the scroll box while it is dragged.
  if (auto* view = findChild<QTableView*>()) view->verticalScrollBar()->setTracking(true);
}

void udw_base::ue_saveas() {
  SaveAs();
}

void udw_base::ue_sortdlg() {
  // Setting the expression does not reorder the rows. Sort() does, and it runs only when SetSort()
  // returned 1; the filter command works the same way.
  if (SetSort(QString()) == 1) report().Sort();
  setFocus();
}

void udw_base::ue_filterdlg() {
  if (SetFilter(QString()) == 1) report().Filter();
  setFocus();
}

void udw_base::ue_printpreview() {
  s_w_printpreview parameter;
  parameter.apo_datasource = this;
  platform::mdi::Frame* frame = platform::mdi::frame();
  w_printpreview::uf_open(QVariant::fromValue(parameter), frame ? frame->frameWindow() : window());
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
  // m_popup::mf_init_fontsize() compares the zoom with the same 100, 110 and 120, so a changed
  // value has to be changed there too.
  report().Modify(QStringLiteral("datawindow.zoom=100"));
}
void udw_base::ue_font_medium() {
  report().Modify(QStringLiteral("datawindow.zoom=110"));
}
void udw_base::ue_font_large() {
  report().Modify(QStringLiteral("datawindow.zoom=120"));
}
