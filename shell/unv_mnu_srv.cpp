#include "shell/unv_mnu_srv.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/mdi/named_event.h"
#include "platform/ui/ui.h"
#include "services/globals.h"
#include "services/unv_stringf.h"
#include "shell/m_frame.h"
#include "shell/w_genapp_frame.h"

namespace {

QString tagOf(const QAction* item) {
  return item ? item->property("tag").toString() : QString();
}

// Calls `name()` on `control` when it declares it; the result as an integer
// (0 for a member without a result or none at all).
int callByName(QObject* control, const char* name, bool* found = nullptr) {
  const QMetaObject* meta = control->metaObject();
  const int index =
      meta->indexOfMethod(QMetaObject::normalizedSignature((QByteArray(name) + "()").constData()));
  if (found) *found = index >= 0;
  if (index < 0) return 0;
  const QMetaMethod method = meta->method(index);
  if (method.returnType() == QMetaType::Int) {
    int result = 0;
    method.invoke(control, Qt::DirectConnection, Q_RETURN_ARG(int, result));
    return result;
  }
  if (method.returnType() == QMetaType::Bool) {
    bool result = false;
    method.invoke(control, Qt::DirectConnection, Q_RETURN_ARG(bool, result));
    return result ? 1 : 0;
  }
  if (method.returnType() == QMetaType::QString) return 0;
  method.invoke(control, Qt::DirectConnection);
  return 0;
}

QString stringByName(QObject* control, const char* name) {
  const QMetaObject* meta = control->metaObject();
  const int index =
      meta->indexOfMethod(QMetaObject::normalizedSignature((QByteArray(name) + "()").constData()));
  if (index < 0) return {};
  const QMetaMethod method = meta->method(index);
  if (method.returnType() != QMetaType::QString) return {};
  QString result;
  method.invoke(control, Qt::DirectConnection, Q_RETURN_ARG(QString, result));
  return result;
}

void setEnabled(QAction* item, bool enabled) {
  if (item && item->isEnabled() != enabled) item->setEnabled(enabled);
}

bool clipboardHasText() {
  const QClipboard* clipboard = QApplication::clipboard();
  return clipboard && !clipboard->text().isEmpty();
}

}  // namespace

unv_mnu_srv::unv_mnu_srv(QObject* parent) : QObject(parent) {}

unv_mnu_srv::~unv_mnu_srv() = default;

QStringList unv_mnu_srv::uf_tag_entries(const QString& tag) {
  QStringList entries;
  if (!gnv_stringf) return entries;
  const std::optional<int32_t> count =
      gnv_stringf->uf_parse_to_array(tag, QStringLiteral(";"), entries);
  return entries.mid(0, count.value_or(0));
}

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

void unv_mnu_srv::uf_change_by_subscription(const QStringList& as_event) {
  for (const str_menu_subscription& subscription : istr_menu_subscription) {
    if (!subscription.mn_item) continue;
    subscription.mn_item->setEnabled(gnv_stringf &&
                                     gnv_stringf->uf_exists(as_event, subscription.s_event));
  }
}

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
  if (!had_event || last_event.isEmpty())
    platform::Ui::current().messageBox(QStringLiteral("Menu Error"),
                                       QStringLiteral("No Event Found!"));
  return 0;
}

int unv_mnu_srv::ue_control_getfocus() {
  if (im_menu) im_menu->mf_control_getfocus();
  return 1;
}

QWidget* unv_mnu_srv::uf_focused_control() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return nullptr;
  if (QWidget* grid = uf_grid_of(focused)) return grid;
  if (QWidget* parent = focused->parentWidget();
      parent && parent->metaObject()->indexOfMethod("typeof()") >= 0)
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

int unv_mnu_srv::uf_control_kind(QWidget* control) {
  if (!control) return kind_none;
  if (control->metaObject()->indexOfMethod("typeof()") >= 0) return callByName(control, "typeof");
  if (uf_grid_of(control)) return kind_grid;
  if (qobject_cast<QLineEdit*>(control)) return kind_sle;
  if (qobject_cast<QPlainTextEdit*>(control)) return kind_mle;
  if (qobject_cast<QTextEdit*>(control)) return kind_richtext;
  if (qobject_cast<QComboBox*>(control)) return kind_ddlb;
  // The line edit inside an editable combo box is the box's.
  if (auto* combo = qobject_cast<QComboBox*>(control->parentWidget());
      combo && combo->lineEdit() == control)
    return kind_ddlb;
  return kind_none;
}

