#pragma once
// Places a window in the middle of the screen or of the frame's MDI client
// area, by its window type and whether it is the frame's active sheet.
//
// Window units are pixels here. The window type is the widget's property
// "vendrak_windowtype" (an int, pb_windowtype) when it has one; otherwise a
// widget that is not a window is a child window, a modal dialog a response
// window, another dialog, a pop-up or a tool window a pop-up window, and any
// other window a main window. MDI frames say so through the property. A sheet
// held in an MDI sub-window is measured, tested and moved through that
// sub-window.

#include <cstdint>

class QWidget;

enum class pb_windowtype : int {
  main = 0,
  child = 1,
  popup = 2,
  response = 3,
  mdi = 4,
  mdihelp = 5,
};

inline constexpr const char* kWindowTypeProperty = "vendrak_windowtype";

// The window type of `w` as described above.
int gf_window_type(const QWidget* w);

// 1 placed in the middle of its area; -1 too large for its area, placed at the
// corner position; -2 not in the normal state (not moved), or no frame open
// (centred on the screen without the size test); 0 the screen is not known,
// or no window was given (not moved).
int16_t gf_w_center(QWidget* aw_window);
