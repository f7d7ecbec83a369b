/*
 * Shows a report either as a scrollable table or as a print preview, one of the two views at a
 * time, and turns what the user does in them into calls on the report and overridable event
 * handlers. The report holds the definition, rows, sort, filter and current row; its signals come
 * back here and refresh the model, the section sizes or the painting. Commands that move the
 * current row or the page go through the report and then bring the shown view into line. Printing
 * and saving take their settings from the report or from dialogs. A counter, redraw_off_, marks
 * the times when size changes and repaints must not be acted on.
 */
#include "platform/dw/datawindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "platform/dw/dw_header.h"
#include "platform/dw/dw_model.h"
#include "platform/dw/dw_preview.h"
#include "platform/dw/dw_table.h"
#include "platform/dw/report_page_painter.h"
#include "platform/os/os.h"
#include "platform/print/printers.h"
#include "platform/ui/ui.h"

namespace platform::dw {

DataWindow::DataWindow(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  // The header takes the table as its parent and setHorizontalHeader hands it over, so the table
  // owns it; the destructor therefore deletes the table and only clears header_.
  table_ = new DwTable(report_, this);
  header_ = new DwHeader(report_, table_);
  table_->setHorizontalHeader(header_);
  table_->setVerticalHeader(new DwRowHeader(report_, table_));
  table_->verticalHeader()->hide();
  model_ = new DwModel(report_, *this, this);
  table_->setModel(model_);
  preview_ = new DwPreview(report_, this);
  preview_->hide();
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(table_);
  lay->addWidget(preview_);
  setFocusProxy(table_);
  report_.setHost(this);

  // What the user does in the views.
  // A double-click on a column's edge fits the column to what it shows.
  connect(header_, &QHeaderView::sectionHandleDoubleClicked, table_,
          &QTableView::resizeColumnToContents);
  // resizeSection in applyGeometry raises this signal too. The counter tells those calls from a
  // drag by the user; without it each zoom or layout change would write rounded pixel widths back
  // into the report.
  connect(header_, &QHeaderView::sectionResized, this, [this](int idx, int, int size) {
    if (!redraw_off_) columnResizedByUser(idx, size);
  });
  // The header reports positions in its own coordinates; mapTo turns them into the control's,
  // which mouseEventAt, objectAt and bandAt expect.
  connect(header_, &DwHeader::mouseEvent, this,
          [this](QPoint pos, int kind) { mouseEventAt(header_->mapTo(this, pos), kind); });
  connect(header_, &DwHeader::pointerMoved, this,
          [this](QPoint pos) { setPointerPosition(header_->mapTo(this, pos)); });
  // Table positions are relative to its viewport, which starts below the header, so they are
  // mapped from the viewport and not from the table itself.
  connect(table_, &DwTable::mouseEvent, this, [this](QPoint pos, int kind) {
    mouseEventAt(table_->viewport()->mapTo(this, pos), kind);
  });
  connect(table_, &DwTable::pointerMoved, this,
          [this](QPoint pos) { setPointerPosition(table_->viewport()->mapTo(this, pos)); });
  connect(table_, &DwTable::focusEntered, this, [this] { focusReceived(); });
  connect(table_, &DwTable::currentCellChanged, this,
          [this](long row, int) { cellActivated(row); });
  connect(table_, &DwTable::dropDownRequested, this,
          [this](long row, int column) { showDropDown(row, column); });
  connect(table_, &DwTable::keyHandled, this, [this] { editaction(); });
  connect(preview_, &DwPreview::keyPressed, this, [this](int key, Qt::KeyboardModifiers mods) {
    dwnkey(key, static_cast<unsigned>(mods.toInt()));
  });
  connect(preview_, &DwPreview::pageStep, this, [this](int direction) {
    if (direction > 0)
      ScrollNextPage();
    else
      ScrollPriorPage();
    // Read after the page has changed, so that the handler gets the scroll position of the new
    // page.
    scrollvertical(preview_->verticalScrollBar()->value());
  });
  connect(preview_, &DwPreview::pageJump, this, [this](bool last) {
    ScrollToPage(last ? PageCount() : 1);
    if (last)
      dwnscrollend();
    else
      dwnscrollhome();
  });
  connect(preview_, &DwPreview::scrolledVertically, this,
          [this](int position) { scrollvertical(position); });

  // What changes in the report.
  connect(&report_, &Report::rowsChanged, this, &DataWindow::followRows);
  connect(&report_, &Report::storeReplaced, model_, &DwModel::refresh);
  // Changed values keep the rows and sizes, so a repaint is enough. While redraw is off it is
  // dropped, not queued; SetRedraw(true) repaints the table as a whole.
  connect(&report_, &Report::valuesChanged, this, [this] {
    if (redraw_off_) return;
    table_->viewport()->update();
    if (preview_->isVisible()) preview_->viewport()->update();
  });
  connect(&report_, &Report::layoutChanged, this, &DataWindow::followLayout);
  connect(&report_, &Report::zoomChanged, this, &DataWindow::zoomChanged);
  connect(&report_, &Report::sortApplied, this, &DataWindow::sortApplied);
  connect(&report_, &Report::filterApplied, this, &DataWindow::filterApplied);
}

DataWindow::~DataWindow() {
  // Cut first, so that the report does not call back into a control that is partly destroyed.
  report_.setHost(nullptr);
  // The views go first: while they are torn down they still ask the report.
  delete table_;
  table_ = nullptr;
  header_ = nullptr;
  delete model_;
  model_ = nullptr;
}

// A class name may carry namespaces: for "app::w_main" the part after the last colon is "w_main",
// which matches. Without a colon lastIndexOf gives -1 and the whole name is compared. With no such
// ancestor the direct parent is the answer, which is null for a top-level control.
QWidget* DataWindow::GetParent() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    name = name.mid(name.lastIndexOf(u':') + 1);
    if (name.startsWith(QLatin1String("w_"))) return w;
  }
  return parentWidget();
}

