#pragma once
// The report control of the print preview (w_printpreview's dw_report): a
// grid control in print-preview mode with the events the frame, its menu
// and the zoom and go-to dialogs call by name. Every key, scroll and move to
// the first or last page in the preview posts ue_scrolled, which posts the
// frame's ue_dwn_scrolled: the page display follows after the control's own
// handling.

#include <cstdint>

#include "report/grid/datawindow.h"

class w_printpreview;

class udw_report : public report::grid::DataWindow {
  Q_OBJECT

 public:
  // The report control of `frame`, placed on `parent` (its work space).
  udw_report(w_printpreview* frame, QWidget* parent);

  // Moves the preview to a page: 1 or more that page (a page past the last
  // is the last), -1 the first, -2 the one before, -3 the one after, -4 the
  // last; 0, below -4 and numbers beyond 16 bits below 0 do nothing. Then
  // posts ue_scrolled (also when the page stays).
  Q_INVOKABLE void ue_scroll_to_page(int al_page);
  // Posts the frame's ue_dwn_scrolled.
  Q_INVOKABLE void ue_scrolled();
  // Sets the preview zoom (1 to 1000 percent; others are refused) and
  // returns to the page shown before. Always 1.
  Q_INVOKABLE int ue_dwn_zoom(int ai_zoom);

 protected:
  void dwnkey(int key, unsigned keyflags) override;
  void scrollvertical(int scrollpos) override;
  void dwnscrollhome() override;
  void dwnscrollend() override;

 private:
  w_printpreview* frame_;
};
