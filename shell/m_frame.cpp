#include "shell/m_frame.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "platform/print/print.h"
#include "platform/ui/toolbar_pictures.h"
#include "platform/ui/ui.h"
#include "shell/unv_mnu_srv.h"
#include "shell/w_genapp_frame.h"

namespace {

// One item as the tables give it.
struct item_def {
  QAction* m_frame::*member;  // null for a separator
  const char* name;
  const char* text;
  QKeySequence shortcut;
  const char* tag;
  bool enabled;
  const char* microhelp;
};

}  // namespace

m_frame::m_frame(w_genapp_frame* frame) : QObject(frame), frame_(frame) {
  QMenuBar* bar = frame->menuBar();
  auto addMenu = [&](QMenu*& menu, const char* name, const char* caption) {
    menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    menu->setToolTipsVisible(false);
  };
  auto addItems = [&](QMenu* menu, std::initializer_list<item_def> items) {
    for (const item_def& d : items) {
      if (!d.member) {
        QAction* separator = menu->addSeparator();
        separator->setObjectName(QLatin1String(d.name));
        continue;
      }
      QAction* action = menu->addAction(QString::fromUtf8(d.text));
      action->setObjectName(QLatin1String(d.name));
      if (!d.shortcut.isEmpty()) action->setShortcut(d.shortcut);
      action->setProperty("tag", QString::fromUtf8(d.tag));
      action->setEnabled(d.enabled);
      if (d.microhelp && *d.microhelp) action->setStatusTip(QString::fromUtf8(d.microhelp));
      this->*(d.member) = action;
      connect(action, &QAction::triggered, this, [this, action] { clicked(action); });
    }
  };

  addMenu(m_file, "m_file", "&File");
  addItems(m_file, {
                       {&m_frame::m_new, "m_new", "&New\tCtrl+N",
                        QKeySequence(Qt::CTRL | Qt::Key_N), "", true, "New Textfile"},
                       {&m_frame::m_open, "m_open", "&Open...\tCtrl+O",
                        QKeySequence(Qt::CTRL | Qt::Key_O), "", true, "Open File"},
                       {&m_frame::m_close, "m_close", "&Close\tCtrl+W",
                        QKeySequence(Qt::CTRL | Qt::Key_W), "", false, "Close active sheet"},
                       {nullptr, "m_-dash13", "-", {}, "", true, ""},
                       {&m_frame::m_saveas, "m_saveas", "&Save As\tCtrl+S",
                        QKeySequence(Qt::CTRL | Qt::Key_S), "Event:ue_saveas", false, ""},
                       {nullptr, "m_dash11", "-", {}, "", true, ""},
                       {&m_frame::m_print, "m_print", "&Print\tCtrl+P",
                        QKeySequence(Qt::CTRL | Qt::Key_P), "", false, "Print active sheet"},
                       {&m_frame::m_printersetup,
                        "m_printersetup",
                        "Print &Setup...            ",
                        {},
                        "",
                        true,
                        "Setup printer"},
                       {nullptr, "m_dash13", "-", {}, "", true, ""},
                       {&m_frame::m_exit, "m_exit", "E&xit\tAlt+F4",
                        QKeySequence(Qt::ALT | Qt::Key_F4), "", true, "Exit program"},
                   });
  addMenu(m_edit, "m_edit", "&Edit");
  m_edit->menuAction()->setStatusTip(QStringLiteral("Undo last operation"));
  addItems(m_edit, {
                       {&m_frame::m_undo, "m_undo", "&Undo\tCtrl+Z",
                        QKeySequence(Qt::CTRL | Qt::Key_Z), "", false, ""},
                       {nullptr, "m_-edit2", "-", {}, "", true, ""},
                       {&m_frame::m_cut, "m_cut", "Cu&t\tCtrl+X",
                        QKeySequence(Qt::CTRL | Qt::Key_X), "", false, "Cut text to clipboard"},
                       {&m_frame::m_copy, "m_copy", "&Copy\tCtrl+C",
                        QKeySequence(Qt::CTRL | Qt::Key_C), "", false, "Copy text to clipboard"},
                       {&m_frame::m_paste, "m_paste", "&Paste\tCtrl+V",
                        QKeySequence(Qt::CTRL | Qt::Key_V), "", false, "Paste text from clipboard"},
                       {&m_frame::m_clear, "m_clear", "&Clear\tDel", QKeySequence(Qt::Key_Delete),
                        "", false, "Clear text"},
                       {nullptr, "m_-edit1", "-", {}, "", true, ""},
                       {&m_frame::m_selectall, "m_selectall", "Select &All\tCtrl+A",
                        QKeySequence(Qt::CTRL | Qt::Key_A), "", false, "Select All"},
                   });
  addMenu(m_data, "m_data", "&Data");
  addItems(m_data, {
                       {&m_frame::m_sort, "m_sort", "&Sort...\tCtrl+Shift+S",
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "Event:ue_sortdlg", false,
                        "Open Sort Dialog"},
                       {&m_frame::m_filter, "m_filter", "&Filter...\tCtrl+Shift+F",
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), "Event:ue_filterdlg", false,
                        "Open Filter Dialog"},
                       {nullptr, "m_-data1", "-", {}, "", true, ""},
                       {&m_frame::m_printpreview,
                        "m_printpreview",
                        "&PrintPreview...                       ",
                        {},
                        "Event:ue_printpreview",
                        false,
                        "Open Print Preview"},
                       {nullptr, "m_-data2", "-", {}, "", true, ""},
                       {&m_frame::m_refresh, "m_refresh", "&Reload\tF5", QKeySequence(Qt::Key_F5),
                        "Event:ue_reload;subscribe:1", false, "Reload Data"},
                   });
  addMenu(m_tools, "m_tools", "&Tools");
  addItems(m_tools,
           {
               {&m_frame::m_preferences,
                "m_preferences",
                "&Preferences",
                {},
                "",
                true,
                "Genereal Preferences"},
               {nullptr, "m_-", "-", {}, "", true, ""},
               {&m_frame::m_launchpb, "m_launchpb", "&Launch PB...\tCtrl+Shift+L",
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), "Event:ue_launch_pb;subscribe:1",
                true, "Launch Powerbuilder with selected Datawindow"},
           });
  addMenu(m_window, "m_window", "&Window");
  addItems(
      m_window,
      {
          {&m_frame::m_tilevertical,
           "m_tilevertical",
           "Tile &Vertical",
           {},
           "",
           false,
           "Arrange all as vertically tiled"},
          {&m_frame::m_tilehorizontal,
           "m_tilehorizontal",
           "Tile &Horizontal",
           {},
           "",
           false,
           "Arrange all as horizontally tiled"},
          {&m_frame::m_layer, "m_layer", "&Layer", {}, "", false, "Arrange all as layered"},
          {&m_frame::m_cascade, "m_cascade", "&Cascade", {}, "", false, "Arrange all as cascaded"},
          {nullptr, "m_dash12", "-", {}, "", true, ""},
          {&m_frame::m_showtoolbar,
           "m_showtoolbar",
           "Show &Toolbar",
           {},
           "",
           true,
           "Show/Hide Toolbars"},
      });
  m_showtoolbar->setCheckable(true);
  m_showtoolbar->setChecked(true);
  connect(m_window, &QMenu::aboutToShow, this, &m_frame::list_sheets);
  addMenu(m_help, "m_help", "&Help");
  addItems(m_help, {
                       {&m_frame::m_helpindex, "m_helpindex", "Help &Index\tF1",
                        QKeySequence(Qt::Key_F1), "", false, "Display Help index"},
                       {&m_frame::m_search,
                        "m_search",
                        "&Search for Help on...",
                        {},
                        "",
                        false,
                        "Search for Help topic"},
                       {nullptr, "m_dash21", "-", {}, "", true, ""},
                       {&m_frame::m_aboutsaltmere,
                        "m_aboutsaltmere",
                        "&About...",
                        {},
                        "",
                        true,
                        "Display \"About\" window"},
                   });
  build_toolbar();
}

