#pragma once
// The Qt side of a grid: a table model over the row store (no item object per
// cell), the header that draws the header band (titles and the lines that a
// service creates there), the row header with the row focus indicator, and
// the table view.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <utility>

#include "platform/dw/dw_definition.h"

namespace platform::dw {

class DataWindow;

class DwModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DwModel(DataWindow* dw);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void refresh();  // the rows, their order or the columns changed

 private:
  DataWindow* dw_;
};

class DwHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit DwHeader(DataWindow* dw, QWidget* parent);
  QSize sizeHint() const override;
  // The title as the section of display column `logical` shows it at its
  // present width (cut off with an ellipsis when it does not fit).
  QString shownTitle(int logical) const;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  static std::pair<QRect, QString> titleLayout(const Object& hdr, const QRect& rect,
                                               const QFontMetrics& fm);
  DataWindow* dw_;
  int hover_ = -1;
};

class DwRowHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit DwRowHeader(DataWindow* dw, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  DataWindow* dw_;
};

class DwTable : public QTableView {
  Q_OBJECT
 public:
  explicit DwTable(DataWindow* dw);
  // Maps a position in header-band units to the header's pixels.
  QPointF headerUnitsToPixels(int x, int y) const;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DataWindow* dw_;
};

}  // namespace platform::dw
