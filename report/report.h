#pragma once
// The report object of the grid and report engine: a definition and its rows,
// and all that the engine does with them without a window: the values and
// what the cells show for them, the current row, sort and filter, rows shared
// with other reports and with drop-down children, tab-separated import, the
// property language (Describe, Modify, Evaluate) and the pages. It needs Qt
// Core and Qt Gui only. The grid control (report::grid::DataWindow) shows one
// report, and its callers work on the report through it (report()); a report
// without a control serves as a data store.
//
// Rows and columns are 1-based as the engine counts them. The display
// columns (0-based) are the visible cells of the detail band in the order of
// their x positions, which is how a grid shows them.
//
// A null QString (QString()) stands for the engine's null argument. A report
// has no dialogs: SetSort and SetFilter refuse a null, which the control
// answers with its sort and filter dialogs. The control's SetSort, SetFilter,
// SetRow and page moves do more than the report's (they open its dialogs or
// move its view): a caller that has the control calls those.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <memory>
#include <optional>
#include <vector>

#include "report/report_binding.h"
#include "report/report_child.h"
#include "report/report_definition.h"
#include "report/report_file.h"
#include "report/report_pages.h"
#include "report/report_rowstore.h"
#include "report/report_sort.h"

namespace report {

// A visible cell of the detail band and its header text.
struct DisplayColumn {
  int object = -1;       // index into the definition's objects (Column or Compute)
  int header = -1;       // index of its "<name>_t" text, -1 when none
  int data_column = -1;  // 0-based data column, -1 for a computed field
};

// What a change of the definition asks of a view: a repaint, new sizes of
// the bands and columns, or new columns altogether.
enum class LayoutChange { Paint, Geometry, Columns };

// What a report asks of the control that shows it. Without a host (a data
// store, a test) every row counts as shown, there is no default printer and
// the pages are laid out on the locale's paper.
class ReportHost {
 public:
  // The rows at the top and at the bottom of the control's window (0 when
  // there is none).
  virtual long firstRowShown() const = 0;
  virtual long lastRowShown() const = 0;
  // The printer the report prints on when its print settings name none.
  virtual QString defaultPrinter() const = 0;
  // The paper of the printer the print settings name (or of the default
  // one), in their paper size and orientation.
  virtual Paper paper(const PrintSettings& print) const { return ReportPages::defaultPaper(print); }

 protected:
  ~ReportHost() = default;
};

class Report : public QObject {
  Q_OBJECT

 public:
  explicit Report(QObject* parent = nullptr);
  ~Report() override;
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // The control that shows the report (nullptr: none); not owned.
  void setHost(const ReportHost* host) { host_ = host; }

  // --- definition
  // Loads the named definition (registry) with empty rows of its own; a name
  // ending in ".psr" loads that report file (setContents); an empty name
  // leaves the report without a definition. 1, or -1 when there is none (the
  // report then stays as it was).
  int setDataObject(const QString& name);
  // A definition built from syntax text (report_syntax.h) with empty rows of
  // its own. 1, or -1 with the report unchanged and `error` telling why.
  int Create(const QString& syntax, QString* error = nullptr);
  // What a report file holds: its definition, rows, sort criteria and the
  // drop-down children's definitions and rows; shown in print-preview mode,
  // as report files always are, on the printer and into the print file the
  // report had (a file never names them). `name` becomes the data object.
  void setContents(ReportFile contents, const QString& name);
  // Takes a definition given as data. With `rows` (of the definition's
  // column types) the report shows those rows, else empty rows of its own.
  // 1, or -1 when `rows` do not fit the columns.
  int setDefinition(Definition def, std::shared_ptr<RowStore> rows = nullptr);
  QString dataObject() const { return dataobject_; }
  const Definition& definition() const { return def_; }
  const std::vector<DisplayColumn>& displayColumns() const { return display_; }
  int zoom() const { return def_.zoom; }
  // Makes the column of object `object` (its cell, or its title) `units`
  // wide, held within the bounds of "width" (0 to 32767): the cell and its
  // title (the cell "<name>" and the text "<name>_t") take the width, the
  // objects that stand behind the object's left edge move with its right
  // edge, lines within the column stay. Modify's "<column>.width" and a
  // column dragged in a view both come here. Tells the views to repaint
  // (outside Modify, which tells them once for all its commands).
  void setColumnWidth(int object, int units);