int16_t unv_mnu_srv::uf_do_edit_command(const QString& as_command) {
  QWidget* control = uf_focused_control();
  const int kind = uf_control_kind(control);
  int result = 0;
  const QString command = as_command.toLower();
  if (kind != kind_none) {
    static const QStringList by_name = {QStringLiteral("cut"), QStringLiteral("copy"),
                                        QStringLiteral("paste"), QStringLiteral("clear"),
                                        QStringLiteral("undo")};
    if (by_name.contains(command)) {
      // Qt's own controls: their built-in edit operations; "clear" removes
      // the selection, never the whole text.
      if (auto* line = qobject_cast<QLineEdit*>(control)) {
        if (command == QLatin1String("clear"))
          line->del();
        else
          callByName(line, command.toLatin1().constData());
      } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        if (command == QLatin1String("clear"))
          plain->textCursor().removeSelectedText();
        else
          callByName(plain, command.toLatin1().constData());
      } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        if (command == QLatin1String("clear"))
          text->textCursor().removeSelectedText();
        else
          callByName(text, command.toLatin1().constData());
      } else {
        result = callByName(control, command.toLatin1().constData());
      }
    } else if (command == QLatin1String("selectall") && kind == kind_grid) {
      QWidget* grid = uf_grid_of(control);
      const QString text = stringByName(grid, "gettext");
      if (text.size() > 0) {
        const int index = grid->metaObject()->indexOfMethod("selecttext(long,long)");
        if (index >= 0)
          grid->metaObject()->method(index).invoke(grid, Qt::DirectConnection, Q_ARG(long, 1),
                                                   Q_ARG(long, long(text.size())));
      }
    }
  }
  ue_control_getfocus();
  return static_cast<int16_t>(result);
}

void unv_mnu_srv::uf_change_edit_for_control(QWidget* ago_control, QAction* amn_cut,
                                             QAction* amn_copy, QAction* amn_paste,
                                             QAction* amn_clear, QAction* amn_undo,
                                             QAction* amn_selectall) {
  bool cut = false, copy = false, paste = false, undo = false, selectall = false;
  const int kind = uf_control_kind(ago_control);
  const bool clip = clipboardHasText();
  auto plainFlags = [&](bool can_undo, bool has_selection, bool display_only) {
    undo = can_undo;
    copy = has_selection;
    cut = copy && !display_only;
    paste = clip && !display_only;
  };
  if (auto* line = qobject_cast<QLineEdit*>(ago_control); line && kind == kind_sle) {
    plainFlags(line->isUndoAvailable(), line->hasSelectedText(), line->isReadOnly());
    selectall = !line->isReadOnly();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(ago_control); plain && kind == kind_mle) {
    plainFlags(plain->document()->isUndoAvailable(), plain->textCursor().hasSelection(),
               plain->isReadOnly());
    selectall = !plain->isReadOnly();
  } else if (kind == kind_richtext) {
    if (auto* text = qobject_cast<QTextEdit*>(ago_control)) {
      plainFlags(text->document()->isUndoAvailable(), text->textCursor().hasSelection(),
                 text->isReadOnly());
    } else {
      // A rich-text control of our own answers by name.
      plainFlags(callByName(ago_control, "canundo") != 0,
                 !stringByName(ago_control, "selectedtext").isEmpty(),
                 callByName(ago_control, "uf_get_displayonly") != 0);
    }
  } else if (kind == kind_ddlb) {
    QComboBox* combo = qobject_cast<QComboBox*>(ago_control);
    if (!combo) combo = qobject_cast<QComboBox*>(ago_control->parentWidget());
    const bool editable = combo && combo->isEditable();
    copy = editable && combo->lineEdit()->hasSelectedText();
    cut = copy;
    paste = clip && editable;
    selectall = editable;
  } else if (kind == kind_grid) {
    // The grid's edit field: only Undo can be on until the grid offers its
    // column edit styles.
    undo = callByName(uf_grid_of(ago_control), "canundo") != 0;
  }
  setEnabled(amn_copy, copy);
  setEnabled(amn_paste, paste);
  setEnabled(amn_undo, undo);
  setEnabled(amn_cut, cut);
  setEnabled(amn_clear, cut);
  setEnabled(amn_selectall, selectall);
}

void unv_mnu_srv::uf_change_options_for_dw(QWidget* ago_control, QAction* amn_sort,
                                           QAction* amn_filter, QAction* amn_dwpreview,
                                           QAction* amn_saveas) {
  const int kind = uf_control_kind(ago_control);
  const bool grid = kind == kind_grid;
  const bool rich = kind == kind_richtext;
  setEnabled(amn_sort, grid);
  setEnabled(amn_filter, grid);
  setEnabled(amn_dwpreview, grid);
  setEnabled(amn_saveas, grid || rich);
}
