/*
 * Opens sheets in an MDI area and lets tests run the events that follow.
 */
#include "tests/support/test_frame.h"

#include <QCoreApplication>

namespace testing_support {

TestFrame::TestFrame() {
  area = new QMdiArea;
  setCentralWidget(area);
  resize(1200, 800);
}

QWidget* TestFrame::activeSheet() const {
  QMdiSubWindow* sub = area->activeSubWindow();
  return sub ? sub->widget() : nullptr;
}

bool TestFrame::openSheet(QWidget* sheet) {
  // At the size the sheet was designed with, as the frame opens them.
  const QSize designed = sheet->size();
  QMdiSubWindow* sub = area->addSubWindow(sheet);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->show();
  // The difference is the subwindow's border and title: 600x400 in a frame adding 8x30 gives
  // 608x430.
  sub->resize(designed + (sub->size() - sheet->size()));
  area->setActiveSubWindow(sub);
  return true;
}

void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    // processEvents() alone can leave deferred deletions pending; repeating the pair catches
    // events posted by the round before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace testing_support
