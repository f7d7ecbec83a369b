// The text editor sheet: new documents, loading, what a save writes, the
// save dialogs and questions, closing, and the clipboard.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

#include "controls/w_lib_notepad.h"
#include "platform/richedit/rtf.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "tests/support/test_frame.h"

namespace {

using testing_support::FileAnswer;
using testing_support::readFile;
using testing_support::settle;
using testing_support::TestFrame;
using testing_support::writeFile;

// Each test runs in its own temporary folder against the one FakeUi that
// testing_support::globalUi() hands out. A test queues its answers in file_answers and
// message_answers before the action, then reads file_dialogs and messages to see what was shown.
class NotepadTest : public ::testing::Test {
 protected:
  // The UI object outlives a single test, so calls and answers left by an earlier test are cleared
  // here. A fatal failure in SetUp keeps the test body from running, so no test works with an
  // invalid folder.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ui().clear();
  }
  static testing_support::FakeUi& ui() { return testing_support::globalUi(); }
  // Only builds a name inside the temporary folder; nothing is created, so the same call serves
  // for files that must be missing.
  QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  // Types `text` at the start of the document, as the user would.
  static void typeAtStart(w_lib_notepad& sheet, const QString& text) {
    // A new cursor on a document stands at position 0 whatever the editor's own caret does. The
    // insertion is an ordinary document edit, so it also sets the modified state that the save and
    // close tests depend on.
    QTextCursor c(sheet.rte_notepad->document());
    c.insertText(text);
  }
  // Saves through File > Save As into `target`.
  static void saveAs(w_lib_notepad& sheet, const QString& target) {
    // The answer must be queued before the call, because the dialog asks for it while ue_saveas
    // runs. The 1 accepts the dialog; cancelled dialogs in this suite use 0. The ASSERT tells only
    // that the method was found and invoked by its name, and it leaves only this helper when it
    // fails, so callers check ib_save_failed, the messages or the file for the outcome.
    ui().file_answers.push_back({1, target, {}});
    ASSERT_TRUE(QMetaObject::invokeMethod(&sheet, "ue_saveas"));
  }

  // The folder is removed with the fixture, after the sheets local to a test body have been
  // destroyed.
  QTemporaryDir dir_;
};

TEST_F(NotepadTest, ANewSheetIsAnEmptyUnmodifiedDocumentNamedNew) {
  // The lengths pin both RTF constants: a character lost or added in either one fails here, though
  // a change that keeps the length does not.
  EXPECT_EQ(w_lib_notepad::ics_rtf_header.size(), 184);
  EXPECT_EQ(w_lib_notepad::ics_rtf_empty.size(), 50);
  w_lib_notepad sheet;
  EXPECT_EQ(sheet.windowTitle(), "New");
  EXPECT_EQ(sheet.is_filename, "New");
  EXPECT_EQ(sheet.is_fullname, "");
  EXPECT_EQ(sheet.inv_mnu_ifc.is_event, QStringList({""}));
  EXPECT_EQ(sheet.rte_notepad->objectName(), "rte_notepad");
  EXPECT_EQ(sheet.rte_notepad->toPlainText(), "");
  EXPECT_FALSE(sheet.rte_notepad->modified());
  EXPECT_FALSE(sheet.rte_notepad->canundo());
  EXPECT_EQ(sheet.encoding(), w_lib_notepad::text_encoding::utf8);
  EXPECT_TRUE(sheet.close());
  EXPECT_TRUE(ui().messages.empty());
}

