/*
 * Lays a row of status fields over the bottom edge of a parent widget and keeps it there. The
 * constructor builds the labels through one helper, then reads the border and colour settings, and
 * only then defines the progress grid, whose syntax needs that colour. Afterwards the owner drives
 * it: ue_setposition once the parent has moved or changed size, wf_fit_pages once a new text
 * stands in the page field. Positions are reckoned in layout units and turned into pixels where a
 * widget is placed.
 */
#include "preview/w_printpreview_status.h"

#include <QFont>
#include <algorithm>

#include "platform/ui/layout_units.h"
#include "platform/ui/system_settings.h"
#include "preview/preview_style.h"
#include "report/report_types.h"

namespace {

// Where the page field, the zoom field and the progress grid stand, in
// layout units: the page field widens to its text and the others follow it.
constexpr int kPagesX = 1147, kPagesWidth = 302;
// The three stand side by side with small gaps: the page field ends at 1147 + 302 = 1449, 18 units
// before the zoom field, which ends at 1467 + 293 = 1760, 14 units before the grid.
constexpr int kZoomX = 1467;
constexpr int kProgressX = 1774;

// A field of the window: disabled, lowered, in the window-text colour on
// `background`; it shows as an enabled one would.
QLabel* field(QWidget* parent, int x, int width, int height, Qt::Alignment align,
              int64_t background) {
  auto* label = new QLabel(parent);
  label->setFont(preview_style::font("MS Sans Serif", 8));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(align | Qt::AlignVCenter);
  label->setGeometry(layout_units::x(x), 0, layout_units::x(width), layout_units::y(height));
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, report::toColor(background, pal));
  pal.setColor(QPalette::WindowText, report::toColor(report::colour::window_text, pal));
  // A disabled label is painted from the palette's Disabled group, so that group has to carry the
  // same two colours as the Active one.
  for (auto role : {QPalette::Window, QPalette::WindowText})
    pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Active, role));
  label->setPalette(pal);
  // A child label paints no background of its own by default; without this the parent would show
  // through and the Window colour set above would not be seen.
  label->setAutoFillBackground(true);
  label->setEnabled(false);
  return label;
}

}  // namespace

w_printpreview_status::w_printpreview_status(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("w_printpreview_status"));
  // A child hidden explicitly stays hidden when its parent is shown, so the window appears only
  // through a show of its own.
  hide();
  setGeometry(layout_units::rect(1056, 484, 2469, 88));
  setAutoFillBackground(true);
  preview_style::useButtonFace(this);
  // create
  dw_progress = new report::grid::DataWindow(this);
  dw_progress->setObjectName(QStringLiteral("dw_progress"));
  dw_progress->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  dw_progress->setGeometry(layout_units::x(kProgressX), 0, layout_units::x(594),
                           layout_units::y(72));
  st_microhelp = field(this, 5, 1125, 68, Qt::AlignLeft, report::colour::button_face);
  st_microhelp->setObjectName(QStringLiteral("st_microhelp"));
  st_zoom = field(this, kZoomX, 293, 72, Qt::AlignRight, report::colour::button_face2);
  st_zoom->setObjectName(QStringLiteral("st_zoom"));
  st_zoom->raise();
  st_seiten = field(this, kPagesX, kPagesWidth, 68, Qt::AlignRight, report::colour::button_face2);
  st_seiten->setObjectName(QStringLiteral("st_seiten"));
  // Raised last, the page field lies over its neighbours wherever they overlap.
  st_seiten->raise();
  // open
  iw_parent = parent;
  // Must come before wf_reset_progress, which writes il_buttonface into the grid's syntax; until
  // this call the field is 0.
  wf_get_systemsettings();
  // Measures the grid as it stands now, so the geometry has to be set already; a later resize
  // reaches the grid's row only with the next reset.
  wf_reset_progress();
  // The page field, the zoom field and the grid take the microhelp field's pixel height, so that
  // the row ends on one line although 68 and 72 units were given.
  const int h = st_microhelp->height();
  for (QWidget* w : {static_cast<QWidget*>(st_seiten), static_cast<QWidget*>(st_zoom),
                     static_cast<QWidget*>(dw_progress)})
    w->resize(w->width(), h);
  // The window takes no input.
  setEnabled(false);
}

