/*
 * Joins a report, which holds rows, layout and print settings, to the widgets that show it: a
 * table pane, a second one while the view is split sideways, and a page preview that takes their
 * place. User actions run from the views through the constructor's connections into report_ and
 * the event methods; changes in report_ come back as signals that refresh, resize or repaint the
 * views. Both panes share one model and one selection model, so they agree on the current row.
 * While redraw_off_ is above 0, section resizes count as the program's own and value changes cause
 * no repaint.
 */
#include "report/grid/datawindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "platform/os/os.h"
#include "platform/print/printers.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/ui.h"
#include "report/grid/dw_header.h"
#include "report/grid/dw_model.h"
#include "report/grid/dw_preview.h"
#include "report/grid/dw_split.h"
#include "report/grid/dw_table.h"
#include "report/report_export.h"
#include "report/report_print_job.h"
#include "report/report_properties.h"

namespace report::grid {

DataWindow::DataWindow(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  panes_ = new DwPanes(this);
  table_ = new DwTable(report_, panes_);
  panes_->setPanes(table_);
  active_ = table_;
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
  lay->addWidget(panes_);
  lay->addWidget(preview_);
  // Focus given to the frame lands in the table; followPreviewMode and setActivePane move this
  // proxy when another view takes over.
  setFocusProxy(table_);
  report_.setHost(this);

  // What the user does in the views.
  connectPane(table_, header_);
  // The current cell is the selection model's, which a right pane shares:
  // the left pane tells of it.
  connect(table_, &DwTable::currentCellChanged, this,
          [this](long row, int) { cellActivated(row); });
  connect(preview_, &DwPreview::keyPressed, this, [this](int key, Qt::KeyboardModifiers mods) {
    dwnkey(key, static_cast<unsigned>(mods.toInt()));
  });
  // The page step moves the preview by program, so the new scroll position is reported here by
  // hand.
  connect(preview_, &DwPreview::pageStep, this, [this](int direction) {
    if (direction > 0)
      ScrollNextPage();
    else
      ScrollPriorPage();
    scrollvertical(preview_->verticalScrollBar()->value());
  });
  connect(preview_, &DwPreview::pageJump, this, [this](bool last) {
    ScrollToPage(last ? report_.PageCount() : 1);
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
  // Changed values leave rows and columns as they are, so a repaint will do. A hidden preview can
  // be passed over, since followPreviewMode refreshes it when it is shown.
  connect(&report_, &Report::valuesChanged, this, [this] {
    if (redraw_off_) return;
    table_->viewport()->update();
    if (right_) right_->viewport()->update();
    if (preview_->isVisible()) preview_->viewport()->update();
  });
  connect(&report_, &Report::layoutChanged, this, &DataWindow::followLayout);
  connect(&report_, &Report::zoomChanged, this, &DataWindow::zoomChanged);
  connect(&report_, &Report::sortApplied, this, &DataWindow::sortApplied);
  connect(&report_, &Report::filterApplied, this, &DataWindow::filterApplied);
}

DataWindow::~DataWindow() {
  // The report must not keep a host that is being taken apart.
  report_.setHost(nullptr);
  // The views go first: while they are torn down they still ask the report.
  // The right pane shares the left one's selection model.
  delete right_;
  right_ = nullptr;
  // The header belongs to the table and goes with it, so header_ is only cleared. The model
  // follows last, because the views still use it while they are destroyed.
  delete table_;
  table_ = nullptr;
  header_ = nullptr;
  delete model_;
  model_ = nullptr;
}

// Climbs to the nearest ancestor whose class name starts with "w_"; without one the direct parent
// is returned, which may be null.
QWidget* DataWindow::GetParent() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    // Cuts off a namespace: "app::w_main" becomes "w_main". Without a colon lastIndexOf gives -1,
    // and the whole name is kept.
    name = name.mid(name.lastIndexOf(u':') + 1);
    if (name.startsWith(QLatin1String("w_"))) return w;
  }
  return parentWidget();
}

// ------------------------------------------------------- following the report

void DataWindow::followRows() {
  // Other rows, or the rows in another order, under the same columns: each
  // pane keeps its place sideways.
  const int left_x = table_->horizontalScrollBar()->value();
  const int right_x = right_ ? right_->horizontalScrollBar()->value() : 0;
  model_->refresh();
  // Puts the current cell back on the report's row after the refresh; row 0 means that there is
  // none.
  if (report_.GetRow() > 0) placeCurrent(report_.GetRow(), 0);
  // The offsets were read before the refresh and are set only after doItemsLayout, because a
  // scroll bar cuts a value to its range, and the range has to fit the new rows first.
  for (const auto& [pane, x] : {std::pair{table_, left_x}, std::pair{right_, right_x}}) {
    if (!pane) continue;
    pane->doItemsLayout();
    pane->horizontalScrollBar()->setValue(x);
  }
  if (preview_->isVisible()) preview_->refresh();
}

// The print.preview flag of the definition decides, and the widgets are brought into line with it.
// Calling this when nothing has changed only refreshes a shown preview.
void DataWindow::followPreviewMode() {
  const bool preview = report_.definition().print.preview;
  if (preview != preview_->isVisible()) {
    // Has to be asked before the switch: hiding the focused view takes the focus away from it. The
    // proxy is set before setFocus, so that the focus goes to the view now shown.
    const bool had_focus = hasFocus() || isAncestorOf(QApplication::focusWidget());
    panes_->setVisible(!preview);
    preview_->setVisible(preview);
    setFocusProxy(preview ? static_cast<QWidget*>(preview_) : activePane());
    if (had_focus) setFocus();
  }
  if (preview) preview_->refresh();
}

void DataWindow::followLayout(LayoutChange change) {
  // Comes first, because the layout change reported may be the preview being switched on or off.
  followPreviewMode();
  switch (change) {
    case LayoutChange::Columns:
      // The header's sections come from the model, so it must know the new columns before
      // applyGeometry sets their widths.
      model_->refresh();
      applyGeometry();
      break;
    case LayoutChange::Geometry:
      applyGeometry();
      break;
    case LayoutChange::Paint:
      repaintPanes();
      break;
  }
}

// Scroll areas draw on their viewport, so the viewport is what has to be updated.
void DataWindow::repaintPanes() {
  header_->viewport()->update();
  table_->viewport()->update();
  if (right_) {
    right_header_->viewport()->update();
    right_->viewport()->update();
  }
}

int DataWindow::unitsToPixelsX(int units) const {
  return unitsToPixels(units, Axis::X, report_.zoom());
}

int DataWindow::unitsToPixelsY(int units) const {
  return unitsToPixels(units, Axis::Y, report_.zoom());
}

int DataWindow::headerPixelHeight() const {
  return header_->bandHeight();
}

// The larger of the detail band's height and the tallest column font plus a margin of 7 pixels at
// 100 percent. The fonts are measured already zoomed, so only the margin is scaled: at 200 percent
// a font 30 pixels high needs 30 + 14 = 44, and a band of 60 pixels still wins.
int DataWindow::rowPixelHeight() const {
  const Definition& def = report_.definition();
  int fh = 0;
  for (const DisplayColumn& dc : report_.displayColumns())
    fh = std::max(
        fh, QFontMetrics(screenFont(def.objects[static_cast<size_t>(dc.object)].font, def.zoom))
                .height());
  return std::max(unitsToPixelsY(def.detail_height),
                  fh + static_cast<int>(std::lround(7 * def.zoom / 100.0)));
}

// redraw_off_ is a counter and not a flag, so this pair can run inside a SetRedraw(false) without
// ending it.
void DataWindow::applyGeometry() {
  ++redraw_off_;  // section resizes below are not the user's
  applyPaneGeometry(table_, header_);
  if (right_) applyPaneGeometry(right_, right_header_);
  --redraw_off_;
}

// The caller must have raised redraw_off_. Otherwise each resizeSection below would pass for a
// drag by the user, and the rounded pixel width would be written back into the report.
void DataWindow::applyPaneGeometry(DwTable* table, DwHeader* header) {
  const int hh = headerPixelHeight();
  header->setFixedHeight(hh);
  // A layout without header height shows no header at all.
  header->setVisible(hh > 0);
  // Setting the rows' height walks every row: only when it changes.
  QHeaderView* rows = table->verticalHeader();
  rows->setMinimumSectionSize(1);
  if (const int h = rowPixelHeight(); rows->defaultSectionSize() != h)
    rows->setDefaultSectionSize(h);
  const Definition& def = report_.definition();
  const std::vector<DisplayColumn>& display = report_.displayColumns();
  // A column's edge is dragged as far as the report's widths go.
  header->setMaximumSectionSize(unitsToPixelsX(findObjectProperty(u"width")->bounds.max));
  // At least 4 pixels, so that even a column of width 0 keeps an edge that can be dragged.
  for (size_t i = 0; i < display.size(); ++i)
    header->resizeSection(
        static_cast<int>(i),
        std::max(4, unitsToPixelsX(def.objects[static_cast<size_t>(display[i].object)].width)));
  // The detail band is transparent over the grid's background.
  QPalette pal = table->palette();
  const QColor bg = toColor(def.color, palette());
  // A colour that does not resolve leaves the pane's base colour as it was.
  if (bg.isValid()) pal.setColor(QPalette::Base, bg);
  table->setPalette(pal);
  header->viewport()->update();
  table->viewport()->update();
}

// Turns pixels back into unzoomed units. If a pixel is 4 units and the zoom is 200, a column
// dragged to 50 pixels is stored as 50 * 4 * 100 / 200 = 100.
void DataWindow::columnResizedByUser(int display_index, int new_pixels) {
  const std::vector<DisplayColumn>& display = report_.displayColumns();
  if (display_index < 0 || static_cast<size_t>(display_index) >= display.size()) return;
  report_.setColumnWidth(
      display[static_cast<size_t>(display_index)].object,
      static_cast<int>(std::lround(new_pixels * unitsPerPixel(Axis::X) * 100.0 / report_.zoom())));
}

// ------------------------------------------------------------- current row

int DataWindow::SetRow(long row) {
  // Rows count from 1; a row outside the report is refused here, whereas ScrollToRow moves it to
  // the nearest one.
  if (row < 1 || row > report_.RowCount()) return -1;
  // Another row moves the rows only: the pane keeps its place sideways.
  QScrollBar* sideways = activePane()->horizontalScrollBar();
  const int x = sideways->value();
  // Keeps the current column. Without a current cell the index gives -1, which becomes the first
  // column.
  placeCurrent(row, std::max(0, table_->currentIndex().column()));
  sideways->setValue(x);
  // Called in any case, so the report takes the row even if the current cell already stood on it,
  // and its answer is the result.
  return report_.SetRow(row);
}

void DataWindow::placeCurrent(long row, int display_index) {
  // The row focus indicator marks the current row; the selection is the
  // user's. It stays while it holds the new current row and goes otherwise,
  // so that no highlight points at another row than the one commands take.
  QItemSelectionModel* selection = table_->selectionModel();
  // The model counts rows from 0, the report from 1.
  const int r = static_cast<int>(row - 1);
  // Neither flag adds to the selection. With model rows 3 to 5 selected, moving to 4 leaves them
  // selected and moving to 8 clears them.
  selection->setCurrentIndex(model_->index(r, display_index), selection->isRowSelected(r, {})
                                                                  ? QItemSelectionModel::NoUpdate
                                                                  : QItemSelectionModel::Clear);
}

int DataWindow::ScrollToRow(long row) {
  // Has to leave before the clamp, which needs an upper bound of at least 1.
  if (report_.RowCount() == 0) return -1;
  // With 20 rows, 500 becomes 20 and 0 becomes 1.
  row = std::clamp(row, 1L, report_.RowCount());
  QScrollBar* sideways = activePane()->horizontalScrollBar();
  const int x = sideways->value();
  // Scrolling to column 0 would also pull the pane to its left end, so the sideways offset is kept
  // and put back.
  activePane()->scrollTo(model_->index(static_cast<int>(row - 1), 0),
                         QAbstractItemView::PositionAtTop);
  sideways->setValue(x);
  return SetRow(row);
}

// Gives 0 only for a report without rows; if the view has no row at its top edge, the answer is 1.
long DataWindow::firstVisibleRow() const {
  if (report_.RowCount() == 0) return 0;
  const int r = table_->rowAt(0);
  return r < 0 ? 1 : r + 1;
}

// A row cut off by the lower edge counts as shown. Where the rows end above that edge, rowAt finds
// nothing and the last row is the answer.
long DataWindow::lastRowShown() const {
  const int r = table_->rowAt(table_->viewport()->height() - 1);
  return r < 0 ? report_.RowCount() : r + 1;
}

QString DataWindow::defaultPrinter() const {
  return platform::print::defaultPrinterName();
}

// Remembers the last answer, so that the printer is asked again only when the printer, the paper
// size, the orientation or the printer generation differs.
Paper DataWindow::paper(const PrintSettings& ps) const {
  PaperCache& c = paper_cache_;
  // Read once before the query and stored with its result: should the printers change meanwhile,
  // the next call sees another generation and asks again.
  const int generation = platform::print::printerGeneration();
  if (c.printer != ps.printer || c.paper_size != ps.paper_size || c.orientation != ps.orientation ||
      c.generation != generation) {
    const QRectF sheet = platform::print::pageLayout(ps.printer, ps.paper_size, ps.orientation)
                             .fullRect(QPageLayout::Inch);
    c = PaperCache{ps.printer, ps.paper_size, ps.orientation, generation,
                   ReportPages::paperFromInches(sheet.width(), sheet.height())};
  }
  return c.paper;
}

int DataWindow::SetRowFocusIndicator(RowFocusIndicator indicator) {
  // The row header carries the indicator, so any other kind just hides it. This concerns the left
  // pane; the right one keeps its row header hidden.
  table_->verticalHeader()->setVisible(indicator == RowFocusIndicator::Hand);
  return 1;
}

// Follows the table's current cell into the report. The report gets the row before rowfocuschanged
// and the signal go out, so whoever answers them finds the new row in GetRow.
void DataWindow::cellActivated(long row) {
  if (row != report_.GetRow()) {
    report_.SetRow(row);
    // Redraws the row header, so that the indicator moves to the new row.
    table_->verticalHeader()->viewport()->update();
    rowfocuschanged(row);
    emit rowFocusChanged(row);
  }
  // Another cell's edit field, also in another column of the same row or
  // placed when the rows arrive: what the edit commands take has changed.
  editaction();
}

// ------------------------------------------------------------- the panes

void DataWindow::connectPane(DwTable* table, DwHeader* header) {
  // A double-click on a column's edge fits the column to what it shows.
  connect(header, &QHeaderView::sectionHandleDoubleClicked, table,
          &QTableView::resizeColumnToContents);
  // The header signals every resize, also those made by program, and the counter tells them apart.
  // A real drag is stored in the report and then copied to the other pane.
  connect(header, &QHeaderView::sectionResized, this, [this, header](int idx, int, int size) {
    if (redraw_off_) return;
    columnResizedByUser(idx, size);
    matchColumnWidth(header, idx, size);
  });
  connect(header, &DwHeader::mouseEvent, this,
          [this, header](QPoint pos, int kind) { mouseEventAt(header->mapTo(this, pos), kind); });
  connect(header, &DwHeader::pointerMoved, this,
          [this, header](QPoint pos) { setPointerPosition(header->mapTo(this, pos)); });
  // Positions from a table refer to its viewport and those from a header to the header; both are
  // mapped to this widget, the system objectAt and bandAt work in.
  connect(table, &DwTable::mouseEvent, this, [this, table](QPoint pos, int kind) {
    mouseEventAt(table->viewport()->mapTo(this, pos), kind);
  });
  connect(table, &DwTable::pointerMoved, this,
          [this, table](QPoint pos) { setPointerPosition(table->viewport()->mapTo(this, pos)); });
  connect(table, &DwTable::focusEntered, this, [this, table] {
    setActivePane(table);
    focusReceived();
  });
  connect(table, &DwTable::dropDownRequested, this,
          [this](long row, int column) { showDropDown(row, column); });
  connect(table, &DwTable::keyHandled, this, [this] { editaction(); });
}

// Any point not on a visible right pane counts as the left pane's, the divider included, so the
// result is never a missing right pane.
DwTable* DataWindow::paneAt(QPoint pos) const {
  if (right_ && right_->isVisible() && right_->rect().contains(right_->mapFrom(this, pos)))
    return right_;
  return table_;
}

// active_ may still name a right pane that has been taken away; comparing it with right_ then
// falls back to the left one.
DwTable* DataWindow::activePane() const {
  return right_ && active_ == right_ ? right_ : table_;
}

void DataWindow::setActivePane(DwTable* pane) {
  active_ = pane;
  // Only the active pane follows the current cell sideways; the rows follow
  // it in both, since they scroll together.
  table_->setAutoScroll(activePane() == table_);
  if (right_) right_->setAutoScroll(activePane() == right_);
  // In preview mode the preview holds the focus proxy; followPreviewMode hands it back to the
  // active pane.
  if (!report_.definition().print.preview) setFocusProxy(activePane());
}

// A filter sees the press before the table does, so the pane is already active when the table
// moves the current cell. The event itself goes on its way.
bool DataWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == table_->viewport())
      setActivePane(table_);
    else if (right_ && watched == right_->viewport())
      setActivePane(right_);
  }
  return QFrame::eventFilter(watched, event);
}

