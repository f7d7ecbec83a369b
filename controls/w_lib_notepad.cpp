#include "controls/w_lib_notepad.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStringDecoder>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <iterator>
#include <string>
#include <vector>

#include "controls/layout_units.h"
#include "platform/file/file.h"
#include "platform/mdi/named_event.h"
#include "platform/os/os.h"
#include "platform/text/ansi.h"
#include "platform/ui/ui.h"
#include "services/unv_filesystem.h"

const QString w_lib_notepad::ics_rtf_header = QStringLiteral(
    "{\\rtf1\\ansi\\deff0\r\n"
    "{\\fonttbl{\\f0\\fmodern Courier New;}{\\f0\\froman Tms Rmn;}}\r\n"
    "\\deftab320\\pard\\ql\\tx316\\tx633\\tx950\\tx1267\\tx1584\\tx1900\\tx2203\\tx2520\\tx2822\r\n"
    "{\\f0\\fs17\\cf0\\up0\\dn0  }\r\n");

const QString w_lib_notepad::ics_rtf_empty =
    QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\par }}");

namespace {

const QString kSaveTitle = QStringLiteral("Save");
const QString kFileTypes = QStringLiteral("PB Object Sources (*.SR*),*.SR*,") +
                           QStringLiteral("Text Files (*.txt),*.txt,") +
                           QStringLiteral("INI Files (*.ini),*.ini,") +
                           QStringLiteral("PB Resource Files (*.PBR),*.PBR,") +
                           QStringLiteral("Batch Files (*.bat),*.bat");
const QString kOtherNameFileTypes = QStringLiteral("Text Files (*.txt),*.txt,") +
                                    QStringLiteral("INI Files (*.ini),*.ini,") +
                                    QStringLiteral("Batch Files (*.bat),*.bat");
const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// A name that the save dialog does not propose: "New", and "Document"
// followed by a text with a digit in it.
bool isUntitled(const QString& name) {
  if (name == QLatin1String("New")) return true;
  if (!name.startsWith(QLatin1String("Document"))) return false;
  // Position 8 is just after "Document": Document1 counts as untitled, Documents does not.
  for (const QChar c : name.mid(8))
    if (c >= u'0' && c <= u'9') return true;
  return false;
}

// What ends a line: the line ends of the files, and the characters that the
// editor also takes as the end of a paragraph. A line of a file keeps the one
// it ended with: its block's user state is the index, kNoLineEnd for the
// file's last line, which has none; a line the user adds takes that of the
// line it was split from. A block without a state (a shown text, a new or a
// rich document) ends in is_line_end.
const QString kLineEnds[] = {QStringLiteral("\r\n"), QStringLiteral("\n"),
                             QStringLiteral("\r"),   QString(QChar::ParagraphSeparator),
                             QString(QChar(0xFDD0)), QString(QChar(0xFDD1))};
constexpr int kNoLineEnd = static_cast<int>(std::size(kLineEnds));
constexpr int kNoState = -1;

// A name that opens and saves as rich text.
bool isRichTextName(const QString& name) {
  return name.right(4).toLower() == QLatin1String(".rtf");
}

// A PowerBuilder source (".sr?"), which PowerBuilder reads as ANSI.
bool isSourceName(const QString& name) {
  const QString key = name.right(4).toLower();
  return key.size() == 4 && key.startsWith(QLatin1String(".sr"));
}

bool isAscii(QByteArrayView bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The lines of `text`: what ends each (an index into kLineEnds), and the
// length of the longest.
struct line_ends {
  // One entry for each line end, so the text a, CR LF, b gives a single 0, and its last line has
  // no entry.
  std::vector<uint8_t> ends;
  qsizetype longest = 0;
};

line_ends scan_lines(const QString& text) {
  line_ends out;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    int end = -1;
    if (c == u'\r') {
      // CR followed by LF is one line end, index 0, and the loop then steps over the LF so that it
      // does not count as another, empty line. A CR alone is index 2.
      end = i + 1 < text.size() && text[i + 1] == u'\n' ? 0 : 2;
    } else if (c == u'\n') {
      end = 1;
    } else if (c == QChar::ParagraphSeparator) {
      end = 3;
    } else if (c == 0xFDD0 || c == 0xFDD1) {
      end = c == 0xFDD0 ? 4 : 5;
    }
    if (end < 0) continue;
    out.longest = std::max(out.longest, i - start);
    out.ends.push_back(static_cast<uint8_t>(end));
    if (end == 0) ++i;
    start = i + 1;
  }
  // The text after the last line end has to be measured too; without any line end it is the whole
  // text.
  out.longest = std::max(out.longest, text.size() - start);
  return out;
}

void tell_fileopen(const QString& text) {
  platform::Ui::current().messageBox(QStringLiteral("FileOpen"), text, platform::Icon::Information,
                                     platform::Buttons::OK, 1);
}

QString too_large(const QString& filename) {
  return QStringLiteral("The file ") + filename +
         QStringLiteral(" is too large for the text editor (more than 16 MB).");
}

QString too_long_lines(const QString& filename) {
  return QStringLiteral("The file ") + filename +
         QStringLiteral(" has lines too long for the text editor (more than 10,000 characters).");
}

}  // namespace

