#pragma once
// The drop-down child of a report's column: a definition and a row store,
// which another report can share its rows with (Report::ShareData). The
// report of the column owns it and looks the column's values up in its rows.

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "report/report_definition.h"
#include "report/report_rowstore.h"

namespace report {

class Report;

class DataWindowChild : public QObject {
  Q_OBJECT
 public:
  explicit DataWindowChild(Definition def, QObject* parent = nullptr);

  const Definition& definition() const { return def_; }
  RowStore& store() const { return *store_; }
  std::shared_ptr<RowStore> sharedStore() const { return store_; }
  long RowCount() const { return static_cast<long>(store_->shownCount()); }
  QString GetItemString(long row, const QString& column) const;
  // Empties the child's own rows; -1 while it shows another report's rows.
  long Reset();
  // Makes `rows` (of the child's column types) its own rows, in place of
  // those it had; 1, or -1 when they do not fit its columns.
  int takeRows(std::shared_ptr<RowStore> rows);

  // Shows the rows of `store`, shared from `from`; a null store: the child's
  // own rows again.
  void shareRows(std::shared_ptr<RowStore> store, Report* from);
  Report* sharedFrom() const { return shared_from_; }

 signals:
  // The rows shown changed or were replaced: what the column shows follows.
  void rowsChanged();

 private:
  Definition def_;
  std::shared_ptr<RowStore> own_;
  std::shared_ptr<RowStore> store_;
  QPointer<Report> shared_from_;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace report
