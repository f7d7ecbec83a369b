/*
 * Builds the frame's menu bar and toolbar from static tables and connects each item to the handler
 * in its row. A click is acted on at once, or goes to the menu-command service as a command word
 * or as the item itself. The constructor keeps to one order, menus, then items, then toolbar,
 * because each step uses the pointers stored by the one before. Later, mf_set_sheet_options
 * switches the sheet items, and mf_control_getfocus lets the service judge the focused control.
 */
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

// A top-level menu.
struct menu_row {
  // The field of m_frame that takes the created menu; an item row names the same field to say
  // where it belongs.
  QMenu* m_frame::*member;
  const char* name;
  const char* text;
  const char* microhelp;
};

}  // namespace

// The handlers are lambdas without captures, so they convert to the plain function pointer of a
// row and get the menu as an argument. Written inside a member function, they may use frame_ and
// toolbar_. In the text column, the part after the tab is only what the menu displays; the
// shortcut column binds the key, so a new key has to go into both.
std::span<const m_frame::item_row> m_frame::item_table() {
  using M = m_frame;
  // Static storage keeps the returned span valid after the call. Items are appended in row order,
  // so moving a row within its menu moves the item on screen.
  static constexpr item_row rows[] = {
      // File
      {&M::m_file, &M::m_new, "m_new", "&New\tCtrl+N", "Ctrl+N", "", true, "New Textfile",
       [](M& m, QAction*) { m.frame_->wf_open_new_text(); }},
      {&M::m_file, &M::m_open, "m_open", "&Open...\tCtrl+O", "Ctrl+O", "", true, "Open File",
       [](M& m, QAction*) {
         // A result below 1 ends the handler before anything is opened.
         QString path;
         QString name;
         if (platform::Ui::current().getFileOpenName(QStringLiteral("Select File"), path, name,
                                                     QStringLiteral("PBL"), open_filter()) < 1)
           return;
         m.frame_->wf_open_file(path);
       }},
      {&M::m_file, &M::m_close, "m_close", "&Close\tCtrl+W", "Ctrl+W", "", false,
       "Close active sheet",
       [](M& m, QAction*) {
         // activeSheet() gives the inner widget, so the window to close is its parent; a parent of
         // another type is left alone. The report to the frame follows in either case, even with
         // no sheet open.
         if (QWidget* sheet = m.frame_->activeSheet()) {
           if (auto* window = qobject_cast<QMdiSubWindow*>(sheet->parentWidget())) window->close();
         }
         // The sheet's own report is posted; the menu is brought up to date now.
         m.frame_->ue_sheet_closed();
       }},
      {&M::m_file, nullptr, "m_-dash13", "-", "", "", true, "", nullptr},
      {&M::m_file, &M::m_saveas, "m_saveas", "&Save As\tCtrl+S", "Ctrl+S", "Event:ue_saveas", false,
       "", hand_to_service},
      {&M::m_file, nullptr, "m_dash11", "-", "", "", true, "", nullptr},
      {&M::m_file, &M::m_print, "m_print", "&Print\tCtrl+P", "Ctrl+P", "", false,
       "Print active sheet", [](M& m, QAction*) { m.frame_->wf_print_active_sheet(); }},
      {&M::m_file, &M::m_printersetup, "m_printersetup", "Print &Setup...            ", "", "",
       true, "Setup printer", [](M&, QAction*) { platform::printSetup(); }},
      {&M::m_file, nullptr, "m_dash13", "-", "", "", true, "", nullptr},
      {&M::m_file, &M::m_exit, "m_exit", "E&xit\tAlt+F4", "Alt+F4", "", true, "Exit program",
       [](M& m, QAction*) { m.frame_->close(); }},
      // Edit
      {&M::m_edit, &M::m_undo, "m_undo", "&Undo\tCtrl+Z", "Ctrl+Z", "", false, "",
       [](M& m, QAction*) { m.edit_command("undo"); }},
      {&M::m_edit, nullptr, "m_-edit2", "-", "", "", true, "", nullptr},
      {&M::m_edit, &M::m_cut, "m_cut", "Cu&t\tCtrl+X", "Ctrl+X", "", false, "Cut text to clipboard",
       [](M& m, QAction*) { m.edit_command("cut"); }},
      {&M::m_edit, &M::m_copy, "m_copy", "&Copy\tCtrl+C", "Ctrl+C", "", false,
       "Copy text to clipboard", [](M& m, QAction*) { m.edit_command("copy"); }},
      {&M::m_edit, &M::m_paste, "m_paste", "&Paste\tCtrl+V", "Ctrl+V", "", false,
       "Paste text from clipboard", [](M& m, QAction*) { m.edit_command("paste"); }},
      {&M::m_edit, &M::m_clear, "m_clear", "&Clear\tDel", "Del", "", false, "Clear text",
       [](M& m, QAction*) { m.edit_command("clear"); }},
      {&M::m_edit, nullptr, "m_-edit1", "-", "", "", true, "", nullptr},
      {&M::m_edit, &M::m_selectall, "m_selectall", "Select &All\tCtrl+A", "Ctrl+A", "", false,
       "Select All", [](M& m, QAction*) { m.edit_command("selectall"); }},
      // Data
      {&M::m_data, &M::m_sort, "m_sort", "&Sort...\tCtrl+Shift+S", "Ctrl+Shift+S",
       "Event:ue_sortdlg", false, "Open Sort Dialog", hand_to_service},
      {&M::m_data, &M::m_filter, "m_filter", "&Filter...\tCtrl+Shift+F", "Ctrl+Shift+F",
       "Event:ue_filterdlg", false, "Open Filter Dialog", hand_to_service},
      {&M::m_data, nullptr, "m_-data1", "-", "", "", true, "", nullptr},
      {&M::m_data, &M::m_printpreview, "m_printpreview", "&PrintPreview...                       ",
       "", "Event:ue_printpreview", false, "Open Print Preview", hand_to_service},
      {&M::m_data, nullptr, "m_-data2", "-", "", "", true, "", nullptr},
      {&M::m_data, &M::m_refresh, "m_refresh", "&Reload\tF5", "F5", "Event:ue_reload;subscribe:1",
       false, "Reload Data", hand_to_service},
      // Tools
      {&M::m_tools, &M::m_preferences, "m_preferences", "&Preferences", "", "", true,
       "Genereal Preferences", [](M& m, QAction*) { m.frame_->wf_open_preferences(); }},
      {&M::m_tools, nullptr, "m_-", "-", "", "", true, "", nullptr},
      // Enabled until the menu-command service takes its subscriptions.
      {&M::m_tools, &M::m_launchpb, "m_launchpb", "&Launch PB...\tCtrl+Shift+L", "Ctrl+Shift+L",
       "Event:ue_launch_pb;subscribe:1", true, "Launch Powerbuilder with selected Datawindow",
       hand_to_service},
      // Window
      {&M::m_window, &M::m_tilevertical, "m_tilevertical", "Tile &Vertical", "", "", false,
       "Arrange all as vertically tiled", [](M& m, QAction*) { m.frame_->wf_tile_vertical(); }},
      {&M::m_window, &M::m_tilehorizontal, "m_tilehorizontal", "Tile &Horizontal", "", "", false,
       "Arrange all as horizontally tiled", [](M& m, QAction*) { m.frame_->wf_tile_horizontal(); }},
      {&M::m_window, &M::m_layer, "m_layer", "&Layer", "", "", false, "Arrange all as layered",
       [](M& m, QAction*) { m.frame_->wf_layer(); }},
      {&M::m_window, &M::m_cascade, "m_cascade", "&Cascade", "", "", false,
       "Arrange all as cascaded", [](M& m, QAction*) { m.frame_->wf_cascade(); }},
      {&M::m_window, nullptr, "m_dash12", "-", "", "", true, "", nullptr},
      // The click has inverted the check mark already (a checkable item).
      {&M::m_window, &M::m_showtoolbar, "m_showtoolbar", "Show &Toolbar", "", "", true,
       "Show/Hide Toolbars",
       [](M& m, QAction*) { m.toolbar_->setVisible(m.m_showtoolbar->isChecked()); }},
      // Help: the program has no help, so its two items do nothing.
      {&M::m_help, &M::m_helpindex, "m_helpindex", "Help &Index\tF1", "F1", "", false,
       "Display Help index", [](M&, QAction*) {}},
      {&M::m_help, &M::m_search, "m_search", "&Search for Help on...", "", "", false,
       "Search for Help topic", [](M&, QAction*) {}},
      {&M::m_help, nullptr, "m_dash21", "-", "", "", true, "", nullptr},
      {&M::m_help, &M::m_aboutsaltmere, "m_aboutsaltmere", "&About...", "", "", true,
       "Display \"About\" window", [](M& m, QAction*) { m.frame_->wf_open_about(); }},
  };
  return rows;
}

