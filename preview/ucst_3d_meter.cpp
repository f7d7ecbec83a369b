/*
 * Draws a sunken panel with one child label as its bar, and sets the bar's size again on each
 * resize of the panel.
 */
#include "preview/ucst_3d_meter.h"

#include "platform/mdi/named_event.h"
#include "platform/ui/layout_units.h"
#include "report/report_types.h"

ucst_3d_meter::ucst_3d_meter(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ucst_3d_meter"));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The widget is not shown yet, so Qt holds the resize event back; st_bar exists by the time
  // resizeEvent uses it.
  resize(layout_units::x(1019), layout_units::y(140));
  st_bar = new QLabel(QStringLiteral("none"), this);
  st_bar->setObjectName(QStringLiteral("st_bar"));
  st_bar->setGeometry(0, 0, layout_units::x(457), layout_units::y(68));
  st_bar->setEnabled(false);
  st_bar->setAutoFillBackground(true);
  QPalette pal = st_bar->palette();
  const QColor blue = report::toColor(16711680, pal);
  // The bar is disabled, so the Disabled group needs the colour too.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Window, blue);
    pal.setColor(group, QPalette::WindowText, blue);
  }
  st_bar->setPalette(pal);
  // constructor
  platform::triggerEvent(this, QStringLiteral("ue_resize"));
}

int32_t ucst_3d_meter::ue_resize(unsigned, int, int) {
  st_bar->resize(0, height());
  return 0;
}

void ucst_3d_meter::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  ue_resize();
}
