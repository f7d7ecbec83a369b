#pragma once
// The grid control of the grid and report engine: a window onto one report
// (Report). A view derives from DataWindow (or places one) and works on the
// rows and the properties through its report (report()): the definition
// (setDataObject), the rows (SetRows with a RowBinder, ImportString /
// ImportFile), the values, the property language (Describe, Modify), sort and
// filter (SetSort/Sort, SetFilter/Filter), sharing (ShareData), the
// drop-down children (GetChild) and the pages. The control holds what takes
// a window: the table that shows the rows, the current row as the user moves
// it, the pointer answers, the edit commands, the drop-down lists, the split,
// the print-preview view, the sort, filter and save-as dialogs, and what a
// print asks the user (the print itself is ReportPrintJob's).
// Where the control's operation does more than the report's of the same name
// (SetSort and SetFilter open the dialogs, SetRow and the page moves move the
// view), a caller that has the control calls the control's. Rows and columns
// are 1-based as the engine counts them.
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

#include "report/grid/dw_dialogs.h"
#include "report/report.h"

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
  Q_PROPERTY(QString dataobject READ dataObjectProperty WRITE setDataObjectProperty)

 public:
  explicit DataWindow(QWidget* parent = nullptr);
  ~DataWindow() override;

  QString controlKind() const { return QStringLiteral("datawindow"); }

  // The report the control shows.
  Report& report() { return report_; }
  const Report& report() const { return report_; }

  // The control's name in its window (objectName) and the window that holds
  // it: the nearest ancestor whose class name begins with "w_", else the
  // parent widget.
  QString ClassName() const { return objectName(); }
  QWidget* GetParent() const;

  // --- the current row. SetRow makes a row the report's current row and the
  // view's, keeping the pane's place sideways; ScrollToRow also scrolls it to
  // the top. 1, or -1 for a row that does not exist.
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

  // --- sort and filter: the report's, and a null opens the sort (filter)
  // dialog, whose criteria then take effect at the next Sort (Filter).
  int SetSort(const QString& criteria);
  int SetFilter(const QString& filter);

  // --- the drop-down list of a drop-down column: the rows of its child grid,
  // opened under the cell (F4, Alt+Down, or a click on the cell's arrow).
  int showDropDown(long row, int display_index);
  QWidget* dropDownPopup() const { return popup_; }

  // --- save-as: asks for file and format: the type chosen in the dialog
  // (text with headers, CSV, HTML table, XML, report file) sets the format,
  // and a name without its suffix gets it; where the dialog names no type,
  // the name's suffix decides (.csv, .htm/.html, .xml, .psr, else text). The
  // save itself is saveReport (report_export.h).
  int SaveAs();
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

  // --- layout units to pixels, at the report's zoom
  int unitsToPixelsX(int units) const;
  int unitsToPixelsY(int units) const;
  int headerPixelHeight() const;
  int rowPixelHeight() const;

  // --- pages and printing
  // In print-preview mode: one page on or back; the page now first shown, -1
  // when there is no page to go to. The page's first row becomes the current
  // row.
  long ScrollNextPage();
  long ScrollPriorPage();
  // In print-preview mode: straight to a page (brought within the pages).
  long ScrollToPage(long page);
  // The print-preview view (shown while the report is in print-preview mode).
  DwPreview* previewView() const { return preview_; }
  // Prints the report with its print settings (ReportPrintJob): on
  // "datawindow.printer" (the default printer when it names none), or into
  // the PDF file that "datawindow.print.filename" names. What asks the user
  // is the control's: the PDF stand-in printer prints into a file only, and
  // without a file name the control asks for one ("Print to File"); with
  // `cancel_dialog` a box with a Cancel button stands while the pages print,
  // the only window that takes the user's input meanwhile, and Cancel stops
  // them. 1 printed; 0 cancelled (the file question or the box), nothing
  // printed or the file left as it was; -1 failed (no printer, no page
  // selected, the file or the printer refused).
  int Print(bool cancel_dialog);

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
  // The report's, relayed: after its Sort() re-ordered the rows, after its
  // Filter(), and a new zoom.
  void sortApplied();
  void filterApplied();
  void zoomChanged(int zoom);
  // The view's current row moved to another row.
  void rowFocusChanged(long row);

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

  QString dataObjectProperty() const { return report_.dataObject(); }
  void setDataObjectProperty(const QString& name) { report_.setDataObject(name); }
  void followLayout(LayoutChange change);
  // Repaints the panes and their headers.
  void repaintPanes();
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
  // The width of the panes less the divider's: what the left and the right
  // pane share while the table is split.
  int splitRoom() const;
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
