#pragma once
// One subscribable item of the frame's menu.

#include <QPointer>
#include <QString>

class QAction;

struct str_menu_subscription {
  QPointer<QAction> mn_item;  // not owned
  QString s_event;            // the item's tag event, lower case; empty when the tag names none
};
