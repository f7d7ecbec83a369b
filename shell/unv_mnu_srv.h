#pragma once
// The menu-command service of the frame (one instance, gnv_mnu_srv). A menu
// item carries a tag such as "Event:ue_reload;subscribe:1"; a click hands the
// item here, and the service raises the tag's event by name on the active
// sheet and, when the sheet does not handle it, on the control that has the
// keyboard focus. Items whose tag holds a "subscribe:" entry are enabled only
// while the active sheet subscribes their event (through its unv_mnu_ifc).
// The edit half performs the Edit commands on the focused control and keeps
// the Edit, Save As and Data items in step with it.
//
// Tags: entries separated by ';'. An entry whose lower-cased text contains
// "event:" names the event that follows it (lower-cased, up to the end of the
// entry); otherwise an entry containing "subscribe:" makes the item
// subscribable. A click tries the event entries in order.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <cstdint>

#include "platform/mdi/mdi.h"
#include "shell/str_menu_subscription.h"

class QAction;
class QWidget;
class m_frame;
class w_genapp_frame;

class unv_mnu_srv : public QObject, public platform::mdi::MenuRouting {
  Q_OBJECT

 public:
  // The service is the menu routing of the sheets (platform/mdi/mdi.h) while
  // it lives.
  explicit unv_mnu_srv(QObject* parent = nullptr);
  ~unv_mnu_srv() override;

  // Records the frame and its menu, hands the menu this service and disables
  // every subscribable item. Always 1.
  int32_t uf_set_frame(w_genapp_frame* aw_frame);
  // Records the subscribable items of `amn_item` and its sub-items (pre-order)
  // and disables them.
  void uf_init_subscriptions(QAction* amn_item);
  // Each subscribable item is enabled exactly when `as_event` holds its event
  // name (compared exactly).
  void uf_change_by_subscription(const QStringList& as_event);
  // Routes the item's tag; 1 when a tag event was handled, else 0. Shows
  // "No Event Found!" ("Menu Error") when the tag names no event.
  int16_t uf_clicked(QAction* amn_item);
  // The menu sets its Edit, Save As and Data items for the focused control.
  Q_INVOKABLE int ue_control_getfocus();

  // The edit half: the Edit commands and the state of the Edit, Save As and
  // Data items, asked afresh of the focused control at each call.
  //
  // Sends "undo", "cut", "copy", "paste" or "clear" (any case) to the
  // focused grid, rich-text control, single-line or multi-line edit,
  // edit-mask field or drop-down list box: a control of our own by name, a
  // control of Qt through its own edit operation ("clear" removes the
  // selection). "selectall" selects the text of a grid's current edit field
  // and does nothing on other controls. Then refreshes the items. The
  // control's own result for a command by name, else 0.
  int16_t uf_do_edit_command(const QString& as_command);
  // Cut, Copy, Paste, Clear (as Cut), Undo and Select All for `ago_control`
  // (null: none): by its kind, whether its last change can be undone, its
  // selected text, whether it is display-only (or, for a drop-down list box,
  // takes typing), the clipboard's text and, for a grid, the current
  // column's edit style and flags (Describe). Items change only when their
  // state differs.
  void uf_change_edit_for_control(QWidget* ago_control, QAction* amn_cut, QAction* amn_copy,
                                  QAction* amn_paste, QAction* amn_clear, QAction* amn_undo,
                                  QAction* amn_selectall);
  // Sort, Filter and Print Preview while a grid has the focus; Save As while
  // a grid or a rich-text control has it.
  void uf_change_options_for_dw(QWidget* ago_control, QAction* amn_sort, QAction* amn_filter,
                                QAction* amn_dwpreview, QAction* amn_saveas);

  // The kinds of control that matter to the edit half, by the platform's
  // object-kind values.
  enum control_kind : int {
    kind_none = 0,
    kind_grid = 17,
    kind_ddlb = 21,
    kind_editmask = 26,
    kind_mle = 57,
    kind_richtext = 90,
    kind_sle = 95,
  };
  // The kind of `control`: a control that declares `int typeof()` answers it
  // itself; otherwise a grid, a QComboBox (drop-down list box), a QLineEdit
  // (single-line edit; with an input mask an edit-mask field, as is a spin
  // box), a QPlainTextEdit (multi-line edit) or a QTextEdit (rich text).
  static int uf_control_kind(QWidget* control);
  // The control that has the keyboard focus: the focused widget, or the
  // control it is part of (a grid for its viewport or edit field, a control
  // that answers typeof() for its inner window, a combo box or spin box for
  // its text field); null when none. While the frame is the active window
  // only because its menu or toolbar was clicked after the user worked in a
  // block dump window (a click or a key there), the control that has the
  // focus in that window.
  QWidget* uf_focused_control() const;
  // The same for the widget `focused`.
  static QWidget* uf_control_of(QWidget* focused);
  // The grid a focused widget belongs to (the widget itself, or the grid that
  // holds it, such as the grid's viewport), or null.
  static QWidget* uf_grid_of(QWidget* control);

  // The tag's entries (split at ';' as gnv_stringf splits texts).
  static QStringList uf_tag_entries(const QString& tag);
  // The event name of an event entry, or a null text for another entry.
  static QString uf_event_of_entry(const QString& entry);

  // platform::mdi::MenuRouting
  void changeBySubscription(const QStringList& events) override {
    uf_change_by_subscription(events);
  }
  void controlGetFocus() override { ue_control_getfocus(); }

  QList<str_menu_subscription> istr_menu_subscription;
  int16_t i_i_subscript_cnt = 0;
  QPointer<w_genapp_frame> iw_frame;
  QPointer<m_frame> im_menu;

 protected:
  // Follows where the user works: a click, a key or a focus move of the
  // user's in the frame (its menu bar and toolbar aside) or in a block dump
  // window makes that window the one worked in last.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The frame or the block dump window the user worked in last.
  QPointer<QWidget> iw_worked_in;

  platform::mdi::MenuRoutingRegistration routing_{this};
};