// The service is held by a QPointer, which turns null when the service is destroyed; a click after
// that does nothing.
void m_frame::hand_to_service(m_frame& menu, QAction* item) {
  if (menu.inv_mnu_service) menu.inv_mnu_service->uf_clicked(item);
}

// The words have to match those that uf_do_edit_command compares with, so a new word needs a
// branch there as well.
void m_frame::edit_command(const char* word) {
  if (inv_mnu_service) inv_mnu_service->uf_do_edit_command(QString::fromLatin1(word));
}

// The frame is the parent, so Qt deletes the menu object together with it.
m_frame::m_frame(w_genapp_frame* frame) : QObject(frame), frame_(frame) {
  static constexpr menu_row menus[] = {
      {&m_frame::m_file, "m_file", "&File", ""},
      {&m_frame::m_edit, "m_edit", "&Edit", "Undo last operation"},
      {&m_frame::m_data, "m_data", "&Data", ""},
      {&m_frame::m_tools, "m_tools", "&Tools", ""},
      {&m_frame::m_window, "m_window", "&Window", ""},
      {&m_frame::m_help, "m_help", "&Help", ""},
  };
  QMenuBar* bar = frame->menuBar();
  for (const menu_row& row : menus) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(row.text));
    menu->setObjectName(QLatin1String(row.name));
    // item() compares the names of the actions, so without this line a top-level menu could not be
    // found by name.
    menu->menuAction()->setObjectName(QLatin1String(row.name));
    if (*row.microhelp) menu->menuAction()->setStatusTip(QString::fromUtf8(row.microhelp));
    menu->setToolTipsVisible(false);
    this->*(row.member) = menu;
  }
  for (const item_row& row : item_table()) {
    QMenu* menu = this->*(row.menu);
    // A separator has no field and no handler; its name still lets item() find it.
    if (!row.member) {
      menu->addSeparator()->setObjectName(QLatin1String(row.name));
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(row.text));
    action->setObjectName(QLatin1String(row.name));
    if (*row.shortcut)
      action->setShortcut(QKeySequence(QLatin1String(row.shortcut), QKeySequence::PortableText));
    // The service reads this property when it collects subscriptions and again at a click, so it
    // has to be set before uf_set_frame walks the menu.
    action->setProperty("tag", QString::fromUtf8(row.tag));
    action->setEnabled(row.enabled);
    if (*row.microhelp) action->setStatusTip(QString::fromUtf8(row.microhelp));
    this->*(row.member) = action;
    connect(action, &QAction::triggered, this,
            [this, action, clicked = row.clicked] { clicked(*this, action); });
  }
  // The table has no column for a check mark. setChecked() emits toggled() but not triggered(), so
  // the item's handler does not run here, where toolbar_ is still null.
  m_showtoolbar->setCheckable(true);
  m_showtoolbar->setChecked(true);
  // Rebuilding the list at each opening keeps titles, numbers and check mark current without
  // following the sheets as they open and close.
  connect(m_window, &QMenu::aboutToShow, this, &m_frame::list_sheets);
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
  // Rows are in button order. The text holds a label and a tip parted by a comma, and gap puts a
  // separator before the button, not after it.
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
    // Only the first comma splits: "New,New TextFile" has it at 3, which gives the label "New" and
    // the tip "New TextFile". "Print" has none, so "Print" serves as both.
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