// Without a split there is no other header and nothing happens. The raised counter keeps the other
// header's own resize signal from storing the width a second time and coming back here.
void DataWindow::matchColumnWidth(DwHeader* from, int display_index, int pixels) {
  DwHeader* other = from == header_ ? right_header_ : header_;
  if (!other || other->sectionSize(display_index) == pixels) return;
  ++redraw_off_;
  other->resizeSection(display_index, pixels);
  --redraw_off_;
}

void DataWindow::setHSplitScroll(bool on) {
  if (on == hsplit_) return;
  hsplit_ = on;
  if (!on) {
    // Must run before the handles are deleted, because it hides the bar and shows the box.
    unsplit();
    delete split_box_;
    delete split_bar_;
    split_box_ = split_bar_ = nullptr;
    table_->viewport()->removeEventFilter(this);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return;
  }
  // The box stands at the left end of the horizontal scroll bar, which is
  // always shown so that the box is.
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  split_box_ = new DwSplitHandle(DwSplitHandle::Kind::Box, table_);
  table_->addScrollBarWidget(split_box_, Qt::AlignLeft);
  split_bar_ = new DwSplitHandle(DwSplitHandle::Kind::Bar, panes_);
  split_bar_->hide();
  for (DwSplitHandle* handle : {split_box_, split_bar_}) {
    // Both handles share one handler, which needs to know the sender: box and divider treat the
    // right pane's offset differently.
    connect(handle, &DwSplitHandle::dragged, this,
            [this, handle](int left, bool moved) { followSplitHandle(handle, left, moved); });
    connect(handle, &DwSplitHandle::released, this, &DataWindow::splitHandleReleased);
  }
  // A double-click on the box splits the rows in the middle, one on the
  // divider removes the split.
  connect(split_box_, &DwSplitHandle::doubleClicked, this, [this] {
    setSplit(splitRoom() / 2);
    // Hidden here too, since setSplit leaves the box alone while it counts as being dragged.
    split_box_->hide();
  });
  connect(split_bar_, &DwSplitHandle::doubleClicked, this, [this] { unsplit(); });
  table_->viewport()->installEventFilter(this);
}