// ------------------------------------------------------- following the report

void DataWindow::followRows() {
  // The model goes first, so that the index made by placeCurrent belongs to the new rows. The
  // current cell returns to the first column; with no current row (0) nothing is placed.
  model_->refresh();
  if (GetRow() > 0) placeCurrent(GetRow(), 0);
  if (preview_->isVisible()) preview_->refresh();
}

void DataWindow::followPreviewMode() {
  const bool preview = definition().print.preview;
  if (preview != preview_->isVisible()) {
    // Asked before the views are switched, because hiding the widget that has the focus takes the
    // focus away from it.
    const bool had_focus = hasFocus() || isAncestorOf(QApplication::focusWidget());
    table_->setVisible(!preview);
    preview_->setVisible(preview);
    // The proxy must point to the view now shown before setFocus below, which passes the focus on
    // to it.
    setFocusProxy(preview ? static_cast<QWidget*>(preview_) : table_);
    if (had_focus) setFocus();
  }
  if (preview) preview_->refresh();
}

void DataWindow::followLayout(LayoutChange change) {
  // The preview switch is part of the definition, so each kind of layout change can flip it; it is
  // settled before the table is brought up to date.
  followPreviewMode();
  switch (change) {
    case LayoutChange::Columns:
      // A changed set of columns must reach the model before applyGeometry, which sizes one header
      // section per display column.
      model_->refresh();
      applyGeometry();
      break;
    case LayoutChange::Geometry:
      applyGeometry();
      break;
    case LayoutChange::Paint:
      header_->viewport()->update();
      table_->viewport()->update();
      break;
  }
}

int DataWindow::unitsToPixelsX(int units) const {
  return unitsToPixels(units, Axis::X, zoom());
}

int DataWindow::unitsToPixelsY(int units) const {
  return unitsToPixels(units, Axis::Y, zoom());
}

int DataWindow::headerPixelHeight() const {
  return header_->bandHeight();
}

int DataWindow::rowPixelHeight() const {
  const Definition& def = definition();
  // The tallest font of the shown columns sets a floor under the defined detail height, so that
  // text is not cut off. The margin grows with the zoom: at 50 percent 7 * 0.5 = 3.5 rounds to 4,
  // so a font 16 pixels high gives a row of at least 20.
  int fh = 0;
  for (const DisplayColumn& dc : displayColumns())
    fh = std::max(
        fh, QFontMetrics(screenFont(def.objects[static_cast<size_t>(dc.object)].font, def.zoom))
                .height());
  return std::max(unitsToPixelsY(def.detail_height),
                  fh + static_cast<int>(std::lround(7 * def.zoom / 100.0)));
}

