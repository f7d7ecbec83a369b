#pragma once
// The zoom dialog of the print preview ("Zoom"): a modeless pop-up with a
// list of zoom percentages that the user can extend by typing. Picking a
// value, or typing one and committing it (Enter, or leaving the field), sends
// it as typed, never completed from the list, to the requestor (the
// preview's report control) by calling its event ue_dwn_zoom by name, two
// posted steps after the pick or the commit. The frame opens it, reuses it
// and hands it the requestor and the zoom shown (wf_set_requestor). It
// stays open after it has acted; it goes when its frame goes.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>

class w_printpreview_zoom : public QDialog {
  Q_OBJECT

 public:
  explicit w_printpreview_zoom(QWidget* parent);
  ~w_printpreview_zoom() override;

  QLabel* st_2 = nullptr;
  QLabel* st_1 = nullptr;
  QComboBox* ddlb_zoom = nullptr;
  QPointer<QObject> ipo_requestor;

  // With a requestor: keeps it, adds `ai_zoom` to the list and shows it in
  // the text field, without calling the requestor. Without one: nothing.
  void wf_set_requestor(QObject* apo_requestor, int ai_zoom);

  // Events of the list, called by name.
  // Adds `ai_zoom` at its place in the ascending list unless it is there: 1;
  // a zoom outside 1 to 1000 is refused (-1), the list unchanged.
  Q_INVOKABLE int ue_set_zoom(int ai_zoom);
  // Sends the text field's zoom to the requestor (ue_dwn_zoom).
  Q_INVOKABLE void ue_zoom_dw();
  // An item picked: posts ue_zoom_dw.
  Q_INVOKABLE void selectionchanged(int index);
  // A typed text committed: a zoom is added to the list, then selectionchanged
  // is posted.
  Q_INVOKABLE void modified();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
