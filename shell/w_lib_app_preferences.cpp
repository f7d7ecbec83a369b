/*
 * Builds the options window and carries its two values between the fields and the settings file.
 * The constructor creates the widgets, lays them out, connects the buttons and last fills the
 * fields through gnv_app. The Browse handlers change field text only, after checking what was
 * picked; the OK handler alone writes. OK, Cancel and Esc all leave through close(), and the
 * accepted close event then destroys the window. Without gnv_app the fields start empty and OK
 * does nothing.
 */
#include "shell/w_lib_app_preferences.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/layout_units.h"
#include "platform/ui/ui.h"
#include "services/gf_w_center.h"
#include "services/globals.h"
#include "services/nvo_app.h"
#include "services/text_null.h"

namespace {

const QString kToolCaption = QStringLiteral("Set DW Carver Directory");
const QString kToolFile = QStringLiteral("dw_carver.exe");
const QString kTempCaption = QStringLiteral("Set DW Carver Temp Directory:");
const QString kTempTitle = QStringLiteral("Temp Directory");

// The folder a Browse dialog starts in: the field's text before its last
// '/' ("/" for a name in the root folder), or `otherwise` when the text
// holds no '/'.
QString startFolder(const QString& text, const QString& otherwise) {
  // The search runs from the end, so a file's path gives its folder and a path ending in '/' gives
  // that folder itself: "/opt/dw/dw_carver.exe" becomes "/opt/dw", and "/var/work/" becomes
  // "/var/work". An empty field yields the fallback.
  const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return otherwise;
  return slash == 0 ? QStringLiteral("/") : text.left(slash);
}

// A folder that already ends in '/' stays as it is, so the root "/" joined with a file name does
// not begin with "//".
QString withSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString setting(const QString& key) {
  return gnv_app ? gnv_app->uf_profilestring(w_lib_app_preferences::ics_dw_carver_section, key,
                                             QStringLiteral(""))
                 : QString();
}

}  // namespace

