#include "platform/ui/ui.h"

#include "platform/ui/qt_ui.h"

namespace platform {

namespace {
Ui* g_current = nullptr;
}

Ui& Ui::current() {
  if (g_current) return *g_current;
  static QtUi default_ui;
  return default_ui;
}

void Ui::setCurrent(Ui* ui) {
  g_current = ui;
}

QString toQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char(','));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i].trimmed();
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the parentheses of the label; keep the label
    // as the user sees it and make sure the patterns are there.
    if (label.contains(QLatin1Char('(')))
      label = label.left(label.indexOf(QLatin1Char('('))).trimmed();
    out << QStringLiteral("%1 (%2)").arg(label, patterns);
  }
  return out.join(QStringLiteral(";;"));
}

}  // namespace platform