// Answers -1 unless splitting is switched on. A width of 0 or less removes the split, an existing
// split is only moved, and otherwise the right pane is built and joined to the left one.
int DataWindow::setSplit(int left_width) {
  if (!hsplit_) return -1;
  if (left_width <= 0) {
    unsplit();
    return 1;
  }
  if (right_) {
    panes_->setSplit(left_width);
    return 1;
  }
  // The right pane: a second view of the one model, sharing the left pane's
  // selection model (the current cell and the selection), with a header of
  // its own and no row focus indicator.
  right_ = new DwTable(report_, panes_);
  right_header_ = new DwHeader(report_, right_);
  right_->setHorizontalHeader(right_header_);
  right_->verticalHeader()->hide();
  // The rows' height before there are rows.
  right_->verticalHeader()->setMinimumSectionSize(1);
  right_->verticalHeader()->setDefaultSectionSize(table_->verticalHeader()->defaultSectionSize());
  right_->setModel(model_);
  // Setting another selection model does not delete the one the view made for itself, so that is
  // done by hand, after the exchange. The model has to be set first, because a selection model
  // fits only views of its own model.
  QItemSelectionModel* own = right_->selectionModel();
  right_->setSelectionModel(table_->selectionModel());
  delete own;
  right_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  right_->verticalScrollBar()->setTracking(table_->verticalScrollBar()->hasTracking());
  // The left pane is still the active one, and only the active pane follows the current cell.
  right_->setAutoScroll(false);
  right_->viewport()->installEventFilter(this);
  connectPane(right_, right_header_);
  ++redraw_off_;
  applyPaneGeometry(right_, right_header_);
  --redraw_off_;
  // The rows scroll together, on the right pane's vertical scroll bar.
  connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, right_->verticalScrollBar(),
          &QScrollBar::setValue);
  // The two connections form a ring that comes to rest by itself: a scroll bar signals only when
  // its value really changes.
  connect(right_->verticalScrollBar(), &QScrollBar::valueChanged, table_->verticalScrollBar(),
          &QScrollBar::setValue);
  // Nothing moves on the screen: the right pane goes on where the left one
  // ends.
  const int offset = table_->horizontalScrollBar()->value() - table_->viewport()->x();
  const int top = table_->verticalScrollBar()->value();
  // One vertical bar serves both panes, and it stands at the right pane.
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  panes_->setSplit(left_width);
  panes_->setPanes(table_, split_bar_, right_);
  split_bar_->show();
  right_->show();
  // A box in the middle of a drag must stay, since a hidden widget would lose the mouse;
  // splitHandleReleased hides it afterwards.
  if (!split_box_->dragging()) split_box_->hide();
  right_->doItemsLayout();  // the scroll ranges for the size it now has
  right_->horizontalScrollBar()->setValue(offset + right_->x());
  right_->verticalScrollBar()->setValue(top);
  return 1;
}

