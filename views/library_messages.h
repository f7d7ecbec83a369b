#pragma once
// Messages the library sheets show about a load's result.

#include <QString>

class QObject;

namespace views {

// Tells the user that `path` is a library in the Unicode format of
// PowerBuilder 10 and later, which is not read. The message box opens once
// the current event's handler has returned to the event loop (never inside
// it, so never inside a socket's or a timer's signal); it is dropped when
// `context` is destroyed before.
void post_unicode_format_message(QObject* context, const QString& path);

}  // namespace views
