#pragma once
// The grid control of the grid and report engine: a window onto one report
// (Report). A view derives from DataWindow (or places one), gives it a
// definition by name (setDataObject), binds rows (SetRows with a RowBinder,
// or ImportString / ImportFile), and talks to it in the engine's property
// language (Describe, Modify) and its operations (SetSort/Sort,
// SetFilter/Filter, SaveAs, ShareData, GetChild ...). The control hands
// these on to its report and adds what takes a window: the table that shows
// the rows, the current row as the user moves it, the pointer answers, the
// edit commands, the drop-down lists, and the sort, filter and save-as
// dialogs. Rows and columns are 1-based as the engine counts them.
//
// A null QString (QString()) stands for the engine's null argument: SetSort and
// SetFilter given a null open the engine's own sort and filter dialogs.
//
// The control answers "datawindow" as its kind (controlKind(), also the Qt
// property "controlKind"), which is how the edit commands tell a grid.
//
// While "datawindow.print.preview" is "yes" the control shows its report as
// it will print, one page at a time (DwPreview), in place of the table.
//
// With horizontal split scrolling on (setHSplitScroll) the user splits the
// table into a left and a right pane over the same rows (see "horizontal
// split scrolling" below).

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

#include "report/grid/dw_dialogs.h"
#include "report/report.h"
#include "report/report_export.h"

class QPainter;
class QPagedPaintDevice;
class QTableView;

namespace report::grid {

class DwModel;
class DwHeader;
class DwPanes;
class DwPreview;
class DwSplitHandle;
class DwTable;

enum class RowFocusIndicator { Off, FocusRect, Hand };

class DataWindow : public QFrame, private ReportHost {
  Q_OBJECT
  Q_PROPERTY(QString controlKind READ controlKind CONSTANT)
  Q_PROPERTY(QString dataobject READ dataObject WRITE setDataObjectProperty)

 public:
  explicit DataWindow(QWidget* parent = nullptr);
  ~DataWindow() override;

  QString controlKind() const { return QStringLiteral("datawindow"); }

  // The report the control shows.
  Report& report() { return report_; }
  const Report& report() const { return report_; }

  // --- definition
  // Loads the named definition (registry); 1, or -1 when there is none.
  int setDataObject(const QString& name) { return report_.setDataObject(name); }
  // A definition built from syntax text; 1, or -1 (`error` tells why).
  int Create(const QString& syntax, QString* error = nullptr) {
    return report_.Create(syntax, error);
  }
  QString dataObject() const { return report_.dataObject(); }
  const Definition& definition() const { return report_.definition(); }
  const std::vector<DisplayColumn>& displayColumns() const { return report_.displayColumns(); }
  // The control's name in its window (objectName) and the window that holds
  // it: the nearest ancestor whose class name begins with "w_", else the
  // parent widget.
  QString ClassName() const { return objectName(); }
  QWidget* GetParent() const;

  // --- rows
  RowStore& store() const { return report_.store(); }
  long RowCount() const { return report_.RowCount(); }
  long FilteredCount() const { return report_.FilteredCount(); }
  long Reset() { return report_.Reset(); }
  template <class Row>
  long SetRows(const std::vector<Row>& rows, const RowBinder<Row>& binder) {
    return report_.SetRows(rows, binder);
  }
  // Rows the grid keeps a share of instead of a copy (Report::SetRows).
  template <class Row>
  long SetRows(std::shared_ptr<const std::vector<Row>> rows, const RowBinder<Row>& binder) {
    return report_.SetRows(std::move(rows), binder);
  }
  // Tab-separated rows, one a line; field k to data column k. Returns the
  // number of rows imported, -1 for no rows, -2 for an empty text.
  long ImportString(const QString& text) { return report_.ImportString(text); }
  long ImportFile(const QString& path) { return report_.ImportFile(path); }
  long InsertRow(long before) { return report_.InsertRow(before); }