// Both neighbours are placed from their constants plus the growth, not from where they stand, so
// repeated calls do not add up. If the stored width is 66 pixels and the text needs 80, both move
// 14 to the right; a short text brings them back.
void w_printpreview_status::wf_fit_pages() {
  const int stored = layout_units::x(kPagesWidth);
  const int width = std::max(stored, st_seiten->sizeHint().width());
  // At an unchanged width the neighbours already stand right.
  if (width == st_seiten->width()) return;
  st_seiten->resize(width, st_seiten->height());
  st_zoom->move(layout_units::x(kZoomX) + width - stored, st_zoom->y());
  dw_progress->move(layout_units::x(kProgressX) + width - stored, dw_progress->y());
}

// Pure arithmetic without any widget. A parent at 0, 0 of 4000 by 2000, an own height of 88 and
// borders of 5 and 4 give x = 5 + 0 + 8 = 13, y = 2000 - 88 - 4 - 8 = 1900 and a width of 4000 -
// 91 - 10 = 3899.
w_printpreview_status::Placement w_printpreview_status::wf_placement(
    int parent_x, int parent_y, int parent_width, int parent_height, int own_height,
    int border_width, int border_height) {
  return Placement{border_width + parent_x + 8,
                   parent_y + parent_height - own_height - border_height - 8,
                   parent_width - 91 - 2 * border_width};
}

int16_t w_printpreview_status::ue_setposition() {
  // The pointer turns null by itself when the parent is destroyed.
  if (!iw_parent) return -1;
  if (iw_parent->isMinimized()) return 1;
  // The parent's outer rectangle, in the parent's own coordinates: its
  // client area starts at the frame's left and top edges.
  const QRect outer = iw_parent->frameGeometry();
  const QPoint client = iw_parent->geometry().topLeft() - outer.topLeft();
  const Placement p =
      wf_placement(0, 0, layout_units::fromX(outer.width()), layout_units::fromY(outer.height()),
                   layout_units::fromY(height()), ii_borderwidth, ii_borderheight);
  // The placement counts from the outer corner of the frame, while a child is moved relative to
  // the client area. With a left edge of 8 pixels and a title of 31, a y of 600 becomes 569.
  move(layout_units::x(p.x) - client.x(), layout_units::y(p.y) - client.y());
  resize(layout_units::x(p.width), height());
  return 1;
}

void w_printpreview_status::wf_get_systemsettings() {
  int li_border = 0;
  // When the query fails, both border fields keep what they had, which is 0 at first.
  if (platform::systemParametersInfo(platform::SPI_GETBORDER, 0, li_border, 0)) {
    ii_borderwidth = static_cast<int16_t>(layout_units::fromX(li_border));
    ii_borderheight = static_cast<int16_t>(layout_units::fromY(li_border));
  }
  const QString ls_rgb = platform::registryString(
      QStringLiteral("hkey_current_user\\control panel\\colors"), QStringLiteral("buttonface"));
  il_buttonface = ls_rgb.isEmpty() ? kDefaultButtonFace : wf_color(ls_rgb);
}

// Red goes into the lowest byte: "212 208 200" gives 212 + 256 * 208 + 65536 * 200 = 13160660.
int32_t w_printpreview_status::wf_color(const QString& as_rgb) {
  const QString rgb = as_rgb.trimmed();
  const qsizetype p1 = rgb.indexOf(u' ');
  // Only the first two blanks split the text. A fourth number stays in the third part, and two
  // blanks after the first number leave the middle part empty; both fail the conversion below and
  // give the default.
  const qsizetype p2 = p1 < 0 ? -1 : rgb.indexOf(u' ', p1 + 1);
  if (p2 < 0) return kDefaultButtonFace;
  int parts[3];
  const QString texts[3] = {rgb.left(p1), rgb.mid(p1 + 1, p2 - p1 - 1), rgb.mid(p2 + 1)};
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    parts[i] = texts[i].trimmed().toInt(&ok);
    // The range check keeps each part inside its own byte, so that the sum cannot carry into the
    // next colour.
    if (!ok || parts[i] < 0 || parts[i] > 255) return kDefaultButtonFace;
  }
  return parts[0] + 256 * parts[1] + 65536 * parts[2];
}

