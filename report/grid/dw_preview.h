#pragma once
// The print-preview view of a grid: the page the report shows, one sheet of
// its paper on a grey desk, painted by the same painter as the printed page
// (ReportPagePainter), at the preview zoom ("datawindow.print.preview.zoom")
// of the sheet's size on this screen, with rulers along its top and left
// edges while "datawindow.print.preview.rulers" is on. Page Up and Page Down
// (and the wheel beyond the ends of a page) ask for the page before or after,
// Home and End for the first and the last; the arrows scroll the sheet.

#include <QAbstractScrollArea>

namespace report {
class Report;
}  // namespace report

namespace report::grid {

class PreviewRuler;

class DwPreview : public QAbstractScrollArea {
  Q_OBJECT
 public:
  DwPreview(const Report& report, QWidget* parent);

  // Room around the sheet and the rulers' thickness, in pixels.
  static constexpr int kGap = 7;
  static constexpr int kRulerSize = 20;

  // Follows the report's page, zoom and rulers.
  void refresh();
  // Shows the top of the sheet (after a move to another page).
  void showTop();
  // The sheet in the viewport's coordinates.
  QRect paperRect() const;
  // The sheet's size on this screen at the preview zoom, in pixels.
  QSize paperPixels() const;
  bool rulersShown() const;

 signals:
  // A key pressed in the view (after the view has handled it).
  void keyPressed(int key, Qt::KeyboardModifiers modifiers);
  // -1 the page before, 1 the page after.
  void pageStep(int direction);
  // The first (false) or the last (true) page.
  void pageJump(bool last);
  void scrolledVertically(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  friend class PreviewRuler;
  void layoutView();

  const Report& report_;
  PreviewRuler* top_ruler_ = nullptr;
  PreviewRuler* left_ruler_ = nullptr;
};

}  // namespace report::grid
