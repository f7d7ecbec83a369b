/*
 * Gives a drop-down child its rows, either a store of its own or one lent by a report; switching
 * goes through shareRows(), which also moves the signal connections.
 */
#include "report/report_child.h"

#include "report/report.h"

namespace report {

DataWindowChild::DataWindowChild(Definition def, QObject* parent)
    : QObject(parent), def_(std::move(def)) {
  own_ = std::make_shared<RowStore>(def_.columnTypes());
  shareRows(nullptr, nullptr);
}

void DataWindowChild::shareRows(std::shared_ptr<RowStore> store, Report* from) {
  // Otherwise changes in the store being left would still emit rowsChanged().
  for (auto& c : connections_) disconnect(c);
  connections_.clear();
  // A null store ends the sharing: the child's own rows, kept meanwhile, show again.
  store_ = store ? std::move(store) : own_;
  shared_from_ = store_ == own_ ? nullptr : from;
  RowStore* s = store_.get();
  connections_.push_back(connect(s, &RowStore::dataReset, this, &DataWindowChild::rowsChanged));
  connections_.push_back(connect(s, &RowStore::rowsAppended, this, &DataWindowChild::rowsChanged));
  connections_.push_back(connect(s, &RowStore::cellChanged, this, &DataWindowChild::rowsChanged));
  emit rowsChanged();
}

QString DataWindowChild::GetItemString(long row, const QString& column) const {
  const int c = def_.columnIndex(column);
  if (c < 0 || row < 1 || static_cast<size_t>(row) > store_->shownCount()) return {};
  // Rows count from 1 here, so row 3 reads shown index 2.
  const uint32_t r = store_->shownRow(static_cast<size_t>(row - 1));
  if (store_->isNull(r, c)) return {};
  if (store_->column(c).type == ColType::Char) return toQString(store_->text(r, c));
  return QString::number(store_->integer(r, c));
}

int DataWindowChild::takeRows(std::shared_ptr<RowStore> rows) {
  const auto types = def_.columnTypes();
  if (!rows || rows->columnCount() != static_cast<int>(types.size())) return -1;
  // Checked in full before own_ changes, so a refusal leaves the child as it was.
  for (size_t i = 0; i < types.size(); ++i)
    if (rows->column(static_cast<int>(i)).type != types[i].first) return -1;
  own_ = std::move(rows);
  shareRows(nullptr, nullptr);
  return 1;
}

long DataWindowChild::Reset() {
  // Borrowed rows are refused: emptying them would empty the lender's too.
  if (store_ != own_) return -1;
  own_->reset();
  return 1;
}

}  // namespace report
