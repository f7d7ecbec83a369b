/*
 * Carries menu clicks to where the user is working and decides which items are enabled there.
 * uf_clicked turns an item's tag into event names and offers them to a window and then to the
 * focused control, while uf_do_edit_command acts on the focused control directly. Both find it
 * through uf_focused_control, which relies on the window eventFilter noted last, because using the
 * menu can make the frame the active window. uf_set_frame has to come first: it links menu and
 * service and collects the items that uf_change_by_subscription switches later.
 */
#include "shell/unv_mnu_srv.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>

#include "controls/w_blockdump.h"
#include "platform/mdi/named_event.h"
#include "platform/ui/ui.h"
#include "report/grid/datawindow.h"
#include "services/globals.h"
#include "services/unv_stringf.h"
#include "shell/m_frame.h"
#include "shell/w_genapp_frame.h"

namespace {

QString tagOf(const QAction* item) {
  return item ? item->property("tag").toString() : QString();
}

void setEnabled(QAction* item, bool enabled) {
  if (item && item->isEnabled() != enabled) item->setEnabled(enabled);
}

bool clipboardHasText() {
  const QClipboard* clipboard = QApplication::clipboard();
  return clipboard && !clipboard->text().isEmpty();
}

// Looks in the meta-object, inherited methods included, for a typeof without arguments; this is
// how the program's own controls are told from Qt's.
bool declaresTypeof(const QWidget* w) {
  return w->metaObject()->indexOfMethod("typeof()") >= 0;
}

// The function `name` of a control of our own, called by name.
QVariant callByName(QWidget* control, const char* name) {
  // Stays invalid when the call fills in nothing, and then reads as false, 0 or empty text.
  QVariant result;
  platform::callFunction(control, QLatin1String(name), &result);
  return result;
}

// The text field of a single-line edit, an edit-mask field (a line edit with
// an input mask, or a spin box) or a drop-down list box that takes typing.
QLineEdit* lineEditOf(QWidget* control) {
  if (auto* line = qobject_cast<QLineEdit*>(control)) return line;
  // Null for a combo box that takes no typing; qtEditCommand relies on that.
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
  // QAbstractSpinBox keeps its lineEdit() protected, so the field is looked up as a child.
  if (qobject_cast<QAbstractSpinBox*>(control)) return control->findChild<QLineEdit*>();
  return nullptr;
}

// What the edit half reads of a control: whether its last change can be
// undone, its selected text (empty when nothing is selected), whether it is
// display-only, and for a drop-down list box whether it takes typing. Qt's
// controls answer through their own state; a control of our own answers by
// name (canundo, selectedtext, uf_get_displayonly).
struct edit_answers {
  bool can_undo = false;
  QString selected;
  bool display_only = false;
  bool edit_allowed = false;
};

// A null control gives the defaults, all false and empty. The combo box has to be tested before
// lineEditOf, which would also accept an editable one and leave edit_allowed false.
edit_answers answersOf(QWidget* control, int kind) {
  edit_answers a;
  if (!control) return a;
  if (kind == unv_mnu_srv::kind_grid || declaresTypeof(control)) {
    a.can_undo = callByName(control, "canundo").toBool();
    a.selected = callByName(control, "selectedtext").toString();
    a.display_only = callByName(control, "uf_get_displayonly").toBool();
    return a;
  }
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // A list that takes no typing shows its item selected, as a whole.
    a.edit_allowed = combo->isEditable() && combo->lineEdit();
    a.selected = a.edit_allowed ? combo->lineEdit()->selectedText() : combo->currentText();
    return a;
  }
  if (QLineEdit* line = lineEditOf(control)) {
    a.can_undo = line->isUndoAvailable();
    a.selected = line->selectedText();
    a.display_only = line->isReadOnly();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    a.display_only = plain->isReadOnly();
    // A read-only editor offers no undo even if its document has steps left, as qtEditCommand
    // would not perform it.
    a.can_undo = !a.display_only && plain->document()->isUndoAvailable();
    a.selected = plain->textCursor().selectedText();
  } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
    a.display_only = text->isReadOnly();
    a.can_undo = !a.display_only && text->document()->isUndoAvailable();
    a.selected = text->textCursor().selectedText();
  }
  return a;
}