m_frame::~m_frame() = default;

void m_frame::build_toolbar() {
  toolbar_ = new QToolBar(QStringLiteral("Toolbar"), frame_);
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  toolbar_->setMovable(false);
  toolbar_->setIconSize(QSize(24, 24));
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  frame_->addToolBar(Qt::TopToolBarArea, toolbar_);
  const struct {
    QAction* m_frame::*member;
    const char* picture;
    const char* text;
    bool gap;
  } buttons[] = {
      {&m_frame::m_new, "New!", "New,New TextFile", false},
      {&m_frame::m_open, "Open!", "Open,Open File", false},
      {&m_frame::m_saveas, "SaveAs!", "Saveas", false},
      {&m_frame::m_print, "Print!", "Print", false},
      {&m_frame::m_exit, "Exit!", "Exit", true},
      {&m_frame::m_undo, "Undo!", "Undo", true},
      {&m_frame::m_cut, "Cut!", "Cut", false},
      {&m_frame::m_copy, "Copy!", "Copy", false},
      {&m_frame::m_paste, "Paste!", "Paste", false},
      {&m_frame::m_clear, "Clear!", "Clear", false},
      {&m_frame::m_selectall, "SelectAll!", "Select All", false},
      {&m_frame::m_sort, "Sort!", "Sort", true},
      {&m_frame::m_filter, "Where!", "Filter", false},
      {&m_frame::m_printpreview, "EditDataGrid!", "Print Preview", false},
      {&m_frame::m_refresh, "Continue!", "Reload,Reload Data", false},
      {&m_frame::m_preferences, "Preferences!", "Preference,Application Preferences", true},
      {&m_frame::m_launchpb, "Run!", "Launch PB,Launch Powerbuilder", true},
      {&m_frame::m_tilevertical, "Tile!", "Vertical,Arrange all as vertically tiled", true},
      {&m_frame::m_tilehorizontal, "Horizontal!", "Horizontal,Arrange all as horizontally tiled",
       false},
      {&m_frame::m_layer, "Layer!", "Layer,Arrange all as layered", false},
      {&m_frame::m_cascade, "Cascade!", "Cascade,Arrange all as cascaded", false},
      {&m_frame::m_helpindex, "Help!", "Index,Help Index", false},
  };
  for (const auto& b : buttons) {
    QAction* action = this->*(b.member);
    const QString text = QString::fromUtf8(b.text);
    const int comma = text.indexOf(QLatin1Char(','));
    const QString label = comma < 0 ? text : text.left(comma);
    const QString tip = comma < 0 ? label : text.mid(comma + 1);
    action->setProperty("toolbaritemname", QString::fromUtf8(b.picture));
    action->setProperty("toolbaritemtext", text);
    action->setIcon(platform::toolbarPicture(QString::fromUtf8(b.picture)));
    action->setIconText(label);
    action->setToolTip(tip);
    if (b.gap) toolbar_->addSeparator();
    toolbar_->addAction(action);
  }
}