  // --- rows
  // The rows, column by column (shared with the reports that share them).
  // What is written into them directly reaches the report through the
  // store's signals.
  RowStore& store() const { return *store_; }
  long RowCount() const { return static_cast<long>(store_->shownCount()); }
  long FilteredCount() const { return static_cast<long>(store_->filteredCount()); }
  long Reset();
  template <class Row>
  long SetRows(const std::vector<Row>& rows, const RowBinder<Row>& binder) {
    if (!binder.fill(*store_, rows)) return -1;
    current_row_ = RowCount() > 0 ? 1 : 0;
    return static_cast<long>(rows.size());
  }
  // The same with rows the store keeps a share of instead of a copy (the
  // binder's field() columns read them in place): they must not change while
  // the store holds them, which it does until its rows are replaced or emptied.
  template <class Row>
  long SetRows(std::shared_ptr<const std::vector<Row>> rows, const RowBinder<Row>& binder) {
    const long count = rows ? static_cast<long>(rows->size()) : -1;
    if (!binder.share(*store_, std::move(rows))) return -1;
    current_row_ = RowCount() > 0 ? 1 : 0;
    return count;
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
  // What display column `column` shows in `row` (display format, code table,
  // drop-down).
  QString displayText(long row, int column) const;
  int SetItem(long row, const QString& column, const QString& value);
  int SetItem(long row, const QString& column, double value);
  int SetItemNull(long row, const QString& column);

  long GetRow() const { return current_row_; }
  int SetRow(long row);  // 1, or -1 for a row that does not exist

  // --- properties
  QString Describe(const QString& request) const;
  QString Modify(const QString& command);

  // --- sort and filter
  int SetSort(const QString& criteria);
  int Sort();
  int SetFilter(const QString& filter);
  int Filter();
  QString sortCriteria() const { return sort_text_; }
  QString filterText() const { return filter_text_; }

  // --- data sharing and drop-downs
  // `secondary` shows this report's rows (same data columns) until either
  // ends the sharing.
  int ShareData(Report& secondary);
  int ShareData(DataWindowChild& child);
  int ShareDataOff();
  // Copies the rows shown (filtered ones left out), in their order, into
  // `target`, which must have the same data columns; its rows are replaced.
  // 1, or -1 for another layout.
  int RowsCopyTo(Report& target) const;
  int GetChild(const QString& column, DataWindowChild*& child);
  // The drop-down child of data column `data_column` (0-based), nullptr when
  // it has none.
  DataWindowChild* childFor(int data_column) const;
  // The drop-down child of display column `display_index`, nullptr when the
  // column has none.
  DataWindowChild* dropDownChild(int display_index) const;
  bool isDropDownColumn(int display_index) const { return dropDownChild(display_index); }
  // The row of the drop-down list (1-based, in the list's order) that holds
  // the value of `row`'s cell in display column `display_index`; 0 when none.
  long dropDownRow(long row, int display_index) const;

  // --- pages
  // The pages of the rows shown, on the paper the print settings give.
  ReportPages pages() const;
  // That paper: the host's printer's, else the locale's.
  Paper paper() const;
  long PageCount() const { return pages().pageCount(); }
  // The pages a print takes by the print settings (page range, then even or
  // odd), in their order.
  std::vector<long> printPages() const { return pages().selectedPages(def_.print); }
  // The page that holds `row`; below 1: the page shown.
  long pageOfRow(long row) const;
  // The first row of the page shown: in print-preview mode the page the
  // report was scrolled to (else the page of the host's first row shown),
  // otherwise the host's first row shown.
  long currentPageFirstRow() const;
  // In print-preview mode: one page on or back; the page now shown, -1 when
  // there is no page to go to.
  long ScrollNextPage();
  long ScrollPriorPage();
  // In print-preview mode: straight to page `page`, which is brought within
  // the pages; the page now shown, -1 when there are no rows.
  long ScrollToPage(long page);

 signals:
  void rowsChanged();    // rows replaced, added, sorted or filtered
  void storeReplaced();  // the report shows another row store
  void valuesChanged();  // a value, or a drop-down list's rows, changed
  void layoutChanged(report::LayoutChange change);
  void zoomChanged(int zoom);
  void sortApplied();    // after Sort() re-ordered the rows
  void filterApplied();  // after Filter()

 private:
  // A new definition with its rows (nullptr: empty rows of its own) and the
  // drop-down children's (nullptr: from the registry, with empty rows).
  void load(Definition def, const QString& name, std::shared_ptr<RowStore> rows,
            std::vector<ReportFile::Child>* children = nullptr);
  void attachStore(std::shared_ptr<RowStore> store);
  void setStore(std::shared_ptr<RowStore> store);
  void createChildren(std::vector<ReportFile::Child>* given);
  void compileComputes();
  bool rebuildDisplay();  // true when other columns show
  int resolveColumn(const QString& name) const;
  long physicalRow(long row) const;  // -1 when out of range
  QString formatValue(const Object& obj, uint32_t phys, int data_column) const;
  std::unique_ptr<Expression> compile(const QString& text, QString* error) const;
  bool fitsColumns(const Definition& other) const;
  long firstRowShown() const;
  long lastRowShown() const;
  // The property language (report_properties.cpp).
  QString describeOne(const QString& path) const;
  QString evaluate(const QString& expr, long row) const;
  QString modifyOne(const QString& path, const QString& value);
  QString modifyCreate(const QString& spec);
  QString modifyDestroy(const QString& name);

  const ReportHost* host_ = nullptr;
  QString dataobject_;
  Definition def_;
  std::shared_ptr<RowStore> own_store_;
  std::shared_ptr<RowStore> store_;
  std::vector<QMetaObject::Connection> store_connections_;
  std::vector<QPointer<Report>> secondaries_;
  std::vector<QPointer<DataWindowChild>> shared_children_;
  QPointer<Report> primary_of_;
  std::vector<std::unique_ptr<DataWindowChild>> children_;  // one per data column with a drop-down
  std::vector<int> child_column_;
  std::vector<DisplayColumn> display_;
  std::vector<QString> display_names_;                 // of the display columns, to tell a change
  std::vector<std::unique_ptr<Expression>> computes_;  // per object index (computed fields)
  std::vector<SortKey> sort_keys_;
  QString sort_text_;
  QString filter_text_;
  int modifying_ = 0;  // inside Modify: it tells the views when it is done
  long current_row_ = 0;
  long page_first_row_ = 0;  // preview: the first row of the page shown
  QString date_format_, time_format_;
};

}  // namespace report