// Save As is left out: it follows the focused control, as the Edit items do.
void m_frame::mf_set_sheet_options(bool a_b_flag) {
  for (QAction* item : {m_print, m_close, m_tilevertical, m_tilehorizontal, m_layer, m_cascade})
    item->setEnabled(a_b_flag);
}

// The control is looked up once, so both calls judge the same widget. A null control is passed on
// and switches all these items off; with no service, the items keep their state.
void m_frame::mf_control_getfocus() {
  if (!inv_mnu_service) return;
  QWidget* control = inv_mnu_service->uf_focused_control();
  inv_mnu_service->uf_change_edit_for_control(control, m_cut, m_copy, m_paste, m_clear, m_undo,
                                              m_selectall);
  inv_mnu_service->uf_change_options_for_dw(control, m_sort, m_filter, m_printpreview, m_saveas);
}

// item(), shortcuts() and the service's uf_set_frame walk this list, so a menu left out here would
// be neither searched nor subscribed.
QList<QAction*> m_frame::top_level_items() const {
  return {m_file->menuAction(),  m_edit->menuAction(),   m_data->menuAction(),
          m_tools->menuAction(), m_window->menuAction(), m_help->menuAction()};
}

// Looks one level deep and returns the first match, testing a menu's own name before those of its
// items.
QAction* m_frame::item(const QString& name) const {
  for (QAction* top : top_level_items()) {
    if (top->objectName() == name) return top;
    for (QAction* sub : top->menu()->actions())
      if (sub->objectName() == name) return sub;
  }
  return nullptr;
}

