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
  const int index = meta->indexOfMethod(signature.constData());
  if (index < 0) return {};
  QMetaMethod method = meta->method(index);
  if (method.methodType() != QMetaMethod::Method || method.access() != QMetaMethod::Public)
    return {};
  return method;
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
  QVariant value(type);
  method.invoke(receiver, Qt::DirectConnection, QGenericReturnArgument(type.name(), value.data()));
  if (result) *result = std::move(value);
  return 1;
}

}  // namespace platform
