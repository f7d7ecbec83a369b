#pragma once
// The table view of a grid over a report's model: fixed row height, the Tab
// key and the arrows stop only in columns with a tab order, F4 or Alt+Down
// asks for a drop-down column's list, and a drop-down column shows its arrow
// in the current row. What the user does reaches the control as signals.

#include <QTableView>

namespace report {
class Report;
}  // namespace report

namespace report::grid {

class DwTable : public QTableView {
  Q_OBJECT
 public:
  DwTable(const Report& report, QWidget* parent);

 signals:
  // A mouse event at `pos` (the viewport's coordinates): 0 press, 1
  // double-click, 2 right button.
  void mouseEvent(QPoint pos, int kind);
  void pointerMoved(QPoint pos);
  void focusEntered();
  // The view's current cell moved to `row` (1-based).
  void currentCellChanged(long row, int column);
  void dropDownRequested(long row, int column);
  // A key was handled in the current cell.
  void keyHandled();

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const Report& report_;
};

}  // namespace report::grid
