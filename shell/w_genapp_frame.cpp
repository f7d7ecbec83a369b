#include "shell/w_genapp_frame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "controls/w_blockdump.h"
#include "platform/mdi/named_event.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "shell/m_frame.h"
#include "shell/nvo_dde_conversion.h"
#include "shell/unv_mnu_srv.h"
#include "shell/vendrak.h"
#include "views/w_s_library_dump.h"

w_genapp_frame::w_genapp_frame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("w_genapp_frame"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Vendrak"));
  // An MDI frame with microhelp, for window placement.
  setProperty("vendrak_windowtype", 5);
  mdi_1 = new QMdiArea(this);
  mdi_1->setObjectName(QStringLiteral("mdi_1"));
  mdi_1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_1->setBackground(palette().brush(QPalette::Dark));
  setCentralWidget(mdi_1);
  statusBar()->setSizeGripEnabled(true);
  menu_ = new m_frame(this);
  // The normal (not maximized) placement.
  setGeometry(56, 33, 1280, 800);
  connect(mdi_1, &QMdiArea::subWindowActivated, this, &w_genapp_frame::sheet_activated);
  connect(&dde_server_, &platform::HandOverServer::remoteExec, this, &w_genapp_frame::remoteexec);
}

w_genapp_frame::~w_genapp_frame() {
  if (platform::mdi::frame() == this) platform::mdi::setFrame(nullptr);
  if (gw_frame == this) gw_frame = nullptr;
}

bool w_genapp_frame::open(const QString& as_ddeappname, const QString& as_filename) {
  is_ddeappname_ = as_ddeappname;
  invo_dde_conversion = std::make_unique<nvo_dde_conversion>();
  if (dde_server_.startServer(as_ddeappname, QStringLiteral("System"),
                              QStringLiteral("FileOpen")) != 1) {
    platform::Ui::current().messageBox(QStringLiteral("Vendrak - DDE"),
                                       QStringLiteral("StartServer DDE Failed"));
    close();
    return false;
  }
  platform::mdi::setFrame(this);
  unv_frame_ifc::uf_register(this);
  if (gnv_mnu_srv) gnv_mnu_srv->uf_set_frame(this);
  // The block dump window subscribes nothing: while it is active every
  // subscribable item is off; when it goes, the items follow the focus.
  w_blockdump::menu_routing.ue_activate = [] {
    if (gnv_mnu_srv) gnv_mnu_srv->uf_change_by_subscription({});
  };
  w_blockdump::menu_routing.ue_control_getfocus = [] {
    if (gnv_mnu_srv) gnv_mnu_srv->ue_control_getfocus();
  };
  if (!as_filename.isEmpty()) wf_open_file(as_filename);
  return true;
}

w_genapp_frame::sheet_kind w_genapp_frame::wf_sheet_kind(const QString& as_filename) {
  // Only blanks are trimmed: a tab or a line break ends the name as any
  // other character does.
  QString name = as_filename.toLower();
  qsizetype first = 0;
  while (first < name.size() && name[first] == QLatin1Char(' ')) ++first;
  qsizetype last = name.size();
  while (last > first && name[last - 1] == QLatin1Char(' ')) --last;
  const QString key = name.mid(first, last - first).right(4);
  if (key == QLatin1String(".pbl") || key == QLatin1String(".pbd") ||
      key == QLatin1String(".dll") || key == QLatin1String(".exe"))
    return sheet_kind::library_dump;
  if (key == QLatin1String(".fil") || key == QLatin1String(".log")) return sheet_kind::filemon;
  return sheet_kind::notepad;
}

void w_genapp_frame::wf_open_file(QString as_filename) {
  if (as_filename.startsWith(QLatin1Char('\'')) || as_filename.startsWith(QLatin1Char('"')))
    as_filename = as_filename.mid(1, std::max<qsizetype>(0, as_filename.size() - 2));
  switch (wf_sheet_kind(as_filename)) {
    case sheet_kind::library_dump:
      wf_open_library_dump(as_filename);
      break;
    case sheet_kind::filemon:
      wf_open_filemon(as_filename);
      break;
    case sheet_kind::notepad:
      wf_open_notepad(as_filename);
      break;
  }
}

void w_genapp_frame::wf_open_library_dump(const QString& as_filename) {
  auto* sheet = new w_s_library_dump();
  if (openSheet(sheet)) sheet->wf_set_filename(as_filename);
}

void w_genapp_frame::wf_open_filemon(const QString& as_filename) {
  // Hook: the file-monitor sheet (w_s_filemon, wf_load_file) comes with the
  // file-monitor views; until then a log opens nothing.
  Q_UNUSED(as_filename);
}

void w_genapp_frame::wf_open_notepad(const QString& as_filename) {
  // Hook: the text editor sheet (w_lib_notepad, wf_load) comes with the text
  // editor; until then other files open nothing.
  Q_UNUSED(as_filename);
}

void w_genapp_frame::wf_open_new_text() {
  // Hook: File > New opens an empty w_lib_notepad once the text editor exists.
}

void w_genapp_frame::wf_open_preferences() {
  // Hook: Tools > Preferences opens w_lib_app_preferences once it exists.
}

void w_genapp_frame::wf_open_about() {
  // Hook: Help > About opens w_genapp_about once it exists.
}

QWidget* w_genapp_frame::activeSheet() const {
  QMdiSubWindow* window = mdi_1->currentSubWindow();
  if (window && !window->isHidden() && window->widget()) return window->widget();
  // The current sheet window is closing: the one active before it.
  const QList<QMdiSubWindow*> windows = mdi_1->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (!(*it)->isHidden() && (*it)->widget()) return (*it)->widget();
  return nullptr;
}

