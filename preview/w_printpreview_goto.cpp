/*
 * Asks for a page number and sends it to whichever object wf_set_requestor registered, by
 * triggering that object's ue_scroll_to_page by name. Until then the field accepts only page 1 and
 * OK does nothing. The dialog is modeless and stays open after OK, so several jumps can follow one
 * another.
 */
#include "preview/w_printpreview_goto.h"

#include <QLineEdit>
#include <algorithm>

#include "platform/mdi/named_event.h"
#include "platform/ui/layout_units.h"
#include "preview/preview_style.h"
#include "report/report_types.h"

w_printpreview_goto::w_printpreview_goto(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("w_printpreview_goto"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QStringLiteral("Go to"));
  setFont(preview_style::font("Arial", 10));
  setFixedSize(layout_units::clientSize(891, 500, true));
  preview_style::useButtonFace(this);
  cb_1 = new QPushButton(QStringLiteral("OK"), this);
  cb_1->setObjectName(QStringLiteral("cb_1"));
  cb_1->setGeometry(layout_units::rect(293, 176, 261, 108));
  cb_1->setDefault(true);
  em_page = new QSpinBox(this);
  em_page->setObjectName(QStringLiteral("em_page"));
  em_page->setGeometry(layout_units::rect(288, 44, 407, 100));
  em_page->setRange(1, 1);
  em_page->setSingleStep(1);
  em_page->setAlignment(Qt::AlignRight);
  st_2 = new QLabel(QStringLiteral("Page:"), this);
  st_2->setObjectName(QStringLiteral("st_2"));
  st_2->setGeometry(layout_units::rect(27, 60, 219, 64));
  st_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setTabOrder(em_page, cb_1);
  em_page->setFocus();
  connect(cb_1, &QPushButton::clicked, this, &w_printpreview_goto::clicked);
}

void w_printpreview_goto::wf_set_requestor(QObject* apo_requestor, long al_page, long al_page_cnt) {
  if (!apo_requestor) return;
  ipo_requestor = apo_requestor;
  // Up to eight digits, as the field's mask takes them.
  const int count = static_cast<int>(std::clamp(al_page_cnt, 1L, 99'999'999L));
  // The range must be set before the value, because QSpinBox forces a value into its current
  // range: page 7 of 12 would become 1 under the initial range. A page count of 0 still gives the
  // range 1 to 1.
  em_page->setRange(1, count);
  em_page->setValue(static_cast<int>(std::clamp(al_page, 1L, static_cast<long>(count))));
  is_range = QStringLiteral("1 ~ ") + QString::number(al_page_cnt);
}

void w_printpreview_goto::clicked() {
  bool ok = false;
  // cleanText leaves out any prefix or suffix of the field; a text that is no number ends the
  // action without a jump.
  const int page = em_page->cleanText().trimmed().toInt(&ok);
  if (!ok || !ipo_requestor) return;
  platform::triggerEvent(ipo_requestor, QStringLiteral("ue_scroll_to_page"), page);
}
