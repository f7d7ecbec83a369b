#pragma once
// The row pop-up menu of the entry-dump and cross-reference grids. Each grid
// class keeps one shared instance; a right click hands the grid to the menu
// (mf_set_dw) and pops up the items of m_rows. The menu carries out nothing
// itself: every command item posts its user event, without arguments, to the
// grid handed over last, and the grid does the work after the menu has closed.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <memory>

#include "report/grid/datawindow.h"

class QAction;
class QMenu;

class m_popup : public QObject {
  Q_OBJECT

 public:
  explicit m_popup(QObject* parent = nullptr);
  ~m_popup() override;

  // Takes the grid for which the menu is about to be shown, and enables the
  // entry-dump-only commands when the grid shows "dw_lib_dump_objects".
  void mf_set_dw(report::grid::DataWindow* dw_arg);
  // Gives the size item of the grid's current zoom its check mark.
  void mf_init_fontsize();
  // Pops the sub-items of m_rows up at the global position `pos`; returns at
  // once (the menu stays open until the user picks an item or leaves it).
  void mf_popup(const QPoint& pos);

  report::grid::DataWindow* dw_popup() const { return dw_popup_; }

  // The menu's items, by the names the menu gives them (tests, the grids).
  QMenu* m_rows() const { return m_rows_.get(); }
  QMenu* m_fontsize() const { return m_fontsize_; }
  QAction* item(const char* name) const;

 private:
  QAction* add_command(QMenu* menu, const char* name, const QString& text, const char* event);

  QPointer<report::grid::DataWindow> dw_popup_;
  std::unique_ptr<QMenu> m_rows_;  // a pop-up has no parent widget
  QMenu* m_fontsize_ = nullptr;
  QAction* m_exportandrun_ = nullptr;
  QAction* m_viewsource_ = nullptr;
  QAction* m_xref_ = nullptr;
  QAction* m_small_ = nullptr;
  QAction* m_medium_ = nullptr;
  QAction* m_large_ = nullptr;
};