void DataWindow::applyGeometry() {
  ++redraw_off_;  // section resizes below are not the user's
  const int hh = headerPixelHeight();
  header_->setFixedHeight(hh);
  // A header band without height is hidden, which also makes objectAt and bandAt skip their header
  // branch.
  header_->setVisible(hh > 0);
  // Qt expects the default section size not to lie below the minimum, so the style's minimum is
  // lowered before small rows are set.
  table_->verticalHeader()->setMinimumSectionSize(1);
  table_->verticalHeader()->setDefaultSectionSize(rowPixelHeight());
  const Definition& def = definition();
  const std::vector<DisplayColumn>& display = displayColumns();
  // Section i is display column i. Widths come from the definition at the current zoom and never
  // fall below 4 pixels, so a column of width 0 still has a section.
  for (size_t i = 0; i < display.size(); ++i)
    header_->resizeSection(
        static_cast<int>(i),
        std::max(4, unitsToPixelsX(def.objects[static_cast<size_t>(display[i].object)].width)));
  // The detail band is transparent over the grid's background.
  QPalette pal = table_->palette();
  // A colour that does not resolve to a valid one leaves the background the table already has.
  const QColor bg = toColor(def.color, palette());
  if (bg.isValid()) pal.setColor(QPalette::Base, bg);
  table_->setPalette(pal);
  // Counted down, not set to 0, so that a SetRedraw(false) made by a caller stays in force.
  --redraw_off_;
  header_->viewport()->update();
  table_->viewport()->update();
}

void DataWindow::columnResizedByUser(int display_index, int new_pixels) {
  // The report keeps widths in units at 100 percent, so the zoom is divided out: 150 pixels at
  // zoom 150 store the same width as 100 pixels at zoom 100.
  report_.resizeColumn(
      display_index,
      static_cast<int>(std::lround(new_pixels * unitsPerPixel(Axis::X) * 100.0 / zoom())));
}

// ------------------------------------------------------------- current row

int DataWindow::SetRow(long row) {
  // Rows count from 1, so 0 and numbers past the last row are refused and the current row stays.
  if (row < 1 || row > RowCount()) return -1;
  // The current column is kept; with no current cell its index is -1, and column 0 is taken. The
  // view moves before the report does, so if the table announces the move, cellActivated still
  // finds the old row in the report and raises rowfocuschanged.
  placeCurrent(row, std::max(0, table_->currentIndex().column()));
  return report_.SetRow(row);
}

void DataWindow::placeCurrent(long row, int display_index) {
  // The row focus indicator marks the current row; the selection is the
  // user's. It stays while it holds the new current row and goes otherwise,
  // so that no highlight points at another row than the one commands take.
  QItemSelectionModel* selection = table_->selectionModel();
  // Model rows count from 0; the caller must pass a row of 1 or more.
  const int r = static_cast<int>(row - 1);
  selection->setCurrentIndex(model_->index(r, display_index), selection->isRowSelected(r, {})
                                                                  ? QItemSelectionModel::NoUpdate
                                                                  : QItemSelectionModel::Clear);
}

int DataWindow::ScrollToRow(long row) {
  if (RowCount() == 0) return -1;
  // Out-of-range rows go to the nearest end: 500 in a grid of 20 rows scrolls to 20, and 0 or less
  // to 1. An empty grid has been turned away above, since the upper bound would then lie below the
  // lower one.
  row = std::clamp(row, 1L, RowCount());
  table_->scrollTo(model_->index(static_cast<int>(row - 1), 0), QAbstractItemView::PositionAtTop);
  return SetRow(row);
}

long DataWindow::firstVisibleRow() const {
  if (RowCount() == 0) return 0;
  // rowAt gives -1 where no row lies; a grid with rows then answers 1, and 0 is kept for a grid
  // without rows.
  const int r = table_->rowAt(0);
  return r < 0 ? 1 : r + 1;
}

long DataWindow::lastRowShown() const {
  // Looks at the lowest pixel line of the viewport, so a row cut off by the edge counts as shown.
  // When the rows end above it, as with 3 rows in room for 10, rowAt gives -1 and the last row is
  // the answer.
  const int r = table_->rowAt(table_->viewport()->height() - 1);
  return r < 0 ? RowCount() : r + 1;
}

QString DataWindow::defaultPrinter() const {
  return print::defaultPrinterName();
}