  QString GetItemString(long row, const QString& column) const {
    return report_.GetItemString(row, column);
  }
  QString GetItemString(long row, int column) const { return report_.GetItemString(row, column); }
  std::optional<double> GetItemNumber(long row, const QString& column) const {
    return report_.GetItemNumber(row, column);
  }
  std::optional<DateTime> GetItemDateTime(long row, const QString& column) const {
    return report_.GetItemDateTime(row, column);
  }
  std::optional<QTime> GetItemTime(long row, const QString& column) const {
    return report_.GetItemTime(row, column);
  }
  // What the cell shows (display format, code table, drop-down).
  QString displayText(long row, int column) const { return report_.displayText(row, column); }
  int SetItem(long row, const QString& column, const QString& value) {
    return report_.SetItem(row, column, value);
  }
  int SetItem(long row, const QString& column, double value) {
    return report_.SetItem(row, column, value);
  }
  int SetItemNull(long row, const QString& column) { return report_.SetItemNull(row, column); }

  long GetRow() const { return report_.GetRow(); }
  int SetRow(long row);
  int ScrollToRow(long row);
  long firstVisibleRow() const;
  int SetRowFocusIndicator(RowFocusIndicator indicator);

  // --- horizontal split scrolling. While it is on, the horizontal scroll
  // bar is always shown with a split box at its left end: dragging the box,
  // or a double-click on it, splits the table into a left and a right pane
  // over the same rows, each with its header and its horizontal scroll bar,
  // scrolled sideways apart; the rows scroll together, on the right pane's
  // vertical scroll bar. The divider between the panes moves the split;
  // dragged to either edge, or double-clicked, it removes the split. Both
  // panes are views of the one model: the current row and cell, the
  // selection, the column widths, the zoom, sort and filter are one, the row
  // focus indicator stands in the left pane, and the keys act in the pane
  // that has the focus.
  void setHSplitScroll(bool on);
  bool hSplitScroll() const { return hsplit_; }
  // Splits the table with a left pane `left_width` pixels wide (moves the
  // split when there is one); 0 or less removes the split. 1, or -1 while
  // split scrolling is off.
  int setSplit(int left_width);
  // The left pane's width while the table is split; 0 when it is not.
  int splitPosition() const;
  // The left pane (the only one while the table is not split) and the right
  // one (null while it is not split).
  QTableView* leftPane() const;
  QTableView* rightPane() const;
  // The split box and the divider (null while split scrolling is off).
  QWidget* splitBox() const;
  QWidget* splitBar() const;

  // --- properties
  QString Describe(const QString& request) const { return report_.Describe(request); }
  QString Modify(const QString& command) { return report_.Modify(command); }

  // --- sort and filter
  int SetSort(const QString& criteria);  // null: sort dialog
  int Sort() { return report_.Sort(); }
  int SetFilter(const QString& filter);  // null: filter dialog
  int Filter() { return report_.Filter(); }
  QString sortCriteria() const { return report_.sortCriteria(); }
  QString filterText() const { return report_.filterText(); }

  // --- data sharing and drop-downs
  int ShareData(DataWindow& secondary) { return report_.ShareData(secondary.report_); }
  int ShareData(DataWindowChild& child) { return report_.ShareData(child); }
  int ShareDataOff() { return report_.ShareDataOff(); }
  // Copies the rows shown (filtered ones left out), in their order, into
  // `target`, which must have the same data columns; its rows are replaced.
  // For the print preview's own report. 1, or -1 for another layout.
  int RowsCopyTo(DataWindow& target) const { return report_.RowsCopyTo(target.report_); }
  int GetChild(const QString& column, DataWindowChild*& child) {
    return report_.GetChild(column, child);
  }
  // The drop-down list of a drop-down column: the rows of its child grid,
  // opened under the cell (F4, Alt+Down, or a click on the cell's arrow).
  bool isDropDownColumn(int display_index) const { return report_.isDropDownColumn(display_index); }
  int showDropDown(long row, int display_index);
  QWidget* dropDownPopup() const { return popup_; }

