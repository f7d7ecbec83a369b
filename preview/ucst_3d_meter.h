#pragma once
// A bar meter in a lowered frame: its bar (st_bar, blue on blue) takes the
// meter's height and, as this system uses it, no width, so the meter shows
// empty.

#include <QFrame>
#include <QLabel>
#include <cstdint>

class ucst_3d_meter : public QFrame {
  Q_OBJECT

 public:
  explicit ucst_3d_meter(QWidget* parent);

  QLabel* st_bar = nullptr;

  // Gives the bar the meter's height and a width of 0 (the size's arguments
  // are not used).
  Q_INVOKABLE int32_t ue_resize(unsigned sizetype = 0, int newwidth = 0, int newheight = 0);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
