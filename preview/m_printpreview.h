#pragma once
// The menu of the print preview: File, View and "?" in the frame's menu bar,
// and from the same items the buttons of its toolbar. Each item calls a
// named event of the window that carries the menu (the preview frame) at
// once, but Zoom and Goto page, which are posted; Printer Setup opens the
// printer setup itself. Highlighting an item shows its help text through the
// window's setmicrohelp. The frame keeps the ruler's check mark and the
// paging items in step through mf_set_ruler and mf_set_scrolling.
//
// Every item is a QAction named after the item, with its help text in the
// property "microhelp"; an item that has a button carries its label as the
// action's icon text and its tooltip, its order in "toolbaritemorder". The
// items hidden in the menu (Print, Full Height, Full Width) stand on the
// toolbar only. A disabled item's button is disabled with it.

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QToolBar>
#include <optional>

class QMainWindow;

class m_printpreview : public QObject {
  Q_OBJECT

 public:
  // Builds the menu bar and the toolbar of `window`, which receives the
  // items' events.
  explicit m_printpreview(QMainWindow* window);

  QMenu* m_file = nullptr;
  QAction* m_open = nullptr;
  QAction* m_close = nullptr;
  QAction* m_sep_1_1 = nullptr;
  QAction* m_saveas = nullptr;
  QAction* m_sep_1_2 = nullptr;
  QAction* m_printer_setup = nullptr;
  QAction* m_print_dialog = nullptr;
  QAction* m_print = nullptr;
  QAction* m_sep_1_3 = nullptr;
  QAction* m_exit = nullptr;
  QMenu* m_view = nullptr;
  QAction* m_ruler = nullptr;
  QAction* m_zoom = nullptr;
  QAction* m_full_height = nullptr;
  QAction* m_full_width = nullptr;
  QAction* m_sep_2_1 = nullptr;
  QAction* m_page_first = nullptr;
  QAction* m_page_prev = nullptr;
  QAction* m_page_next = nullptr;
  QAction* m_page_last = nullptr;
  QAction* m_page_goto = nullptr;
  QMenu* m_hilfe = nullptr;
  QAction* m_hilfe_topic = nullptr;
  QToolBar* toolbar = nullptr;

  // Shows the item's help text (a blank when it has none) in the window's
  // status area.
  void uf_setmicrohelp(QAction* am_menu);
  // The ruler's check mark follows the preview; null changes nothing.
  void mf_set_ruler(std::optional<bool> ab_ruler);
  // Enables First and Previous as `ab_prev`, Next and Last as `ab_next`, and
  // Goto page unless both are false; a null argument leaves its pair.
  void mf_set_scrolling(std::optional<bool> ab_prev, std::optional<bool> ab_next);

 private:
  QMainWindow* window_;
};