// Takes the right pane away and gives its room back to the left one. With `keep_right_place` the
// left pane goes on at the content the right one showed, otherwise at its own.
void DataWindow::unsplit(bool keep_right_place) {
  if (!right_) return;
  DwTable* gone = right_;
  const bool had_focus = gone->hasFocus();
  // Where the right pane's rows stand, as the left pane's offset.
  const int right_place =
      gone->horizontalScrollBar()->value() - gone->x() + table_->viewport()->x();
  // Cleared before anything is rearranged, so that methods called on the way see a single pane and
  // not one about to be deleted.
  right_ = nullptr;
  right_header_ = nullptr;
  setActivePane(table_);
  panes_->setPanes(table_);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  split_bar_->hide();
  split_box_->show();
  if (had_focus) table_->setFocus();
  // The shared selection model belongs to the left pane and outlives this; the scroll bar
  // connections end with the widget.
  delete gone;
  if (keep_right_place) {
    // The pane is wider now, so its scroll range has to be worked out anew before the offset is
    // set.
    table_->doItemsLayout();
    table_->horizontalScrollBar()->setValue(right_place);
  }
}

int DataWindow::splitPosition() const {
  return right_ ? panes_->leftWidth() : 0;
}

QTableView* DataWindow::leftPane() const {
  return table_;
}

