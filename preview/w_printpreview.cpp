/*
 * Fills a report control from the opening parameter, then keeps the status window, the menu and
 * the dialogs in step with it. Opening has two stages: open loads the report at once and posts
 * ue_dwn_loaded and ue_show, which do the first refresh and the layout. The report holds the
 * state: the refresh methods read page, zoom and rulers back with Describe, and ruler changes go
 * in through Modify. Printing goes through unv_print_srv, and the failure texts are worked out
 * from the report's print settings. The helper windows sit in QPointers that may be null, hence
 * the tests before their use.
 */
#include "preview/w_printpreview.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QStatusBar>
#include <QStyle>
#include <cmath>
#include <limits>

#include "platform/mdi/named_event.h"
#include "platform/print/device_context.h"
#include "platform/ui/layout_units.h"
#include "platform/ui/ui.h"
#include "preview/m_printpreview.h"
#include "preview/preview_style.h"
#include "preview/udw_report.h"
#include "preview/unv_print_srv.h"
#include "preview/w_dw_print_options.h"
#include "preview/w_print_status_popup.h"
#include "preview/w_printpreview_goto.h"
#include "preview/w_printpreview_status.h"
#include "preview/w_printpreview_zoom.h"
#include "report/grid/dw_preview.h"
#include "report/report_file.h"
#include "report/report_syntax.h"
#include "services/gf_w_center.h"

using report::Report;
using report::grid::DataWindow;

namespace {

// A decimal number as the platform converts it: the whole text is a number.
bool isNumber(const QString& text, long* value = nullptr) {
  bool ok = false;
  // Only whole numbers pass: " 100 " gives 100, while "12.5" and an empty text fail. The caller's
  // variable is written on success alone, so a default set beforehand survives.
  const long v = text.trimmed().toLong(&ok);
  if (ok && value) *value = v;
  return ok;
}

// The rows of every drop-down child of `from` into the child of the same
// column of `to` (a copy), so that the columns show what they show in `from`.
void copyDropDownRows(const Report& from, Report& to) {
  const auto& columns = to.definition().columns;
  for (size_t c = 0; c < columns.size(); ++c) {
    report::DataWindowChild* target = to.childFor(static_cast<int>(c));
    // Columns are matched by name, not by position, since the target may have been built from
    // another definition than the source. A column the source lacks, or one without a drop-down
    // child on both sides, is skipped.
    const int source_column = from.definition().columnIndex(columns[c].name);
    report::DataWindowChild* source = source_column < 0 ? nullptr : from.childFor(source_column);
    if (target && source) target->takeRows(source->store().copyRows(source->store().shownRows()));
  }
}

}  // namespace

w_printpreview* w_printpreview::uf_open(const QVariant& parameter, QWidget* owner) {
  auto* frame = new w_printpreview(owner);
  frame->open(parameter);
  // When open has closed the frame, WA_DeleteOnClose deletes it through the event loop, not inside
  // close(), so the flag can still be read here. The caller gets null and never holds the dying
  // frame.
  return frame->closed_in_open_ ? nullptr : frame;
}

