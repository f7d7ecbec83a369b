/*
 * Edits the print settings of one grid in a modal dialog. The constructor lays out the controls
 * and fills them from the grid through Describe; OK gathers them into a single Modify command. In
 * between, the choices live in the controls and in is_page_range, which is "a" for all pages, "c"
 * for the current one and "p" for typed pages. The grid's settings are not written before OK, and
 * a refused command leaves the dialog open.
 */
#include "preview/w_dw_print_options.h"

#include <algorithm>

#include "platform/print/print.h"
#include "platform/ui/layout_units.h"
#include "platform/ui/ui.h"
#include "preview/preview_style.h"
#include "report/grid/datawindow.h"
#include "report/report_syntax.h"

namespace {

const QString kPrintFileFilter = QStringLiteral("Print (*.PDF),*.PDF");

// Names and places a new control and hands it back, so that creating and placing fit in one
// expression. The numbers are layout units, not pixels; layout_units::rect converts them.
template <class W>
W* place(W* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(QLatin1String(name));
  w->setGeometry(layout_units::rect(x, y, width, height));
  return w;
}

}  // namespace

// Blocks until the dialog is closed and returns 1 after OK, -1 after cancelling. The dialog keeps
// a reference to the grid, which therefore has to live that long.
int w_dw_print_options::uf_open(report::grid::DataWindow& adw_dw, QWidget* parent) {
  w_dw_print_options dialog(adw_dw, parent);
  return dialog.exec();
}

