#pragma once
// The status window of the print preview: a window laid over the bottom
// edge of its frame, where the frame's microhelp bar runs, holding the
// frame's status texts (st_microhelp), the page position (st_seiten), the
// zoom (st_zoom) and a progress grid built from grid syntax (dw_progress),
// left in its empty state. It takes no input and follows the frame on every
// move and resize (the frame calls ue_setposition). It is a child window of
// the frame, so its position is worked out relative to the frame.
//
// Sizes and positions are layout units (platform/ui/layout_units.h).

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "report/grid/datawindow.h"

class w_printpreview_status : public QWidget {
  Q_OBJECT

 public:
  // Opens the window over `parent` (invisible until the frame shows it).
  explicit w_printpreview_status(QWidget* parent);

  report::grid::DataWindow* dw_progress = nullptr;
  QLabel* st_microhelp = nullptr;
  QLabel* st_zoom = nullptr;
  QLabel* st_seiten = nullptr;

  QPointer<QWidget> iw_parent;
  int16_t ii_borderwidth = 0;
  int16_t ii_borderheight = 0;
  int32_t il_buttonface = 0;

  // Places and sizes the window over the bottom edge of its parent: 1, or
  // -1 without a parent; a minimized parent leaves it where it is (1).
  Q_INVOKABLE int16_t ue_setposition();
  void wf_get_systemsettings();
  // The colour of an "r g b" text (blanks between the numbers); the default
  // button-face colour for a text that is not three numbers of 0 to 255.
  static int32_t wf_color(const QString& as_rgb);
  // Builds the progress grid from its syntax, one row in its empty state.
  void wf_reset_progress();
  // The progress grid's syntax for the background colour `buttonface`.
  static QString progressSyntax(int32_t buttonface);
  // Widens the page field to the text the frame wrote into it (never below
  // its stored width); the zoom field and the progress grid keep their
  // places after it.
  void wf_fit_pages();

  // Where ue_setposition puts the window, in units: X, Y and Width from the
  // parent's X, Y, Width and Height, the window's own height and the border.
  struct Placement {
    int x, y, width;
  };
  static Placement wf_placement(int parent_x, int parent_y, int parent_width, int parent_height,
                                int own_height, int border_width, int border_height);

  // The button-face colour when the scheme gives none.
  static constexpr int32_t kDefaultButtonFace = 78682240;
};