bool w_genapp_frame::openSheet(QWidget* sheet) {
  if (!sheet) return false;
  // The sheet opens at the size it was designed with.
  const QSize designed = sheet->testAttribute(Qt::WA_Resized) ? sheet->size() : sheet->sizeHint();
  QMdiSubWindow* window = mdi_1->addSubWindow(sheet);
  if (!window) {
    delete sheet;
    return false;
  }
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowIcon(sheet->windowIcon());
  // Each new sheet opens a step down and to the right of the one opened
  // before, at its designed size, and starts again at the top left when it
  // would leave the client area.
  const int before = static_cast<int>(mdi_1->subWindowList().size()) - 1;
  window->show();
  const QSize margins = window->size() - sheet->size();
  QSize size =
      designed.isValid() ? designed + (margins.isValid() ? margins : QSize()) : window->size();
  const QSize area = mdi_1->viewport()->size();
  if (area.width() > 0 && area.height() > 0) size = size.boundedTo(area);
  const int step =
      std::max(20, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
  QPoint at(before * step, before * step);
  if (at.x() + size.width() > area.width() || at.y() + size.height() > area.height()) {
    const int fits = std::max(
        1,
        std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
    at = QPoint((before % fits) * step, (before % fits) * step);
  }
  window->setGeometry(QRect(at, size));
  mdi_1->setActiveSubWindow(window);
  return true;
}

QRect w_genapp_frame::uf_mdi_1_geometry() const {
  // Within the client area, that is below the menu bar.
  QRect r = mdi_1->geometry();
  r.moveTop(mdi_1->mapTo(this, QPoint(0, 0)).y() - menuBar()->height());
  r.moveLeft(mdi_1->mapTo(this, QPoint(0, 0)).x());
  return r;
}

void w_genapp_frame::sheet_activated(QMdiSubWindow* window) {
  if (window && window->widget())
    platform::triggerEvent(window->widget(), QStringLiteral("activate"));
}

void w_genapp_frame::ue_sheet_opened() {
  if (activeSheet()) menu_->mf_set_sheet_options(true);
}

void w_genapp_frame::ue_sheet_closed() {
  if (activeSheet()) return;
  if (gnv_mnu_srv) gnv_mnu_srv->uf_change_by_subscription({});
  menu_->mf_set_sheet_options(false);
  menu_->mf_control_getfocus();
}

void w_genapp_frame::remoteexec(const QString& command) {
  if (!invo_dde_conversion) return;
  QString action;
  QString filepath;
  QString filename;
  // A null text is no blank command: it is opened as a file named "NULL".
  const QString text = command.isNull() ? QStringLiteral("NULL") : command;
  if (invo_dde_conversion->of_parse_action(text, action, filepath, filename) != 1) return;
  if (filepath.isEmpty() && filename.isEmpty()) filename = action;
  // A hand-over brings the frame forward, like any file opened in it.
  if (isMinimized()) showMaximized();
  raise();
  activateWindow();
  wf_open_file(filename);
}

void w_genapp_frame::wf_print_active_sheet() {
  QWidget* sheet = activeSheet();
  if (!sheet) return;
  statusBar()->showMessage(QStringLiteral("Printing active sheet..."));
  // The sheet window as shown on screen, frame and title included.
  QWidget* window = sheet->parentWidget() ? sheet->parentWidget() : sheet;
  platform::printWindow(window, 1, 1);
  statusBar()->showMessage(QString());
}

namespace {
QList<QMdiSubWindow*> arrangeable(QMdiArea* area) {
  QList<QMdiSubWindow*> out;
  for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
    if (!w->isHidden() && !w->isMinimized()) out << w;
  return out;
}

// Side by side (columns) or one above the other (rows), each the same share
// of the client area.
void tile(QMdiArea* mdi, bool columns) {
  const QList<QMdiSubWindow*> windows = arrangeable(mdi);
  if (windows.isEmpty()) return;
  const QRect area = mdi->viewport()->rect();
  const int n = windows.size();
  const int length = columns ? area.width() : area.height();
  for (int i = 0; i < n; ++i) {
    windows[i]->showNormal();
    const int from = length * i / n;
    const int to = length * (i + 1) / n;
    if (columns)
      windows[i]->setGeometry(from, 0, to - from, area.height());
    else
      windows[i]->setGeometry(0, from, area.width(), to - from);
  }
}
}  // namespace

void w_genapp_frame::wf_tile_vertical() {
  tile(mdi_1, true);
}

void w_genapp_frame::wf_tile_horizontal() {
  tile(mdi_1, false);
}

void w_genapp_frame::wf_layer() {
  const QRect area = mdi_1->viewport()->rect();
  QMdiSubWindow* active = mdi_1->currentSubWindow();
  for (QMdiSubWindow* window : arrangeable(mdi_1)) {
    window->showNormal();
    window->setGeometry(area);
  }
  if (active) mdi_1->setActiveSubWindow(active);
}

void w_genapp_frame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // When the frame becomes the active window again, so does its active
  // sheet: it puts the focus back on its control and the menu follows.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    if (QWidget* sheet = activeSheet()) platform::triggerEvent(sheet, QStringLiteral("activate"));
  }
}

void w_genapp_frame::closeEvent(QCloseEvent* event) {
  // The sheets close first; one that refuses keeps the frame open.
  mdi_1->closeAllSubWindows();
  for (QMdiSubWindow* window : mdi_1->subWindowList()) {
    if (!window->isHidden()) {
      event->ignore();
      return;
    }
  }
  dde_server_.stopServer();
  invo_dde_conversion.reset();
  if (platform::mdi::frame() == this) platform::mdi::setFrame(nullptr);
  unv_frame_ifc::uf_unregister(this);
  event->accept();
}
