#include "views/w_s_filemon.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStringDecoder>
#include <QStyle>
#include <QVBoxLayout>
#include <cstring>

#include "platform/richedit/rich_edit.h"
#include "services/unv_filesystem.h"
#include "views/busy_load.h"
#include "views/open_sheet.h"
#include "views/udw_base.h"

namespace {

// The fields of a log line, in the order of the grid's columns; the eighth
// column, "object", has no field in the log.
constexpr int k_log_fields = 7;

// The file-monitor grid: a base grid that tells its sheet, by name, when it
// gets the focus and when its edit field is drawn, so that the Edit and Data
// items follow it.
class dw_filemon_grid : public udw_base {
 public:
  explicit dw_filemon_grid(QWidget* parent) : udw_base(parent) {
    setObjectName(QStringLiteral("dw_filemon"));
    setDataObject(QStringLiteral("dw_filemon"));
    // The user may split the rows into two panes that scroll sideways apart.
    setHSplitScroll(true);
  }
};

// The log's lines cut to their first k_log_fields fields, as text: UTF-8
// when the bytes are that, else Windows-1252. (A tab or a line break is one
// byte in both, never part of a longer character.)
QString log_text(QByteArray bytes) {
  QByteArray cut;
  qsizetype kept = 0;  // bytes before `kept` are in `cut` already, or need no cut
  const char* data = bytes.constData();
  for (qsizetype line = 0; line < bytes.size();) {
    const auto* eol = static_cast<const char*>(
        std::memchr(data + line, '\n', static_cast<size_t>(bytes.size() - line)));
    const qsizetype end = eol ? eol - data : bytes.size();
    // The tab behind the last field, if the line has one.
    const char* tab = nullptr;
    for (qsizetype from = line, field = 0; field < k_log_fields; ++field) {
      tab =
          static_cast<const char*>(std::memchr(data + from, '\t', static_cast<size_t>(end - from)));
      if (!tab) break;
      from = tab - data + 1;
    }
    if (tab) {
      cut.append(data + kept, tab - (data + kept));
      kept = end;
    }
    line = end + 1;
  }
  if (kept > 0) {
    cut.append(bytes.constData() + kept, bytes.size() - kept);
    bytes = std::move(cut);
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  text.resize(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i)
    text[i] = platform::ansiChar(static_cast<uint8_t>(bytes[i]));
  return text;
}

}  // namespace

w_s_filemon::w_s_filemon(QWidget* parent)
    : w_sheet({QStringLiteral("")}, parent), dw_filemon(new dw_filemon_grid(this)) {
  setObjectName(QStringLiteral("w_s_filemon"));
  setWindowTitle(QStringLiteral("Untitled"));
  setWindowIcon(
      QIcon::fromTheme(QStringLiteral("text-x-generic"),
                       QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView)));
  resize(1280, 720);
  // The grid fills the sheet from its top left corner.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(dw_filemon);
  inv_grid_services.emplace(*dw_filemon, grid_services::sort::none);
}

w_s_filemon* w_s_filemon::uf_open(const QString& as_filename, platform::mdi::Frame* frame) {
  return views::open_sheet<w_s_filemon>(
      frame, [&](w_s_filemon& sheet) { sheet.wf_load_file(as_filename); });
}

void w_s_filemon::wf_load_file(const QString& as_filename) {
  views::hourglass busy;
  {
    unv_filesystem filesystem;
    const QString copy = filesystem.uf_make_tempfile(as_filename, QStringLiteral(".TXT"));
    if (!copy.isEmpty()) {
      QFile file(copy);
      if (file.open(QIODevice::ReadOnly)) dw_filemon->ImportString(log_text(file.readAll()));
      file.close();
      filesystem.uf_delete_file(copy);
      setWindowTitle(QStringLiteral("FileMon: ") + as_filename);
    }
  }
  inv_pb_to_filemon.uf_populate(*dw_filemon);
}

void w_s_filemon::activate() {
  w_sheet::activate();
  if (!QApplication::focusWidget()) dw_filemon->setFocus();
}

int w_s_filemon::closequery() {
  return views::busy_running() ? 1 : 0;
}

void w_s_filemon::wf_close() {
  if (inv_grid_services) inv_grid_services->of_save();
  inv_grid_services.reset();
}