// The text begins like an RTF document on purpose. It must appear letter for letter, with the
// braces and \b visible, although the formatting around it comes from the RTF header.
TEST_F(NotepadTest, AShownTextIsPlainTextInTheHeadersFormattingAndTheClipboardStays) {
  QApplication::clipboard()->setText("the user's clipboard");
  w_lib_notepad sheet;
  const QString text = "{\\rtf1\\ansi {\\b not bold}}\r\n\tif a then\r\nend if";
  sheet.wf_set_text(text, "w_main.srw");
  EXPECT_EQ(sheet.windowTitle(), "w_main.srw");
  // toRawText keeps U+2029 between paragraphs, where toPlainText would give a line feed. The two
  // CR LF pairs therefore show as two separators, and no stray CR may remain in the text.
  EXPECT_EQ(sheet.rte_notepad->document()->toRawText(),
            QString("{\\rtf1\\ansi {\\b not bold}}\u2029\tif a then\u2029end if"));
  EXPECT_EQ(QApplication::clipboard()->text(), "the user's clipboard");
  EXPECT_FALSE(sheet.rte_notepad->modified());
  EXPECT_FALSE(sheet.rte_notepad->canundo());
  EXPECT_EQ(sheet.rte_notepad->textCursor().position(), 0);
  // The header's formatting: Courier New at 8.5 points, its tab stops.
  for (QTextBlock b = sheet.rte_notepad->document()->begin(); b.isValid(); b = b.next()) {
    // A paragraph without text has no fragment to ask, so its format is taken from the block
    // instead.
    const QTextCharFormat f =
        b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_EQ(f.fontPointSize(), 8.5);
    ASSERT_EQ(b.blockFormat().tabPositions().size(), 9);
    // Qt holds tab positions in pixels, so the first stop is converted back to twips, with half a
    // twip allowed for rounding. 316 twips are 15.8 points, at 20 twips to the point.
    EXPECT_NEAR(platform::rtf::pixelsToTwips(b.blockFormat().tabPositions()[0].position), 316, 0.5);
  }
  // A new text replaces the old one; an empty one leaves the empty document.
  sheet.wf_set_text("other", "b.txt");
  EXPECT_EQ(sheet.rte_notepad->toPlainText(), "other");
  sheet.wf_set_text(QString(), "c.txt");
  EXPECT_EQ(sheet.rte_notepad->toPlainText(), "");
  EXPECT_EQ(sheet.windowTitle(), "c.txt");
}

TEST_F(NotepadTest, AFileThatCannotBeReadOrIsEmptyLeavesTheNewSheet) {
  writeFile(path("empty.txt"), {});
  // Opening a FIFO for reading waits until a writer appears. Nothing writes to this one, so a load
  // that simply opened it would hang the test instead of failing.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.txt")).constData(), 0600), 0);
  // All four cases return -1 and leave the sheet as new, but the empty file does so without a
  // message: a return of -1 alone does not mean that the user was told something.
  const struct {
    const char* name;
    bool message;
  } cases[] = {{"missing.txt", true}, {"", true}, {"fifo.txt", true}, {"empty.txt", false}};
  for (const auto& c : cases) {
    ui().clear();
    w_lib_notepad sheet;
    const QString name = c.name[0] ? path(c.name) : dir_.path();  // "" stands for a folder
    EXPECT_EQ(sheet.wf_load(name), -1) << c.name;
    EXPECT_EQ(sheet.windowTitle(), "New");
    EXPECT_EQ(sheet.rte_notepad->toPlainText(), "");
    ASSERT_EQ(ui().messages.size(), c.message ? 1u : 0u) << c.name;
    if (c.message) {
      EXPECT_EQ(ui().messages[0].title, "FileOpen");
      EXPECT_EQ(ui().messages[0].text, "Cannot open file");
    }
  }
}

