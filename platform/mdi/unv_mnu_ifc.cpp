/*
 * Forwards a window's focus reports and its stored event list to the registered menu service;
 * uf_subscribe_event only stores, so a changed list reaches the menu at the next ue_activate.
 */
#include "platform/mdi/unv_mnu_ifc.h"

#include "platform/mdi/mdi.h"

unv_mnu_ifc::unv_mnu_ifc(QObject* parent) : QObject(parent) {}

unv_mnu_ifc::~unv_mnu_ifc() {
  if (auto* routing = platform::mdi::menuRouting()) routing->controlGetFocus();
}

void unv_mnu_ifc::uf_subscribe_event(const QStringList& as_event) {
  is_event = as_event;
}

void unv_mnu_ifc::ue_activate() {
  if (auto* routing = platform::mdi::menuRouting()) routing->changeBySubscription(is_event);
}

void unv_mnu_ifc::ue_control_getfocus() {
  if (auto* routing = platform::mdi::menuRouting()) routing->controlGetFocus();
}

void unv_mnu_ifc::ue_control_edit() {
  ue_control_getfocus();
}