w_dw_print_options::w_dw_print_options(report::grid::DataWindow& adw_dw, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      idw_dw(adw_dw) {
  setObjectName(QStringLiteral("w_dw_print_options"));
  setWindowTitle(QStringLiteral("Print Preview Options"));
  setModal(true);
  setFont(preview_style::font("MS Sans Serif", 9));
  // create, in the window's control order
  st_print_file = place(new QLineEdit(this), "st_print_file", 430, 1016, 965, 92);
  cb_file = place(new QPushButton(QStringLiteral("File..."), this), "cb_file", 1440, 1016, 393, 92);
  st_pf = place(new QLabel(QStringLiteral("File:"), this), "st_pf", 1518, 752, 215, 72);
  st_pf->hide();
  ddlb_range = place(new QComboBox(this), "ddlb_range", 430, 864, 965, 92);
  ddlb_range->addItems({QStringLiteral("All pages in range"), QStringLiteral("Odd Pages"),
                        QStringLiteral("Event Pages")});
  ddlb_range->setPlaceholderText(QStringLiteral("All Pages In Range"));
  // With no row selected the placeholder shows; cb_ok_clicked then reads that text as the choice.
  ddlb_range->setCurrentIndex(-1);
  st_4 = place(new QLabel(QStringLiteral("P&rint:"), this), "st_4", 69, 872, 215, 72);
  st_4->setBuddy(ddlb_range);
  cb_printer =
      place(new QPushButton(QStringLiteral("&Printer..."), this), "cb_printer", 1440, 304, 393, 92);
  cb_cancel =
      place(new QPushButton(QStringLiteral("Cancel"), this), "cb_cancel", 1440, 196, 393, 92);
  cbx_collate =
      place(new QCheckBox(QStringLiteral("Colla&te"), this), "cbx_collate", 654, 152, 494, 72);
  cbx_print_to_file = place(new QCheckBox(QStringLiteral("Print to fi&le"), this),
                            "cbx_print_to_file", 73, 1024, 485, 72);
  st_3 = place(new QLabel(QStringLiteral("Enter page numbers and/or page ranges separated by "
                                         "commas. For example: 1,4,6-11"),
                          this),
               "st_3", 146, 620, 1207, 168);
  st_3->setWordWrap(true);
  st_3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  sle_page_range = place(new QLineEdit(this), "sle_page_range", 421, 512, 782, 88);
  // The three radio buttons have the dialog as their common parent, which makes Qt treat them as
  // one exclusive group.
  rb_pages =
      place(new QRadioButton(QStringLiteral("Pa&ges:"), this), "rb_pages", 142, 516, 302, 72);
  rb_current_page = place(new QRadioButton(QStringLiteral("Curr&ent"), this), "rb_current_page",
                          142, 428, 466, 72);
  rb_all = place(new QRadioButton(QStringLiteral("&All"), this), "rb_all", 142, 340, 247, 72);
  em_copies = place(new QSpinBox(this), "em_copies", 311, 144, 256, 80);
  em_copies->setRange(1, 999);
  em_copies->setSingleStep(1);
  st_2 = place(new QLabel(QStringLiteral("&Copies:"), this), "st_2", 73, 152, 215, 72);
  st_2->setBuddy(em_copies);
  sle_printer = place(new QLineEdit(this), "sle_printer", 311, 52, 869, 84);
  sle_printer->setEnabled(false);
  sle_printer->setFrame(false);
  {
    // Disabled, but readable: the name in the text colour on the dialog's face.
    QPalette pal = sle_printer->palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
    pal.setColor(QPalette::Disabled, QPalette::Base, pal.color(QPalette::Active, QPalette::Window));
    sle_printer->setPalette(pal);
  }
  st_1 = place(new QLabel(QStringLiteral("Printer:"), this), "st_1", 69, 56, 215, 72);
  cb_ok = place(new QPushButton(QStringLiteral("OK"), this), "cb_ok", 1440, 88, 393, 92);
  cb_ok->setDefault(true);
  gb_1 = place(new QGroupBox(QStringLiteral("Page Range"), this), "gb_1", 64, 272, 1312, 536);
  gb_1->lower();  // it frames the controls laid over it
  // The print-to-file box as wide as its text, and the file's field beside
  // it after it where the font is wider than the dialog was laid out for
  // (its right edge kept), so that the field covers none of the text.
  cbx_print_to_file->resize(cbx_print_to_file->sizeHint().width(), cbx_print_to_file->height());
  // QRect::right() is the last pixel inside, hence the + 1: a box at x 10 with width 100 has
  // right() 109, so the gap is counted from 110.
  const int field_left =
      std::max(st_print_file->x(), cbx_print_to_file->geometry().right() + 1 + layout_units::x(16));
  st_print_file->setGeometry(
      QRect(QPoint(field_left, st_print_file->y()), st_print_file->geometry().bottomRight()));
  // The tab order.
  setTabOrder(em_copies, cbx_collate);
  // Each call starts with the control the one before ended with; a control added to the chain
  // needs both of its neighbours' calls changed.
  setTabOrder(cbx_collate, rb_all);
  setTabOrder(rb_all, rb_current_page);
  setTabOrder(rb_current_page, rb_pages);
  setTabOrder(rb_pages, sle_page_range);
  setTabOrder(sle_page_range, cbx_print_to_file);
  setTabOrder(cbx_print_to_file, cb_ok);
  setTabOrder(cb_ok, cb_cancel);
  setTabOrder(cb_cancel, cb_printer);
  setTabOrder(cb_printer, ddlb_range);
  setTabOrder(ddlb_range, cb_file);
  setTabOrder(cb_file, st_print_file);

  // clicked comes only from the user, not from setChecked. That is why the code below calls
  // wf_page_range and the print-file functions itself after setting a button.
  connect(rb_all, &QRadioButton::clicked, this, [this] { wf_page_range(rb_all); });
  connect(rb_current_page, &QRadioButton::clicked, this,
          [this] { wf_page_range(rb_current_page); });
  connect(rb_pages, &QRadioButton::clicked, this, [this] { wf_page_range(rb_pages); });
  connect(cbx_print_to_file, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked)
      wf_enable_printfile();
    else
      wf_disable_printfile();
  });
  connect(cb_file, &QPushButton::clicked, this, &w_dw_print_options::cb_file_clicked);
  connect(cb_printer, &QPushButton::clicked, this, &w_dw_print_options::cb_printer_clicked);
  connect(cb_ok, &QPushButton::clicked, this, &w_dw_print_options::cb_ok_clicked);
  connect(cb_cancel, &QPushButton::clicked, this, &w_dw_print_options::reject);

  // open
  sle_printer->setText(idw_dw.report().Describe(QStringLiteral("datawindow.printer")));
  const QString ls_include =
      idw_dw.report().Describe(QStringLiteral("datawindow.print.page.rangeinclude"));
  // The stored codes do not follow the rows of the list: 1 selects the third row and 2 the second.
  // Any other answer leaves the placeholder showing.
  if (ls_include.startsWith(u'0'))
    ddlb_range->setCurrentIndex(0);
  else if (ls_include.startsWith(u'1'))
    ddlb_range->setCurrentIndex(2);
  else if (ls_include.startsWith(u'2'))
    ddlb_range->setCurrentIndex(1);
  const QString ls_collate = idw_dw.report().Describe(QStringLiteral("datawindow.print.collate"));
  if (ls_collate == u"yes")
    cbx_collate->setChecked(true);
  else if (ls_collate == u"no")
    cbx_collate->setChecked(false);
  const QString ls_range = idw_dw.report().Describe(QStringLiteral("datawindow.print.page.range"));
  // An empty range means all pages. A range saved as the current page was stored as its number, so
  // it comes back under Pages: page 3 opens as the typed range "3".
  if (ls_range.isEmpty()) {
    is_page_range = QStringLiteral("a");
    rb_all->setChecked(true);
    wf_page_range(rb_all);
  } else {
    is_page_range = QStringLiteral("p");
    sle_page_range->setText(ls_range);
    rb_pages->setChecked(true);
    wf_page_range(rb_pages);
  }
  QString ls_copies = idw_dw.report().Describe(QStringLiteral("datawindow.print.copies"));
  if (ls_copies == u"0") ls_copies = QStringLiteral("1");
  // An answer that is no number becomes 0, and the spin box keeps values within 1 to 999, so it
  // shows 1; 1500 would show as 999.
  em_copies->setValue(ls_copies.toInt());
  // The name as the grid holds it: a "~" in it is the user's, not an escape.
  const QString ls_file = idw_dw.report().Describe(QStringLiteral("datawindow.print.filename"));
  // An empty answer and "!" both count as no file.
  if (!ls_file.isEmpty() && ls_file != u"!") {
    cbx_print_to_file->setChecked(true);
    wf_enable_printfile();
    st_print_file->setText(ls_file);
  } else {
    cbx_print_to_file->setChecked(false);
    wf_disable_printfile();
  }
  em_copies->setFocus();
}

