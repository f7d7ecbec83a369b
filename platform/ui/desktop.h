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

// True when the file at `path` is a document to look at (text, an image, a
// PDF, rich text, HTML, XML and the like): the one kind of file whose
// desktop handler is asked to open it. Both the type its name gives and the
// type its content gives (QMimeDatabase) must be on that list as they stand:
// a type that merely derives from one of them (a desktop launcher or a
// script from plain text, a Java Web Start file from XML) is not, nor is an
// unknown name, which could be anything to the desktop (a batch file).
// `text_name`: the caller wrote the file as text under a name of its own
// kind (an exported source), so a name the database does not know counts as
// plain text; its content must still be a document's.
bool isDocumentFile(const QString& path, bool text_name = false);

}  // namespace platform
