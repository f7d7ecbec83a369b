/*
 * Answers both lookups from the running Qt application, the border from its style and the colours
 * from its palette. Each checks the application object first, and reports the setting as missing
 * when there is none of the needed kind.
 */
#include "platform/ui/system_settings.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace platform {

bool systemParametersInfo(unsigned action, unsigned, int& value, unsigned) {
  // Styles exist only with a QApplication; the colours below need no more than a QGuiApplication.
  if (action != SPI_GETBORDER || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return false;
  value = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  return true;
}

QString registryString(const QString& key, const QString& value_name) {
  if (key.compare(QLatin1String("hkey_current_user\\control panel\\colors"), Qt::CaseInsensitive) !=
          0 ||
      !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return QString();
  const QString name = value_name.toLower();
  const QPalette palette = QGuiApplication::palette();
  QColor c;
  if (name == u"buttonface")
    c = palette.color(QPalette::Button);
  else if (name == u"buttontext")
    c = palette.color(QPalette::ButtonText);
  else if (name == u"window")
    c = palette.color(QPalette::Base);
  else if (name == u"windowtext")
    c = palette.color(QPalette::WindowText);
  else
    return QString();
  // Decimal channels from 0 to 255, alpha dropped: pure red gives "255 0 0".
  return QStringLiteral("%1 %2 %3").arg(c.red()).arg(c.green()).arg(c.blue());
}

}  // namespace platform
