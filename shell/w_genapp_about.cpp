/*
 * Builds a small fixed-size modal dialog with two centred text lines over an OK button. The
 * constructor does all the work: it sets a grey palette, creates the children, stacks them in a
 * column and then freezes the size. Positions and sizes are given in layout units and converted to
 * pixels. The dialog owns its children as their Qt parent.
 */
#include "shell/w_genapp_about.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/layout_units.h"

namespace {

// A text drawn as disabled text is on a grey face: etched, in grey over a
// white shadow one pixel down and to the right.
class etched_label : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    // The white copy is drawn first so that the grey one covers it, leaving white only along the
    // lower right edges.
    QPainter p(this);
    const QRect r = contentsRect().adjusted(0, 0, -1, -1);
    const int flags = static_cast<int>(alignment()) | Qt::TextWordWrap;
    p.setFont(font());
    p.setPen(Qt::white);
    p.drawText(r.translated(1, 1), flags, text());
    p.setPen(QColor(128, 128, 128));
    p.drawText(r, flags, text());
  }
  // One pixel more each way makes up for the pixel paintEvent takes off for the shadow; without it
  // the last word could wrap.
  QSize sizeHint() const override { return QLabel::sizeHint() + QSize(1, 1); }
  QSize minimumSizeHint() const override { return QLabel::minimumSizeHint() + QSize(1, 1); }
};

QFont fontOf(const char* face, int points, int weight) {
  QFont f(QString::fromLatin1(face));
  // Lets Qt pick another sans serif font where the named face is not installed.
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(points);
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

}  // namespace

w_genapp_about::w_genapp_about(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("w_genapp_about"));
  setModal(true);
  setWindowTitle(QStringLiteral("About Vendrak"));
  QPalette face = palette();
  face.setColor(QPalette::Window, QColor(192, 192, 192));
  face.setColor(QPalette::Button, QColor(192, 192, 192));
  setPalette(face);
  setAutoFillBackground(true);

  // Each line centred in the window, in its designed box or wider.
  st_2 = new QLabel(QStringLiteral("The Vendrak project, 2026"), this);
  st_2->setObjectName(QStringLiteral("st_2"));
  st_2->setFont(fontOf("MS Sans Serif", 8, 400));
  st_2->setAlignment(Qt::AlignCenter);
  st_2->setMinimumSize(layout_units::x(571), layout_units::y(64));
  st_1 = new etched_label(QStringLiteral("Vendrak - PowerBuilder library inspector 1.0.2a"), this);
  st_1->setObjectName(QStringLiteral("st_1"));
  st_1->setFont(fontOf("Arial", 10, 700));
  st_1->setAlignment(Qt::AlignCenter);
  st_1->setMinimumSize(layout_units::x(850), layout_units::y(84));
  st_1->setEnabled(false);
  cb_ok = new QPushButton(QStringLiteral("OK"), this);
  cb_ok->setObjectName(QStringLiteral("cb_ok"));
  cb_ok->setFont(fontOf("MS Sans Serif", 8, 400));
  cb_ok->setMinimumSize(layout_units::x(279), layout_units::y(92));
  cb_ok->setDefault(true);
  connect(cb_ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(layout_units::x(174), layout_units::y(68), layout_units::x(174),
                             layout_units::y(40));
  column->setSpacing(0);
  column->addWidget(st_1, 0, Qt::AlignHCenter);
  // The gap is the next top less this top and height: 200 - 68 - 84 = 48 units.
  column->addSpacing(layout_units::y(200 - 68 - 84));
  column->addWidget(st_2, 0, Qt::AlignHCenter);
  column->addSpacing(layout_units::y(336 - 200 - 64));
  column->addWidget(cb_ok, 0, Qt::AlignHCenter);
  // Taken last, when the layout knows its contents. The column needs 174 + 850 + 174 = 1198 units
  // across, so the width comes from the layout, not from the 1166 minimum.
  setFixedSize(sizeHint().expandedTo(QSize(layout_units::x(1166), layout_units::y(568 - 76))));

  // At its designed place over the frame's top left corner.
  if (parent)
    move(parent->window()->geometry().topLeft() +
         QPoint(layout_units::x(873), layout_units::y(428)));
}
