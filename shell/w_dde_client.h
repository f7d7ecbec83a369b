#pragma once
// The hand-over of a further program start: connects to the running copy's
// channel (service is_ddeappname, topic "System"), sends the file as one
// execute text and closes. The running copy parses it as any execute: an
// action word, a blank, then the file name between double quotes.

#include <QString>
#include <QWidget>

class w_dde_client : public QWidget {
  Q_OBJECT

 public:
  // `wait_ms`: how long to keep trying while the running copy is not yet
  // serving.
  w_dde_client(const QString& as_ddeappname, int wait_ms, QWidget* parent = nullptr);

  // Hands `as_commandline` (the file given to this start, possibly empty)
  // over; failures are shown in a message box titled "DDE Client Error".
  void open(const QString& as_commandline);

  // The execute text for a file: "FileOpen" and the absolute path between
  // double quotes (a name in quotes loses its first and last character
  // first); the empty text for no file.
  static QString uf_execute_text(const QString& as_commandline);

 private:
  QString is_ddeappname_;
  int wait_ms_;
};
