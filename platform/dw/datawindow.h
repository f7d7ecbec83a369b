#pragma once
// The grid control of the grid and report engine. A view derives from
// DataWindow (or places one), gives it a definition by name (setDataObject),
// binds rows (SetRows with a RowBinder, or ImportString / ImportFile), and
// talks to it in the engine's property language (Describe, Modify) and its
// operations (SetSort/Sort, SetFilter/Filter, SaveAs, ShareData, GetChild ...).
// Rows and columns are 1-based as the engine counts them.
//
// A null QString (QString()) stands for the engine's null argument: SetSort and
// SetFilter given a null open the engine's own sort and filter dialogs.
//
// The control answers "datawindow" as its kind (controlKind(), also the Qt
// property "controlKind"), which is how the edit commands tell a grid.

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTime>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dw/dw_binding.h"
#include "platform/dw/dw_definition.h"
#include "platform/dw/dw_rowstore.h"
#include "platform/dw/dw_sort.h"

class QPainter;
class QPagedPaintDevice;

namespace platform::dw {

class DwModel;
class DwHeader;
class DwTable;
class DataWindow;
class Expression;

enum class SaveAsType { Text, CSV, HTMLTable, XML };
enum class RowFocusIndicator { Off, FocusRect, Hand };

// The drop-down child grid of a column: a definition and a row store, which a
// grid can share its rows with (ShareData). Owned by the grid of the column.
class DataWindowChild : public QObject {
  Q_OBJECT
 public:
  const Definition& definition() const { return def_; }
  RowStore& store() const { return *store_; }
  long RowCount() const { return static_cast<long>(store_->primary().size()); }
  QString GetItemString(long row, const QString& column) const;
  long Reset();

 private:
  friend class DataWindow;
  DataWindowChild(Definition def, QObject* parent);
  void setStore(std::shared_ptr<RowStore> store);
  Definition def_;
  std::shared_ptr<RowStore> own_;
  std::shared_ptr<RowStore> store_;
  QPointer<DataWindow> shared_from_;
  std::vector<QMetaObject::Connection> connections_;
};

// The engine's own sort and filter dialogs. Tests install a scripted provider.
class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  // Returns true with the new criteria / filter when the user confirms.
  virtual bool sortDialog(DataWindow& dw, QString& criteria) = 0;
  virtual bool filterDialog(DataWindow& dw, QString& filter) = 0;
  static DialogProvider& current();
  static void setCurrent(DialogProvider* provider);  // nullptr: the Qt dialogs
};

