#include "services/n_runandwait.h"

#include "platform/os/os.h"

std::optional<int> n_runandwait::of_run(const QString& as_exepath, const QStringList& arguments,
                                        windowstate a_windowstate, int ai_timeout_ms) {
  if (a_windowstate != windowstate::hidden) return std::nullopt;
  return of_run(as_exepath, arguments, std::optional<int>(sw_hide), ai_timeout_ms);
}

std::optional<int> n_runandwait::of_run(const QString& as_exefullpath, const QStringList& arguments,
                                        std::optional<int> ai_showwindow, int ai_timeout_ms) {
  if (as_exefullpath.isNull() || !ai_showwindow) return std::nullopt;
  // A program started from here never has a window of its own on this
  // platform, whatever the show state asks for.
  return platform::os::runHiddenAndWait(as_exefullpath, arguments, ai_timeout_ms);
}
