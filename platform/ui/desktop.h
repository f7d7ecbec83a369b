#pragma once
// Handing a file to the desktop: opening it with the program that the desktop
// names for its type (xdg-open, through QDesktopServices). Every such hand-over
// goes through platform::Desktop::current(), so that tests can install a
// stand-in that records it and starts nothing.

#include <QString>

namespace platform {

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Opens the file `path` with the desktop's handler for its type, without
  // waiting for it. True when the desktop took the request.
  virtual bool openFile(const QString& path) = 0;

  // The program's desktop; the real one unless a test installed its own.
  // Never null.
  static Desktop& current();
  // Installs `desktop` (not owned) as the current one; nullptr restores the
  // real one.
  static void setCurrent(Desktop* desktop);
};

// True when the file at `path` is of a type whose desktop handler runs it
// rather than shows it: a program (ELF, shared library, Windows program or
// installer, Java archive), a script, or a desktop launcher. Its name and its
// content are both looked at; either one naming such a type is enough.
bool isLauncherFile(const QString& path);

}  // namespace platform
