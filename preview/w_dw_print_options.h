#pragma once
// The print options of the print preview ("Print Preview Options"): a modal
// dialog over a report grid that shows its print settings (printer, copies,
// collation, page range, odd or even pages, print file), lets the user change
// them, and on OK writes them into the grid as print properties in one
// Modify command. It never prints. It closes with 1 after OK, with -1 on
// Cancel, Escape or its close button.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace report::grid {
class DataWindow;
}

class w_dw_print_options : public QDialog {
  Q_OBJECT

 public:
  // Opens the dialog modally on `adw_dw`; the number it closed with.
  static int uf_open(report::grid::DataWindow& adw_dw, QWidget* parent);

  w_dw_print_options(report::grid::DataWindow& adw_dw, QWidget* parent);

  QLineEdit* st_print_file = nullptr;
  QPushButton* cb_file = nullptr;
  QLabel* st_pf = nullptr;
  QComboBox* ddlb_range = nullptr;
  QLabel* st_4 = nullptr;
  QPushButton* cb_printer = nullptr;
  QPushButton* cb_cancel = nullptr;
  QCheckBox* cbx_collate = nullptr;
  QCheckBox* cbx_print_to_file = nullptr;
  QLabel* st_3 = nullptr;
  QLineEdit* sle_page_range = nullptr;
  QRadioButton* rb_pages = nullptr;
  QRadioButton* rb_current_page = nullptr;
  QRadioButton* rb_all = nullptr;
  QSpinBox* em_copies = nullptr;
  QLabel* st_2 = nullptr;
  QLineEdit* sle_printer = nullptr;
  QLabel* st_1 = nullptr;
  QPushButton* cb_ok = nullptr;
  QGroupBox* gb_1 = nullptr;

  // "a" all pages, "c" the page of the grid's current row, "p" the range typed.
  QString is_page_range;

  void wf_page_range(QRadioButton* who);
  void wf_enable_printfile();
  void wf_disable_printfile();

  // The buttons' actions.
  void cb_file_clicked();
  void cb_printer_clicked();
  void cb_ok_clicked();

  void reject() override;

 private:
  // The save dialog for the print file under `title`; true when one was
  // chosen (it is then in st_print_file).
  bool choosePrintFile(const QString& title);
  // The dialog's height in layout units, as the print-file controls leave it.
  void setHeightUnits(int units);

  report::grid::DataWindow& idw_dw;
};