void w_dw_print_options::setHeightUnits(int units) {
  // The user cannot resize the dialog; it only switches between two heights, 1016 + 92 + 150 =
  // 1258 units with the file's field and 1024 + 72 + 150 = 1246 without it.
  setFixedSize(layout_units::clientSize(1902, units, true));
}

// Keeps the range field and is_page_range in step with the chosen button; cb_ok_clicked relies on
// the letter, not on the buttons.
void w_dw_print_options::wf_page_range(QRadioButton* who) {
  if (who == rb_all || who == rb_current_page) {
    // A typed range is lost here: after "1,4", a click on All and then on Pages leaves an empty
    // field.
    sle_page_range->clear();
    sle_page_range->setEnabled(false);
    is_page_range = who == rb_all ? QStringLiteral("a") : QStringLiteral("c");
  } else if (who == rb_pages) {
    sle_page_range->setEnabled(true);
    is_page_range = QStringLiteral("p");
  }
}

void w_dw_print_options::wf_enable_printfile() {
  st_pf->show();
  st_print_file->show();
  cb_file->show();
  setHeightUnits(1016 + 92 + 150);
}

void w_dw_print_options::wf_disable_printfile() {
  st_pf->hide();
  st_print_file->hide();
  cb_file->hide();
  // Checking the box again therefore starts without a name, and OK asks for one if none is
  // entered.
  st_print_file->clear();
  // Down to the print-to-file box, which stands on the row of the file's
  // field, with the room below it that the field has when shown.
  setHeightUnits(1024 + 72 + 150);
}