  // --- save-as: without arguments asks for file and format: the type chosen
  // in the dialog (text with headers, CSV, HTML table, XML, report file)
  // sets the format, and a name without its suffix gets it; where the dialog
  // names no type, the name's suffix decides (.csv, .htm/.html, .xml, .psr,
  // else text).
  int SaveAs();
  int SaveAs(const QString& path, SaveAsType type, bool headers) {
    return saveReport(report_, path, type, headers);
  }
  static QString saveAsFilter();

  // --- pointer, redraw
  QString GetObjectAtPointer() const;
  QString GetBandAtPointer() const;
  QString objectAt(QPoint pos) const;  // pos in the control's coordinates
  QString bandAt(QPoint pos) const;
  // Positions of the last mouse event (the pointer while an event runs).
  void setPointerPosition(QPoint pos) { pointer_ = pos; }
  // A mouse event at `pos` (the control's coordinates): 0 press, 1
  // double-click, 2 right button; runs the matching event of the control.
  void mouseEventAt(QPoint pos, int kind);
  void focusReceived() { getfocus(); }
  int SetRedraw(bool redraw);

  // --- zoom, units
  int zoom() const { return report_.zoom(); }
  int unitsToPixelsX(int units) const;  // at the current zoom
  int unitsToPixelsY(int units) const;
  int headerPixelHeight() const;
  int rowPixelHeight() const;

  // --- printing
  long PageCount() const { return report_.PageCount(); }
  // In print-preview mode: one page on or back; the page now first shown, -1
  // when there is no page to go to. The page's first row becomes the current
  // row.
  long ScrollNextPage();
  long ScrollPriorPage();
  // In print-preview mode: straight to a page (brought within the pages).
  long ScrollToPage(long page);
  // The print-preview view (shown while the report is in print-preview mode).
  DwPreview* previewView() const { return preview_; }
  long currentPageFirstRow() const { return report_.currentPageFirstRow(); }
  long pageOfRow(long row) const { return report_.pageOfRow(row); }
  long rowsPerPage() const { return report_.pages().rowsPerPage(); }
  // Paints page `page` (1-based) into `target` (device pixels of the painter).
  void renderPage(QPainter& painter, const QRectF& target, long page) const;
  // Paints the pages that the print settings select (page range, even/odd,
  // copies, collation), one to a device page. -1 when no page is selected.
  int Print(QPagedPaintDevice& device) const;
  // Prints the report with its print settings: on "datawindow.printer" (the
  // default printer when it names none), or into the PDF file that
  // "datawindow.print.filename" names, which is written as every file of the
  // engine is (platform::os::openReplacement). The PDF stand-in printer
  // prints into a file only: without a file name it asks for one ("Print to
  // File"). With `cancel_dialog` a box with a Cancel button stands while the
  // pages print, and Cancel stops them. 1 printed; 0 cancelled (the file
  // question or the box), nothing printed or the file left as it was; -1
  // failed (no printer, no page selected, the file or the printer refused).
  int Print(bool cancel_dialog);
  std::vector<long> printPages() const {
    return report_.pages().selectedPages(report_.definition().print);
  }

  // --- the current cell and its edit field. The grid takes no edits: the
  // edit field of the current cell holds what the cell shows, and the edit
  // commands only copy.
  // The current column's name; empty when there is no current cell or it is
  // a computed field.
  Q_INVOKABLE QString GetColumnName() const;
  // The text of the current cell's edit field; empty without a current cell.
  Q_INVOKABLE QString gettext() const;
  Q_INVOKABLE int copy();
  Q_INVOKABLE int cut();
  Q_INVOKABLE int paste();
  Q_INVOKABLE int clear();
  Q_INVOKABLE int undo();
  Q_INVOKABLE bool canundo() const { return false; }
  Q_INVOKABLE QString selectedtext() const;
  Q_INVOKABLE int selecttext(long start, long length);

