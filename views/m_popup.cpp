/*
 * Builds the row menu once and turns a picked item into a named event for the grid that was handed
 * over last. A grid calls mf_set_dw() first, which stores it and sets the enabled state of three
 * commands, and then mf_popup(). The target is looked up when an item is picked, not when the item
 * is made, so one menu can serve several grids in turn. The font size marks are refreshed
 * separately, each time the submenu is about to open.
 */
#include "views/m_popup.h"

#include <QAction>
#include <QMenu>

#include "platform/mdi/named_event.h"
#include "report/grid/datawindow.h"

m_popup::m_popup(QObject* parent) : QObject(parent) {
  m_rows_ = std::make_unique<QMenu>(QStringLiteral("Rows"));
  m_rows_->setObjectName(QStringLiteral("m_rows"));

  add_command(m_rows(), "m_sortieren", QStringLiteral("&Sort..."), "ue_sortdlg");
  add_command(m_rows(), "m_filter", QStringLiteral("&Filter..."), "ue_filterdlg");
  m_rows_->addSeparator()->setObjectName(QStringLiteral("m_line1"));

  m_fontsize_ = m_rows_->addMenu(QStringLiteral("Fontsi&ze"));
  m_fontsize_->setObjectName(QStringLiteral("m_fontsize"));
  m_fontsize_->menuAction()->setObjectName(QStringLiteral("m_fontsize"));
  m_small_ = add_command(m_fontsize_, "m_small", QStringLiteral("&Small"), "ue_font_small");
  m_medium_ = add_command(m_fontsize_, "m_medium", QStringLiteral("&Medium"), "ue_font_medium");
  m_large_ = add_command(m_fontsize_, "m_large", QStringLiteral("&Large"), "ue_font_large");
  // Checkable items toggle themselves when picked, and no action group ties these three together.
  // mf_init_fontsize() sets all three marks anew at each opening, which is what keeps them
  // exclusive.
  for (QAction* a : {m_small_, m_medium_, m_large_}) a->setCheckable(true);
  // Moving onto "Fontsize" shows the zoom of the grid the menu was opened for.
  connect(m_fontsize_, &QMenu::aboutToShow, this, &m_popup::mf_init_fontsize);

  m_rows_->addSeparator()->setObjectName(QStringLiteral("m_-line2"));
  add_command(m_rows(), "m_export", QStringLiteral("E&xport Object..."), "ue_export");
  m_exportandrun_ = add_command(m_rows(), "m_exportandrun", QStringLiteral("Export and &Run..."),
                                "ue_export_and_run");
  m_viewsource_ =
      add_command(m_rows(), "m_viewsource", QStringLiteral("&View Source..."), "ue_viewsource");
  add_command(m_rows(), "m_dumpblock", QStringLiteral("&Dump Block..."), "ue_dumpblock");
  add_command(m_rows(), "m_vercontrolinfo", QStringLiteral("Ver. Control &Info..."),
              "ue_object_info");
  m_xref_ = add_command(m_rows(), "m_xref", QStringLiteral("&XRef..."), "ue_show_xref");
}

m_popup::~m_popup() = default;

QAction* m_popup::add_command(QMenu* menu, const char* name, const QString& text,
                              const char* event) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  // The lambda keeps its own copy of the event name, so it does not depend on the caller's
  // pointer.
  const QByteArray ev(event);
  connect(action, &QAction::triggered, this, [this, ev] {
    // Posted: the grid runs the command after the menu's own handling. A grid
    // that has gone in the meantime receives nothing.
    if (dw_popup_) platform::postEvent(dw_popup_.data(), QString::fromLatin1(ev));
  });
  return action;
}

// Looks through both menus, separators included, and returns null for an unknown name.
QAction* m_popup::item(const char* name) const {
  const QString n = QString::fromLatin1(name);
  if (m_fontsize_->menuAction()->objectName() == n) return m_fontsize_->menuAction();
  for (QMenu* menu : {m_rows(), m_fontsize_})
    for (QAction* a : menu->actions())
      if (a->objectName() == n) return a;
  return nullptr;
}

// With a null grid the three entry-dump commands are disabled; the others stay enabled, but
// picking one posts nothing.
void m_popup::mf_set_dw(report::grid::DataWindow* dw_arg) {
  dw_popup_ = dw_arg;
  const bool lb_enable =
      dw_arg && dw_arg->report().dataObject() == QLatin1String("dw_lib_dump_objects");
  m_exportandrun_->setEnabled(lb_enable);
  m_viewsource_->setEnabled(lb_enable);
  m_xref_->setEnabled(lb_enable);
}

// A zoom other than these three, such as 150, or a missing grid leaves all the marks off.
void m_popup::mf_init_fontsize() {
  const QString zoom =
      dw_popup_ ? dw_popup_->report().Describe(QStringLiteral("datawindow.zoom")) : QString();
  m_small_->setChecked(zoom == QLatin1String("100"));
  m_medium_->setChecked(zoom == QLatin1String("110"));
  m_large_->setChecked(zoom == QLatin1String("120"));
}

void m_popup::mf_popup(const QPoint& pos) {
  m_rows_->popup(pos);
}