TEST_F(NotepadTest, ALoadedFileSavedBackIsWhatItWasPlusTheEdits) {
  // Holds 253 byte values: 1 to 255 without CR and LF, which would be taken as line ends. Zero is
  // covered by nul.bin, whose length of 6 is given because a C string would stop at the zero byte.
  QByteArray every_byte;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') every_byte += static_cast<char>(b);
  using enum w_lib_notepad::text_encoding;
  // Typing this letter reveals the encoding of a file that is pure ASCII, which would otherwise be
  // saved as the same bytes either way: ANSI writes it as E9, UTF-8 as C3 A9.
  const QString e_acute = QStringLiteral("\u00E9 ");
  // The expected result is the original bytes with the typed ones at the start of the text, so
  // line ends must survive one by one, even where a file mixes CR LF, LF and CR. In
  // separators.txt, U+2028 and U+2029 are characters of the text and must not come back as line
  // ends, although the document itself uses U+2029 between paragraphs.
  const struct {
    const char* name;
    QByteArray bytes;
    w_lib_notepad::text_encoding encoding;
    QString typed = QStringLiteral("// ");  // at the start, before the save
    QByteArray typed_bytes = "// ";
  } cases[] = {
      // A source of nothing but ASCII is ANSI, as PowerBuilder reads it; any
      // other such file UTF-8.
      {"w_main.srw", "forward\r\nglobal type w_main\r\nend type\r\n", ansi, e_acute, "\xE9 "},
      {"M_MAIN.SRM", "forward\r\nend type", ansi, e_acute, "\xE9 "},
      {"notes.txt", "forward\r\nend type", utf8, e_acute, "\xC3\xA9 "},
      {"u_text.sru", "caf\xC3\xA9\r\n", utf8, e_acute, "\xC3\xA9 "},
      {"bom.srw",
       "\xEF\xBB\xBF"
       "forward\r\n",
       utf8, e_acute, "\xC3\xA9 "},
      {"app.ini", "[DW_Carver]\nTempDir=/tmp\nLocation=caf\xC3\xA9\n", utf8},
      {"bom.txt", "\xEF\xBB\xBFline one\rline two", utf8},
      {"two boms.txt", "\xEF\xBB\xBF\xEF\xBB\xBFline one\r\n", utf8},
      {"ansi.srw", "caf\xE9\r\n" + every_byte + "\r\n\x81\x8D\x8F\x90\x9D\xA0", ansi},
      {"nul.bin", QByteArray("a\0b\r\n\xFF", 6), ansi},
      {"mixed.txt", "crlf\r\nlf\ncr\rcrlf\r\n\n\r\r\n", utf8},
      {"separators.txt",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9"
       "c\r\ne",
       utf8},
  };
  for (const auto& c : cases) {
    const QString file = path(c.name);
    ASSERT_TRUE(writeFile(file, c.bytes));
    w_lib_notepad sheet;
    ASSERT_EQ(sheet.wf_load(file), 1) << c.name;
    EXPECT_EQ(sheet.windowTitle(), file);
    EXPECT_EQ(sheet.encoding(), c.encoding) << c.name;
    typeAtStart(sheet, c.typed);
    EXPECT_TRUE(sheet.rte_notepad->modified());
    ui().message_answers = {1};  // replace it: a load leaves no save path
    saveAs(sheet, file);
    EXPECT_FALSE(sheet.ib_save_failed) << c.name;
    // Only the first byte order mark belongs to the file; a second one is text. For "two boms.txt"
    // the saved file is therefore one mark, "// ", the other mark and then "line one", because
    // typing goes in after the mark that the load took off.
    const QByteArray bom = c.bytes.startsWith("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" : "";
    EXPECT_EQ(readFile(file), bom + c.typed_bytes + c.bytes.mid(bom.size())) << c.name;
    // A load puts the full path in the title, a save only the file name; is_fullname holds the
    // path after the save.
    EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8(c.name));
    EXPECT_EQ(sheet.is_fullname, file);
    EXPECT_FALSE(sheet.rte_notepad->modified());
  }
}