QTableView* DataWindow::rightPane() const {
  return right_;
}

QWidget* DataWindow::splitBox() const {
  return split_box_;
}

QWidget* DataWindow::splitBar() const {
  return split_bar_;
}

// The furthest place the divider can take: panes 800 pixels wide with a bar of 6 leave 794. It
// needs the divider, so it may be called only while splitting is switched on.
int DataWindow::splitRoom() const {
  return panes_->width() - split_bar_->sizeHint().width();
}

void DataWindow::followSplitHandle(const DwSplitHandle* handle, int left, bool moved) {
  // A press without movement changes nothing.
  if (!moved) return;
  // The handle reports a screen position. The inner max keeps the upper bound from falling below 0
  // when the panes are narrower than the divider.
  const int x = std::clamp(panes_->mapFromGlobal(QPoint(left, 0)).x(), 0, std::max(0, splitRoom()));
  if (!right_) {
    // The split comes into being with the first movement that leaves the left edge.
    if (x > 0) setSplit(x);
    return;
  }
  // The divider takes the right pane's rows with it; while the box is
  // dragged out, the rows stay where they are and the divider moves over
  // them.
  const int was = right_->x();
  panes_->setSplit(x);
  if (handle == split_box_) {
    QScrollBar* bar = right_->horizontalScrollBar();
    // Scrolls by as much as the pane has moved: with the divider going from 200 to 230 the bar
    // gains 30, and the content stays where it was on the screen.
    bar->setValue(bar->value() + right_->x() - was);
  }
}

void DataWindow::splitHandleReleased(bool moved) {
  if (moved && right_) {
    // Let go at either edge, the divider removes the split.
    const int edge = split_box_->sizeHint().width() + 4;
    const int left = panes_->split();
    const int right = splitRoom() - left;
    if (left < edge)
      unsplit(true);
    else if (right < right_->verticalScrollBar()->sizeHint().width() + edge)
      unsplit();
  }
  // Settles the box at the end of a drag, when setSplit has left it showing.
  split_box_->setVisible(!right_);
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
  // A null text asks for the dialog, while an empty one is a criterion of its own and goes
  // straight to the report.
  if (!criteria.isNull()) return report_.SetSort(criteria);
  if (report_.definition().columns.empty()) return -1;
  // The dialog starts from the current sort; if it is cancelled, the result is -1 and the report
  // stays as it is.
  QString chosen = report_.sortCriteria();
  if (!DialogProvider::current().sortDialog(*this, chosen)) return -1;
  return report_.SetSort(chosenText(chosen));
}

int DataWindow::SetFilter(const QString& filter) {
  // Null and empty are told apart as in SetSort: null opens the filter dialog, preset with the
  // present filter.
  if (!filter.isNull()) return report_.SetFilter(filter);
  if (report_.definition().columns.empty()) return -1;
  QString chosen = report_.filterText();
  if (!DialogProvider::current().filterDialog(*this, chosen)) return -1;
  return report_.SetFilter(chosenText(chosen));
}

// -------------------------------------------------------------- drop-down

