#pragma once
// A drag from the desktop's file manager (or of text from another program)
// onto a widget, as Qt delivers it: the drag entering, moving, then the drop.

#include <QApplication>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace testing_support {

struct DropOutcome {
  bool drag_taken = false;
  bool drop_taken = false;
};

// A drag of `data` onto `target`: it enters, moves and is dropped.
inline DropOutcome dropData(QWidget* target, const QMimeData& data) {
  const QPoint at(5, 5);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  drop.ignore();
  QApplication::sendEvent(target, &drop);
  return {enter.isAccepted(), drop.isAccepted()};
}

// URLs as a file manager drags them (Qt carries them as text as well).
inline DropOutcome dropUrls(QWidget* target, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  return dropData(target, data);
}

inline QList<QUrl> fileUrls(const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  return urls;
}

}  // namespace testing_support