// Runs the edit command `command` ("cut", "copy", "paste", "clear", "undo")
// on a control of Qt: its built-in edit operation, "clear" removing the
// selection (never the whole text). A control that takes no typing, or is
// read-only, only copies (Cut too): Qt's operations would change a read-only
// field all the same.
void qtEditCommand(QWidget* control, const QString& command) {
  const bool cut = command == QLatin1String("cut"), copy = command == QLatin1String("copy"),
             paste = command == QLatin1String("paste"), clear = command == QLatin1String("clear");
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && !lineEditOf(combo)) {
    // Only copy acts here, and an empty item leaves the clipboard as it was.
    if (copy && !combo->currentText().isEmpty())
      QApplication::clipboard()->setText(combo->currentText());
    return;
  }
  if (QLineEdit* line = lineEditOf(control)) {
    if (line->isReadOnly()) {
      if (cut || copy) line->copy();
      return;
    }
    if (cut) line->cut();
    if (copy) line->copy();
    if (paste) line->paste();
    // Without a selection, del() would delete the character after the cursor.
    if (clear && line->hasSelectedText()) line->del();
    if (command == QLatin1String("undo")) line->undo();
    return;
  }
  auto run = [&](auto* edit) {
    if (edit->isReadOnly()) {
      if (cut || copy) edit->copy();
      return;
    }
    if (cut) edit->cut();
    if (copy) edit->copy();
    if (paste) edit->paste();
    // textCursor() returns a copy, but removing through it changes the document; with no selection
    // it does nothing.
    if (clear) edit->textCursor().removeSelectedText();
    if (command == QLatin1String("undo")) edit->undo();
  };
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
    run(plain);
  else if (auto* text = qobject_cast<QTextEdit*>(control))
    run(text);
}

}  // namespace

// Installed on the application object, the filter sees the events of all widgets. The application
// object therefore has to exist before the service does.
unv_mnu_srv::unv_mnu_srv(QObject* parent) : QObject(parent) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

unv_mnu_srv::~unv_mnu_srv() = default;

// Splits "Event:ue_reload;subscribe:1" into "Event:ue_reload" and "subscribe:1". An empty tag
// gives no entries, nor does any tag once app_context::close() has cleared gnv_stringf.
QStringList unv_mnu_srv::uf_tag_entries(const QString& tag) {
  QStringList entries;
  if (!gnv_stringf) return entries;
  const std::optional<int32_t> count =
      gnv_stringf->uf_parse_to_array(tag, QStringLiteral(";"), entries);
  return entries.mid(0, count.value_or(0));
}

// A null result says that the entry names no event, an empty one that "event:" has nothing behind
// it; callers tell the two apart with isNull(). "Event:ue_saveas" matches at 0, and the text from
// 6 on is "ue_saveas".
QString unv_mnu_srv::uf_event_of_entry(const QString& entry) {
  const QString lower = entry.toLower();
  const int at = lower.indexOf(QLatin1String("event:"));
  if (at < 0) return QString();
  QString name = lower.mid(at + 6);
  if (name.isNull()) name = QLatin1String("");
  return name;
}

int32_t unv_mnu_srv::uf_set_frame(w_genapp_frame* aw_frame) {
  iw_frame = aw_frame;
  im_menu = aw_frame ? aw_frame->menu() : nullptr;
  if (im_menu) {
    im_menu->mf_set_mnu_srv(this);
    for (QAction* top : im_menu->top_level_items()) uf_init_subscriptions(top);
  }
  return 1;
}

