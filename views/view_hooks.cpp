/*
 * Passes a row command's file name on to a replaceable callback and does nothing while none is
 * set.
 */
#include "views/view_hooks.h"

namespace views::hooks {

std::function<void(const QString&)> open_object_info_sheet_hook;

void open_object_info_sheet(const QString& as_filename) {
  if (open_object_info_sheet_hook) open_object_info_sheet_hook(as_filename);
}

}  // namespace views::hooks