int m_frame::mf_set_mnu_srv(unv_mnu_srv* anv_mnu_srv) {
  inv_mnu_service = anv_mnu_srv;
  return 1;
}

void m_frame::mf_set_sheet_options(bool a_b_flag) {
  for (QAction* item : {m_print, m_close, m_tilevertical, m_tilehorizontal, m_layer, m_cascade})
    item->setEnabled(a_b_flag);
}

void m_frame::mf_control_getfocus() {
  if (!inv_mnu_service) return;
  QWidget* control = inv_mnu_service->uf_focused_control();
  inv_mnu_service->uf_change_edit_for_control(control, m_cut, m_copy, m_paste, m_clear, m_undo,
                                              m_selectall);
  inv_mnu_service->uf_change_options_for_dw(control, m_sort, m_filter, m_printpreview, m_saveas);
}

QList<QAction*> m_frame::top_level_items() const {
  return {m_file->menuAction(),  m_edit->menuAction(),   m_data->menuAction(),
          m_tools->menuAction(), m_window->menuAction(), m_help->menuAction()};
}

QAction* m_frame::item(const QString& name) const {
  for (QAction* top : top_level_items()) {
    if (top->objectName() == name) return top;
    for (QAction* sub : top->menu()->actions())
      if (sub->objectName() == name) return sub;
  }
  return nullptr;
}

QList<QKeySequence> m_frame::shortcuts() const {
  QList<QKeySequence> keys;
  for (QAction* top : top_level_items())
    for (QAction* sub : top->menu()->actions()) keys += sub->shortcuts();
  return keys;
}

