#pragma once
// What the preview's windows share of their look: the fonts they name (a
// face the system's font configuration stands in for where it is missing)
// and the system's button face as their background.

#include <QFont>
#include <QPalette>
#include <QWidget>

#include "report/report_types.h"

namespace preview_style {

inline QFont font(const char* face, int points, int weight = 400) {
  QFont f{QString::fromLatin1(face)};
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(points);
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

// The window's background: the button face (79741120).
inline void useButtonFace(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, report::toColor(report::colour::button_face2, pal));
  w->setPalette(pal);
}

}  // namespace preview_style