class DataWindow : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString controlKind READ controlKind CONSTANT)
  Q_PROPERTY(QString dataobject READ dataObject WRITE setDataObjectProperty)

 public:
  explicit DataWindow(QWidget* parent = nullptr);
  ~DataWindow() override;

  QString controlKind() const { return QStringLiteral("datawindow"); }

  // --- definition
  // Loads the named definition (registry); 1, or -1 when there is none.
  int setDataObject(const QString& name);
  QString dataObject() const { return dataobject_; }
  const Definition& definition() const { return def_; }
  // The control's name in its window (objectName) and the window that holds
  // it: the nearest ancestor whose class name begins with "w_", else the
  // parent widget.
  QString ClassName() const { return objectName(); }
  QWidget* GetParent() const;

  // --- rows
  long RowCount() const;
  long FilteredCount() const;
  long Reset();
  template <class Row>
  long SetRows(const std::vector<Row>& rows, const RowBinder<Row>& binder) {
    if (!binder.fill(*store_, rows)) return -1;
    afterRowsReplaced();
    return static_cast<long>(rows.size());
  }
  // Tab-separated rows, one a line; field k to data column k. Returns the
  // number of rows imported, -1 for no rows, -2 for an empty text.
  long ImportString(const QString& text);
  long ImportFile(const QString& path);  // -1 when the file cannot be read
  long InsertRow(long before);           // adds a row at the end (before is not used); its number

  QString GetItemString(long row, const QString& column) const;
  QString GetItemString(long row, int column) const;
  std::optional<double> GetItemNumber(long row, const QString& column) const;
  std::optional<DateTime> GetItemDateTime(long row, const QString& column) const;
  std::optional<QTime> GetItemTime(long row, const QString& column) const;
  // What the cell shows (display format, code table, drop-down).
  QString displayText(long row, int column) const;
  int SetItem(long row, const QString& column, const QString& value);
  int SetItem(long row, const QString& column, double value);
  int SetItemNull(long row, const QString& column);

  long GetRow() const { return current_row_; }
  int SetRow(long row);
  int ScrollToRow(long row);
  long firstVisibleRow() const;
  int SetRowFocusIndicator(RowFocusIndicator indicator);

  // --- properties
  QString Describe(const QString& request);
  QString Modify(const QString& command);

  // --- sort and filter
  int SetSort(const QString& criteria);  // null: sort dialog
  int Sort();
  int SetFilter(const QString& filter);  // null: filter dialog
  int Filter();
  QString sortCriteria() const { return sort_text_; }
  QString filterText() const { return filter_text_; }

  // --- data sharing and drop-downs
  int ShareData(DataWindow& secondary);
  int ShareData(DataWindowChild& child);
  int ShareDataOff();
  // Copies the rows shown (filtered ones left out), in their order, into
  // `target`, which must have the same data columns; its rows are replaced.
  // For the print preview's own report. 1, or -1 for another layout.
  int RowsCopyTo(DataWindow& target) const;
  int GetChild(const QString& column, DataWindowChild*& child);

  // --- save-as: without arguments asks for file and format (by extension:
  // .csv, .htm/.html, .xml, else tab-separated text with headers).
  int SaveAs();
  int SaveAs(const QString& path, SaveAsType type, bool headers);
  static QString saveAsFilter();

  // --- pointer, redraw
  QString GetObjectAtPointer() const;
  QString GetBandAtPointer() const;
  QString objectAt(QPoint pos) const;  // pos in the control's coordinates
  QString bandAt(QPoint pos) const;
  // Positions of the last mouse event (the pointer while an event runs).
  void setPointerPosition(QPoint pos) { pointer_ = pos; }
  int SetRedraw(bool redraw);

  // --- zoom, units
  int zoom() const { return def_.zoom; }
  int unitsToPixelsX(int units) const;  // at the current zoom
  int unitsToPixelsY(int units) const;
  int headerPixelHeight() const;
  int rowPixelHeight() const;

  // --- printing
  long PageCount() const;
  // In print-preview mode: one page on or back; the page now first shown, -1
  // when there is no page to go to.
  long ScrollNextPage();
  long ScrollPriorPage();
  long currentPageFirstRow() const;
  long pageOfRow(long row) const;
  long rowsPerPage() const;
  // Paints page `page` (1-based) into `target` (device pixels of the painter).
  void renderPage(QPainter& painter, const QRectF& target, long page) const;
  // Paints the pages that the print settings select (page range, even/odd,
  // copies, collation), one to a device page. -1 when no page is selected.
  int Print(QPagedPaintDevice& device) const;
  std::vector<long> printPages() const;

  // --- edit commands on the current cell (the grid is read-only)
  Q_INVOKABLE int copy();
  Q_INVOKABLE int cut();
  Q_INVOKABLE int paste();
  Q_INVOKABLE int clear();
  Q_INVOKABLE int undo();
  Q_INVOKABLE bool canundo() const { return false; }
  Q_INVOKABLE QString selectedtext() const;
  Q_INVOKABLE int selecttext(long start, long length);

  // --- internals shared with the model and header
  struct DisplayColumn {
    int object = -1;       // index into def_.objects (Column or Compute)
    int header = -1;       // index of its "<name>_t" text, -1 when none
    int data_column = -1;  // 0-based data column, -1 for a computed field
  };
  const std::vector<DisplayColumn>& displayColumns() const { return display_; }
  RowStore& store() const { return *store_; }
  std::shared_ptr<RowStore> sharedStore() const { return store_; }
  void columnResizedByUser(int display_index, int new_pixels);
  void cellActivated(long row, int display_index);
  void mouseEventAt(QPoint pos_in_control, int kind);  // 0 press, 1 double, 2 right
  void focusReceived();
  // The drop-down list of a drop-down column: the rows of its child grid,
  // opened under the cell (F4, Alt+Down, or a click on the cell's arrow).
  bool isDropDownColumn(int display_index) const;
  int showDropDown(long row, int display_index);
  QWidget* dropDownPopup() const { return popup_; }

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

 private:
  void setDataObjectProperty(const QString& name) { setDataObject(name); }
  void applyDefinition();
  void rebuildDisplay();
  void applyGeometry();
  void afterRowsReplaced();
  void connectStore();
  void setStore(std::shared_ptr<RowStore> store);
  int resolveColumn(const QString& name) const;
  long physicalRow(long row) const;  // -1 when out of range
  // Makes row `row` (1-based) the view's current row without selecting it.
  void placeCurrent(long row, int display_index);
  QString describeOne(const QString& path);
  QString modifyOne(const QString& path, const QString& value);
  QString modifyCreate(const QString& spec);
  QString modifyDestroy(const QString& name);
  QString evaluate(const QString& expr, long row);
  void applyZoom(int zoom);
  DataWindowChild* childFor(int data_column) const;
  QString formatValue(const Object& obj, uint32_t phys, int data_column) const;
  std::unique_ptr<Expression> compile(const QString& text, QString* error) const;
  QString exportText(SaveAsType type, bool headers) const;

  friend class DwModel;
  friend class DwHeader;
  friend class DwTable;
  friend class DataWindowChild;

  QString dataobject_;
  Definition def_;
  std::shared_ptr<RowStore> own_store_;
  std::shared_ptr<RowStore> store_;
  std::vector<QPointer<DataWindow>> secondaries_;
  std::vector<QPointer<DataWindowChild>> shared_children_;
  QPointer<DataWindow> primary_of_;
  std::vector<std::unique_ptr<DataWindowChild>> children_;  // one per data column with a drop-down
  std::vector<int> child_column_;
  std::vector<DisplayColumn> display_;
  std::vector<QString> display_names_;
  std::vector<SortKey> sort_keys_;
  QString sort_text_;
  QString filter_text_;
  std::vector<std::unique_ptr<Expression>> computes_;  // per object index (computed fields)
  long current_row_ = 0;
  long page_first_row_ = 0;  // preview: the first row of the page shown
  QPoint pointer_{-1, -1};
  int redraw_off_ = 0;
  RowFocusIndicator indicator_ = RowFocusIndicator::Off;
  QString date_format_, time_format_;
  std::vector<QMetaObject::Connection> store_connections_;

  DwTable* table_ = nullptr;
  DwModel* model_ = nullptr;
  DwHeader* header_ = nullptr;
  QPointer<QWidget> popup_;
};

}  // namespace platform::dw