w_lib_notepad::w_lib_notepad(QWidget* parent)
    : w_sheet({QString(QLatin1String(""))}, parent), rte_notepad(new platform::RichTextEdit(this)) {
  setObjectName(QStringLiteral("w_lib_notepad"));
  setWindowTitle(QStringLiteral("Quillcraft Notepad"));
  setWindowIcon(QIcon::fromTheme(QStringLiteral("text-x-generic"),
                                 QApplication::style()->standardIcon(QStyle::SP_FileIcon)));
  resize(layout_units::x(2656), layout_units::y(1840));

  rte_notepad->setObjectName(QStringLiteral("rte_notepad"));
  rte_notepad->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  rte_notepad->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  rte_notepad->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(rte_notepad);

  // The menu follows the editor's focus at once, and its selection and undo
  // state once a keystroke or a click has been handled.
  connect(rte_notepad, &platform::RichTextEdit::gotFocus, this,
          &w_lib_notepad::ue_control_getfocus);
  auto post_focus = [this] { platform::postEvent(this, QStringLiteral("ue_control_getfocus")); };
  connect(rte_notepad, &platform::RichTextEdit::keyPressed, this, post_focus);
  connect(rte_notepad, &platform::RichTextEdit::mouseReleased, this, post_focus);

  wf_set_text(QString(), QStringLiteral("New"));
  // A new document is written as UTF-8.
  ie_encoding = text_encoding::utf8;
  rte_notepad->setFocus();
}

void w_lib_notepad::wf_named(const QString& as_filename) {
  is_filename = as_filename;
  setWindowTitle(is_filename);
  is_fullname = QStringLiteral("");
  ie_encoding = text_encoding::ansi;
  ib_utf8_bom = false;
  is_line_end = QStringLiteral("\r\n");
  // Lines the user adds take the line end of the line they were split from.
  connect(rte_notepad->document(), &QTextDocument::contentsChange, this,
          &w_lib_notepad::wf_lines_added, Qt::UniqueConnection);
}

void w_lib_notepad::wf_lines_added(int position, int removed, int added) {
  Q_UNUSED(removed);
  if (added <= 0) return;
  QTextBlock split = rte_notepad->document()->findBlock(position);
  const int end = split.userState();
  if (!split.isValid() || end == kNoState) return;
  bool any = false;
  for (QTextBlock block = split.next();
       block.isValid() && block.position() <= position + added && block.userState() == kNoState;
       block = block.next()) {
    block.setUserState(end);
    any = true;
  }
  // The last line, which had no line end, now ends where it was split: as
  // the line before it does.
  if (any && end == kNoLineEnd) split.setUserState(split.previous().userState());
}

w_lib_notepad* w_lib_notepad::uf_open(platform::mdi::Frame* frame) {
  if (!frame) return nullptr;
  QPointer<w_lib_notepad> sheet = new w_lib_notepad;
  // The QPointer turns null if the sheet is destroyed while it is being opened; the second test
  // keeps the setFocus below from using it then.
  if (!frame->openSheet(sheet) || !sheet) return nullptr;
  sheet->rte_notepad->setFocus();
  return sheet;
}

