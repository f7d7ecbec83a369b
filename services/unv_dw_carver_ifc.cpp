#include "services/unv_dw_carver_ifc.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "platform/ui/ui.h"
#include "services/nvo_app.h"
#include "services/text_null.h"

namespace {

const QString kConfigTitle = QStringLiteral("DW Carver Config");

void warn(const QString& text) {
  platform::Ui::current().messageBox(kConfigTitle, text, platform::Icon::Information,
                                     platform::Buttons::OK, 1);
}

// A DataWindow name names a file inside the run's folder and nothing else.
bool isPlainName(const QString& name) {
  return !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/')) &&
         !name.contains(QLatin1Char(':')) && !name.contains(QLatin1String("..")) &&
         !name.contains(QChar(0));
}

// The tool's result as text: a byte-order mark decides when there is one,
// else UTF-8, else the bytes taken one by one (Latin-1).
QString decodeResult(const QByteArray& bytes) {
  if (auto encoding = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*encoding, QStringConverter::Flag::Default);
    return decoder.decode(bytes);
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  return text;
}

}  // namespace

unv_dw_carver_ifc::unv_dw_carver_ifc(QObject* parent)
    : QObject(parent), inv_runandwait(std::make_unique<n_runandwait>()) {}

unv_dw_carver_ifc::~unv_dw_carver_ifc() = default;

void unv_dw_carver_ifc::of_set_app_mgr(nvo_app* anv_app) {
  inv_app = anv_app;
}

void unv_dw_carver_ifc::ue_load_cfg() {
  if (!inv_app) return;
  is_filename =
      inv_app->uf_profilestring(ics_dw_carver_section, ics_dw_carver_location, QStringLiteral(""));
  is_temp =
      inv_app->uf_profilestring(ics_dw_carver_section, ics_dw_carver_tempdir, QStringLiteral(""));
  if (is_temp.isEmpty()) is_temp = inv_app->uf_get_vendrak_tempdir();
}

QString unv_dw_carver_ifc::of_output_folder() const {
  if (is_temp.endsWith(QLatin1Char('/'))) return is_temp;
  return is_temp + QLatin1Char('/');
}

int unv_dw_carver_ifc::of_get_dw_source(const QString& as_library, const QString& as_datawindow,
                                        QString& as_dwsyntax, const busy_wait& wait) {
  if (is_temp.isEmpty()) {
    warn(QStringLiteral("Temp Directory not set."));
  } else if (!QFileInfo(is_temp).isDir()) {
    warn(QStringLiteral("Temp Directory <") + is_temp + QStringLiteral(">not exists"));
  }
  if (is_filename.isEmpty() || !QFileInfo(is_filename).isFile())
    warn(QStringLiteral("DW_Carver.EXE not found"));

  as_dwsyntax = QStringLiteral("");
  if (!isPlainName(as_datawindow)) return 1;

  // The tool writes into a folder of this run's own (created private and
  // empty), so that no file from another run or another user is ever read
  // as this run's result.
  if (is_temp.isEmpty() || !QFileInfo(is_temp).isDir()) return 1;
  QTemporaryDir run_dir(of_output_folder() + QStringLiteral("vk-dwc-XXXXXX"));
  if (!run_dir.isValid()) return 1;
  const QString output_folder = run_dir.path() + QLatin1Char('/');
  const QString result_file = output_folder + as_datawindow + QStringLiteral(".srd");

  const QString program =
      is_filename.isEmpty() ? QString() : QFileInfo(is_filename).absoluteFilePath();
  const QStringList arguments = {
      QStringLiteral("-i"), as_library,    QStringLiteral("-dw"), as_datawindow,
      QStringLiteral("-o"), output_folder, QStringLiteral("-f"),  QStringLiteral("Export")};
  std::optional<int> rc;
  n_runandwait* runner = inv_runandwait.get();
  const int limit = il_run_limit_ms;
  const std::function<void()> run = [&rc, runner, &program, &arguments, limit] {
    rc = runner->of_run(program, arguments, n_runandwait::windowstate::hidden, limit);
  };
  if (wait)
    wait(run);
  else
    run();
  if (rc == -2) {
    platform::Ui::current().messageBox(
        kConfigTitle,
        QStringLiteral("DW_Carver.EXE was stopped: it had not ended after ") +
            QString::number(limit / 1000.0) + QStringLiteral(" s."),
        platform::Icon::Exclamation, platform::Buttons::OK, 1);
    return -1;
  }

  QFile result(result_file);
  if (result.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = result.readAll();
    result.close();
    as_dwsyntax = text_null::nonNull(decodeResult(bytes));
  }
  // The result file goes with the run's folder.
  QFile::remove(result_file);
  return 1;
}
