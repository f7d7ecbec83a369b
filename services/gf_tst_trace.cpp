/*
 * An empty hook: the three arguments are only marked unused.
 */
#include "services/gf_tst_trace.h"

void gf_tst_trace(const QObject* apo_object, const QString& as_action,
                  const QString& as_bemerkung) {
  Q_UNUSED(apo_object);
  Q_UNUSED(as_action);
  Q_UNUSED(as_bemerkung);
}
