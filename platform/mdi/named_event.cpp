/*
 * Finds a receiver's methods by name through Qt's meta-object system and invokes them, directly or
 * queued. Both eventMethod overloads accept only public methods that are neither signals nor
 * slots, and return an invalid QMetaMethod otherwise, which the callers turn into -1 or false. The
 * forms with an argument go through invokeWith, which converts the argument before the call. The
 * return code tells whether a method was found, not how its handler fared.
 */
#include "platform/mdi/named_event.h"

#include <QMetaMethod>
#include <QMetaObject>

namespace platform {

namespace {

// The event's method, or an invalid one.
QMetaMethod eventMethod(const QObject* receiver, const QString& name) {
  if (!receiver || name.isEmpty()) return {};
  const QByteArray signature = QMetaObject::normalizedSignature((name.toUtf8() + "()").constData());
  const QMetaObject* meta = receiver->metaObject();
  // indexOfMethod covers inherited methods too; "ue_reload" is looked up as "ue_reload()".
  const int index = meta->indexOfMethod(signature.constData());
  if (index < 0) return {};
  QMetaMethod method = meta->method(index);
  if (method.methodType() != QMetaMethod::Method || method.access() != QMetaMethod::Public)
    return {};
  return method;
}

// The one-argument event's method and its argument converted to the
// parameter's type; an invalid method when there is none.
QMetaMethod eventMethod(const QObject* receiver, const QString& name, QVariant& argument) {
  if (!receiver || name.isEmpty()) return {};
  const QByteArray wanted = name.toUtf8();
  const QMetaObject* meta = receiver->metaObject();
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() != QMetaMethod::Method || method.access() != QMetaMethod::Public ||
        method.parameterCount() != 1 || method.name() != wanted)
      continue;
    // The first match decides: when its conversion fails, later overloads are not tried. Indexes
    // start with the topmost ancestor's methods.
    if (!argument.convert(method.parameterMetaType(0))) return {};
    return method;
  }
  return {};
}

// The argument is taken as a copy, since the conversion changes it in place and the caller's value
// must stay as it was.
int invokeWith(QObject* receiver, const QString& name, QVariant argument, Qt::ConnectionType type) {
  const QMetaMethod method = eventMethod(receiver, name, argument);
  if (!method.isValid()) return -1;
  // After the conversion typeName is the parameter's type, as invoke requires; a queued call
  // copies the value, so the local may go.
  method.invoke(receiver, type, QGenericArgument(argument.typeName(), argument.constData()));
  return 1;
}

}  // namespace

bool hasEvent(const QObject* receiver, const QString& name) {
  return eventMethod(receiver, name).isValid();
}

int triggerEvent(QObject* receiver, const QString& name) {
  const QMetaMethod method = eventMethod(receiver, name);
  if (!method.isValid()) return -1;
  method.invoke(receiver, Qt::DirectConnection);
  return 1;
}

int postEvent(QObject* receiver, const QString& name) {
  const QMetaMethod method = eventMethod(receiver, name);
  if (!method.isValid()) return -1;
  method.invoke(receiver, Qt::QueuedConnection);
  return 1;
}

int callFunction(QObject* receiver, const QString& name, QVariant* result) {
  const QMetaMethod method = eventMethod(receiver, name);
  if (!method.isValid()) return -1;
  const QMetaType type = method.returnMetaType();
  if (!type.isValid() || type.id() == QMetaType::Void) {
    method.invoke(receiver, Qt::DirectConnection);
    if (result) *result = QVariant();
    return 1;
  }
  // A default-constructed value of the return type gives the call storage to write its result
  // into.
  QVariant value(type);
  method.invoke(receiver, Qt::DirectConnection, QGenericReturnArgument(type.name(), value.data()));
  if (result) *result = std::move(value);
  return 1;
}

int triggerEvent(QObject* receiver, const QString& name, const QVariant& argument) {
  return invokeWith(receiver, name, argument, Qt::DirectConnection);
}

int postEvent(QObject* receiver, const QString& name, const QVariant& argument) {
  return invokeWith(receiver, name, argument, Qt::QueuedConnection);
}

}  // namespace platform