Paper DataWindow::paper(const PrintSettings& ps) const {
  // The page layout is looked up again only when the printer, paper size, orientation or printer
  // generation differs from the stored key. A new setting that affects the sheet must join both
  // the comparison and the stored key, or an old size is returned.
  PaperCache& c = paper_cache_;
  const int generation = print::printerGeneration();
  if (c.printer != ps.printer || c.paper_size != ps.paper_size || c.orientation != ps.orientation ||
      c.generation != generation) {
    const QRectF sheet =
        print::pageLayout(ps.printer, ps.paper_size, ps.orientation).fullRect(QPageLayout::Inch);
    c = PaperCache{ps.printer, ps.paper_size, ps.orientation, generation,
                   ReportPages::paperFromInches(sheet.width(), sheet.height())};
  }
  return c.paper;
}

int DataWindow::SetRowFocusIndicator(RowFocusIndicator indicator) {
  // The hand is drawn in the row header, which therefore shows for Hand only; both other
  // indicators hide it.
  table_->verticalHeader()->setVisible(indicator == RowFocusIndicator::Hand);
  return 1;
}

void DataWindow::cellActivated(long row) {
  // A move within the same row, or to a row the report already has as current, raises no row
  // event. The report is set first, so that handlers calling GetRow see the new row.
  if (row != GetRow()) {
    report_.SetRow(row);
    table_->verticalHeader()->viewport()->update();
    rowfocuschanged(row);
    emit rowFocusChanged(row);
  }
  // Another cell's edit field, also in another column of the same row or
  // placed when the rows arrive: what the edit commands take has changed.
  editaction();
}

// ----------------------------------------------------------- sort, filter

namespace {
// What a dialog gives back as criteria: an empty text (no sort, no filter)
// where it gives a null.
QString chosenText(const QString& text) {
  return text.isNull() ? QStringLiteral("") : text;
}
}  // namespace

int DataWindow::SetSort(const QString& criteria) {
  // Text, even empty, goes straight to the report; only a null opens the dialog. The dialog starts
  // with the criteria in force, and leaving it unconfirmed gives -1 and changes nothing.
  if (!criteria.isNull()) return report_.SetSort(criteria);
  if (definition().columns.empty()) return -1;
  QString chosen = sortCriteria();
  if (!DialogProvider::current().sortDialog(*this, chosen)) return -1;
  return report_.SetSort(chosenText(chosen));
}

int DataWindow::SetFilter(const QString& filter) {
  // Works as SetSort does: a null asks the user, starting from the present filter, and -1 means no
  // columns or no confirmation.
  if (!filter.isNull()) return report_.SetFilter(filter);
  if (definition().columns.empty()) return -1;
  QString chosen = filterText();
  if (!DialogProvider::current().filterDialog(*this, chosen)) return -1;
  return report_.SetFilter(chosenText(chosen));
}

// -------------------------------------------------------------- drop-down

int DataWindow::showDropDown(long row, int display_index) {
  DataWindowChild* child = report_.dropDownChild(display_index);
  if (!child || row < 1 || row > RowCount()) return -1;
  // One list at a time. popup_ is a QPointer, so it is null again once a closed frame has deleted
  // itself.
  if (popup_) popup_->close();
  auto* frame = new QFrame(this, Qt::Popup);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* lay = new QVBoxLayout(frame);
  lay->setContentsMargins(1, 1, 1, 1);
  auto* list = new DataWindow(frame);
  // The list is a full DataWindow given the child's own store by shared pointer, so the rows stay
  // alive as long as the list uses them.
  list->report_.setDefinition(child->definition(), child->sharedStore());
  list->setFrameShape(QFrame::NoFrame);
  lay->addWidget(list);
  // The row whose data column holds the cell's value is the current one.
  if (const long hit = report_.dropDownRow(row, display_index); hit > 0) list->ScrollToRow(hit);
  int width = 0;
  for (size_t i = 0; i < list->displayColumns().size(); ++i)
    width += list->table_->columnWidth(static_cast<int>(i));
  const QRect cell = table_->visualRect(model_->index(static_cast<int>(row - 1), display_index));
  // Room for the columns and a scroll bar, but not narrower than the cell: columns of 180 and a
  // bar of 16 make 200, and a cell of 240 raises that to 240.
  width = std::max(width + table_->verticalScrollBar()->sizeHint().width() + 4, cell.width());
  // Between 1 and 12 rows high: an empty list still shows one row's space, and 40 rows show 12 and
  // scroll.
  const int visible = static_cast<int>(std::min<long>(12, std::max<long>(1, list->RowCount())));
  frame->resize(width, visible * list->rowPixelHeight() + list->headerPixelHeight() + 4);
  // A popup is a window of its own and is placed in screen coordinates, here with its top left
  // corner at the cell's bottom left.
  frame->move(table_->viewport()->mapToGlobal(cell.bottomLeft()));
  frame->show();
  list->setFocus();
  popup_ = frame;
  return 1;
}

