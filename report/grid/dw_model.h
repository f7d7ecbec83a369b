#pragma once
// The table model of a grid: the cells of a report computed on request from
// its rows (display format, code table, drop-down), with the definition's
// fonts, colours and alignment; never an item object per cell.

#include <QAbstractTableModel>

namespace report {
class Report;
}  // namespace report

namespace report::grid {

class DwModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // `control`'s palette resolves the definition's system colours.
  DwModel(const Report& report, const QWidget& control, QObject* parent);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void refresh();  // the rows, their order or the columns changed

 private:
  const Report& report_;
  const QWidget& control_;
};

}  // namespace report::grid