w_printpreview::w_printpreview(QWidget* owner) : QMainWindow(owner, Qt::Window) {
  setObjectName(QStringLiteral("w_printpreview"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Print Preview"));
  // A frame with an MDI client and a microhelp bar, for the window centring.
  setProperty(kWindowTypeProperty, static_cast<int>(pb_windowtype::mdihelp));
  preview_style::useButtonFace(this);
  // create: the menu, then mdi_1 and dw_report.
  menu_ = new m_printpreview(this);
  mdi_1 = new QWidget(this);
  mdi_1->setObjectName(QStringLiteral("mdi_1"));
  setCentralWidget(mdi_1);
  // The report control is a child of mdi_1, not of the frame, so its coordinates start at the
  // central widget's corner, below menu and toolbar. resize and ue_show rely on that when they
  // place it at 0, 0.
  dw_report = new udw_report(this, mdi_1);
  dw_report->setObjectName(QStringLiteral("dw_report"));
  dw_report->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  dw_report->setGeometry(layout_units::x(9), 0, layout_units::x(3470), layout_units::y(1360));
  statusBar()->setSizeGripEnabled(true);
  resize(layout_units::clientSize(3890, 2572, true));
  move(layout_units::x(379), layout_units::y(256));
}

w_printpreview::~w_printpreview() = default;

void w_printpreview::open(const QVariant& parameter) {
  {
    unv_print_srv lnv_print;
    if (!lnv_print.uf_exists_defaultprinter()) {
      // The flag is set before close() because it is the only sign by which uf_open tells this
      // early end from a normal open. Nothing has been loaded or posted yet.
      closed_in_open_ = true;
      close();
      return;
    }
  }
  // The type must match exactly; with another one the frame still opens, on an empty report.
  // loadFrom has to run before ib_open_gui is tested below, as it may clear it.
  if (parameter.metaType() == QMetaType::fromType<s_w_printpreview>())
    loadFrom(parameter.value<s_w_printpreview>());
  dw_report->report().Modify(QStringLiteral("datawindow.print.preview=yes"));
  // Posted ahead of ue_show and handled after the windows below exist: the page, zoom and ruler
  // refreshes find iw_status in the visible mode. In the hidden mode there is none, and only the
  // menu's scrolling state and the popup's text are updated.
  platform::postEvent(this, QStringLiteral("ue_dwn_loaded"));
  if (ib_open_gui) {
    gf_w_center(this);
    if (!iw_status) openStatusWindow();
    setmicrohelp(QString());
    platform::postEvent(this, QStringLiteral("ue_show"));
  } else if (!iw_status_popup) {
    iw_status_popup = new w_print_status_popup(this);
  }
}

// The order decides which source wins: a named definition first, then a syntax that replaces it,
// then the data source's rows, and last a report file, which replaces the contents altogether. A
// file that can't be read leaves what the earlier steps built.
void w_printpreview::loadFrom(const s_w_printpreview& p) {
  if (!p.s_datawindowname.isEmpty()) dw_report->report().setDataObject(p.s_datawindowname);
  if (!p.s_dwsyntax.isEmpty()) dw_report->report().Create(p.s_dwsyntax);
  const Report* source = nullptr;
  if (auto* grid = qobject_cast<DataWindow*>(p.apo_datasource.data()))
    source = &grid->report();
  else if (auto* store = qobject_cast<Report*>(p.apo_datasource.data()))
    source = store;
  if (source) {
    // The source's own definition is taken only if the parameter gave neither name nor syntax;
    // otherwise its rows go into the definition given. A source whose data object name has fewer
    // than two characters hands over its syntax instead.
    if (p.s_datawindowname.isEmpty() && p.s_dwsyntax.isEmpty()) {
      if (source->dataObject().size() > 1)
        dw_report->report().setDataObject(source->dataObject());
      else
        dw_report->report().Create(source->Describe(QStringLiteral("datawindow.syntax")));
    }
    // Rows are copied only once the definition stands, because they are stored in its columns. The
    // drop-down rows follow separately, so that coded values show the same texts as in the source.
    source->RowsCopyTo(dw_report->report());
    copyDropDownRows(*source, dw_report->report());
  }
  if (!p.s_psrfile.isEmpty()) {
    QString error;
    auto contents = report::readReportFile(p.s_psrfile, &error);
    if (contents)
      dw_report->report().setContents(std::move(*contents), p.s_psrfile);
    else
      platform::Ui::current().messageBox(QStringLiteral("Open Report"), error,
                                         platform::Icon::StopSign);
  }
  if (p.s_command.toLower().startsWith(QLatin1String("invisible"))) ib_open_gui = false;
}

void w_printpreview::openStatusWindow() {
  iw_status = new w_printpreview_status(this);
}

QRect w_printpreview::workSpace() const {
  // isHidden is true only for a bar hidden on purpose, so the bar's height counts even before the
  // frame itself is shown. With mdi_1 900 pixels high and a bar of 20, the work space is 920 high.
  const int microhelp = statusBar()->isHidden() ? 0 : statusBar()->height();
  return QRect(mdi_1->geometry().topLeft(), QSize(mdi_1->width(), mdi_1->height() + microhelp));
}

void w_printpreview::ue_show() {
  dw_report->move(0, 0);  // the work space's origin
  if (!iw_status) openStatusWindow();
  // The frame is shown before the layout so that the sizes read by resize are real ones. The call
  // without arguments picks this class's layout method, not QWidget's. The status window is raised
  // last, to lie above the bar it covers.
  show();
  resize();
  if (iw_status) {
    iw_status->show();
    iw_status->raise();
  }
  dw_report->setFocus();
}

void w_printpreview::resize(unsigned, int, int) {
  const QRect ws = workSpace();
  int h = 0;
  if (iw_status) {
    iw_status->resize(iw_status->width(), statusBar()->height());
    iw_status->ue_setposition();
    // A work space of 920 with a bar of 20 leaves 899 pixels for the report: the bar's height and
    // one pixel of separation are taken off. Without a status window a fixed strip is left free
    // instead. The max below keeps a very small frame from giving a negative height.
    h = ws.height() - statusBar()->height() - 1;
  } else {
    h = ws.height() - layout_units::y(48);
  }
  dw_report->setGeometry(0, 0, ws.width(), std::max(0, h));
}

void w_printpreview::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  resize();
}

void w_printpreview::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  ue_move(event->pos().x(), event->pos().y());
}

