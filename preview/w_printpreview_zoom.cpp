#include "preview/w_printpreview_zoom.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/mdi/named_event.h"
#include "platform/ui/layout_units.h"
#include "preview/preview_style.h"
#include "report/report_types.h"

namespace {

// A number as the platform reads it: the whole text, a 32-bit integer.
bool readNumber(const QString& text, int& value) {
  // toInt leaves 0 in the value when it fails, so a caller that uses the value must check the
  // result first.
  bool ok = false;
  value = text.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

w_printpreview_zoom::w_printpreview_zoom(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("w_printpreview_zoom"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QStringLiteral("Zoom"));
  setFont(preview_style::font("Arial", 10));
  setFixedSize(layout_units::clientSize(882, 356, true));
  preview_style::useButtonFace(this);
  st_2 = new QLabel(QStringLiteral("Factor:"), this);
  st_2->setObjectName(QStringLiteral("st_2"));
  st_2->setGeometry(layout_units::rect(37, 64, 201, 64));
  st_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  st_1 = new QLabel(QStringLiteral("%"), this);
  st_1->setObjectName(QStringLiteral("st_1"));
  st_1->setGeometry(layout_units::rect(622, 64, 91, 64));
  ddlb_zoom = new QComboBox(this);
  ddlb_zoom->setObjectName(QStringLiteral("ddlb_zoom"));
  ddlb_zoom->setEditable(true);
  // The list takes what ue_set_zoom inserts, never what the user types, and
  // what is typed is the zoom: no item completes it ("15" is not 150).
  ddlb_zoom->setInsertPolicy(QComboBox::NoInsert);
  ddlb_zoom->setDuplicatesEnabled(false);
  ddlb_zoom->setCompleter(nullptr);
  ddlb_zoom->lineEdit()->setAlignment(Qt::AlignRight);
  ddlb_zoom->setGeometry(layout_units::x(274), layout_units::y(48), layout_units::x(329),
                         ddlb_zoom->sizeHint().height());
  for (const char* z : {"50", "75", "90", "100", "125", "150", "200"})
    ddlb_zoom->addItem(QLatin1String(z));
  ddlb_zoom->setEditText(QString());
  ddlb_zoom->setFocus();
  // Picked by the user (not an insert made here).
  connect(ddlb_zoom, &QComboBox::activated, this, &w_printpreview_zoom::selectionchanged);
  // Committed: Enter (eventFilter), or leaving the field after typing.
  QLineEdit* edit = ddlb_zoom->lineEdit();
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
    if (!edit->isModified()) return;
    edit->setModified(false);
    modified();
  });
}

w_printpreview_zoom::~w_printpreview_zoom() {
  // Hiding the dialog as it goes ends the field's editing: nothing of this
  // dialog may answer that any more.
  ddlb_zoom->lineEdit()->removeEventFilter(this);
  ddlb_zoom->lineEdit()->disconnect(this);
  ddlb_zoom->disconnect(this);
}

bool w_printpreview_zoom::eventFilter(QObject* watched, QEvent* event) {
  // Enter commits the text as it stands, also when it is the current item or
  // was not changed, once: the list does not see the key (it would hand it
  // to the field a second time).
  if (watched == ddlb_zoom->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ddlb_zoom->lineEdit()->setModified(false);
      modified();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void w_printpreview_zoom::wf_set_requestor(QObject* apo_requestor, int ai_zoom) {
  if (!apo_requestor) return;
  ipo_requestor = apo_requestor;
  ue_set_zoom(ai_zoom);
  // Set after the insert, because ue_set_zoom puts the earlier text back. A zoom outside 1 to 1000
  // is still shown here, though it is not added.
  ddlb_zoom->setEditText(QString::number(ai_zoom));
}

int w_printpreview_zoom::ue_set_zoom(int ai_zoom) {
  if (ai_zoom < 1 || ai_zoom > 1000) return -1;
  int li_pos = -1;
  // Stops at the first larger entry: 110 passes 50, 75, 90 and 100 and goes in before 125, at
  // index 4. 300 finds none and is appended, and 100 returns early as already listed.
  for (int i = 0; i < ddlb_zoom->count(); ++i) {
    int v = 0;
    readNumber(ddlb_zoom->itemText(i), v);
    if (v == ai_zoom) return 1;
    if (ai_zoom < v) {
      li_pos = i;
      break;
    }
  }
  // Inserting moves neither the text field nor the selection.
  const QString text = ddlb_zoom->currentText();
  ddlb_zoom->insertItem(li_pos < 0 ? ddlb_zoom->count() : li_pos, QString::number(ai_zoom));
  ddlb_zoom->setEditText(text);
  return 1;
}

void w_printpreview_zoom::ue_zoom_dw() {
  int li_zoom = 0;
  if (!ipo_requestor || !readNumber(ddlb_zoom->currentText(), li_zoom)) return;
  // Checked again because the field can hold a number that ue_set_zoom refused, and its text may
  // have changed since the event was posted.
  if (li_zoom < 1 || li_zoom > 1000) return;
  platform::triggerEvent(ipo_requestor, QStringLiteral("ue_dwn_zoom"), li_zoom);
}

void w_printpreview_zoom::selectionchanged(int) {
  platform::postEvent(this, QStringLiteral("ue_zoom_dw"));
}

void w_printpreview_zoom::modified() {
  int li_zoom = 0;
  if (!readNumber(ddlb_zoom->currentText(), li_zoom)) return;
  // A zoom the preview cannot show never enters the list.
  if (ue_set_zoom(li_zoom) != 1) return;
  // The index 0 is only a filler, as selectionchanged ignores its argument.
  platform::postEvent(this, QStringLiteral("selectionchanged"), 0);
}