int w_lib_notepad::wf_set_text(const QString& as_text, const QString& as_filename) {
  rte_notepad->setredraw(false);
  rte_notepad->setundodepth(0);
  rte_notepad->selecttextall();
  if (!as_text.isEmpty()) {
    // The header sets up the formatting; the text then takes its place, as
    // plain text in that formatting.
    rte_notepad->pastertf(ics_rtf_header);
    rte_notepad->setPlainDocument(as_text);
  } else {
    rte_notepad->pastertf(ics_rtf_empty);
    rte_notepad->document()->begin().setUserState(kNoState);
  }
  wf_named(as_filename);
  wf_shown();
  return 1;
}

void w_lib_notepad::wf_shown() {
  rte_notepad->selecttext(1, 1, 1, 1);
  rte_notepad->setredraw(true);
  rte_notepad->setmodified(false);
  rte_notepad->setundodepth(99);
}

int w_lib_notepad::wf_load(const QString& as_filename) {
  const std::string filename = as_filename.toStdString();
  // Only a regular file is opened, so that a FIFO or a device never blocks.
  const int16_t file = platform::file_open_read(filename);
  if (file < 0) {
    tell_fileopen(QStringLiteral("Cannot open file"));
    return -1;
  }
  // Beyond these the editor would take many seconds to show the text (a
  // binary file opened by mistake, say): such a file is not shown.
  if (platform::file_length(filename) > ics_max_bytes) {
    platform::file_close(file);
    tell_fileopen(too_large(as_filename));
    return -1;
  }
  platform::Ui::current().setPointer(platform::Pointer::HourGlass);
  QByteArray bytes;
  std::string piece;
  while (bytes.size() <= ics_max_bytes && platform::file_read(file, piece) > 0)
    bytes.append(piece.data(), static_cast<qsizetype>(piece.size()));
  platform::file_close(file);
  if (bytes.isEmpty()) return -1;
  if (bytes.size() > ics_max_bytes) {
    tell_fileopen(too_large(as_filename));
    return -1;
  }
  if (isRichTextName(as_filename) && bytes.startsWith("{\\rtf"))
    return wf_load_rich(bytes, as_filename);

  // UTF-8 when the bytes are valid UTF-8 (a second byte-order mark is a
  // character of the text), else ANSI; a PowerBuilder source of nothing but
  // ASCII is ANSI too, so that what is typed into it is saved as
  // PowerBuilder reads it.
  text_encoding encoding = text_encoding::ansi;
  const bool bom = bytes.startsWith(kUtf8Bom);
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                  QStringConverter::Flag::ConvertInitialBom);
  QString text = utf8.decode(QByteArrayView(bytes).sliced(bom ? kUtf8Bom.size() : 0));
  if (!utf8.hasError()) {
    if (bom || !isSourceName(as_filename) || !isAscii(bytes)) encoding = text_encoding::utf8;
  } else {
    text = platform::fromAnsi(bytes);
  }
  const line_ends lines = scan_lines(text);
  if (lines.longest > ics_max_line) {
    tell_fileopen(too_long_lines(as_filename));
    return -1;
  }
  wf_set_text(text, as_filename);
  ie_encoding = encoding;
  ib_utf8_bom = encoding == text_encoding::utf8 && bom;
  // Each line keeps its own line end; the last has none.
  if (!lines.ends.empty() && lines.ends.front() < 3) is_line_end = kLineEnds[lines.ends.front()];
  QTextBlock block = rte_notepad->document()->begin();
  for (const uint8_t end : lines.ends) {
    block.setUserState(end);
    block = block.next();
  }
  block.setUserState(kNoLineEnd);
  return 1;
}

int w_lib_notepad::wf_load_rich(const QByteArray& ab_rtf, const QString& as_filename) {
  // Rich text is 7-bit; any other byte is ANSI.
  rte_notepad->setredraw(false);
  if (!rte_notepad->setRichDocument(platform::fromAnsi(ab_rtf), ics_max_line)) {
    rte_notepad->setredraw(true);
    tell_fileopen(too_long_lines(as_filename));
    return -1;
  }
  wf_named(as_filename);
  // Saved under another name as plain text, it is a new document.
  ie_encoding = text_encoding::utf8;
  wf_shown();
  return 1;
}

