#pragma once
// The small box of the print preview's hidden mode: the frame stays hidden
// and this box, centred on the screen and above the other windows, shows the
// frame's status texts over an empty percentage line and an empty meter. It
// has no title bar and no sizing frame. The frame opens it and closes it when
// the frame closes.

#include <QLabel>
#include <QWidget>

#include "preview/ucst_3d_meter.h"

class w_print_status_popup : public QWidget {
  Q_OBJECT

 public:
  // Opens the box for `parent` (the preview frame): centred, shown, on top.
  explicit w_print_status_popup(QWidget* parent);

  QLabel* st_hinweis = nullptr;
  QLabel* st_prozent = nullptr;
  ucst_3d_meter* uo_3d_meter = nullptr;

  void wf_set_statustext(const QString& as_string);
};