// ---------------------------------------------------------------- pointer

void DataWindow::mouseEventAt(QPoint pos, int kind) {
  // Stored before any handler runs, so that GetObjectAtPointer and GetBandAtPointer called from a
  // handler answer for this event.
  pointer_ = pos;
  const QString obj = objectAt(pos);
  const QString name = obj.section(u'\t', 0, 0);
  // objectAt gives name and row with a tab between, so "price\t7" yields row 7. An empty answer
  // yields an empty name and row 0.
  const long row = obj.section(u'\t', 1).toLong();
  const QString band = bandAt(pos).section(u'\t', 0, 0);
  // In the header objectAt names the first visible row; handlers get 0 there instead, so that a
  // click on a heading is not taken for a click on a row.
  const long event_row = band == u"header" ? 0 : row;
  // A row above 0 in the detail band means that objectAt found a cell, so the column below is
  // valid. A press within the last 16 pixels of a drop-down cell opens its list, and clicked still
  // follows.
  if (kind == 0 && event_row > 0 && band == u"detail") {
    const QPoint vp = table_->viewport()->mapFrom(this, pos);
    const int col = table_->columnAt(vp.x());
    const QRect cell = table_->visualRect(model_->index(static_cast<int>(event_row - 1), col));
    if (isDropDownColumn(col) && vp.x() >= cell.right() - 16) showDropDown(event_row, col);
  }
  switch (kind) {
    case 0:
      clicked(pos.x(), pos.y(), event_row, name);
      break;
    case 1:
      doubleclicked(pos.x(), pos.y(), event_row, name);
      break;
    case 2:
      rbuttondown(pos.x(), pos.y(), event_row, name);
      break;
    default:
      break;
  }
}

QString DataWindow::objectAt(QPoint pos) const {
  const Definition& def = definition();
  const std::vector<DisplayColumn>& display = displayColumns();
  const QPoint hp = header_->mapFrom(this, pos);
  if (header_->isVisible() && header_->rect().contains(hp)) {
    const long row = firstVisibleRow();
    // Lines first: they lie over the texts.
    for (const Object& o : def.objects) {
      if (o.type != ObjType::Line || o.band != Band::Header) continue;
      const QPointF a = header_->unitsToPixels(o.x1, o.y1), b = header_->unitsToPixels(o.x2, o.y2);
      const QPointF d = b - a, p = QPointF(hp) - a;
      const double len2 = QPointF::dotProduct(d, d);
      // Finds the nearest point on the line segment; t is its place from 0 (start) to 1 (end), and
      // a line without length counts as its start point. For a line from (0,10) to (100,10) and a
      // pointer at (40,11), t is 4000 / 10000 = 0.4, the nearest point is (40,10) and the squared
      // distance 1. Up to 4, that is 2 pixels, is a hit.
      const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p, d) / len2, 0.0, 1.0) : 0.0;
      const QPointF q = a + t * d - QPointF(hp);
      if (QPointF::dotProduct(q, q) <= 4.0) return o.name + u'\t' + QString::number(row);
    }
    // With no line hit, the heading of the column under the pointer is named. A column without a
    // heading text has header -1 and gives an empty string.
    const int idx = header_->logicalIndexAt(hp.x());
    if (idx >= 0 && static_cast<size_t>(idx) < display.size() &&
        display[static_cast<size_t>(idx)].header >= 0)
      return def.objects[static_cast<size_t>(display[static_cast<size_t>(idx)].header)].name +
             u'\t' + QString::number(row);
    return QString();
  }
  const QPoint vp = table_->viewport()->mapFrom(this, pos);
  if (!table_->viewport()->rect().contains(vp)) return QString();
  const int r = table_->rowAt(vp.y());
  const int c = table_->columnAt(vp.x());
  // The space below the last row or right of the last column belongs to no object.
  if (r < 0 || c < 0) return QString();
  return def.objects[static_cast<size_t>(display[static_cast<size_t>(c)].object)].name + u'\t' +
         QString::number(r + 1);
}