QByteArray w_lib_notepad::wf_get_plain_text(text_encoding* used) const {
  QString text;
  const QTextDocument* document = rte_notepad->document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    text += block.text();
    if (!block.next().isValid()) break;
    const int end = block.userState();
    text += end >= 0 && end < kNoLineEnd ? kLineEnds[end] : is_line_end;
  }
  if (ie_encoding == text_encoding::ansi) {
    if (std::optional<QByteArray> bytes = platform::toAnsi(text)) {
      if (used) *used = text_encoding::ansi;
      return *bytes;
    }
  }
  if (used) *used = text_encoding::utf8;
  return (ib_utf8_bom ? kUtf8Bom : QByteArray()) + text.toUtf8();
}

void w_lib_notepad::ue_saveas() {
  ue_savefile();
}

void w_lib_notepad::ue_savefile() {
  platform::Ui& ui = platform::Ui::current();
  ui.setPointer(platform::Pointer::HourGlass);
  const QString previous = is_fullname;
  QString path;
  QString file;
  QString extension;
  if (!isUntitled(is_filename)) {
    path = is_filename;
    file = is_filename;
    extension = is_filename.right(3);
  }
  ib_save_failed = true;
  if (ui.getFileSaveName(kSaveTitle, path, file, extension, kFileTypes) != 1) return;
  // The name this sheet saved to last is written again without a question.
  bool ask = path != previous;
  while (ask && QFileInfo::exists(path)) {
    // The question names the file that would be replaced: through a link,
    // the one it leads to.
    const QString replaced = platform::os::writeTarget(path).path;
    const int answer =
        ui.messageBox(QStringLiteral("Quillcraft Notepad"),
                      QStringLiteral("Do you want to replace ") + replaced + QStringLiteral("?"),
                      platform::Icon::Question, platform::Buttons::YesNoCancel, 2);
    if (answer == 1) break;
    if (answer != 2) return;
    if (ui.getFileSaveName(kSaveTitle, path, file, QStringLiteral("txt"), kOtherNameFileTypes) != 1)
      return;
  }
  ib_save_failed = !wf_write(path, file);
}

bool w_lib_notepad::wf_write(const QString& as_path, const QString& as_file) {
  platform::Ui& ui = platform::Ui::current();
  ui.setPointer(platform::Pointer::HourGlass);
  const bool rich = isRichTextName(as_path);
  text_encoding used = ie_encoding;
  const QByteArray bytes = rich ? rte_notepad->copyrtf() : wf_get_plain_text(&used);
  // A library is never written: the write refuses it with its own message.
  const bool library = unv_filesystem::uf_reaches_library(as_path);
  unv_filesystem filesystem;
  if (filesystem.uf_filewrite(as_path, bytes, false) != 1) {
    if (!library)
      ui.messageBox(
          kSaveTitle,
          QStringLiteral("The file ") + as_path + QStringLiteral(" could not be written."),
          platform::Icon::StopSign, platform::Buttons::OK, 1);
    return false;
  }
  if (!rich) ie_encoding = used;
  is_fullname = as_path;
  is_filename = as_file;
  rte_notepad->setmodified(false);
  setWindowTitle(is_filename);
  return true;
}

// 0 lets the sheet close and 1 keeps it open. Cancel answers 1, and so does a save that failed or
// was given up in its dialogs.
int w_lib_notepad::closequery() {
  if (!rte_notepad->modified()) return 0;
  const int answer = platform::Ui::current().messageBox(
      QStringLiteral("Quillcraft NotePad"),
      QStringLiteral("Do you want to save ") + is_filename + QStringLiteral("?"),
      platform::Icon::Question, platform::Buttons::YesNoCancel, 1);
  if (answer == 1) {
    ue_savefile();
    if (ib_save_failed) {
      ib_save_failed = false;
      return 1;
    }
    return 0;
  }
  return answer == 2 ? 0 : 1;
}
