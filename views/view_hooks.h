#pragma once
// Row commands whose target window is not built yet. A command that reaches
// one of these hooks ends here; the window's developer sets the hook (or
// replaces the body) when the window exists.

#include <QString>
#include <functional>

namespace views::hooks {

// Opens a new version-control sheet (w_s_library_object_info) for the PBL
// `as_filename` in the frame and calls its wf_set_filename. Unset: nothing.
extern std::function<void(const QString& as_filename)> open_object_info_sheet_hook;
void open_object_info_sheet(const QString& as_filename);

}  // namespace views::hooks