void w_printpreview::toolbarmoved() {
  // Posted instead of called, so the layout is measured after the toolbar's move has been dealt
  // with. The name resolves to the invokable resize, whose arguments all have defaults.
  platform::postEvent(this, QStringLiteral("resize"));
}

void w_printpreview::ue_move(int, int) {
  if (iw_status) iw_status->ue_setposition();
}

// Both windows are served if both exist, and one is enough for a result of 1. An empty text leaves
// a single blank in the status window.
int16_t w_printpreview::setmicrohelp(const QString& as_text) {
  int16_t li_rc = -1;
  if (iw_status) {
    iw_status->st_microhelp->setText(u' ' + as_text);
    li_rc = 1;
  }
  if (iw_status_popup) {
    iw_status_popup->wf_set_statustext(as_text);
    li_rc = 1;
  }
  return li_rc;
}

void w_printpreview::closeEvent(QCloseEvent* event) {
  // The helper windows are closed before the frame's own close is handled. Both pointers are null
  // when open ended early for want of a printer, hence the tests.
  if (iw_status_popup) iw_status_popup->close();
  if (iw_status) iw_status->close();
  QMainWindow::closeEvent(event);
}

// ------------------------------------------------------------ report files

void w_printpreview::ue_file_open() {
  QString path, file;
  if (platform::Ui::current().getFileOpenName(QStringLiteral("Open Report"), path, file,
                                              QStringLiteral("PSR"),
                                              QStringLiteral("Powersoft Report (*.PSR),*.PSR")) > 0)
    wf_report_load(path);
}

int16_t w_printpreview::wf_report_load(const QString& as_filename) {
  if (!dw_report) return -1;
  platform::Ui& ui = platform::Ui::current();
  // Shown while the file is read (painted now: the read holds this thread).
  setmicrohelp(QStringLiteral("Loading Report.."));
  if (iw_status) iw_status->st_microhelp->repaint();
  if (iw_status_popup) iw_status_popup->repaint();
  // The file is read and checked first: the report is replaced only by one
  // that can be shown.
  ui.setPointer(platform::Pointer::HourGlass);
  QString error;
  auto contents = report::readReportFile(as_filename, &error);
  if (!contents) {
    ui.setPointer(platform::Pointer::Arrow);
    ui.messageBox(QStringLiteral("Open Report"), error, platform::Icon::StopSign);
    // Also rewrites the status text, which would otherwise go on saying that a report is loading.
    // The same holds for the other exits below.
    ue_dwn_scrolled();  // the page of the report that stays
    return -1;
  }
  // Closing comes after the successful read and before setContents: past this point the old report
  // is gone, so nothing that can fail on account of the file may follow.
  if (wf_report_close() != 1) {
    ui.setPointer(platform::Pointer::Arrow);
    ue_dwn_scrolled();
    return -1;
  }
  dw_report->report().setContents(std::move(*contents), as_filename);
  ui.setPointer(platform::Pointer::Arrow);
  ue_dwn_scrolled();
  return 1;
}

int16_t w_printpreview::wf_report_close() {
  if (!dw_report || dw_report->report().Reset() != 1) return -1;
  // The printer and the print file are the user's: they stay for the next
  // report (a report file never names them).
  const report::PrintSettings kept = dw_report->report().definition().print;
  dw_report->report().setDataObject(QString());
  dw_report->report().Modify(
      QStringLiteral("datawindow.printer=") + report::quotedValue(kept.printer, u'\'') +
      QStringLiteral(" datawindow.print.filename=") + report::quotedValue(kept.filename, u'\''));
  return 1;
}

void w_printpreview::ue_file_close() {
  wf_report_close();
}

void w_printpreview::ue_file_saveas() {
  dw_report->SaveAs();
}

void w_printpreview::ue_exit() {
  close();
}

// -------------------------------------------------- paging, zoom and rulers

