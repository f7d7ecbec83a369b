/*
 * Answers a Qt view's questions about cells and titles by looking them up in the report at each
 * call, with no copy kept here. A model column indexes displayColumns(), whose entries point to
 * the cell and title objects in the definition. Call refresh() after the report's rows or columns
 * change, or views go on using old counts and indexes.
 */
#include "report/grid/dw_model.h"

#include <QWidget>

#include "report/report.h"

namespace report::grid {

// Both references are kept, so report and control must outlive the model.
DwModel::DwModel(const Report& report, const QWidget& control, QObject* parent)
    : QAbstractTableModel(parent), report_(report), control_(control) {}

int DwModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, hence 0 for a valid parent.
  return parent.isValid() ? 0 : static_cast<int>(report_.RowCount());
}

int DwModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(report_.displayColumns().size());
}

QVariant DwModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const DisplayColumn& dc = report_.displayColumns()[static_cast<size_t>(index.column())];
  const Object& obj = report_.definition().objects[static_cast<size_t>(dc.object)];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:  // the delegate shows it only where the cell cuts the text off
      // Report rows count from 1 and columns from 0: the model's row 0 is row 1 here.
      return report_.displayText(index.row() + 1, index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(toQtAlignment(obj.alignment) | Qt::AlignVCenter);
    case Qt::FontRole:
      return screenFont(obj.font, report_.zoom());
    case Qt::ForegroundRole: {
      const QColor c = toColor(obj.color, control_.palette());
      // An empty variant leaves the text colour to the view's palette.
      return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::BackgroundRole:
      if (obj.background_mode == 0 && !isTransparent(obj.background_color))
        return toColor(obj.background_color, control_.palette());
      return {};
    default:
      return {};
  }
}

QVariant DwModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
    return {};
  const auto& cols = report_.displayColumns();
  if (section < 0 || static_cast<size_t>(section) >= cols.size()) return {};
  const int h = cols[static_cast<size_t>(section)].header;
  return h < 0 ? QString() : report_.definition().objects[static_cast<size_t>(h)].text;
}

Qt::ItemFlags DwModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// A reset makes attached views drop their selection and current cell.
void DwModel::refresh() {
  beginResetModel();
  endResetModel();
}

}  // namespace report::grid
