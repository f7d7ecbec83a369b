#pragma once
// The parts of a grid's horizontal split: DwPanes lays the rows out as one
// pane, or as a left pane, the divider and a right pane side by side;
// DwSplitHandle is the split box at the left end of the horizontal scroll bar
// and the divider between the panes. The control (DataWindow) makes and
// removes the second pane and follows the handles' signals.

#include <QPointer>
#include <QWidget>

namespace report::grid {

// A handle of the split, dragged sideways with the left button: the box at
// the left end of the horizontal scroll bar, or the divider between the
// panes. It tells where the pointer is while the button is held and when it
// is let go, and a double-click on it.
class DwSplitHandle : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Box, Bar };
  DwSplitHandle(Kind kind, QWidget* parent);
  Kind kind() const { return kind_; }
  QSize sizeHint() const override;
  // Whether the left button went down on the handle and is still held.
  bool dragging() const { return pressed_; }

 signals:
  // The pointer moved with the button held: `left` is where the handle's left
  // edge follows it, in global coordinates (the pointer less the point of the
  // handle where the button went down); `moved` once the pointer has gone
  // the start distance of a drag from where it went down.
  void dragged(int left, bool moved);
  void released(bool moved);
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Kind kind_;
  bool pressed_ = false;
  bool moved_ = false;
  int grab_x_ = 0;        // where in the handle the button went down
  int press_global_ = 0;  // and where on the screen
};

// The area of a grid's rows: the left pane alone, or the left pane as wide
// as the split says, the divider, and the right pane in the rest. In an area
// too narrow for the split the left pane is narrower, so that the right one
// keeps its smallest width; the split itself stays for when the area is
// widened again.
class DwPanes : public QWidget {
  Q_OBJECT
 public:
  explicit DwPanes(QWidget* parent);
  // The panes, children of this area: the left one, and the divider and the
  // right one (both null: one pane).
  void setPanes(QWidget* left, QWidget* bar = nullptr, QWidget* right = nullptr);
  // The left pane's width while there are two.
  void setSplit(int left_width);
  int split() const { return split_; }
  // The left pane's width as laid out now.
  int leftWidth() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutPanes();
  QPointer<QWidget> left_, bar_, right_;
  int split_ = 0;
};

}  // namespace report::grid