int16_t w_printpreview::wf_get_page_cnt(long& al_page, long& al_page_cnt) {
  const QString ls_row = dw_report->report().Describe(QStringLiteral("DataWindow.FirstRowOnPage"));
  const QString ls_answer =
      dw_report->report().Describe(QStringLiteral("Evaluate('Page()',") + ls_row +
                                   QStringLiteral(") Evaluate('PageCount()',0)"));
  const qsizetype pos = ls_answer.indexOf(u'\n');
  if (pos < 1) return -1;
  al_page = ls_answer.left(pos).toLong();
  al_page_cnt = ls_answer.mid(pos + 1).toLong();
  return 1;
}

void w_printpreview::ue_scroll_to_page(int ai_page) {
  dw_report->ue_scroll_to_page(ai_page);
}

void w_printpreview::ue_dwn_scrolled() {
  long ll_page = 0, ll_count = 0;
  if (wf_get_page_cnt(ll_page, ll_count) == -1) return;
  if (iw_status) {
    iw_status->st_seiten->setText(QString::number(ll_page) + u'/' + QString::number(ll_count));
    iw_status->wf_fit_pages();
    setmicrohelp(QStringLiteral("Page ") + QString::number(ll_page) + QStringLiteral(" of ") +
                 QString::number(ll_count));
  }
  if (menu_) {
    bool lb_prev = false, lb_next = false;
    // On page 1 of 5 only "next" is enabled, on page 5 only "previous". A count or page of 0,
    // which is also what an unreadable number becomes, disables both.
    if (ll_page > 0 && ll_count > 0) {
      lb_prev = ll_page > 1;
      lb_next = ll_page < ll_count;
    }
    menu_->mf_set_scrolling(lb_prev, lb_next);
  }
}

void w_printpreview::ue_dwn_zoomchanged() {
  if (!iw_status) return;
  QString ls_zoom = dw_report->report().Describe(QStringLiteral("datawindow.print.preview.zoom"));
  // An answer that is no whole number is shown as a bare percent sign, not as raw text.
  if (!isNumber(ls_zoom)) ls_zoom.clear();
  iw_status->st_zoom->setText(ls_zoom + QStringLiteral(" % "));
}

int16_t w_printpreview::ue_dwn_zoom_full(const QString& as_modus) {
  platform::Ui& ui = platform::Ui::current();
  ui.setPointer(platform::Pointer::HourGlass);
  long ll_width = 0, ll_height = 0;
  if (wf_get_printer_pagesize(ll_width, ll_height) == 1) {
    const int li_ruler =
        dw_report->report().Describe(QStringLiteral("datawindow.print.preview.rulers")).toLower() ==
                u"yes"
            ? 36
            : 0;
    const QString ls_orientation =
        dw_report->report().Describe(QStringLiteral("datawindow.print.orientation"));
    if (ls_orientation == u"1") {
      // Landscape swaps the sides. Horizontal and vertical layout units have different scales, so
      // each side goes to pixels on its old axis and back to units on its new one. Both results
      // are computed before either variable is overwritten, as each needs the other's old value.
      const long w = layout_units::fromX(layout_units::y(static_cast<int>(ll_height)));
      const long h = layout_units::fromY(layout_units::x(static_cast<int>(ll_width)));
      ll_width = w;
      ll_height = h;
    } else if (ls_orientation != u"0" && ls_orientation != u"2") {
      ui.messageBox(QStringLiteral("Datawindow"), QStringLiteral("Unknown Print Orientation!"));
    }
    const QString mode = as_modus.left(1).toLower();
    // The room the page has, less the rulers, a scroll bar (17 pixels, or
    // the style's when wider), the control's frame and the gaps round the
    // sheet, so that the whole sheet fits; nothing to fit into, or no page,
    // changes nothing.
    const int li_allowance =
        li_ruler + std::max(17, dw_report->style()->pixelMetric(QStyle::PM_ScrollBarExtent)) +
        2 * report::grid::DwPreview::kGap + 2 * dw_report->frameWidth();
    // Both stay 0 for a mode that starts with neither h nor w, and the test below then leaves the
    // zoom alone.
    double room = 0, page = 0;
    if (mode == u"h") {
      room = layout_units::fromY(dw_report->height()) - layout_units::fromY(li_allowance);
      page = ll_height;
    } else if (mode == u"w") {
      room = layout_units::fromX(dw_report->width()) - layout_units::fromX(li_allowance);
      page = ll_width;
    }
    if (room > 0 && page > 0) {
      // Cut off, not rounded, because rounding up could push the sheet past the room: room 1519
      // for a page of 2000 is 75.95, which becomes 75. The result is held between 1 and 1000
      // percent.
      const double zoom = std::clamp(std::trunc(room / page * 100), 1.0, 1000.0);
      dw_report->ue_dwn_zoom(static_cast<int>(zoom));
    }
  }
  ui.setPointer(platform::Pointer::Arrow);
  return 1;
}

