#pragma once
// The go-to dialog of the print preview ("Go to"): a modeless pop-up with a
// page number between 1 and the page count; OK sends it to the requestor
// (the preview's report control) by calling its event ue_scroll_to_page by
// name, and the dialog stays open. The frame opens it, reuses it and hands
// it the requestor, the page shown and the page count.

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

class w_printpreview_goto : public QDialog {
  Q_OBJECT

 public:
  explicit w_printpreview_goto(QWidget* parent);

  QPushButton* cb_1 = nullptr;
  QSpinBox* em_page = nullptr;
  QLabel* st_2 = nullptr;
  QPointer<QObject> ipo_requestor;

  // With a requestor: keeps it, shows `al_page` and makes the range "1 ~ "
  // and the page count. Without one: nothing.
  void wf_set_requestor(QObject* apo_requestor, long al_page, long al_page_cnt);
  // The range of em_page as the platform writes it ("1 ~ 12").
  QString em_page_range() const { return is_range; }

  // OK: a number in the field goes to the requestor.
  Q_INVOKABLE void clicked();

 private:
  QString is_range = QStringLiteral("1 ~ 1");
};