// Keys of disabled items are included, as the state is not looked at.
QList<QKeySequence> m_frame::shortcuts() const {
  QList<QKeySequence> keys;
  for (QAction* top : top_level_items())
    for (QAction* sub : top->menu()->actions()) keys += sub->shortcuts();
  return keys;
}

// Descriptions and patterns alternate, separated by commas: "PowerBuilder Library (*.PBL)" goes
// with "*.PBL". A new type needs both halves, with no comma inside either.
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

// sheet_list_ remembers what the last run added, separator included, so that only these entries
// are taken out and the table's items stay.
void m_frame::list_sheets() {
  // The open sheets are listed at the end of the Window menu; the active one
  // carries the check mark.
  for (QAction* action : sheet_list_) {
    // removeAction() only takes the entry out of the menu, which still owns it as its parent;
    // without deleteLater() old entries would pile up at each opening.
    m_window->removeAction(action);
    action->deleteLater();
  }
  sheet_list_.clear();
  const QList<QMdiSubWindow*> windows = frame_->mdi_1->subWindowList();
  // Leaves before the separator is added, so no line hangs at the end of the menu.
  if (windows.isEmpty()) return;
  sheet_list_ << m_window->addSeparator();
  int n = 0;
  for (QMdiSubWindow* window : windows) {
    ++n;
    QString title = window->windowTitle();
    // A single "&" would mark a mnemonic: the title "A&B" becomes "A&&B", which the menu shows as
    // "A&B".
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The first nine sheets get their number as mnemonic, "&3 Title" for the third; from the tenth
    // on the number is plain, since a mnemonic is one character. The title is put in last, so a
    // "%1" in it stays text.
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
