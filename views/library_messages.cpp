/*
 * Queues a warning box on the event loop; the path is captured by value because the caller's
 * string may be gone by the time the box opens.
 */
#include "views/library_messages.h"

#include <QMetaObject>
#include <QObject>

#include "platform/ui/ui.h"

namespace views {

void post_unicode_format_message(QObject* context, const QString& path) {
  QMetaObject::invokeMethod(
      context,
      [path] {
        platform::Ui::current().messageBox(
            QStringLiteral("FileOpen"),
            path + QStringLiteral(" is a library in the Unicode format of PowerBuilder 10 and "
                                  "later, which Vendrak does not read."),
            platform::Icon::Exclamation);
      },
      Qt::QueuedConnection);
}

}  // namespace views
