#pragma once
// The text editor sheet: one rich-text editor control, rte_notepad, that
// fills the sheet. It shows new documents (File > New), files that are no
// library and no log (the frame's wf_open_file) and library sources (View
// Source), and saves them under a name chosen in the save dialog: as rich
// text when the name ends in ".rtf", else as plain text in the encoding and
// with the line ends the text came with, so that a file loaded and saved
// again is byte for byte what it was plus the user's edits. A text shown is
// never read as rich text: a text that looks like RTF is shown as it is.
//
// It takes part in the sheet contract (w_sheet) without subscribing any tag
// event, reports its control's focus, keystrokes and mouse clicks to the
// menu, and answers the tag event ue_saveas. Closing a modified document
// asks whether to save it first.

#include <QPointer>
#include <QString>

#include "platform/mdi/mdi.h"
#include "platform/mdi/w_sheet.h"
#include "platform/richedit/rich_text_edit.h"

class w_lib_notepad : public w_sheet {
  Q_OBJECT

 public:
  // The sheet's two rich texts: the header that sets up the formatting of a
  // shown text (a fixed font at 8.5 points, tab stops about every 316
  // twips), and the empty document.
  static const QString ics_rtf_header;
  static const QString ics_rtf_empty;

  // How a plain-text save writes the document.
  enum class text_encoding { utf8, ansi };

  // The largest file, and the longest line, that wf_load shows.
  static constexpr qsizetype ics_max_bytes = 16 * 1024 * 1024;
  static constexpr qsizetype ics_max_line = 10000;

  // The open: an empty document named "New", the focus in the editor.
  explicit w_lib_notepad(QWidget* parent = nullptr);

  // Opens a new editor sheet in `frame`; null when none could be opened.
  static w_lib_notepad* uf_open(platform::mdi::Frame* frame = platform::mdi::frame());

  // Shows `as_text` in place of the document under the name `as_filename`
  // (also the title); the save path is forgotten, the document is not
  // modified and has no undo history. The text keeps what it is: plain
  // text in the header's formatting. It is saved as ANSI (Windows-1252) with
  // CR LF line ends unless a load says otherwise. The clipboard is not
  // touched. Returns 1.
  int wf_set_text(const QString& as_text, const QString& as_filename);

  // Reads the file `as_filename` and shows its text under that name: 1; -1
  // when it cannot be opened (a message "Cannot open file", titled
  // "FileOpen"), is empty (no message), or is larger than ics_max_bytes or
  // has a line longer than ics_max_line characters (a message saying so),
  // the sheet staying as it was. The bytes are read as UTF-8 when they are
  // valid UTF-8 (a byte-order mark kept apart), else as Windows-1252 with a
  // character for every byte. Every line keeps the line end it had; lines
  // the user adds get that of the first line.
  int wf_load(const QString& as_filename);

  // File > Save As (tag event): runs ue_savefile.
  Q_INVOKABLE void ue_saveas();
  // Asks for a name (and whether to replace an existing file) and writes the
  // document; ib_save_failed tells whether it was written.
  Q_INVOKABLE void ue_savefile();

  // What a plain-text save writes: the document's lines, each with the line
  // end it was loaded with, in its encoding (UTF-8 when Windows-1252 cannot
  // hold it all).
  QByteArray wf_get_plain_text(text_encoding* used = nullptr) const;

  text_encoding encoding() const { return ie_encoding; }

  QString is_filename;
  QString is_fullname;
  bool ib_save_failed = false;
  platform::RichTextEdit* const rte_notepad;

 protected:
  int closequery() override;

 private:
  // A save's end: the file written under `as_path` (`as_file` its bare
  // name), or the user told why not; true when written.
  bool wf_write(const QString& as_path, const QString& as_file);
  // The document shown under `as_filename`: names and title, no save path,
  // saved as ANSI with CR LF line ends unless the caller says otherwise.
  void wf_named(const QString& as_filename);
  // The end of showing a document: the caret at the start, drawn, not
  // modified, with undo.
  void wf_shown();
  // wf_load of a rich text.
  int wf_load_rich(const QByteArray& ab_rtf, const QString& as_filename);
  // Gives the lines that an edit added the line end of the line they were
  // split from (the document's contentsChange).
  void wf_lines_added(int position, int removed, int added);

  text_encoding ie_encoding = text_encoding::ansi;
  bool ib_utf8_bom = false;
  QString is_line_end = QStringLiteral("\r\n");
};