TEST_F(NotepadTest, EnterGivesBothHalvesTheLineEndOfTheLineItSplits) {
  ASSERT_TRUE(writeFile(path("mixed.txt"), "one\ntwo\r\nthree\rfour"));
  const struct {
    int line, character;  // where Enter is pressed, from 1
    const char* saved;
  } cases[] = {
      {2, 2, "one\nt\r\nwo\r\nthree\rfour"},
      {2, 4, "one\ntwo\r\n\r\nthree\rfour"},
      {3, 3, "one\ntwo\r\nth\rree\rfour"},
      {1, 1, "\none\ntwo\r\nthree\rfour"},
      // The last line has no end of its own: its first half takes that of the
      // line before.
      {4, 3, "one\ntwo\r\nthree\rfo\rur"},
      {4, 5, "one\ntwo\r\nthree\rfour\r"},
  };
  for (const auto& c : cases) {
    w_lib_notepad sheet;
    ASSERT_EQ(sheet.wf_load(path("mixed.txt")), 1);
    // Equal start and end place the caret without selecting anything, so a result of 0 is
    // accepted. Character 4 of the three-letter "two" is the place behind its last letter.
    ASSERT_GE(sheet.rte_notepad->selecttext(c.line, c.character, c.line, c.character), 0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(sheet.rte_notepad, &enter);
    EXPECT_EQ(sheet.wf_get_plain_text(), c.saved) << c.line << "," << c.character;
  }
  // Lines pasted into a line take its line end too.
  w_lib_notepad sheet;
  ASSERT_EQ(sheet.wf_load(path("mixed.txt")), 1);
  sheet.rte_notepad->selecttext(2, 2, 2, 2);
  QApplication::clipboard()->setText("x\ny\nz");
  sheet.rte_notepad->paste();
  EXPECT_EQ(sheet.wf_get_plain_text(), "one\ntx\r\ny\r\nzwo\r\nthree\rfour");
}

TEST_F(NotepadTest, AnRtfFileOpensAsRichTextAndSavesBackAsRichText) {
  const QString letter = path("Letter.RTF");
  // The line break between the two source lines is not text in RTF; only \par ends a paragraph.
  // The \par before the closing brace must not leave an empty paragraph at the end, as the raw
  // text checked below has a single separator.
  ASSERT_TRUE(writeFile(letter,
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                        "\\pard\\f0\\fs24 Dear {\\b reader},\\par caf\\'e9\\tab end\\par}"));
  // A cursor reports the format of the character before it, hence at + 1. Index 5 is the "r" of
  // "reader"; after "// " has been typed in front, the same letter is at 8. The const_cast is
  // there because a cursor needs a non-const document; nothing is changed through it.
  auto bold = [](const QTextDocument& doc, int at) {
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(at + 1);
    return c.charFormat().fontWeight() == QFont::Bold;
  };
  w_lib_notepad sheet;
  ASSERT_EQ(sheet.wf_load(letter), 1);
  const QTextDocument& shown = *sheet.rte_notepad->document();
  EXPECT_EQ(shown.toRawText(), "Dear reader,\u2029caf\u00E9\tend");
  EXPECT_TRUE(bold(shown, 5));
  EXPECT_FALSE(bold(shown, 0));
  EXPECT_EQ(sheet.windowTitle(), letter);
  EXPECT_FALSE(sheet.rte_notepad->modified());
  EXPECT_FALSE(sheet.rte_notepad->canundo());
  EXPECT_EQ(sheet.rte_notepad->textCursor().position(), 0);

  typeAtStart(sheet, "// ");
  ui().message_answers = {1};
  saveAs(sheet, letter);
  const QByteArray saved = readFile(letter);
  ASSERT_TRUE(saved.startsWith("{\\rtf1")) << saved.constData();
  QTextDocument back;
  QTextCursor in(&back);
  // The saved RTF is read into a separate document, so the check covers the text and the bold type
  // without depending on how the writer arranges its markup.
  platform::rtf::insert(in, QString::fromLatin1(saved));
  EXPECT_EQ(back.toRawText(), "// Dear reader,\u2029caf\u00E9\tend");
  EXPECT_TRUE(bold(back, 8));
  // Opened and saved again, it stays what it was.
  w_lib_notepad again;
  ASSERT_EQ(again.wf_load(letter), 1);
  ui().message_answers = {1};
  saveAs(again, letter);
  // The file compared here was already written by the editor, so a second round must repeat it
  // byte for byte. Markup written by hand, like the one at the start of this test, need not come
  // back the same.
  EXPECT_EQ(readFile(letter), saved);

  // A file of that name that holds no rich text is shown as it is.
  ASSERT_TRUE(writeFile(path("plain.rtf"), "not {\\b rich}\r\ntext"));
  // The name alone does not make rich text: without an RTF start the braces and \b stay visible
  // characters.
  w_lib_notepad plain;
  ASSERT_EQ(plain.wf_load(path("plain.rtf")), 1);
  EXPECT_EQ(plain.rte_notepad->document()->toRawText(), "not {\\b rich}\u2029text");
}

TEST_F(NotepadTest, AFileTooLargeOrWithTooLongLinesIsNotShown) {
  QFile big(path("big.bak"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // Setting the size is enough to go one byte over the limit; no content has to be built for it.
  ASSERT_TRUE(big.resize(w_lib_notepad::ics_max_bytes + 1));
  big.close();
  // The limit is inclusive: a line of 10,001 characters is refused, while one of 10,000 in
  // fits.sql loads. The short lines around the long one show that a single such line is enough.
  ASSERT_TRUE(writeFile(path("long.sql"), "short\n" + QByteArray(10001, 'x') + "\nshort"));
  ASSERT_TRUE(writeFile(path("fits.sql"), "short\r\n" + QByteArray(10000, 'x') + "\r\n"));
  // In rich text the paragraphs count, not the lines of the file.
  ASSERT_TRUE(writeFile(
      path("long.rtf"),
      "{\\rtf1 short\\par\r\n" + QByteArray(10001, 'x').replace("x", "x\r\n") + "\\par}"));
  // Replacing the 10,000 pairs "xx" gives 10,000 paragraphs of one letter on a single file line of
  // about 60,000 characters, which must load. The file long.rtf is the reverse: 10,001 short file
  // lines that form one paragraph, which is too long.
  ASSERT_TRUE(writeFile(path("fits.rtf"),
                        "{\\rtf1 " + QByteArray(20000, 'x').replace("xx", "x\\par ") + "}"));
  w_lib_notepad sheet;
  EXPECT_EQ(sheet.wf_load(path("big.bak")), -1);
  EXPECT_EQ(sheet.wf_load(path("long.sql")), -1);
  EXPECT_EQ(sheet.wf_load(path("long.rtf")), -1);
  EXPECT_EQ(sheet.windowTitle(), "New");
  EXPECT_EQ(sheet.rte_notepad->toPlainText(), "");
  ASSERT_EQ(ui().messages.size(), 3u);
  EXPECT_EQ(ui().messages[0].title, "FileOpen");
  EXPECT_EQ(ui().messages[0].text,
            "The file " + path("big.bak") + " is too large for the text editor (more than 16 MB).");
  EXPECT_EQ(ui().messages[1].text,
            "The file " + path("long.sql") +
                " has lines too long for the text editor (more than 10,000 characters).");
  EXPECT_EQ(ui().messages[2].text,
            "The file " + path("long.rtf") +
                " has lines too long for the text editor (more than 10,000 characters).");
  // The same sheet is used after three refusals, so a refused load must not prevent a later one.
  EXPECT_EQ(sheet.wf_load(path("fits.sql")), 1);
  EXPECT_EQ(sheet.wf_load(path("fits.rtf")), 1);
}

TEST_F(NotepadTest, RichTextOnlyUnderARtfNameAndCrLfAndAnsiForAShownSource) {
  w_lib_notepad sheet;
  sheet.wf_set_text("forward\r\n\tcaf\u00E9 {x}", "w_main.srw");
  // The encoding goes with the sheet, not with the target's name: the text was shown as a .srw
  // source, so even copy.txt gets the single byte E9.
  saveAs(sheet, path("copy.txt"));
  EXPECT_EQ(readFile(path("copy.txt")), "forward\r\n\tcaf\xE9 {x}");
  saveAs(sheet, path("copy.RTF"));
  const QByteArray rtf = readFile(path("copy.RTF"));
  EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
  QTextDocument back;
  QTextCursor in(&back);
  platform::rtf::insert(in, QString::fromLatin1(rtf));
  EXPECT_EQ(back.toRawText(), "forward\u2029\tcaf\u00E9 {x}");
  // A character that Windows-1252 has no byte for: the text goes out as
  // UTF-8, and stays so.
  typeAtStart(sheet, "\u2192 ");
  saveAs(sheet, path("arrow.srw"));
  EXPECT_EQ(readFile(path("arrow.srw")), "\xE2\x86\x92 forward\r\n\tcaf\xC3\xA9 {x}");
  EXPECT_EQ(sheet.encoding(), w_lib_notepad::text_encoding::utf8);
  // A new document has CR LF line ends.
  w_lib_notepad fresh;
  // The LF only makes a new paragraph in the document; the CR LF in the file comes from the
  // default for a sheet that was never loaded.
  typeAtStart(fresh, "one\ntwo");
  saveAs(fresh, path("new.txt"));
  EXPECT_EQ(readFile(path("new.txt")), "one\r\ntwo");
}

TEST_F(NotepadTest, TheSaveDialogStartsFromTheSheetsName) {
  // The expected extension is the last three characters of the proposed name, whether or not a dot
  // precedes them: "Document" gives "ent". "New", "Document12" and "Documents of 2" lead to an
  // empty proposal and an empty extension.
  const struct {
    const char* name;
    const char* proposed;
    const char* extension;
  } cases[] = {{"New", "", ""},
               {"Document12", "", ""},
               {"Documents of 2", "", ""},
               {"Document", "Document", "ent"},
               {"w_main.srw", "w_main.srw", "srw"}};
  for (const auto& c : cases) {
    ui().clear();
    w_lib_notepad sheet;
    sheet.wf_set_text("x", QString::fromUtf8(c.name));
    sheet.ue_saveas();  // cancelled
    ASSERT_EQ(ui().file_dialogs.size(), 1u);
    const platform::FileDialogCall& d = ui().file_dialogs[0];
    EXPECT_EQ(d.title, "Save");
    EXPECT_EQ(d.pathname, QString::fromUtf8(c.proposed)) << c.name;
    EXPECT_EQ(d.filename, QString::fromUtf8(c.proposed)) << c.name;
    EXPECT_EQ(d.default_extension, QString::fromUtf8(c.extension)) << c.name;
    EXPECT_EQ(d.filter,
              "PB Object Sources (*.SR*),*.SR*,Text Files (*.txt),*.txt,INI Files (*.ini),*.ini,"
              "PB Resource Files (*.PBR),*.PBR,Batch Files (*.bat),*.bat");
    // A cancelled dialog counts as a failed save, although nothing went wrong and no file was
    // touched. Closing a sheet relies on this to stay open after a cancel.
    EXPECT_TRUE(sheet.ib_save_failed);
    EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8(c.name));
  }
}

TEST_F(NotepadTest, TheReplaceQuestionYesNoAndCancel) {
  const QString taken = path("taken.txt");
  const QString other = path("other.txt");
  // The answers are 1 for Yes, 2 for No and 3 for Cancel. No opens the dialog again and Cancel
  // ends the save. In the last case the dialog returns taken.txt, No brings the dialog back, it
  // returns taken.txt again, and the second question is answered Yes.
  const struct {
    const char* what;
    std::deque<int> answers;
    std::deque<FileAnswer> dialogs;
    const char* written;  // the file that holds the document afterwards, or ""
    size_t dialogs_shown;
  } cases[] = {
      {"yes", {1}, {{1, taken, {}}}, "taken.txt", 1},
      {"cancel", {3}, {{1, taken, {}}}, "", 1},
      {"no, then cancel", {2}, {{1, taken, {}}, {0, {}, {}}}, "", 2},
      {"no, then a new name", {2}, {{1, taken, {}}, {1, other, {}}}, "other.txt", 2},
      {"no, then the same name, yes", {2, 1}, {{1, taken, {}}, {1, taken, {}}}, "taken.txt", 2},
  };
  for (const auto& c : cases) {
    ui().clear();
    // Earlier cases overwrite taken.txt and create other.txt, so both are put back to their
    // starting state before the next case.
    ASSERT_TRUE(writeFile(taken, "old"));
    QFile::remove(other);
    w_lib_notepad sheet;
    sheet.wf_set_text("new text", "notes.txt");
    typeAtStart(sheet, "edited ");
    ui().message_answers = c.answers;
    ui().file_answers = c.dialogs;
    sheet.ue_saveas();
    EXPECT_EQ(ui().file_dialogs.size(), c.dialogs_shown) << c.what;
    const platform::MessageBoxCall& q = ui().messages.at(0);
    EXPECT_EQ(q.title, "Quillcraft Notepad");
    EXPECT_EQ(q.text, "Do you want to replace " + taken + "?");
    EXPECT_EQ(q.icon, platform::Icon::Question);
    EXPECT_EQ(q.buttons, platform::Buttons::YesNoCancel);
    // The second button is No, so accepting the default does not overwrite a file. The question on
    // closing has the first button, Yes, as its default.
    EXPECT_EQ(q.default_button, 2);
    if (c.dialogs_shown == 2) {
      const platform::FileDialogCall& second = ui().file_dialogs[1];
      EXPECT_EQ(second.title, "Save");
      EXPECT_EQ(second.default_extension, "txt");
      // The repeated dialog has three filters; the first dialog, as checked in
      // TheSaveDialogStartsFromTheSheetsName, also lists the two PB kinds.
      EXPECT_EQ(second.filter,
                "Text Files (*.txt),*.txt,INI Files (*.ini),*.ini,Batch Files (*.bat),*.bat");
      EXPECT_EQ(second.pathname, taken);  // from the name chosen last
    }
    const bool written = c.written[0] != 0;
    EXPECT_EQ(sheet.ib_save_failed, !written) << c.what;
    EXPECT_EQ(readFile(taken), QString(c.written) == "taken.txt" ? "edited new text" : "old")
        << c.what;
    EXPECT_EQ(QFile::exists(other), QString(c.written) == "other.txt") << c.what;
    EXPECT_EQ(sheet.windowTitle(), written ? QString(c.written) : QString("notes.txt"));
    EXPECT_EQ(sheet.rte_notepad->modified(), !written) << c.what;
  }
}

TEST_F(NotepadTest, TheFileSavedToLastIsWrittenAgainWithoutAQuestion) {
  w_lib_notepad sheet;
  sheet.wf_set_text("text", "notes.txt");
  saveAs(sheet, path("notes.txt"));
  typeAtStart(sheet, "more ");
  // The file exists by now, yet no question may appear, because it is the one this sheet saved
  // last. The typed "more " proves that the second save really wrote.
  saveAs(sheet, path("notes.txt"));
  EXPECT_TRUE(ui().messages.empty());
  EXPECT_EQ(readFile(path("notes.txt")), "more text");
}

TEST_F(NotepadTest, AWriteThatFailsIsReportedAndChangesNothing) {
  w_lib_notepad sheet;
  sheet.wf_set_text("text", "notes.txt");
  typeAtStart(sheet, "edited ");
  const QString nowhere = path("missing folder/notes.txt");
  saveAs(sheet, nowhere);
  EXPECT_TRUE(sheet.ib_save_failed);
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].title, "Save");
  EXPECT_EQ(ui().messages[0].text, "The file " + nowhere + " could not be written.");
  EXPECT_EQ(sheet.windowTitle(), "notes.txt");
  // The path must stay empty after the failure, since a path set too early would make the sheet
  // act as if it had been saved there.
  EXPECT_EQ(sheet.is_fullname, "");
  EXPECT_TRUE(sheet.rte_notepad->modified());
  // A library is never written, by its name or behind a link: only the
  // refusal is shown.
  ASSERT_TRUE(writeFile(path("host.dll"), "library"));
  // The link has a harmless suffix, so the refusal can only come from looking at the file it leads
  // to.
  ASSERT_TRUE(QFile::link(path("host.dll"), path("link.txt")));
  // Mixed upper and lower case shows that the suffix is compared without regard to case. Only
  // link.txt leads to an existing file, so only there does the replace question come before the
  // refusal; that is why the refusal is read from the back of the messages.
  for (const char* name : {"app.PBL", "app.pbd", "TOOL.EXE", "x.Dll", "link.txt"}) {
    ui().clear();  // the replace question of the link is answered Yes
    saveAs(sheet, path(name));
    ASSERT_FALSE(ui().messages.empty()) << name;
    EXPECT_EQ(ui().messages.back().title, "FileWrite") << name;
    EXPECT_EQ(ui().messages.back().text, "This File Suffix is not allowed") << name;
    if (QString(name) == "link.txt") {  // the question names the file behind the link
      EXPECT_EQ(ui().messages.front().text, "Do you want to replace " + path("host.dll") + "?");
    }
    // QFile::exists follows links, so link.txt counts through host.dll. For the other names it
    // shows that the refusal left no new file behind.
    EXPECT_EQ(QFile::exists(path(name)), QString(name) == "link.txt") << name;
    EXPECT_TRUE(sheet.ib_save_failed) << name;
  }
  EXPECT_EQ(readFile(path("host.dll")), "library");
}

