/*
 * Two QObject classes whose members mostly count their own runs, so that a test can tell which one
 * a call by name reached. The derived class inherits the base's events, which lets the search
 * through ancestors be tried, and a_slot is there to be refused.
 */
#pragma once
// Receivers for the named-event tests.

#include <QObject>
#include <QString>
#include <cstdint>

class named_event_base : public QObject {
  Q_OBJECT

 public:
  Q_INVOKABLE void ue_inherited() { ++inherited; }
  Q_INVOKABLE int ue_with_result() {
    ++with_result;
    return 0;  // an event's own result plays no part
  }
  Q_INVOKABLE void ue_with_argument(int value) {
    ++with_argument;
    argument = value;
  }
  int inherited = 0;
  int with_result = 0;
  int with_argument = 0;
  int argument = 0;

 public slots:
  void a_slot() { ++slots_run; }

 public:
  int slots_run = 0;
};

class named_event_derived : public named_event_base {
  Q_OBJECT

 public:
  Q_INVOKABLE void ue_own() { ++own; }
  Q_INVOKABLE int16_t undo() { return -1; }
  Q_INVOKABLE QString selectedtext() const { return QStringLiteral("picked"); }
  Q_INVOKABLE bool canundo() const { return true; }
  int own = 0;
};