void w_printpreview::ue_set_ruler(bool ab_switch) {
  dw_report->report().Modify(QStringLiteral("datawindow.print.preview.rulers=") +
                             (ab_switch ? QStringLiteral("yes") : QStringLiteral("no")));
  // The menu is set from what the report answers in ue_dwn_ruler, not from ab_switch, so its check
  // mark follows the report's actual state.
  platform::postEvent(this, QStringLiteral("ue_dwn_ruler"));
}

void w_printpreview::ue_dwn_ruler() {
  if (!iw_status) return;
  const bool lb_shown =
      dw_report->report().Describe(QStringLiteral("datawindow.print.preview.rulers")).toLower() ==
      u"yes";
  if (menu_) menu_->mf_set_ruler(lb_shown);
}

void w_printpreview::ue_dwn_loaded() {
  ue_dwn_ruler();
  ue_dwn_scrolled();
  ue_dwn_zoomchanged();
  // Last, because ue_dwn_scrolled writes "Page x of y" to the same status line and would overwrite
  // this text.
  setmicrohelp(QStringLiteral("Document loaded"));
}

void w_printpreview::ue_dlg_zoom() {
  // A dialog that is still open is reused and brought forward; the QPointer turns null when it is
  // destroyed, and a new one is then made. The current zoom is handed over on each call, provided
  // the report answers with a number.
  if (!iw_zoom) iw_zoom = new w_printpreview_zoom(this);
  iw_zoom->show();
  iw_zoom->raise();
  iw_zoom->activateWindow();
  long ll_zoom = 0;
  if (iw_zoom && dw_report &&
      isNumber(dw_report->report().Describe(QStringLiteral("datawindow.print.preview.zoom")),
               &ll_zoom))
    iw_zoom->wf_set_requestor(dw_report, static_cast<int>(ll_zoom));
}

void w_printpreview::ue_dlg_goto_page() {
  if (!iw_goto) iw_goto = new w_printpreview_goto(this);
  iw_goto->show();
  iw_goto->raise();
  iw_goto->activateWindow();
  long ll_page = 0, ll_count = 0;
  // The dialog gets dw_report as its requestor, so its OK reaches the report control's
  // ue_scroll_to_page directly. If the page numbers can't be read, the dialog keeps the requestor
  // and range it had.
  if (wf_get_page_cnt(ll_page, ll_count) != -1 && iw_goto)
    iw_goto->wf_set_requestor(dw_report, ll_page, ll_count);
}

// --------------------------------------------------------------- printing

namespace {

// Tells the user that the print settings select no page of the report.
void reportNoPages(const DataWindow& dw) {
  const report::PrintSettings& ps = dw.report().definition().print;
  const QString range = QStringLiteral("the page range \"") + ps.page_range + u'"';
  QString which;
  // Even or odd may be combined with a range: include 1 with range "3" on a report of 5 pages
  // gives: The even pages of the page range "3" select no page of the report, which has 5 pages.
  if (ps.page_range_include == 1 || ps.page_range_include == 2) {
    which = (ps.page_range_include == 1 ? QStringLiteral("The even pages")
                                        : QStringLiteral("The odd pages")) +
            (ps.page_range.isEmpty() ? QString() : QStringLiteral(" of ") + range) +
            QStringLiteral(" select");
  } else {
    which = QStringLiteral("The page range \"") + ps.page_range + QStringLiteral("\" selects");
  }
  const long count = dw.report().PageCount();
  const QString text = which + QStringLiteral(" no page of the report, which has ") +
                       QString::number(count) +
                       (count == 1 ? QStringLiteral(" page.") : QStringLiteral(" pages."));
  platform::Ui::current().messageBox(QStringLiteral("Print"), text, platform::Icon::Exclamation);
}

// Tells the user that a print failed: that nothing was selected to print,
// or that the printer or the file refused it.
void reportPrintFailure(const DataWindow& dw) {
  // An empty selection is tested first, since uf_print's -1 alone doesn't tell it from a refusal
  // by the printer or the file.
  if (dw.report().printPages().empty()) {
    reportNoPages(dw);
    return;
  }
  const QString file = dw.report().Describe(QStringLiteral("datawindow.print.filename"));
  const QString text =
      file.isEmpty() ? QStringLiteral("The report could not be printed on ") +
                           dw.report().Describe(QStringLiteral("datawindow.printer")) + u'.'
                     : QStringLiteral("The report could not be printed to the file ") + file + u'.';
  platform::Ui::current().messageBox(QStringLiteral("Print"), text, platform::Icon::StopSign);
}

}  // namespace