TEST_F(NotepadTest, ClosingAModifiedDocumentAsksWhetherToSaveIt) {
  const QString target = path("closing.txt");
  // Yes leads into the Save As dialog, and the sheet closes only if that save succeeds; a
  // cancelled dialog or a failed write keeps it open with its text. Only No closes it without
  // writing.
  const struct {
    const char* what;
    std::deque<int> answers;
    std::deque<FileAnswer> dialogs;
    bool closes;
    bool saved;
  } cases[] = {
      {"yes, saved", {1}, {{1, target, {}}}, true, true},
      {"yes, save cancelled", {1}, {{0, {}, {}}}, false, false},
      {"yes, save fails", {1}, {{1, path("gone/closing.txt"), {}}}, false, false},
      {"no", {2}, {}, true, false},
      {"cancel", {3}, {}, false, false},
  };
  for (const auto& c : cases) {
    ui().clear();
    QFile::remove(target);
    TestFrame frame;
    w_lib_notepad* sheet = w_lib_notepad::uf_open(&frame);
    ASSERT_TRUE(sheet);
    // The sheet may be deleted by the close, after which the raw pointer is no longer valid. This
    // guarded pointer turns null then, so it both tells whether the sheet is gone and protects the
    // checks on it below.
    QPointer<w_lib_notepad> alive = sheet;
    typeAtStart(*sheet, "unsaved");
    ui().message_answers = c.answers;
    ui().file_answers = c.dialogs;
    frame.area->closeAllSubWindows();
    settle();
    const platform::MessageBoxCall& q = ui().messages.at(0);
    EXPECT_EQ(q.title, "Quillcraft NotePad");
    EXPECT_EQ(q.text, "Do you want to save New?");
    EXPECT_EQ(q.buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(q.default_button, 1);
    EXPECT_EQ(alive.isNull(), c.closes) << c.what;
    EXPECT_EQ(QFile::exists(target), c.saved) << c.what;
    if (alive) {
      EXPECT_EQ(sheet->rte_notepad->toPlainText(), "unsaved");
      EXPECT_FALSE(sheet->ib_save_failed);  // reset by the refused close
    }
    EXPECT_EQ(frame.closed, c.closes ? 1 : 0) << c.what;
  }
}

// view_probe edit FILE OUT: FILE opened as File > Open opens it, saved as
// OUT as Save As saves it.
TEST_F(NotepadTest, ViewProbeEditSavesWhatTheEditorOpened) {
  // The RTF case is produced by the same writer that saves it, so the output can be compared byte
  // for byte with the input.
  QTextDocument rich;
  QTextCursor(&rich).insertText("Dear reader,\ncaf\u00E9\tend\n");
  const struct {
    const char* name;
    QByteArray bytes;  // none: no such file
    int exit_code;
    const char* told;  // on stderr
  } cases[] = {
      {"mixed.txt", "\xEF\xBB\xBF\xEF\xBB\xBFone\ntwo\r\nthree\rcaf\xC3\xA9", 0, ""},
      {"w_main.srw", "forward\r\n\tcaf\xE9\r\nend forward\r\n", 0, ""},
      {"letter.rtf", platform::rtf::write(rich), 0, ""},
      {"missing.txt", {}, 1, "message \"FileOpen\": Cannot open file"},
      {"app.pbl", "HDR*", 2, "opens as a library or a log, not in the editor"},
  };
  // Nothing is typed here, so a successful run must give back the input bytes exactly. Exit code 0
  // means saved, 1 that the load failed with a message, and 2 that the file is of a kind the
  // editor does not open; the last two must leave no output file.
  for (const auto& c : cases) {
    const QString file = path(c.name);
    const QString out = path("saved ") + QString::fromUtf8(c.name);
    QFile::remove(out);
    // A null array marks a file that must not exist, which is different from an empty file.
    if (!c.bytes.isNull()) {
      ASSERT_TRUE(writeFile(file, c.bytes));
    }
    QProcess probe;
    probe.start(QStringLiteral(VENDRAK_BINARY_DIR "/tests/tools/view_probe"), {"edit", file, out});
    ASSERT_TRUE(probe.waitForFinished(60000)) << c.name;
    EXPECT_EQ(probe.exitCode(), c.exit_code) << c.name;
    // The successful cases expect an empty text, which is contained in whatever was printed, so
    // this line checks only the failures.
    EXPECT_TRUE(probe.readAllStandardError().contains(c.told)) << c.name;
    if (c.exit_code == 0)
      EXPECT_EQ(readFile(out), c.bytes) << c.name;
    else
      EXPECT_FALSE(QFile::exists(out)) << c.name;
  }
}

TEST_F(NotepadTest, ItOpensAsASheetOfTheFrameWithTheFocusInTheEditor) {
  TestFrame frame;
  // The frame is shown before the sheet opens because focusWidget() reports a widget only while
  // its window is active.
  frame.show();
  w_lib_notepad* sheet = w_lib_notepad::uf_open(&frame);
  ASSERT_TRUE(sheet);
  settle();
  EXPECT_EQ(frame.activeSheet(), sheet);
  EXPECT_EQ(frame.opened, 1);
  EXPECT_EQ(QApplication::focusWidget(), sheet->rte_notepad);
  // Without a frame there is nowhere to put a sheet, so the result is null and callers must test
  // it before use.
  EXPECT_FALSE(w_lib_notepad::uf_open(nullptr));
}

}  // namespace
