#include "shell/w_dde_client.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/instance/handover_channel.h"
#include "platform/ui/ui.h"

w_dde_client::w_dde_client(const QString& as_ddeappname, int wait_ms, QWidget* parent)
    : QWidget(parent), is_ddeappname_(as_ddeappname), wait_ms_(wait_ms) {
  setWindowTitle(QStringLiteral("DDE Client"));
}

QString w_dde_client::uf_execute_text(const QString& as_commandline) {
  QString name = as_commandline;
  // The quote rule of the open-file entry point comes first: a name in
  // quotes names the same file as without them.
  if (name.startsWith(QLatin1Char('\'')) || name.startsWith(QLatin1Char('"')))
    name = name.mid(1, std::max<qsizetype>(0, name.size() - 2));
  if (name.trimmed().isEmpty()) return QLatin1String("");
  // The running copy has its own current folder: the path travels absolute,
  // and between quotes so that blanks in it survive the parse.
  return QStringLiteral("FileOpen \"") + QFileInfo(name).absoluteFilePath() + QLatin1Char('"');
}

void w_dde_client::open(const QString& as_commandline) {
  const QString command = uf_execute_text(as_commandline);
  platform::HandOverChannel channel;
  if (channel.openChannel(is_ddeappname_, QStringLiteral("System"), wait_ms_) < 0) {
    platform::Ui::current().messageBox(
        QStringLiteral("DDE Client Error"),
        QStringLiteral("Error on Open Channel for <vendrak.is_ddeappname>!"));
    close();
    return;
  }
  const int result = channel.execRemote(command);
  if (result < 0)
    platform::Ui::current().messageBox(QStringLiteral("DDE Client Error"),
                                       QStringLiteral("ExecRemote ('") + command +
                                           QStringLiteral("') = ") + QString::number(result));
  channel.closeChannel();
  close();
}
