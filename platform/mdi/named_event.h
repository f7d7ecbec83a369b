#pragma once
// User events raised by name, and a control's functions called by name. An
// event (or such a function) is a public Q_INVOKABLE member without
// arguments of the receiver's class or one of its ancestors (ue_reload,
// ue_saveas, cut, canundo ...). Qt's own slots (close, show, update ...) are
// never events: only Q_INVOKABLE members count, so a name coming from a menu
// tag cannot reach them.

#include <QObject>
#include <QString>
#include <QVariant>

namespace platform {

// True when `receiver` (not null) declares the event `name`.
bool hasEvent(const QObject* receiver, const QString& name);

// Runs the event now. 1 when the receiver's class or an ancestor declares it
// (the handler has then run to its end; its own result plays no part), -1
// when it declares none or the receiver is null.
int triggerEvent(QObject* receiver, const QString& name);

// Queues the event to run after the current handler has returned to the
// event loop. 1 when it is declared (and queued), -1 otherwise. A receiver
// destroyed before the event runs simply does not get it.
int postEvent(QObject* receiver, const QString& name);

// Calls the function `name` now, as triggerEvent runs an event, and keeps
// what it returned in `result` (when given): the function's own value, an
// invalid QVariant for a function without one. 1 when the receiver declares
// it, -1 otherwise (`result` is then left alone).
int callFunction(QObject* receiver, const QString& name, QVariant* result = nullptr);

// The same for an event with one argument: a public Q_INVOKABLE member of
// that name with one parameter, to whose type `argument` converts (a number
// to an int, a bool, a text). -1 when there is none or the argument does not
// convert.
int triggerEvent(QObject* receiver, const QString& name, const QVariant& argument);
int postEvent(QObject* receiver, const QString& name, const QVariant& argument);

}  // namespace platform
