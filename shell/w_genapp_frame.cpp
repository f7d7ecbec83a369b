#include "shell/w_genapp_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "controls/w_lib_notepad.h"
#include "platform/mdi/named_event.h"
#include "platform/os/os.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "services/gf_w_center.h"
#include "shell/m_frame.h"
#include "shell/nvo_dde_conversion.h"
#include "shell/unv_mnu_srv.h"
#include "shell/vendrak.h"
#include "shell/w_genapp_about.h"
#include "shell/w_lib_app_preferences.h"
#include "views/busy_load.h"
#include "views/w_s_filemon.h"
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
  // The client area and its sheets go after this part of the frame, with the
  // window: their activations must no longer reach it.
  disconnect(mdi_1, nullptr, this, nullptr);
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
  inca_dragdrop.begindragdrop(this);
  registration_.emplace(this);
  if (gnv_mnu_srv) gnv_mnu_srv->uf_set_frame(this);
  if (!as_filename.isEmpty()) wf_open_file(as_filename);
  return true;
}

w_genapp_frame::sheet_kind w_genapp_frame::wf_sheet_kind(const QString& as_filename) {
  // Only blanks are trimmed (those at the end, the ones that touch the
  // suffix): a tab or a line break ends the name as any other character does.
  qsizetype end = as_filename.size();
  while (end > 0 && as_filename[end - 1] == QLatin1Char(' ')) --end;
  const QString name = as_filename.left(end);
  if (platform::os::isLibraryName(name)) return sheet_kind::library_dump;
  const QString key = name.right(4).toLower();
  if (key == QLatin1String(".fil") || key == QLatin1String(".log")) return sheet_kind::filemon;
  return sheet_kind::notepad;
}

void w_genapp_frame::wf_open_file(QString as_filename) {
  // A request that comes while a load runs (a hand-over, a drop) waits until
  // it has ended: one load at a time.
  if (views::defer_while_busy(this, [this, as_filename] { wf_open_file(as_filename); })) return;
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
  w_s_library_dump::uf_open(as_filename, this);
}

void w_genapp_frame::wf_open_filemon(const QString& as_filename) {
  w_s_filemon::uf_open(as_filename, this);
}

void w_genapp_frame::wf_open_notepad(const QString& as_filename) {
  // The sheet stays open whatever the load gives.
  if (w_lib_notepad* sheet = w_lib_notepad::uf_open(this)) sheet->wf_load(as_filename);
}

void w_genapp_frame::wf_open_new_text() {
  w_lib_notepad::uf_open(this);
}

void w_genapp_frame::wf_open_preferences() {
  if (!iw_preferences) {
    iw_preferences = new w_lib_app_preferences(this);
    iw_preferences->show();
    gf_w_center(iw_preferences);
  }
  iw_preferences->raise();
  iw_preferences->activateWindow();
}

void w_genapp_frame::wf_open_about() {
  w_genapp_about about(this);
  about.exec();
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
  // While the active sheet is maximized, the new one opens maximized in its
  // place and the other goes back to its own size, as switching sheets does.
  // Qt would pass the state on as the new window is shown; it is done here
  // instead, around placing the window, which only a window of normal size
  // can take.
  QMdiSubWindow* active = mdi_1->currentSubWindow();
  const bool maximized = active && active->isMaximized();
  if (maximized) active->showNormal();
  QMdiSubWindow* window = mdi_1->addSubWindow(sheet);
  if (!window) {
    delete sheet;
    return false;
  }
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowIcon(sheet->windowIcon());
  yield_menu_keys(window);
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
  window->setGeometry(QRect(cascade_position(before, size, area, cascade_step(window)), size));
  mdi_1->setActiveSubWindow(window);
  if (maximized) window->showMaximized();
  return true;
}

int w_genapp_frame::cascade_step(const QWidget* window) {
  return std::max(20, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
}

QPoint w_genapp_frame::cascade_position(int index, QSize size, QSize area, int step) {
  // As many steps as fit before the window would leave the area; then the
  // diagonal starts again at the top left.
  const int fits = std::max(
      1,
      std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
  const int at = (index % fits) * step;
  return QPoint(at, at);
}

void w_genapp_frame::yield_menu_keys(QMdiSubWindow* window) {
  // The sheet window's own menu closes it with the platform's keys for
  // Close: Ctrl+F4 and Ctrl+W on some platforms, Ctrl+W alone on X11. Ctrl+W
  // is File > Close's, which also brings the menu up to date (two actions on
  // one key would leave the key doing nothing), so the window's Close has
  // Ctrl+F4, on every platform. Other keys of the window that the menu
  // takes are left to the menu.
  const QList<QKeySequence> taken = menu_->shortcuts();
  const QString close = QCoreApplication::translate("QMdiSubWindow", "&Close");
  for (QAction* action : window->actions()) {
    if (action->text() == close) {
      action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
      continue;
    }
    QList<QKeySequence> keys = action->shortcuts();
    if (keys.removeIf([&](const QKeySequence& key) { return taken.contains(key); }) > 0)
      action->setShortcuts(keys);
  }
}

void w_genapp_frame::setMicrohelp(const QString& text) {
  statusBar()->showMessage(text);
}

QRect w_genapp_frame::mdiClientGeometry() const {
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

void w_genapp_frame::dropfiles(quint32 aul_hdrop) {
  QStringList ls_files;
  const int16_t count = inca_dragdrop.getdragdrop(aul_hdrop, ls_files);
  for (int16_t i = 0; i < count; ++i) wf_open_file(ls_files[i]);
}

void w_genapp_frame::wf_print_active_sheet() {
  QWidget* sheet = activeSheet();
  if (!sheet) return;
  statusBar()->showMessage(QStringLiteral("Printing active sheet..."));
  // The sheet window as shown on screen, frame and title included.
  QWidget* window = sheet->parentWidget() ? sheet->parentWidget() : sheet;
  if (platform::printWindow(window, 1, 1) == 1)
    statusBar()->showMessage(QString());
  else
    statusBar()->showMessage(QStringLiteral("The active sheet could not be printed."));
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

void w_genapp_frame::wf_cascade() {
  // From the bottom of the stack to the top, each a step down and to the
  // right of the one before, at two thirds of the client area: the sheet in
  // front stays in front and active.
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : mdi_1->subWindowList(QMdiArea::StackingOrder))
    if (!w->isHidden() && !w->isMinimized()) windows << w;
  if (windows.isEmpty()) return;
  QMdiSubWindow* active = mdi_1->currentSubWindow();
  const QSize area = mdi_1->viewport()->size();
  const QSize size(area.width() * 2 / 3, area.height() * 2 / 3);
  for (int i = 0; i < windows.size(); ++i) {
    windows[i]->showNormal();
    windows[i]->setGeometry(QRect(cascade_position(i, size, area, cascade_step(windows[i])), size));
    windows[i]->raise();
  }
  if (active) mdi_1->setActiveSubWindow(active);
}

void w_genapp_frame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // When the frame becomes the active window again (after the block dump
  // window, say), the menu follows its active sheet again. That waits until
  // the activation is done: the click that brought the frame back may have
  // made another sheet the active one, and that sheet keeps the focus.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (QWidget* sheet = activeSheet(); sheet && isActiveWindow())
            platform::triggerEvent(sheet, QStringLiteral("activate"));
        },
        Qt::QueuedConnection);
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
  registration_.reset();
  event->accept();
}