// Works through one item and, by recursion, its submenu. For the tag "Event:ue_reload;subscribe:1"
// the first entry sets event to "ue_reload" and the second sets subscribable, so the item is
// listed and stays disabled until uf_change_by_subscription is given its event. With several event
// entries the last one counts; what follows "subscribe:" is not read.
void unv_mnu_srv::uf_init_subscriptions(QAction* amn_item) {
  if (!amn_item) return;
  QString event;
  bool subscribable = false;
  for (const QString& entry : uf_tag_entries(tagOf(amn_item))) {
    const QString name = uf_event_of_entry(entry);
    if (!name.isNull())
      event = name;
    else if (entry.toLower().contains(QLatin1String("subscribe:")))
      subscribable = true;
  }
  if (subscribable) {
    istr_menu_subscription.append({amn_item, event.isNull() ? QLatin1String("") : event});
    i_i_subscript_cnt = static_cast<int16_t>(istr_menu_subscription.size());
    amn_item->setEnabled(false);
  }
  if (QMenu* menu = amn_item->menu()) {
    for (QAction* sub : menu->actions()) uf_init_subscriptions(sub);
  }
}

// Sets every listed item that still exists, so an event missing from as_event turns its item off,
// and an empty list turns them all off. With only "ue_reload" given, m_refresh is enabled and
// m_launchpb disabled. The comparison is exact and the stored events are lower case, so the given
// names have to be as well.
void unv_mnu_srv::uf_change_by_subscription(const QStringList& as_event) {
  for (const str_menu_subscription& subscription : istr_menu_subscription) {
    if (!subscription.mn_item) continue;
    subscription.mn_item->setEnabled(gnv_stringf &&
                                     gnv_stringf->uf_exists(as_event, subscription.s_event));
  }
}

// Returns 1 as soon as a receiver answers 1, else 0. Each event goes first to the active sheet, or
// to the frame if no sheet is open, and then to the focused control; the next entry is tried only
// when neither answered 1.
int16_t unv_mnu_srv::uf_clicked(QAction* amn_item) {
  QObject* window = iw_frame ? iw_frame->activeSheet() : nullptr;
  const QStringList entries = uf_tag_entries(tagOf(amn_item));
  platform::Ui::current().setPointer(platform::Pointer::Arrow);
  QString last_event;
  bool had_event = false;
  for (const QString& entry : entries) {
    const QString name = uf_event_of_entry(entry);
    if (name.isNull()) continue;
    had_event = true;
    last_event = name;
    platform::Ui::current().setPointer(platform::Pointer::HourGlass);
    if (!window) window = iw_frame.data();
    if (platform::triggerEvent(window, name) == 1) return 1;
    if (QWidget* focused = uf_focused_control()) {
      if (platform::triggerEvent(focused, name) == 1) return 1;
    }
  }
  // The message is for a tag without a usable event name. A named event that nobody took ends
  // quietly with 0.
  if (!had_event || last_event.isEmpty())
    platform::Ui::current().messageBox(QStringLiteral("Menu Error"),
                                       QStringLiteral("No Event Found!"));
  return 0;
}

int unv_mnu_srv::ue_control_getfocus() {
  if (im_menu) im_menu->mf_control_getfocus();
  return 1;
}

// Notes in iw_worked_in which window, frame or block dump, the user last worked in. It returns
// false on every path, so each event still reaches its receiver.
bool unv_mnu_srv::eventFilter(QObject* watched, QEvent* event) {
  // ShortcutOverride is watched because Qt sends it to the focused widget before it looks for a
  // shortcut; a key that chooses a menu item may never arrive as a KeyPress.
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
      type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::FocusIn)
    return false;
  if (!watched->isWidgetType()) return false;
  if (type == QEvent::FocusIn) {
    // The focus a window gives back when it becomes active, or when a menu
    // closes, is not the user's choosing a control.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
      return false;
  }
  auto* widget = static_cast<QWidget*>(watched);
  // An open drop-down menu is a window of its own, so a click in it matches neither branch below
  // and the noted window stays.
  QWidget* window = widget->window();
  if (window == iw_frame.data()) {
    // The menu bar and the toolbar carry the commands themselves.
    for (QWidget* w = widget; w && w != window; w = w->parentWidget())
      if (qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBar*>(w)) return false;
    iw_worked_in = window;
  } else if (qobject_cast<w_blockdump*>(window)) {
    iw_worked_in = window;
  }
  return false;
}

