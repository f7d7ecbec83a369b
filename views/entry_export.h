#pragma once
// What the entry dump's row commands make of a library entry, without a
// window: the file Export Object saves, where Export and Run writes the entry
// and whether the desktop is asked to open it, and the text View Source shows.
// The grid (udw_pbl_dump) brings the rest: the current row, the entry's data
// read behind the busy dialog, the save dialog, the status line, the messages
// and the editor sheet.
//
// An entry is a source when its name's last three characters, in lower case,
// are one of the ten source extensions (unv_pbtypes); no dot is needed.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "engine/unv_pbtypes.h"

namespace views {

class entry_export {
 public:
  explicit entry_export(const unv_pbtypes& kinds) : kinds_(kinds) {}

  // True when `name` is a source entry's (above).
  bool isSource(const QString& name) const;

  // Export Object's file of the entry `name` with `data`: for a source
  // "$PBExportHeader$" + name + CR LF, then, when `comment_len` is 1 or more,
  // "$PBExportComments$" + the first `comment_len` bytes of the data + CR LF +
  // the rest of the data, else the data; any other entry's data as it is.
  // Nothing else is added.
  QByteArray exportFile(const QString& name, int16_t comment_len, const QByteArray& data) const;

  // The part of an entry's name after its last slash or backslash: a file of
  // that name lands in the folder it is written to. Export Object proposes
  // it, Export and Run writes under it.
  static QString fileName(const QString& name);

  // Where Export and Run writes, ending in '/': "TempDir" of section
  // "DW_Carver"; without it a folder of this run's own in the temporary
  // folder (platform::os::privateRunFolder), never the shared folder itself,
  // where anyone may have left a file or a link of the name; "./" when there
  // is none either.
  static QString runFolder();

  // What Export and Run did with an entry.
  struct run_result {
    enum class outcome {
      not_written,  // the file could not be written
      refused,      // a library's name: refused with the write's own message
      written,      // written, and not a document to look at
      opened,       // written, and the desktop took it
      not_opened,   // written, and the desktop did not take it
    };
    QString path;
    outcome result = outcome::not_written;

    // The status line once the file is written ("<path> written and
    // opened." ...); empty when it was not.
    QString status() const;
    // The message when a file that is not refused could not be written; else
    // empty.
    QString error() const;
  };
  // Writes `data`, as it is, into runFolder() under fileName(name), never
  // through a link in the file's place, and hands it to the desktop
  // (platform::Desktop) when it is a document to look at
  // (platform::isDocumentFile; a source counts as text under its own name).
  // The file is never started as a program and never deleted.
  run_result exportAndRun(const QString& name, const QByteArray& data) const;

  // Runs `work` behind a busy dialog titled `label` and returns once it has
  // ended; `work` touches no widgets.
  using busy_runner = std::function<void(const QString& label, const std::function<void()>& work)>;

  // What View Source shows of an entry.
  struct source_text {
    enum class outcome {
      text,           // show `text`
      no_source,      // the entry has no source to show
      not_extracted,  // the extraction tool was stopped (and that reported)
    };
    outcome result = outcome::no_source;
    QString text;
  };
  // The source of the entry `name` of the library `library`: for a source
  // entry "$PBExportHeader$" + name + CR LF + the library export of its
  // base name (the name without its last four characters) and kind, read
  // through `busy`; for a DataWindow (".dwo") the extraction tool's text
  // (gnv_app's bridge, on this thread, with only the tool's run through
  // `busy`), empty without the bridge.
  source_text viewSource(const QString& library, const QString& name,
                         const busy_runner& busy) const;

 private:
  const unv_pbtypes& kinds_;
};

}  // namespace views
