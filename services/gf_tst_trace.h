#pragma once
// The trace hook: receives diagnostic remarks and discards them.

#include <QString>

class QObject;

void gf_tst_trace(const QObject* apo_object, const QString& as_action, const QString& as_bemerkung);