QString m_frame::open_filter() {
  return QStringLiteral(
      "PowerBuilder Library (*.PBL),*.PBL,"
      "PowerBuilder Library DLL (*.DLL),*.DLL,"
      "PBL Backup Files (*.BAK),*.BAK,"
      "PowerBuilder DynamicLibrary (*.PBD),*.PBD,"
      "PowerBuilder EXE (*.EXE),*.EXE,"
      "FileMon Data (*.FIL),*.FIL,"
      "FileMon Log (*.LOG),*.LOG,"
      "PowerBuilder Target (*.PBT),*.PBT,"
      "PowerBuilder Workspace (*.PBW),*.PBW,"
      "Export File (*.S*),*.S*");
}

void m_frame::list_sheets() {
  // The open sheets are listed at the end of the Window menu; the active one
  // carries the check mark.
  for (QAction* action : sheet_list_) {
    m_window->removeAction(action);
    action->deleteLater();
  }
  sheet_list_.clear();
  const QList<QMdiSubWindow*> windows = frame_->mdi_1->subWindowList();
  if (windows.isEmpty()) return;
  sheet_list_ << m_window->addSeparator();
  int n = 0;
  for (QMdiSubWindow* window : windows) {
    ++n;
    QString title = window->windowTitle();
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* action = m_window->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                                 : QStringLiteral("%1 %2").arg(n).arg(title));
    action->setCheckable(true);
    action->setChecked(window == frame_->mdi_1->currentSubWindow());
    QMdiArea* area = frame_->mdi_1;
    connect(action, &QAction::triggered, area,
            [area, window] { area->setActiveSubWindow(window); });
    sheet_list_ << action;
  }
}

void m_frame::clicked(QAction* item) {
  if (item == m_new) {
    frame_->wf_open_new_text();
  } else if (item == m_open) {
    QString path;
    QString name;
    if (platform::Ui::current().getFileOpenName(QStringLiteral("Select File"), path, name,
                                                QStringLiteral("PBL"), open_filter()) < 1)
      return;
    frame_->wf_open_file(path);
  } else if (item == m_close) {
    if (QWidget* sheet = frame_->activeSheet()) {
      if (auto* window = qobject_cast<QMdiSubWindow*>(sheet->parentWidget())) window->close();
    }
    // The sheet's own report is posted; the menu is brought up to date now.
    frame_->ue_sheet_closed();
  } else if (item == m_print) {
    frame_->wf_print_active_sheet();
  } else if (item == m_printersetup) {
    platform::printSetup();
  } else if (item == m_exit) {
    frame_->close();
  } else if (item == m_undo || item == m_cut || item == m_copy || item == m_paste ||
             item == m_clear || item == m_selectall) {
    static const QHash<QString, QString> words = {
        {QStringLiteral("m_undo"), QStringLiteral("undo")},
        {QStringLiteral("m_cut"), QStringLiteral("cut")},
        {QStringLiteral("m_copy"), QStringLiteral("copy")},
        {QStringLiteral("m_paste"), QStringLiteral("paste")},
        {QStringLiteral("m_clear"), QStringLiteral("clear")},
        {QStringLiteral("m_selectall"), QStringLiteral("selectall")}};
    if (inv_mnu_service) inv_mnu_service->uf_do_edit_command(words.value(item->objectName()));
  } else if (item == m_preferences) {
    frame_->wf_open_preferences();
  } else if (item == m_tilevertical) {
    frame_->wf_tile_vertical();
  } else if (item == m_tilehorizontal) {
    frame_->wf_tile_horizontal();
  } else if (item == m_layer) {
    frame_->wf_layer();
  } else if (item == m_cascade) {
    frame_->wf_cascade();
  } else if (item == m_showtoolbar) {
    // The check mark was inverted by the click itself (a checkable action).
    toolbar_->setVisible(m_showtoolbar->isChecked());
  } else if (item == m_helpindex || item == m_search) {
    // Nothing: the program has no help.
  } else if (item == m_aboutsaltmere) {
    frame_->wf_open_about();
  } else if (item == m_saveas || item == m_sort || item == m_filter || item == m_printpreview ||
             item == m_refresh || item == m_launchpb) {
    if (inv_mnu_service) inv_mnu_service->uf_clicked(item);
  }
}
