#include "platform/ui/file_drop.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <map>
#include <mutex>

namespace platform {

namespace {

// The open drops by handle.
class DropTable {
 public:
  DropHandle open(QStringList names) {
    std::lock_guard lock(mutex_);
    // A handle is neither 0 nor one still open, even when the counter wraps: after 4294967295 the
    // increment gives 0, which is skipped, and 1 is tried next.
    do {
      ++last_;
    } while (last_ == 0 || drops_.count(last_));
    drops_.emplace(last_, std::move(names));
    return last_;
  }
  QStringList names(DropHandle handle) {
    std::lock_guard lock(mutex_);
    const auto it = drops_.find(handle);
    return it == drops_.end() ? QStringList() : it->second;
  }
  void close(DropHandle handle) {
    std::lock_guard lock(mutex_);
    drops_.erase(handle);
  }

 private:
  std::mutex mutex_;
  DropHandle last_ = 0;
  std::map<DropHandle, QStringList> drops_;
};

DropTable& drops() {
  static DropTable table;
  return table;
}

QStringList localFiles(const QMimeData* data) {
  QStringList names;
  if (!data || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) names << url.toLocalFile();
  return names;
}

// FileDropFilter has no Q_OBJECT, so findChild can't tell it from a plain QObject by type; this
// name singles it out among the window's direct children.
const char* const kFilterName = "vendrak_file_drop";

// Takes the drops of files on its window (a child object of it) and on the
// window's children: it watches the drags of the whole application, since a
// child that takes drops itself (a text field, the editor) gets them before
// its window would. A drag without files goes on to such a child, which
// takes it as text; over the window itself it is refused.
class FileDropFilter : public QObject {
 public:
  explicit FileDropFilter(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QLatin1String(kFilterName));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
      return QObject::eventFilter(watched, event);
    if (!watched->isWidgetType() || !window_) return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target != window_ && !window_->isAncestorOf(target)) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    QStringList names = localFiles(drop->mimeData());
    if (names.isEmpty()) {
      if (target != window_) return false;
      drop->ignore();
      return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
      const DropHandle handle = drops().open(std::move(names));
      // The window hears of the drop once Qt's drop handler has returned:
      // what it opens may show messages of its own.
      QPointer<QObject> window = window_.data();
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [window, handle] {
            static const QByteArray event = QMetaObject::normalizedSignature("dropfiles(quint32)");
            const int index = window ? window->metaObject()->indexOfMethod(event.constData()) : -1;
            if (index < 0)
              dragFinish(handle);
            else
              window->metaObject()->method(index).invoke(window, Qt::DirectConnection,
                                                         Q_ARG(quint32, handle));
          },
          Qt::QueuedConnection);
    }
    return true;
  }

 private:
  QPointer<QWidget> window_;
};

FileDropFilter* filterOf(const QWidget* window) {
  return window ? window->findChild<FileDropFilter*>(QLatin1String(kFilterName),
                                                     Qt::FindDirectChildrenOnly)
                : nullptr;
}

}  // namespace

void dragAcceptFiles(QWidget* window, bool accept) {
  if (!window) return;
  FileDropFilter* filter = filterOf(window);
  if (accept && !filter) {
    if (QCoreApplication* app = QCoreApplication::instance())
      app->installEventFilter(new FileDropFilter(window));
  } else if (!accept && filter) {
    delete filter;  // which ends its watching
  }
  window->setAcceptDrops(accept);
}

// The filter alone isn't enough: setAcceptDrops(false) called elsewhere leaves it installed but
// stops the drops.
bool acceptsFiles(const QWidget* window) {
  return filterOf(window) && window->acceptDrops();
}

uint32_t dragQueryFileCount(DropHandle handle) {
  return static_cast<uint32_t>(drops().names(handle).size());
}

QString dragQueryFile(DropHandle handle, uint32_t index) {
  const QStringList names = drops().names(handle);
  return index < static_cast<uint32_t>(names.size()) ? names[static_cast<qsizetype>(index)]
                                                     : QString();
}

void dragFinish(DropHandle handle) {
  drops().close(handle);
}

}  // namespace platform