QString DataWindow::bandAt(QPoint pos) const {
  const QPoint hp = header_->mapFrom(this, pos);
  if (header_->isVisible() && header_->rect().contains(hp))
    return QStringLiteral("header\t") + QString::number(firstVisibleRow());
  const QPoint vp = table_->viewport()->mapFrom(this, pos);
  if (!table_->viewport()->rect().contains(vp)) return QString();
  const int r = table_->rowAt(vp.y());
  // Below the last row the band is still "detail", but with row 0, where objectAt returns nothing.
  return QStringLiteral("detail\t") + QString::number(r < 0 ? 0 : r + 1);
}

QString DataWindow::GetObjectAtPointer() const {
  // pointer_ starts at (-1,-1); until the first mouse event sets it, the real cursor position is
  // used.
  const QPoint p = pointer_.x() >= 0 ? pointer_ : mapFromGlobal(QCursor::pos());
  return objectAt(p);
}

QString DataWindow::GetBandAtPointer() const {
  const QPoint p = pointer_.x() >= 0 ? pointer_ : mapFromGlobal(QCursor::pos());
  return bandAt(p);
}

int DataWindow::SetRedraw(bool redraw) {
  if (!redraw) {
    // Calls with false add up, but a single call with true ends them all, since it sets the
    // counter to 0.
    ++redraw_off_;
    table_->setUpdatesEnabled(false);
  } else {
    redraw_off_ = 0;
    table_->setUpdatesEnabled(true);
    header_->viewport()->update();
    table_->viewport()->update();
  }
  return 1;
}

// ----------------------------------------------------------------- pages

void DataWindow::pageShown(long page) {
  // The report answers 0 or less when there is no page to go to; the view then stays where it is.
  if (page <= 0) return;
  const long first = report_.pages().firstRowOfPage(page);
  if (!definition().print.preview) {
    ScrollToRow(first);
    return;
  }
  // The table is not shown: only the current row follows the page.
  report_.SetRow(first);
  preview_->showTop();
  preview_->refresh();
}

long DataWindow::ScrollNextPage() {
  const long page = report_.ScrollNextPage();
  pageShown(page);
  // The report's answer is passed on unchanged, so callers can tell from it that no page was
  // shown.
  return page;
}

long DataWindow::ScrollPriorPage() {
  const long page = report_.ScrollPriorPage();
  pageShown(page);
  return page;
}

long DataWindow::ScrollToPage(long page) {
  const long shown = report_.ScrollToPage(page);
  pageShown(shown);
  return shown;
}

void DataWindow::renderPage(QPainter& painter, const QRectF& target, long page) const {
  ReportPagePainter(report_).paintPage(painter, target, page);
}

int DataWindow::Print(QPagedPaintDevice& device) const {
  return ReportPagePainter(report_).print(device);
}

