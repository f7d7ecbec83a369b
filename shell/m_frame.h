#pragma once
// The frame's main menu and toolbar. Every item is a QAction named after the
// item (objectName "m_open", ...) whose dynamic property "tag" holds its tag
// in the menu tag protocol; the items that have a toolbar picture are also
// the toolbar's buttons (one action: enabled and shown together).
//
// The menu is built from its item table (item_table()): one row per item of
// the six drop-down menus, in menu order, with what the item shows and the
// handler that choosing it runs. The items with a tag hand themselves to the
// menu-command service (hand_to_service), which raises the event the tag
// names; the Edit items hand it a command word; the others act at once.

#include <QList>
#include <QObject>
#include <QPointer>
#include <span>

class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;
class QToolBar;
class unv_mnu_srv;
class w_genapp_frame;

class m_frame : public QObject {
  Q_OBJECT

 public:
  // Builds the menu into `frame`'s menu bar and a toolbar of `frame`.
  explicit m_frame(w_genapp_frame* frame);
  ~m_frame() override;

  // Stores the menu-command service the items hand their clicks to. 1.
  int mf_set_mnu_srv(unv_mnu_srv* anv_mnu_srv);
  // Print, Close and the four arrangement items follow `a_b_flag`.
  void mf_set_sheet_options(bool a_b_flag);
  // The Edit items, Save As and Sort, Filter, Print Preview follow the
  // control that has the keyboard focus now.
  void mf_control_getfocus();

  // The six top-level menus as items (their menuAction()), in menu order.
  QList<QAction*> top_level_items() const;
  // The item named `name` ("m_refresh"), or null.
  QAction* item(const QString& name) const;
  // Every key that chooses an item.
  QList<QKeySequence> shortcuts() const;
  // The file-type list of the open dialog.
  static QString open_filter();

  // What choosing an item does: `menu` is the menu the item belongs to.
  using handler = void (*)(m_frame& menu, QAction* item);

  // One row of the item table: an item of a drop-down menu as the menu makes
  // it (a row without a member is a separator) and its handler.
  struct item_row {
    QMenu* m_frame::*menu;
    QAction* m_frame::*member;
    const char* name;
    const char* text;
    const char* shortcut;  // in portable text ("Ctrl+Shift+S"); "" for none
    const char* tag;       // "" for none
    bool enabled;          // at start
    const char* microhelp;
    handler clicked;  // null for a separator
  };
  // Every item of the six drop-down menus, menu by menu, in menu order.
  static std::span<const item_row> item_table();
  // The handler of the items with a tag: the menu-command service reads the
  // tag and raises the event it names (unv_mnu_srv::uf_clicked).
  static void hand_to_service(m_frame& menu, QAction* item);

  QToolBar* toolbar() const { return toolbar_; }

  QPointer<unv_mnu_srv> inv_mnu_service;

  QMenu* m_file = nullptr;
  QMenu* m_edit = nullptr;
  QMenu* m_data = nullptr;
  QMenu* m_tools = nullptr;
  QMenu* m_window = nullptr;
  QMenu* m_help = nullptr;

  QAction* m_new = nullptr;
  QAction* m_open = nullptr;
  QAction* m_close = nullptr;
  QAction* m_saveas = nullptr;
  QAction* m_print = nullptr;
  QAction* m_printersetup = nullptr;
  QAction* m_exit = nullptr;
  QAction* m_undo = nullptr;
  QAction* m_cut = nullptr;
  QAction* m_copy = nullptr;
  QAction* m_paste = nullptr;
  QAction* m_clear = nullptr;
  QAction* m_selectall = nullptr;
  QAction* m_sort = nullptr;
  QAction* m_filter = nullptr;
  QAction* m_printpreview = nullptr;
  QAction* m_refresh = nullptr;
  QAction* m_preferences = nullptr;
  QAction* m_launchpb = nullptr;
  QAction* m_tilevertical = nullptr;
  QAction* m_tilehorizontal = nullptr;
  QAction* m_layer = nullptr;
  QAction* m_cascade = nullptr;
  QAction* m_showtoolbar = nullptr;
  QAction* m_helpindex = nullptr;
  QAction* m_search = nullptr;
  QAction* m_aboutsaltmere = nullptr;

 private:
  void build_toolbar();
  void list_sheets();
  // The Edit items' handler: the menu-command service performs `word`.
  void edit_command(const char* word);

  w_genapp_frame* frame_;
  QToolBar* toolbar_ = nullptr;
  QList<QAction*> sheet_list_;
};