int DataWindow::showDropDown(long row, int display_index) {
  // Null for a column without a drop-down, which ends in -1 just like a row outside the report.
  DataWindowChild* child = report_.dropDownChild(display_index);
  if (!child || row < 1 || row > report_.RowCount()) return -1;
  // At most one list is open at a time, and it deletes itself on closing.
  if (popup_) popup_->close();
  auto* frame = new QFrame(this, Qt::Popup);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* lay = new QVBoxLayout(frame);
  lay->setContentsMargins(1, 1, 1, 1);
  auto* list = new DataWindow(frame);
  list->report_.setDefinition(child->definition(), child->sharedStore());
  list->setFrameShape(QFrame::NoFrame);
  lay->addWidget(list);
  // The row whose data column holds the cell's value is the current one.
  if (const long hit = report_.dropDownRow(row, display_index); hit > 0) list->ScrollToRow(hit);
  int width = 0;
  for (size_t i = 0; i < list->report_.displayColumns().size(); ++i)
    width += list->table_->columnWidth(static_cast<int>(i));
  DwTable* pane = activePane();
  const QRect cell = pane->visualRect(model_->index(static_cast<int>(row - 1), display_index));
  // Room for the columns, a scroll bar and the frame, but never narrower than the cell it hangs
  // from.
  width = std::max(width + pane->verticalScrollBar()->sizeHint().width() + 4, cell.width());
  // From 1 to 12 rows are shown: an empty list still gets the height of one row, and 40 rows are
  // cut to 12 and scroll.
  const int visible =
      static_cast<int>(std::min<long>(12, std::max<long>(1, list->report_.RowCount())));
  frame->resize(width, visible * list->rowPixelHeight() + list->headerPixelHeight() + 4);
  // A popup is placed in screen coordinates, here directly under the cell.
  frame->move(pane->viewport()->mapToGlobal(cell.bottomLeft()));
  frame->show();
  list->setFocus();
  popup_ = frame;
  return 1;
}

// ---------------------------------------------------------------- pointer

void DataWindow::mouseEventAt(QPoint pos, int kind) {
  // Stored before any event method runs, so that GetObjectAtPointer and GetBandAtPointer answer
  // for the place of this event even if the mouse has moved on.
  pointer_ = pos;
  const QString obj = objectAt(pos);
  // objectAt gives "name<tab>row"; an empty answer yields an empty name and row 0.
  const QString name = obj.section(u'\t', 0, 0);
  const long row = obj.section(u'\t', 1).toLong();
  const QString band = bandAt(pos).section(u'\t', 0, 0);
  // For header objects objectAt names the first visible row, but a click on the header is reported
  // with row 0.
  const long event_row = band == u"header" ? 0 : row;
  if (kind == 0 && event_row > 0 && band == u"detail") {
    const DwTable* pane = paneAt(pos);
    const QPoint vp = pane->viewport()->mapFrom(this, pos);
    const int col = pane->columnAt(vp.x());
    const QRect cell = pane->visualRect(model_->index(static_cast<int>(event_row - 1), col));
    // Only the last 16 pixels of a cell act as the drop-down button: with the right edge at 200
    // that is from 184 on. The list opens before clicked is called.
    if (report_.isDropDownColumn(col) && vp.x() >= cell.right() - 16) showDropDown(event_row, col);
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
  const Definition& def = report_.definition();
  const std::vector<DisplayColumn>& display = report_.displayColumns();
  const DwTable* table = paneAt(pos);
  const auto* header = static_cast<const DwHeader*>(table->horizontalHeader());
  const QPoint hp = header->mapFrom(this, pos);
  // The header is tested first; its objects are reported with the first visible row, as they have
  // no row of their own.
  if (header->isVisible() && header->rect().contains(hp)) {
    const long row = firstVisibleRow();
    // Lines first: they lie over the texts.
    for (const Object& o : def.objects) {
      if (o.type != ObjType::Line || o.band != Band::Header) continue;
      const QPointF a = header->unitsToPixels(o.x1, o.y1), b = header->unitsToPixels(o.x2, o.y2);
      const QPointF d = b - a, p = QPointF(hp) - a;
      // Finds the nearest point of the line: t runs from 0 at one end to 1 at the other, and is 0
      // for a line without length, which avoids dividing by 0.
      const double len2 = QPointF::dotProduct(d, d);
      const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p, d) / len2, 0.0, 1.0) : 0.0;
      const QPointF q = a + t * d - QPointF(hp);
      // Compares squares, so 4.0 means 2 pixels. For a line from (0,10) to (100,10), the pointer
      // at (50,11) is 1 away and hits, while (103,10) is 3 beyond the end and misses.
      if (QPointF::dotProduct(q, q) <= 4.0) return o.name + u'\t' + QString::number(row);
    }
    // A column without a header text has a negative header index and yields an empty answer.
    const int idx = header->logicalIndexAt(hp.x());
    if (idx >= 0 && static_cast<size_t>(idx) < display.size() &&
        display[static_cast<size_t>(idx)].header >= 0)
      return def.objects[static_cast<size_t>(display[static_cast<size_t>(idx)].header)].name +
             u'\t' + QString::number(row);
    return QString();
  }
  const QPoint vp = table->viewport()->mapFrom(this, pos);
  if (!table->viewport()->rect().contains(vp)) return QString();
  const int r = table->rowAt(vp.y());
  const int c = table->columnAt(vp.x());
  if (r < 0 || c < 0) return QString();
  return def.objects[static_cast<size_t>(display[static_cast<size_t>(c)].object)].name + u'\t' +
         QString::number(r + 1);
}

// Same search order as objectAt, but below the last row the band is still "detail", with row 0.
// Outside both areas the text is empty.
QString DataWindow::bandAt(QPoint pos) const {
  const DwTable* table = paneAt(pos);
  const QHeaderView* header = table->horizontalHeader();
  const QPoint hp = header->mapFrom(this, pos);
  if (header->isVisible() && header->rect().contains(hp))
    return QStringLiteral("header\t") + QString::number(firstVisibleRow());
  const QPoint vp = table->viewport()->mapFrom(this, pos);
  if (!table->viewport()->rect().contains(vp)) return QString();
  const int r = table->rowAt(vp.y());
  return QStringLiteral("detail\t") + QString::number(r < 0 ? 0 : r + 1);
}