QWidget* unv_mnu_srv::uf_focused_control() const {
  QWidget* focused = QApplication::focusWidget();
  // The frame became the active window when its menu or toolbar was
  // clicked; the user was working in a block dump window.
  if (focused && iw_frame && focused->window() == iw_frame.data() && iw_worked_in &&
      iw_worked_in != iw_frame.data() && iw_worked_in->isVisible() &&
      !iw_worked_in->isMinimized()) {
    // A window remembers its focus widget while inactive; if it has none, the frame's stays the
    // answer.
    if (QWidget* there = iw_worked_in->focusWidget()) focused = there;
  }
  return uf_control_of(focused);
}

// The order decides: an editor field inside a grid has to come out as the grid, not as a line
// edit. After that the nearest control of our own wins, up to and including the window.
QWidget* unv_mnu_srv::uf_control_of(QWidget* focused) {
  if (!focused) return nullptr;
  if (QWidget* grid = uf_grid_of(focused)) return grid;
  for (QWidget* w = focused; w; w = w->parentWidget()) {
    if (declaresTypeof(w)) return w;
    if (w->isWindow()) break;
  }
  // The text field of a combo box or a spin box is part of that control.
  if (QWidget* parent = focused->parentWidget();
      (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)) &&
      lineEditOf(parent) == focused)
    return parent;
  return focused;
}

QWidget* unv_mnu_srv::uf_grid_of(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget()) {
    if (w->property("controlKind").toString() == QLatin1String("datawindow")) return w;
    if (w->isWindow()) break;
  }
  return nullptr;
}

// A control with typeof gives its kind as a number, so its numbers have to agree with the kind_
// constants. The grid test comes before the Qt classes because it also accepts a widget inside a
// grid.
int unv_mnu_srv::uf_control_kind(QWidget* control) {
  if (!control) return kind_none;
  if (declaresTypeof(control)) return callByName(control, "typeof").toInt();
  if (uf_grid_of(control)) return kind_grid;
  if (qobject_cast<QComboBox*>(control)) return kind_ddlb;
  if (qobject_cast<QAbstractSpinBox*>(control)) return kind_editmask;
  if (auto* line = qobject_cast<QLineEdit*>(control))
    return line->inputMask().isEmpty() ? kind_sle : kind_editmask;
  if (qobject_cast<QPlainTextEdit*>(control)) return kind_mle;
  if (qobject_cast<QTextEdit*>(control)) return kind_richtext;
  return kind_none;
}

// Returns the number that a function called by name answered, and 0 in all other cases, Select All
// included.
int16_t unv_mnu_srv::uf_do_edit_command(const QString& as_command) {
  QWidget* control = uf_focused_control();
  const int kind = uf_control_kind(control);
  int result = 0;
  if (kind == kind_grid || kind == kind_richtext || kind == kind_sle || kind == kind_mle ||
      kind == kind_editmask || kind == kind_ddlb) {
    const QString command = as_command.toLower();
    static const QStringList by_name = {QStringLiteral("cut"), QStringLiteral("copy"),
                                        QStringLiteral("paste"), QStringLiteral("clear"),
                                        QStringLiteral("undo")};
    if (by_name.contains(command)) {
      // Our own controls offer the operations by name; Qt's have them
      // built in.
      QVariant answer;
      if (platform::callFunction(control, command, &answer) == 1)
        result = answer.toInt();
      else
        qtEditCommand(control, command);
    } else if (command == QLatin1String("selectall") && kind == kind_grid) {
      // Positions count from 1: the text "abc" gives selecttext(1, 3).
      const QString text = callByName(control, "gettext").toString();
      if (text.size() > 0)
        QMetaObject::invokeMethod(control, "selecttext", Qt::DirectConnection, Q_ARG(long, 1),
                                  Q_ARG(long, long(text.size())));
    }
  }
  // The command may have changed the selection, the undo state or the clipboard, so the items are
  // judged anew; Cut, for one, goes off once the selection is gone.
  ue_control_getfocus();
  return static_cast<int16_t>(result);
}