int DataWindow::Print(bool cancel_dialog) {
  // A copy, because the progress step below runs the event loop, in which the definition could
  // change during printing.
  const PrintSettings ps = definition().print;
  const QString printer = ps.printer.isEmpty() ? defaultPrinter() : ps.printer;
  // Without a printer or a selected page it ends here, before a file dialog or progress box
  // appears.
  if (printer.isEmpty() || report_.pages().printSequence(ps).empty()) return -1;
  QString file = ps.filename;
  // Only a PDF printer without a file name asks for one. A file name in the settings sends the
  // output to a PDF file whatever the printer is.
  if (file.isEmpty() && print::isPdfPrinter(printer)) {
    QString name = ps.documentname.isEmpty() ? dataObject() : ps.documentname;
    if (!name.isEmpty()) name += QStringLiteral(".pdf");
    if (Ui::current().getFileSaveName(QStringLiteral("Print to File"), file, name,
                                      QStringLiteral("PDF"),
                                      QStringLiteral("PDF (*.PDF),*.PDF")) != 1)
      return 0;
  }
  const QPageLayout layout = print::pageLayout(printer, ps.paper_size, ps.orientation);
  const QString title = ps.documentname.isEmpty() ? dataObject() : ps.documentname;

  std::unique_ptr<QProgressDialog> box;
  ReportPagePainter::PageStep step;
  if (cancel_dialog) {
    box = std::make_unique<QProgressDialog>(QStringLiteral("Printing ") + title,
                                            QStringLiteral("Cancel"), 0, 100, this);
    box->setWindowTitle(QStringLiteral("Print"));
    box->setWindowModality(Qt::WindowModal);
    // Shows the box at once; by default Qt waits to see whether the work takes long.
    box->setMinimumDuration(0);
    // Otherwise the box would hide itself on reaching 100, while the print call may still be
    // finishing.
    box->setAutoClose(false);
    box->show();
    step = [&box](int64_t done, int64_t total) {
      // Percent in whole numbers: 3 of 8 steps give 300 / 8 = 37. The lower bound of 1 avoids
      // dividing by zero when the total is 0.
      box->setValue(static_cast<int>(done * 100 / std::max<int64_t>(1, total)));
      // The print loop blocks the event loop, so a click on Cancel is only noticed if events are
      // handled here.
      QCoreApplication::processEvents();
      return !box->wasCanceled();
    };
  }
  const ReportPagePainter painter(report_);
  if (!file.isEmpty()) {
    // Into a PDF file, which replaces the old one only when it is whole.
    std::unique_ptr<QSaveFile> out = os::openReplacement(file);
    if (!out) return -1;
    int rc = -1;
    {
      // The writer keeps a plain pointer to the file, so its block ends before the file is
      // committed or cancelled.
      QPdfWriter writer(out.get());
      writer.setPageLayout(layout);
      writer.setResolution(600);
      writer.setTitle(title);
      writer.setCreator(QStringLiteral("Vendrak"));
      rc = painter.print(writer, step);
    }
    if (rc != 1) {
      // Drops what was written, so that an existing file of that name stays as it was.
      out->cancelWriting();
      return rc;
    }
    return out->commit() ? 1 : -1;
  }
  QPrinter device(QPrinter::HighResolution);
  device.setPrinterName(printer);
  // Puts the origin at the corner of the sheet, not of the printable area, so positions on the
  // page count from the paper's edge.
  device.setFullPage(true);
  device.setPageLayout(layout);
  device.setDocName(title);
  device.setCopyCount(1);  // the copies are in the page sequence
  const int rc = painter.print(device, step);
  // A result of 0 drops the job instead of sending the pages painted so far.
  if (rc == 0) device.abort();
  return rc;
}

// ---------------------------------------------------------------- save-as

