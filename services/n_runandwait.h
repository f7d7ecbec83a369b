#pragma once
// Starts a program and waits for it to end, for at most a given time. The
// program is given as an absolute path and its arguments as a list, each
// reaching it as one argument; no shell is involved. Any thread may run it.

#include <QString>
#include <QStringList>
#include <optional>

class n_runandwait {
 public:
  // Show-window codes of the platform; only sw_hide is used.
  static constexpr int sw_hide = 0;
  static constexpr int sw_shownormal = 1;

  // Run modes; only the hidden mode starts anything.
  enum class windowstate { hidden, normal, minimized, maximized };

  // The hidden run: of_run(as_exepath, arguments, sw_hide, ai_timeout_ms).
  // Any other mode starts nothing and gives null.
  std::optional<int> of_run(const QString& as_exepath, const QStringList& arguments,
                            windowstate a_windowstate, int ai_timeout_ms = -1);

  // Starts `as_exefullpath` with `arguments` and waits until it ends, for at
  // most `ai_timeout_ms` (negative: without a limit). 1 when it was started
  // and has ended, -1 when it could not be started (also for a path that is
  // not absolute), -2 when it had not ended in time and was killed with the
  // processes it started; null, starting nothing, when the program or the
  // show state is missing (null). The exit code is not read.
  std::optional<int> of_run(const QString& as_exefullpath, const QStringList& arguments,
                            std::optional<int> ai_showwindow, int ai_timeout_ms = -1);
};