// All flags start false, so a null control or one of an unlisted kind switches the six items off.
void unv_mnu_srv::uf_change_edit_for_control(QWidget* ago_control, QAction* amn_cut,
                                             QAction* amn_copy, QAction* amn_paste,
                                             QAction* amn_clear, QAction* amn_undo,
                                             QAction* amn_selectall) {
  bool cut = false, copy = false, paste = false, undo = false, selectall = false;
  const int kind = uf_control_kind(ago_control);
  const edit_answers a = answersOf(ago_control, kind);
  const bool clip = clipboardHasText();
  const bool selection = !a.selected.isEmpty();
  switch (kind) {
    case kind_sle:
    case kind_mle:
    case kind_editmask:
      undo = a.can_undo;
      copy = selection;
      cut = copy && !a.display_only;
      paste = clip && !a.display_only;
      selectall = !a.display_only;
      break;
    case kind_ddlb:
      copy = selection;
      cut = copy && a.edit_allowed;
      paste = clip && a.edit_allowed;
      selectall = a.edit_allowed;
      break;
    case kind_grid: {
      // The current column's edit style and whether it takes edits decide.
      auto* grid = qobject_cast<report::grid::DataWindow*>(ago_control);
      // Without a DataWindow, describe answers empty text, the style matches nothing, and only
      // Undo can stay on.
      const QString column = grid ? grid->GetColumnName() : QString();
      auto describe = [&](const QString& path) {
        return grid ? grid->report().Describe(column + path).toLower() : QString();
      };
      const QString style = describe(QStringLiteral(".edit.style"));
      QString allowed;
      selectall = true;
      if (style == QLatin1String("ddlb") || style == QLatin1String("dddw")) {
        allowed = describe(QLatin1Char('.') + style + QStringLiteral(".allowedit"));
        selectall = allowed == QLatin1String("yes");
      } else if (style == QLatin1String("edit") || style == QLatin1String("editmask")) {
        // displayonly and readonly forbid editing while allowedit permits it, hence the swap: for
        // a column "name" of style "edit", the answer "no" to "name.edit.displayonly" makes
        // allowed "yes".
        const QString flag = style == QLatin1String("edit") ? QStringLiteral(".displayonly")
                                                            : QStringLiteral(".readonly");
        allowed = describe(QLatin1Char('.') + style + flag) == QLatin1String("no")
                      ? QStringLiteral("yes")
                      : QStringLiteral("no");
      } else {
        selectall = false;
      }
      // allowed has three outcomes: "yes" permits all, "no" permits copying only, and the empty
      // text of other styles permits nothing. Selection and clipboard narrow this afterwards, so
      // "yes" without a selection leaves at most Paste.
      cut = paste = allowed == QLatin1String("yes");
      copy = cut || allowed == QLatin1String("no");
      undo = a.can_undo;
      cut = cut && selection;
      copy = copy && selection;
      paste = paste && clip;
      break;
    }
    case kind_richtext:
      undo = a.can_undo;
      copy = selection;
      cut = copy && !a.display_only;
      paste = clip && !a.display_only;
      break;
    default:
      break;
  }
  setEnabled(amn_copy, copy);
  setEnabled(amn_paste, paste);
  setEnabled(amn_undo, undo);
  setEnabled(amn_cut, cut);
  // Clear removes the selection as Cut does, so it shares the condition.
  setEnabled(amn_clear, cut);
  setEnabled(amn_selectall, selectall);
}

void unv_mnu_srv::uf_change_options_for_dw(QWidget* ago_control, QAction* amn_sort,
                                           QAction* amn_filter, QAction* amn_dwpreview,
                                           QAction* amn_saveas) {
  // A null control gives kind_none, which turns all four off. Save As is the one item that also
  // serves rich text.
  const int kind = uf_control_kind(ago_control);
  const bool grid = kind == kind_grid;
  const bool rich = kind == kind_richtext;
  setEnabled(amn_sort, grid);
  setEnabled(amn_filter, grid);
  setEnabled(amn_dwpreview, grid);
  setEnabled(amn_saveas, grid || rich);
}