bool w_dw_print_options::choosePrintFile(const QString& title) {
  // Printing to a file writes PDF.
  QString path, name;
  // Any result but 1 leaves the field as it was, and the caller learns from false that there is no
  // new name.
  if (platform::Ui::current().getFileSaveName(title, path, name, QStringLiteral("PDF"),
                                              kPrintFileFilter) != 1)
    return false;
  st_print_file->setText(path);
  return true;
}

void w_dw_print_options::cb_file_clicked() {
  choosePrintFile(QStringLiteral("Print to File"));
}

void w_dw_print_options::cb_printer_clicked() {
  platform::printSetup();
  // Read again, since the setup may have changed the printer.
  sle_printer->setText(idw_dw.report().Describe(QStringLiteral("datawindow.printer")));
}

void w_dw_print_options::cb_ok_clicked() {
  const QString text =
      ddlb_range->currentIndex() < 0 ? ddlb_range->placeholderText() : ddlb_range->currentText();
  // Only the first letter counts, in any case: the placeholder "All Pages In Range" gives "a" and
  // so 0, the same as the first row.
  QString ls_include = text.left(1).toLower();
  if (ls_include == u"a")
    ls_include = QStringLiteral("0");
  else if (ls_include == u"e")
    ls_include = QStringLiteral("1");
  else if (ls_include == u"o")
    ls_include = QStringLiteral("2");
  // The parts are joined into one command, so each one added later has to begin with a space.
  QString ls_command = QStringLiteral("datawindow.print.page.rangeinclude = ") + ls_include;
  ls_command += cbx_collate->isChecked() ? QStringLiteral(" datawindow.print.collate = yes")
                                         : QStringLiteral(" datawindow.print.collate = no");
  QString ls_pages;
  // The current page is worked out now, from the grid's current row, and stored as a plain number:
  // with the row on page 3 the range becomes '3'. It does not follow the row later.
  if (is_page_range == u"c")
    ls_pages = idw_dw.report().Describe(QStringLiteral("evaluate('page()',") +
                                        QString::number(idw_dw.report().GetRow()) + u')');
  else if (is_page_range == u"p")
    ls_pages = sle_page_range->text();
  // Texts go into the command quoted, "~" and quotes escaped, so that the
  // grid takes them as they were typed.
  ls_command +=
      QStringLiteral(" datawindow.print.page.range = ") + report::quotedValue(ls_pages, u'\'');
  // Empty when the user has erased the number; the grid then keeps the copies it had.
  if (!em_copies->cleanText().isEmpty())
    ls_command += QStringLiteral(" datawindow.print.copies = ") + em_copies->cleanText();
  // A checked box without a name asks for one now. Cancelling that returns before Modify, so the
  // dialog stays open and the grid is unchanged.
  if (cbx_print_to_file->isChecked() && st_print_file->text().isEmpty() &&
      !choosePrintFile(QStringLiteral("Print To File")))
    return;
  // With the box off an empty name is written, so that a file set earlier does not stay in force.
  if (cbx_print_to_file->isChecked())
    ls_command += QStringLiteral(" datawindow.print.filename = ") +
                  report::quotedValue(st_print_file->text(), u'\'');
  else
    ls_command += QStringLiteral(" datawindow.print.filename = '' ");
  const QString ls_answer = idw_dw.report().Modify(ls_command);
  // An empty answer means success; otherwise it is the error text, shown with the whole command,
  // and the user can correct the input and try again.
  if (!ls_answer.isEmpty()) {
    platform::Ui::current().messageBox(QStringLiteral("Error Setting Print Options"),
                                       QStringLiteral("Error message = ") + ls_answer +
                                           QStringLiteral("\r\nCommand = ") + ls_command);
    return;
  }
  done(1);
}

// Esc and the close box come through here as well as Cancel, so all of them give -1 and not
// QDialog's own 0.
void w_dw_print_options::reject() {
  done(-1);
}