void w_printpreview::ue_dlg_printoptions() {
  if (!dw_report) return;
  unv_print_srv lnv_print;
  QString ls_printer;
  if (lnv_print.uf_get_defaultprinter(ls_printer) != 1) return;
  // After OK the chosen settings are already in the report, so uf_print needs no further
  // arguments. Only -1 is reported below; a cancelled print passes silently.
  if (w_dw_print_options::uf_open(*dw_report, this) == -1) return;
  if (lnv_print.uf_print(*dw_report) == -1) reportPrintFailure(*dw_report);
}

void w_printpreview::ue_print() {
  setmicrohelp(QStringLiteral("Print Started"));
  unv_print_srv lnv_print;
  const int16_t rc = lnv_print.uf_print(*dw_report);
  if (rc == -1) {
    // The status text is set before the message box opens, so it is already there while the box
    // waits for an answer.
    const bool no_pages = dw_report->report().printPages().empty();
    setmicrohelp(no_pages ? QStringLiteral("No page to print") : QStringLiteral("Print failed"));
    reportPrintFailure(*dw_report);
    return;
  }
  setmicrohelp(rc == 0 ? QStringLiteral("Print cancelled") : QStringLiteral("Finished"));
}

// ----------------------------------------------------------- page metrics

int16_t w_printpreview::wf_get_printer_pagesize(long& al_width, long& al_height) {
  if (!dw_report) return -1;
  platform::print::s_printdlg lstr_printdlg;
  platform::print::PrintDialogRecords lstr_records;
  // These flags ask for the default printer's device context without showing a dialog. The context
  // belongs to lstr_records, which must therefore outlive the reference taken from it below.
  lstr_printdlg.l_flags = platform::print::PD_RETURNDC | platform::print::PD_RETURNDEFAULT;
  lstr_printdlg.l_struct_size = sizeof(platform::print::s_printdlg);
  unv_print_srv lnv_print;
  if (!lnv_print.printdlga(lstr_printdlg, lstr_records) || !lstr_records.hdc) return -1;
  const platform::print::DeviceContext& printer = *lstr_records.hdc;
  const auto screen = platform::print::DeviceContexts::current().screen(dw_report);
  if (!screen) return -1;
  const int li_ydpi = printer.getDeviceCaps(platform::print::LOGPIXELSY);
  if (li_ydpi == 0) return -1;
  // Scales printer dots to screen pixels: at 96 dpi on screen and 600 on the printer the ratio is
  // 0.16, so a sheet 7016 dots high becomes 1122 pixels. Each axis has its own ratio, as printers
  // may differ in the two resolutions. A resolution of 0 is turned away first, to avoid dividing
  // by it.
  const double ld_yratio =
      static_cast<double>(screen->getDeviceCaps(platform::print::LOGPIXELSY)) / li_ydpi;
  const int li_xdpi = printer.getDeviceCaps(platform::print::LOGPIXELSX);
  if (li_xdpi == 0) return -1;
  const double ld_xratio =
      static_cast<double>(screen->getDeviceCaps(platform::print::LOGPIXELSX)) / li_xdpi;
  // Screen pixels of the whole sheet, as a 16-bit number (0 beyond it).
  auto pixels = [](double product) {
    const double p = std::floor(product);
    return p < std::numeric_limits<int16_t>::min() || p > std::numeric_limits<int16_t>::max()
               ? 0
               : static_cast<int>(p);
  };
  // The outputs are written only here, after the last check that can fail, which keeps the promise
  // that -1 leaves both unchanged. PHYSICALHEIGHT and PHYSICALWIDTH cover the whole sheet, margins
  // included.
  al_height = layout_units::fromY(
      pixels(printer.getDeviceCaps(platform::print::PHYSICALHEIGHT) * ld_yratio));
  al_width = layout_units::fromX(
      pixels(printer.getDeviceCaps(platform::print::PHYSICALWIDTH) * ld_xratio));
  return 1;
}