 signals:
  void sortApplied();    // after Sort() re-ordered the rows
  void filterApplied();  // after Filter()
  void rowFocusChanged(long row);
  void zoomChanged(int zoom);

 protected:
  // Events of the control, for views to override.
  virtual void clicked(int xpos, int ypos, long row, const QString& dwo);
  virtual void doubleclicked(int xpos, int ypos, long row, const QString& dwo);
  virtual void rbuttondown(int xpos, int ypos, long row, const QString& dwo);
  virtual void getfocus();
  virtual void rowfocuschanged(long currentrow);
  // The edit field of the current cell became active (the platform's
  // edit-colour message).
  virtual void editaction();
  // Notifications of the print-preview view: a key handled there, its
  // vertical scroll (also a page turned by the wheel), and a move to the
  // first or the last page.
  virtual void dwnkey(int key, unsigned keyflags);
  virtual void scrollvertical(int scrollpos);
  virtual void dwnscrollhome();
  virtual void dwnscrollend();

 private:
  // What the report asks of its window.
  long firstRowShown() const override { return firstVisibleRow(); }
  long lastRowShown() const override;
  QString defaultPrinter() const override;
  Paper paper(const PrintSettings& print) const override;

  void setDataObjectProperty(const QString& name) { setDataObject(name); }
  void followLayout(LayoutChange change);
  // Shows the table or the print-preview view as the print settings say.
  void followPreviewMode();
  // After a move to another page in print-preview mode.
  void pageShown(long page);
  void followRows();
  void applyGeometry();
  void columnResizedByUser(int display_index, int new_pixels);
  void cellActivated(long row);
  // Makes row `row` (1-based) the view's current row without selecting it.
  void placeCurrent(long row, int display_index);
  // What the user does in a pane and its header reaches the control.
  void connectPane(DwTable* table, DwHeader* header);
  // The pane under `pos` (the control's coordinates); the left one when
  // none is.
  DwTable* paneAt(QPoint pos) const;
  // The pane the keys and the commands act in: the one that had the focus
  // last.
  DwTable* activePane() const;
  void setActivePane(DwTable* pane);
  void applyPaneGeometry(DwTable* table, DwHeader* header);
  // A column's width, dragged in one pane, set in the other one.
  void matchColumnWidth(DwHeader* from, int display_index, int pixels);
  // The left pane alone again, at its place sideways, or at the place of
  // the right pane's rows (the divider let go at the left edge).
  void unsplit(bool keep_right_place = false);
  // A handle of the split dragged to `left` (global), or let go.
  void followSplitHandle(const DwSplitHandle* handle, int left, bool moved);
  void splitHandleReleased(bool moved);
  // A press in a pane makes it the active one before the pane handles it.
  bool eventFilter(QObject* watched, QEvent* event) override;

  Report report_;
  QPoint pointer_{-1, -1};
  int redraw_off_ = 0;

  DwTable* table_ = nullptr;
  DwModel* model_ = nullptr;
  DwHeader* header_ = nullptr;
  DwPreview* preview_ = nullptr;
  QPointer<QWidget> popup_;
  // Horizontal split scrolling: the area of the panes, the right pane and
  // its header while the table is split, the box and the divider.
  DwPanes* panes_ = nullptr;
  DwTable* right_ = nullptr;
  DwHeader* right_header_ = nullptr;
  DwTable* active_ = nullptr;
  DwSplitHandle* split_box_ = nullptr;
  DwSplitHandle* split_bar_ = nullptr;
  bool hsplit_ = false;
  // The printer's paper, worked out once per printer, paper and orientation.
  struct PaperCache {
    QString printer;
    int paper_size = -1, orientation = -1, generation = -1;
    Paper paper;
  };
  mutable PaperCache paper_cache_;
};

}  // namespace report::grid
