#pragma once
// Window layout units: the positions and sizes of the windows and controls
// are given in these units, 32 to the average character width of the system
// font horizontally and 64 to its height vertically (7 and 16 pixels at 96
// dots per inch, scaled with the screen's logical resolution).

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <algorithm>
#include <cmath>

namespace layout_units {

inline double scale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

inline int x(int units) {
  return static_cast<int>(std::lround(units * 7.0 / 32.0 * scale()));
}
inline int y(int units) {
  return static_cast<int>(std::lround(units / 4.0 * scale()));
}

// Pixels back to units.
inline int fromX(int pixels) {
  return static_cast<int>(std::lround(pixels * 32.0 / 7.0 / scale()));
}
inline int fromY(int pixels) {
  return static_cast<int>(std::lround(pixels * 4.0 / scale()));
}

// The client area of a window whose outer size is given in units: less the
// window's frame (3 pixels on each side at 96 dpi) and, with a title bar,
// its height (19 pixels), as the units count them.
inline QSize clientSize(int width_units, int height_units, bool title_bar) {
  const int frame = static_cast<int>(std::lround(3 * scale()));
  const int title = title_bar ? static_cast<int>(std::lround(19 * scale())) : 0;
  return QSize(std::max(1, x(width_units) - 2 * frame),
               std::max(1, y(height_units) - 2 * frame - title));
}

// A rectangle given in units, in pixels.
inline QRect rect(int x_units, int y_units, int width_units, int height_units) {
  return QRect(x(x_units), y(y_units), x(width_units), y(height_units));
}

}  // namespace layout_units

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace layout_units {

// The fixed-pitch font of the dump and the scroller, at `points` points:
// Courier New, or where it is not installed the face that the system's font
// configuration matches for it (Liberation Mono, which has its metrics), as
// long as that is of fixed pitch; else the system's fixed font.
inline QFont fixedFont(int points) {
  QFont f(QStringLiteral("Courier New"));
  f.setPointSize(points);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  if (QFontInfo(f).fixedPitch()) return f;
  f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSize(points);
  return f;
}

}  // namespace layout_units
