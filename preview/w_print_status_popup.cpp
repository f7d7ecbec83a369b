#include "preview/w_print_status_popup.h"

#include "platform/ui/layout_units.h"
#include "preview/preview_style.h"
#include "report/report_types.h"
#include "services/gf_w_center.h"

namespace {

QLabel* text(QWidget* parent, const char* name, int y, int height, int weight) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(layout_units::rect(73, y, 1129, height));
  label->setAlignment(Qt::AlignCenter);
  label->setFont(preview_style::font("Arial", 10, weight));
  // Disabled, shown in the window-text colour as an enabled text is.
  QPalette pal = label->palette();
  pal.setColor(QPalette::Disabled, QPalette::WindowText,
               pal.color(QPalette::Active, QPalette::WindowText));
  label->setPalette(pal);
  label->setEnabled(false);
  return label;
}

}  // namespace

w_print_status_popup::w_print_status_popup(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("w_print_status_popup"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  preview_style::useButtonFace(this);
  setFixedSize(layout_units::x(1326), layout_units::y(548));
  st_hinweis = text(this, "st_hinweis", 332, 100, 700);
  st_prozent = text(this, "st_prozent", 192, 76, 400);
  uo_3d_meter = new ucst_3d_meter(this);
  uo_3d_meter->setGeometry(layout_units::rect(73, 68, 1129, 104));
  // open: centred on the screen, shown above the other windows. The box has
  // no sizing frame (a window without a title bar and frame).
  gf_w_center(this);
  show();
  raise();
}

void w_print_status_popup::wf_set_statustext(const QString& as_string) {
  st_hinweis->setText(as_string);
}