// Inside a quoted property a tab parts the fixed value from the expression that replaces it. The
// bar's width is value * maxdim / maxvalue: 25 of 100 at a maxdim of 580 gives 145. The percent
// text is centred, and changes from black to white once the bar is wider than half of maxdim. The
// pieces are joined as they are, so their leading blanks part the properties.
QString w_printpreview_status::progressSyntax(int32_t buttonface) {
  const QString crlf = QStringLiteral("\r\n");
  const QString tab = QStringLiteral("\t");
  return QStringLiteral("release 6;") + crlf +
         QStringLiteral(" datawindow(units=0 timer_interval=0") + QStringLiteral(" color=") +
         QString::number(buttonface) + QStringLiteral(" processing=0 )") + crlf +
         QStringLiteral(
             " header(height=0 color=\"536870912\" ) summary(height=0 color=\"536870912\" )") +
         crlf +
         QStringLiteral(
             " footer(height=0 color=\"536870912\" ) detail(height=121 color=\"536870912\" )") +
         crlf +
         QStringLiteral(
             " table(column=(type=number updatewhereclause=no name=maxdim dbname=\"maxdim\" )") +
         crlf +
         QStringLiteral(
             " column=(type=number updatewhereclause=no name=height dbname=\"height\" )") +
         crlf +
         QStringLiteral(
             " column=(type=number updatewhereclause=no name=maxvalue dbname=\"maxvalue\" )") +
         crlf +
         QStringLiteral(
             " column=(type=number updatewhereclause=no name=value dbname=\"value\" )  )") +
         crlf +
         QStringLiteral(
             " text(band=background alignment=\"0\" text=\"\" border=\"0\" color=\"0\"") +
         QStringLiteral(" x=\"1\" y=\"0\" height=\"169") + tab +
         QStringLiteral("height\" width=\"28") + tab +
         QStringLiteral("int(value*maxdim/maxvalue)\"") +
         QStringLiteral(" name=t_bar visible=\"1") + tab +
         QStringLiteral("if(IsNull(value), 0, 1)\"") +
         QStringLiteral(" font.face=\"Arial\" font.height=\"-10\" font.weight=\"400\"") +
         QStringLiteral(" font.family=\"2\" font.pitch=\"2\" font.charset=\"0\"") +
         QStringLiteral(" background.mode=\"2\" background.color=\"16711680\" )") +
         QStringLiteral(" compute(band=foreground alignment=\"0\"") + crlf +
         QStringLiteral(
             " expression=\"if(value>0,string(value*100/maxvalue, ~\"###~\")+ ~\"%~\",~\"~\") "
             "\" ") +
         QStringLiteral(" border=\"0\" ") +
         QStringLiteral(
             " color=\"0~tif( int(value*maxdim/maxvalue) <= int(maxdim /2), 0, rgb(255, 255, "
             "255))\"") +
         QStringLiteral(
             " x=\"371~t int(maxdim /2) - 100\" y=\"72~tint(height/2) - 35\" height=\"80\" "
             "width=\"206\"") +
         crlf + QStringLiteral(" format=\"[general]\" name=c_percent") +
         QStringLiteral(" font.face=\"MS Sans Serif\" font.height=\"-8\" font.weight=\"700\"") +
         QStringLiteral(" font.family=\"2\" font.pitch=\"2\" font.charset=\"0\"") +
         QStringLiteral(" background.mode=\"1\" background.color=\"553648127\" ) ");
}

void w_printpreview_status::wf_reset_progress() {
  dw_progress->report().Reset();
  dw_progress->report().Create(progressSyntax(il_buttonface));
  // The expressions in the syntax read their numbers from a row, so the grid needs this one before
  // it can show anything.
  const long row = dw_progress->report().InsertRow(0);
  dw_progress->report().SetItem(
      row, QStringLiteral("maxdim"),
      static_cast<double>(layout_units::fromX(dw_progress->width()) - 10));
  dw_progress->report().SetItem(
      row, QStringLiteral("height"),
      static_cast<double>(layout_units::fromY(dw_progress->height()) - 8));
  // The divisor of the bar and percent expressions, hence never 0 here.
  dw_progress->report().SetItem(row, QStringLiteral("maxvalue"), 100.0);
  // With a value not above 0 the percent expression yields an empty text.
  dw_progress->report().SetItem(row, QStringLiteral("value"), -1.0);
}
