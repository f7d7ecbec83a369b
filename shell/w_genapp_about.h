#pragma once
// The about box "About Vendrak": the product line, a line naming the project
// and its years, and OK. Modal: Help > About waits until it has closed. It
// opens at its designed place over the frame (not centred) and at its
// designed size, or wider where a font needs the room.

#include <QDialog>

class QLabel;
class QPushButton;

class w_genapp_about : public QDialog {
  Q_OBJECT

 public:
  explicit w_genapp_about(QWidget* parent = nullptr);

  // In the order of the window's control list.
  QLabel* st_2 = nullptr;
  QLabel* st_1 = nullptr;
  QPushButton* cb_ok = nullptr;
};