QString DataWindow::GetObjectAtPointer() const {
  // The position of the last pointer event is preferred; a negative x means that there is none,
  // and the cursor is asked.
  const QPoint p = pointer_.x() >= 0 ? pointer_ : mapFromGlobal(QCursor::pos());
  return objectAt(p);
}

QString DataWindow::GetBandAtPointer() const {
  const QPoint p = pointer_.x() >= 0 ? pointer_ : mapFromGlobal(QCursor::pos());
  return bandAt(p);
}

int DataWindow::SetRedraw(bool redraw) {
  if (!redraw) {
    ++redraw_off_;
    table_->setUpdatesEnabled(false);
    if (right_) right_->setUpdatesEnabled(false);
  } else {
    // Set to 0 and not counted down: one SetRedraw(true) ends any number of SetRedraw(false)
    // calls. Repaints skipped in the meantime are made up for below.
    redraw_off_ = 0;
    table_->setUpdatesEnabled(true);
    if (right_) right_->setUpdatesEnabled(true);
    repaintPanes();
  }
  return 1;
}

// ----------------------------------------------------------------- pages

void DataWindow::pageShown(long page) {
  // A page of 0 or less means that the report has no page to go to, and the views stay as they
  // are.
  if (page <= 0) return;
  const long first = report_.pages().firstRowOfPage(page);
  if (!report_.definition().print.preview) {
    ScrollToRow(first);
    return;
  }
  // The table is not shown: only the current row follows the page.
  report_.SetRow(first);
  preview_->showTop();
  preview_->refresh();
}

long DataWindow::ScrollNextPage() {
  // The report decides which page comes next; pageShown then brings the view and the current row
  // there.
  const long page = report_.ScrollNextPage();
  pageShown(page);
  return page;
}

long DataWindow::ScrollPriorPage() {
  const long page = report_.ScrollPriorPage();
  pageShown(page);
  return page;
}

long DataWindow::ScrollToPage(long page) {
  // The page the report returns is the one shown and returned, and it need not be the one asked
  // for.
  const long shown = report_.ScrollToPage(page);
  pageShown(shown);
  return shown;
}

// Gives -1 without a printer or without pages, 0 when the file dialog is not confirmed, and
// otherwise the result of the job.
int DataWindow::Print(bool cancel_dialog) {
  // A copy, so the printer, paper and file read here stay the same although events are handled
  // while the pages print.
  const PrintSettings ps = report_.definition().print;
  const QString printer = ps.printer.isEmpty() ? defaultPrinter() : ps.printer;
  if (printer.isEmpty() || report_.printPages().empty()) return -1;
  const ReportPrintJob job(report_);
  PrintTarget target;
  target.file = ps.filename;
  // A PDF printer needs a file, and the user is asked only if the report names none.
  if (target.file.isEmpty() && platform::print::isPdfPrinter(printer)) {
    QString name = job.title();
    if (!name.isEmpty()) name += QStringLiteral(".pdf");
    if (platform::Ui::current().getFileSaveName(QStringLiteral("Print to File"), target.file, name,
                                                QStringLiteral("PDF"),
                                                QStringLiteral("PDF (*.PDF),*.PDF")) != 1)
      return 0;
  }
  target.layout = platform::print::pageLayout(printer, ps.paper_size, ps.orientation);
  // Without a file the pages go onto the printer itself.
  std::unique_ptr<QPrinter> device;
  if (target.file.isEmpty()) {
    device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setPrinterName(printer);
    // Coordinates then start at the edge of the paper and not at the printable area.
    device->setFullPage(true);
    device->setPageLayout(target.layout);
    device->setDocName(job.title());
    device->setCopyCount(1);  // the copies are in the page sequence
    target.printer = device.get();
  }

  // The cancel box: while the pages print, the event loop runs for it alone;
  // the other windows paint but take no input.
  std::unique_ptr<QProgressDialog> box;
  // Declared after the box, so it is destroyed first, while the box it refers to still exists.
  std::unique_ptr<platform::InputBlocker> blocker;
  ReportPrintJob::PageStep step;
  if (cancel_dialog) {
    box = std::make_unique<QProgressDialog>(QStringLiteral("Printing ") + job.title(),
                                            QStringLiteral("Cancel"), 0, 100, this);
    box->setWindowTitle(QStringLiteral("Print"));
    box->setWindowModality(Qt::WindowModal);
    // By default the box would wait some seconds to see whether it is worth showing.
    box->setMinimumDuration(0);
    box->setAutoClose(false);
    box->show();
    blocker = std::make_unique<platform::InputBlocker>(box.get(),
                                                       platform::InputBlocker::BoxInput::Taken);
    step = [&box](int64_t done, int64_t total) {
      // Percent done: 3 of 8 gives 37. The product is formed in 64 bits, and a total of 0 divides
      // by 1 instead.
      box->setValue(static_cast<int>(done * 100 / std::max<int64_t>(1, total)));
      QCoreApplication::processEvents();
      // Events were handled just before, so a press on Cancel is already known; false asks the job
      // to stop.
      return !box->wasCanceled();
    };
  }
  const int rc = job.print(target, step);
  // A result of 0 also drops what has already gone to the printer.
  if (rc == 0 && device) device->abort();
  return rc;
}

// ---------------------------------------------------------------- save-as