namespace {

// The types of the save-as dialog, in the order of its list, with their
// suffixes (the first is the one a name gets).
struct SaveAsChoice {
  SaveAsType type;
  // The second entry is null for a type with a single suffix, so loops must test for it.
  const char* suffixes[2];
};
// The dialog returns a position in its type list, which is used as an index here. This order and
// the entries of saveAsFilter must therefore change together.
constexpr SaveAsChoice kSaveAsChoices[] = {
    {SaveAsType::Text, {"txt", nullptr}},     {SaveAsType::CSV, {"csv", nullptr}},
    {SaveAsType::HTMLTable, {"htm", "html"}}, {SaveAsType::XML, {"xml", nullptr}},
    {SaveAsType::PSReport, {"psr", nullptr}},
};

const SaveAsChoice* choiceBySuffix(const QString& suffix) {
  // Case does not matter and either suffix counts, so "HTML" finds the entry of "htm". An unknown
  // or empty suffix gives null.
  for (const SaveAsChoice& c : kSaveAsChoices)
    for (const char* s : c.suffixes)
      if (s && suffix.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

}  // namespace

QString DataWindow::saveAsFilter() {
  return QStringLiteral(
      "Text with headers (*.txt),*.txt,CSV (*.csv),*.csv,HTML Table (*.htm;*.html),*.htm;*.html,"
      "XML (*.xml),*.xml,Powersoft Report (*.PSR),*.psr");
}

int DataWindow::SaveAs() {
  Ui& ui = Ui::current();
  QString pathname,
      filename = dataObject().isEmpty() ? QString() : dataObject() + QStringLiteral(".txt");
  SaveAsType type = SaveAsType::Text;
  // Asks again after a refused name or a No to replacing. Cancelling either dialog leaves with -1
  // and writes nothing.
  while (true) {
    int chosen = -1;
    if (ui.getFileSaveName(QStringLiteral("Save As"), pathname, filename, QStringLiteral("txt"),
                           saveAsFilter(), &chosen) != 1)
      return -1;
    // The type chosen sets the format and the suffix; where the dialog names
    // none, the suffix the name has.
    const QString suffix = QFileInfo(pathname).suffix();
    const SaveAsChoice* choice = nullptr;
    if (chosen >= 0 && chosen < static_cast<int>(std::size(kSaveAsChoices))) {
      choice = &kSaveAsChoices[chosen];
      // The suffix is added, not exchanged: "list.csv" saved as XML becomes "list.csv.xml".
      // "page.html" stays as it is for the HTML type, because both HTML suffixes lead to the same
      // entry.
      if (choiceBySuffix(suffix) != choice) pathname += u'.' + QLatin1String(choice->suffixes[0]);
    } else {
      choice = choiceBySuffix(suffix);
    }
    // A name whose suffix matches no type is written as text when the dialog reports no type.
    type = choice ? choice->type : SaveAsType::Text;
    // A grid is never saved over a library file, nor through a link onto one.
    if (os::isLibraryName(pathname) || os::isLibraryName(os::writeTarget(pathname).path)) {
      ui.messageBox(QStringLiteral("Save As"), QStringLiteral("This File Suffix is not allowed"),
                    Icon::StopSign);
      continue;
    }
    // Tested on the final name; an added suffix may lead to an existing file that the dialog did
    // not ask about.
    if (QFileInfo::exists(pathname)) {
      const int answer =
          ui.messageBox(QStringLiteral("Save As"),
                        pathname + QStringLiteral(" already exists.\nDo you want to replace it?"),
                        Icon::Question, Buttons::YesNoCancel, 2);
      if (answer == 2) continue;
      if (answer != 1) return -1;
    }
    break;
  }
  const int rc = SaveAs(pathname, type, true);
  if (rc != 1)
    ui.messageBox(QStringLiteral("Save As"), QStringLiteral("Cannot write ") + pathname,
                  Icon::StopSign);
  return rc;
}

// ----------------------------------------------------------------- events

void DataWindow::clicked(int, int, long, const QString&) {}
void DataWindow::doubleclicked(int, int, long, const QString&) {}
void DataWindow::rbuttondown(int, int, long, const QString&) {}
void DataWindow::getfocus() {}
void DataWindow::rowfocuschanged(long) {}
void DataWindow::editaction() {}
void DataWindow::dwnkey(int, unsigned) {}
// The event handlers do nothing here, so a view overrides only those it needs. This one is called
// for scrolling in the preview and again after a page step.
void DataWindow::scrollvertical(int) {}
void DataWindow::dwnscrollhome() {}
void DataWindow::dwnscrollend() {}

// ---------------------------------------------------------- edit commands

int DataWindow::copy() {
  const QModelIndex i = table_->currentIndex();
  if (!i.isValid()) return -1;
  // Takes the text as displayed, so a formatted or coded value is copied as the user sees it.
  // Without a current cell the clipboard is left alone.
  QGuiApplication::clipboard()->setText(displayText(i.row() + 1, i.column()));
  return 1;
}
int DataWindow::cut() {
  // The grid is read-only: cutting copies the cell and removes nothing.
  return copy();
}
int DataWindow::paste() {
  return 0;
}
int DataWindow::clear() {
  return 0;
}
int DataWindow::undo() {
  return 0;
}
QString DataWindow::selectedtext() const {
  // There is no partial selection in a cell, so the whole text of the current cell is returned.
  return gettext();
}
QString DataWindow::GetColumnName() const {
  const QModelIndex i = table_->currentIndex();
  const std::vector<DisplayColumn>& columns = displayColumns();
  if (!i.isValid() || i.column() >= static_cast<int>(columns.size())) return QStringLiteral("");
  const int data_column = columns[static_cast<size_t>(i.column())].data_column;
  // A computed field has no data column (-1) and so no column name; the answer is the empty
  // string, as it is without a current cell.
  if (data_column < 0) return QStringLiteral("");
  return definition().columns[static_cast<size_t>(data_column)].name;
}
QString DataWindow::gettext() const {
  const QModelIndex i = table_->currentIndex();
  return i.isValid() ? displayText(i.row() + 1, i.column()) : QStringLiteral("");
}
int DataWindow::selecttext(long, long) {
  // Tells only whether there is a current cell; the range is not used and nothing is marked.
  return table_->currentIndex().isValid() ? 1 : 0;
}

}  // namespace platform::dw
