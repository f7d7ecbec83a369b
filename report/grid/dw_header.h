#pragma once
// The headers of a grid: DwHeader draws the header band of a report (the
// titles with the definition's font and background, and the lines created in
// the band, such as the sort indicator) and tells its control about mouse
// events; DwRowHeader draws the row focus indicator, a hand pointing at the
// current row.

#include <QHeaderView>
#include <QPointF>
#include <utility>

namespace report {
class Report;
struct Object;
}  // namespace report

namespace report::grid {

class DwHeader : public QHeaderView {
  Q_OBJECT
 public:
  DwHeader(const Report& report, QWidget* parent);
  QSize sizeHint() const override;
  // The header band's height in pixels: the definition's at the zoom, and
  // never lower than the titles' font needs; 0 for a band of no height.
  int bandHeight() const;
  // The title as the section of display column `logical` shows it at its
  // present width (cut off with an ellipsis when it does not fit).
  QString shownTitle(int logical) const;
  // A position in header-band units as the header's pixels: x within the
  // section of the column that begins at or before it, so that a point
  // drawn beside a title stays beside it whatever the widths before it.
  QPointF unitsToPixels(int x, int y) const;

 signals:
  // A mouse event at `pos` (the header's coordinates): 0 press, 1
  // double-click away from a section's edge, 2 right button.
  void mouseEvent(QPoint pos, int kind);
  void pointerMoved(QPoint pos);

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
  const Report& report_;
  int hover_ = -1;
};

class DwRowHeader : public QHeaderView {
  Q_OBJECT
 public:
  DwRowHeader(const Report& report, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  const Report& report_;
};

}  // namespace report::grid