namespace {

// The types of the save-as dialog, in the order of its list: the text the
// list shows and the suffixes (the first is the one a name gets).
struct SaveAsChoice {
  SaveAsType type;
  const char* label;
  // A type with a single suffix has a null in the second place, which the loops skip.
  const char* suffixes[2];
};
// The order matters: saveAsFilter writes the list in it, and SaveAs uses the row the dialog
// returns as an index into it.
constexpr SaveAsChoice kSaveAsChoices[] = {
    {SaveAsType::Text, "Text with headers (*.txt)", {"txt", nullptr}},
    {SaveAsType::CSV, "CSV (*.csv)", {"csv", nullptr}},
    {SaveAsType::HTMLTable, "HTML Table (*.htm;*.html)", {"htm", "html"}},
    {SaveAsType::XML, "XML (*.xml)", {"xml", nullptr}},
    {SaveAsType::PSReport, "Powersoft Report (*.PSR)", {"psr", nullptr}},
};

// Ignores case, so "HTML" finds the HTML table. An unknown or missing suffix gives null.
const SaveAsChoice* choiceBySuffix(const QString& suffix) {
  for (const SaveAsChoice& c : kSaveAsChoices)
    for (const char* s : c.suffixes)
      if (s && suffix.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

}  // namespace

// Begins "Text with headers (*.txt),*.txt,CSV (*.csv),*.csv"; a type with two suffixes joins its
// patterns by a semicolon, as in "*.htm;*.html", since a comma would start a new entry.
QString DataWindow::saveAsFilter() {
  // "<label>,<patterns>" for each type, so that the type chosen is its row.
  QStringList items;
  for (const SaveAsChoice& c : kSaveAsChoices) {
    QStringList patterns;
    for (const char* s : c.suffixes)
      if (s) patterns << QStringLiteral("*.") + QLatin1String(s);
    items << QLatin1String(c.label) << patterns.join(u';');
  }
  return items.join(u',');
}

int DataWindow::SaveAs() {
  platform::Ui& ui = platform::Ui::current();
  QString pathname, filename = report_.dataObject().isEmpty()
                                   ? QString()
                                   : report_.dataObject() + QStringLiteral(".txt");
  SaveAsType type = SaveAsType::Text;
  while (true) {
    // Reset for each round, so that a type chosen earlier does not count when the dialog opens
    // again.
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
      // The suffix is added, not exchanged: "sales.txt" saved as CSV becomes "sales.txt.csv",
      // while "page.html" already fits its type and stays.
      if (choiceBySuffix(suffix) != choice) pathname += u'.' + QLatin1String(choice->suffixes[0]);
    } else {
      choice = choiceBySuffix(suffix);
    }
    type = choice ? choice->type : SaveAsType::Text;
    // A grid is never saved over a library file, nor through a link onto one.
    if (platform::os::isLibraryName(pathname) ||
        platform::os::isLibraryName(platform::os::writeTarget(pathname).path)) {
      ui.messageBox(QStringLiteral("Save As"), QStringLiteral("This File Suffix is not allowed"),
                    platform::Icon::StopSign);
      continue;
    }
    // Asked only now, with the suffix in place, so the question concerns the file really written.
    // No leads back to the dialog, and anything but Yes or No gives up with -1.
    if (QFileInfo::exists(pathname)) {
      const int answer =
          ui.messageBox(QStringLiteral("Save As"),
                        pathname + QStringLiteral(" already exists.\nDo you want to replace it?"),
                        platform::Icon::Question, platform::Buttons::YesNoCancel, 2);
      if (answer == 2) continue;
      if (answer != 1) return -1;
    }
    break;
  }
  const int rc = saveReport(report_, pathname, type, true);
  if (rc != 1)
    ui.messageBox(QStringLiteral("Save As"), QStringLiteral("Cannot write ") + pathname,
                  platform::Icon::StopSign);
  return rc;
}

// ----------------------------------------------------------------- events

void DataWindow::clicked(int, int, long, const QString&) {}
void DataWindow::doubleclicked(int, int, long, const QString&) {}
void DataWindow::rbuttondown(int, int, long, const QString&) {}
void DataWindow::getfocus() {}
void DataWindow::rowfocuschanged(long) {}
// Called after a change of the current cell and after a key the table has handled; does nothing
// here.
void DataWindow::editaction() {}
void DataWindow::dwnkey(int, unsigned) {}
void DataWindow::scrollvertical(int) {}
void DataWindow::dwnscrollhome() {}
void DataWindow::dwnscrollend() {}

// ---------------------------------------------------------- edit commands

int DataWindow::copy() {
  // Copies the text as displayed, not the stored value. Without a current cell the clipboard keeps
  // its content.
  const QModelIndex i = table_->currentIndex();
  if (!i.isValid()) return -1;
  QGuiApplication::clipboard()->setText(report_.displayText(i.row() + 1, i.column()));
  return 1;
}
int DataWindow::cut() {
  // Only copies; the cell keeps its value, just as paste, clear and undo below change nothing and
  // return 0.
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
  return gettext();
}
QString DataWindow::GetColumnName() const {
  const QModelIndex i = table_->currentIndex();
  const std::vector<DisplayColumn>& columns = report_.displayColumns();
  if (!i.isValid() || i.column() >= static_cast<int>(columns.size())) return QStringLiteral("");
  // A displayed column is not necessarily a data column: a negative index means that it shows
  // none, and the name is then empty.
  const int data_column = columns[static_cast<size_t>(i.column())].data_column;
  if (data_column < 0) return QStringLiteral("");
  return report_.definition().columns[static_cast<size_t>(data_column)].name;
}
QString DataWindow::gettext() const {
  const QModelIndex i = table_->currentIndex();
  return i.isValid() ? report_.displayText(i.row() + 1, i.column()) : QStringLiteral("");
}
int DataWindow::selecttext(long, long) {
  // The range is not used: the result tells only whether there is a current cell whose text
  // gettext can give.
  return table_->currentIndex().isValid() ? 1 : 0;
}

}  // namespace report::grid