w_lib_app_preferences::w_lib_app_preferences(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("w_lib_app_preferences"));
  // Qt deletes the window once a close is accepted, so it has to be created with new, and a
  // pointer kept elsewhere must notice the deletion, as the frame's QPointer does.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QStringLiteral("General Options"));
  setWindowIcon(QApplication::windowIcon());
  setProperty(kWindowTypeProperty, static_cast<int>(pb_windowtype::main));
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  setFont(font);
  // The button face behind everything; the notes in dark blue.
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);

  auto label = [&](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    l->setMinimumHeight(layout_units::y(68));
    return l;
  };
  auto field = [&](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMinimumSize(layout_units::x(1038), layout_units::y(84));
    return e;
  };
  auto button = [&](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(layout_units::x(334), layout_units::y(88));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take Enter for itself; with this off, Enter goes to the default button, OK.
    b->setAutoDefault(false);
    return b;
  };
  st_1 = label("st_1", QStringLiteral("DW Carver Location:"));
  sle_dw_carver = field("sle_dw_carver");
  cb_1 = button("cb_1", QStringLiteral("&Browse..."));
  st_2 = label("st_2", QStringLiteral("DW Carver and \"Extract and Run...\" Temp Directory "));
  sle_temp = field("sle_temp");
  cb_4 = button("cb_4", QStringLiteral("&Browse..."));
  st_4 = label("st_4", QStringLiteral("Empty String means \"Use System Temp Directory\""));
  st_3 =
      label("st_3", QStringLiteral("\"Extract and Run...\" Files will not be deleted after run!"));
  cb_2 = button("cb_2", QStringLiteral("&OK"));
  cb_3 = button("cb_3", QStringLiteral("&Cancel"));
  cb_2->setDefault(true);
  for (QLabel* note : {st_3, st_4}) {
    QPalette p = note->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    note->setPalette(p);
  }

  // The layout of the window's design, in its layout units: the fields with
  // their labels above them and their Browse buttons beside them, the notes
  // a little indented below the folder's field, OK and Cancel centred at the
  // bottom. It grows where a font needs more room.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(layout_units::x(110), layout_units::y(64), layout_units::x(110),
                           layout_units::y(76));
  // Differences like this one turn positions in the design into gaps: the button's left edge 1175,
  // less the field's left edge 110 and its width 1038, leaves 27 units between them.
  grid->setHorizontalSpacing(layout_units::x(1175 - 110 - 1038));
  grid->setVerticalSpacing(0);
  const int label_gap = layout_units::y(136 - 64 - 68);
  const int section_gap = layout_units::y(276 - 136 - 88);
  const int note_indent = layout_units::x(119 - 110);
  grid->addWidget(st_1, 0, 0, 1, 2);
  grid->setRowMinimumHeight(1, label_gap);
  grid->addWidget(sle_dw_carver, 2, 0);
  grid->addWidget(cb_1, 2, 1);
  grid->setRowMinimumHeight(3, section_gap);
  grid->addWidget(st_2, 4, 0, 1, 2);
  grid->setRowMinimumHeight(5, label_gap);
  grid->addWidget(sle_temp, 6, 0);
  grid->addWidget(cb_4, 6, 1);
  grid->setRowMinimumHeight(7, layout_units::y(432 - 344 - 84));
  for (QLabel* note : {st_4, st_3}) note->setContentsMargins(note_indent, 0, 0, 0);
  grid->addWidget(st_4, 8, 0, 1, 2);
  grid->addWidget(st_3, 9, 0, 1, 2);
  grid->setRowMinimumHeight(10, layout_units::y(632 - 500 - 68));
  // Row 10, the gap above OK and Cancel, is the only row with a stretch, so added height goes
  // there and not between the fields.
  grid->setRowStretch(10, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(layout_units::x(814 - 443 - 334));
  buttons->addStretch(1);
  buttons->addWidget(cb_2);
  buttons->addWidget(cb_3);
  buttons->addStretch(1);
  grid->addLayout(buttons, 11, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  // The designed size is the window's with its title bar.
  resize(sizeHint().expandedTo(QSize(layout_units::x(1701), layout_units::y(904 - 76))));
  setTabOrder(sle_dw_carver, cb_1);
  setTabOrder(cb_1, sle_temp);
  setTabOrder(sle_temp, cb_4);
  setTabOrder(cb_4, cb_2);
  setTabOrder(cb_2, cb_3);

  connect(cb_1, &QPushButton::clicked, this, &w_lib_app_preferences::cb_1_clicked);
  connect(cb_4, &QPushButton::clicked, this, &w_lib_app_preferences::cb_4_clicked);
  connect(cb_2, &QPushButton::clicked, this, &w_lib_app_preferences::cb_2_clicked);
  connect(cb_3, &QPushButton::clicked, this, &w_lib_app_preferences::cb_3_clicked);

  sle_dw_carver->setText(setting(ics_dw_carver_location));
  sle_temp->setText(setting(ics_dw_carver_tempdir));
}

// The dialog starts where the field points, or in gnv_app's is_path when the field holds no '/'.
// `folder` carries the start in and the choice out; a result other than 1 leaves the field
// untouched, and so does a folder without the tool, after a message.
void w_lib_app_preferences::cb_1_clicked() {
  QString folder =
      startFolder(sle_dw_carver->text(), gnv_app ? gnv_app->is_path : QStringLiteral(""));
  if (platform::Ui::current().getFolder(kToolCaption, folder) != 1) return;
  const QString candidate = withSlash(folder) + kToolFile;
  if (QFileInfo(candidate).isFile())
    sle_dw_carver->setText(candidate);
  else
    platform::Ui::current().messageBox(kToolCaption, QStringLiteral("No dw_carver.exe found!"));
}

void w_lib_app_preferences::cb_4_clicked() {
  QString folder = startFolder(sle_temp->text(), QStringLiteral(""));
  if (platform::Ui::current().getFolder(kTempCaption, folder) != 1) return;
  // The '/' at the end makes the next Browse start in this folder and not in its parent, since
  // startFolder cuts at the last one.
  const QString candidate = withSlash(folder);
  if (QFileInfo(candidate).isDir())
    sle_temp->setText(candidate);
  else
    platform::Ui::current().messageBox(kTempTitle, QStringLiteral("Not a valid directory"));
}

void w_lib_app_preferences::cb_2_clicked() {
  if (!gnv_app) return;
  platform::Ui& ui = platform::Ui::current();
  // Both values are stored, then tested; a warning keeps the window open
  // with the values shown as they were stored.
  bool keep_open = false;
  const QString location = text_null::trimBlanks(sle_dw_carver->text());
  sle_dw_carver->setText(location);
  // The result is kept and reported at the end, so that a failed write of the first value does not
  // stop the second from being tried.
  const bool location_written =
      gnv_app->uf_setprofilestring(ics_dw_carver_section, ics_dw_carver_location, location) == 1;
  // An empty location fails this test too, so OK without a tool path warns, whereas the temporary
  // folder below may be empty.
  if (!QFileInfo(location).isFile()) {
    ui.messageBox(kToolCaption, QStringLiteral("Warning!\r\nNo dw_carver.exe found!"));
    keep_open = true;
  }
  const QString temp = text_null::trimBlanks(sle_temp->text());
  sle_temp->setText(temp);
  const bool temp_written =
      gnv_app->uf_setprofilestring(ics_dw_carver_section, ics_dw_carver_tempdir, temp) == 1;
  if (!temp.isEmpty() && !QFileInfo(temp).isDir()) {
    ui.messageBox(kTempTitle, QStringLiteral("Warning\r\nNot a valid directory"));
    keep_open = true;
  }
  // The fields are the only copy of a value that could not be stored.
  if (!location_written || !temp_written) {
    ui.messageBox(windowTitle(),
                  QStringLiteral("The settings could not be written to ") + gnv_app->is_inifile +
                      QLatin1Char('.'),
                  platform::Icon::StopSign);
    keep_open = true;
  }
  // Raised also when a warning holds the window open, because either value may have been stored by
  // now. It has to follow both writes, or a listener that reads the settings again would find the
  // old ones.
  gnv_app->ue_ini_changed();
  if (!keep_open) close();
}

void w_lib_app_preferences::cb_3_clicked() {
  close();
}

void w_lib_app_preferences::reject() {
  close();
}

// QDialog's own handler would call reject(), which here calls close() again while the first close
// is still under way; the window would remain visible and the event be ignored. Accepting the
// event directly breaks that circle.
void w_lib_app_preferences::closeEvent(QCloseEvent* event) {
  event->accept();
}
