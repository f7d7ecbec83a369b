// The rich-text editor control and its rich text in and out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <atomic>
#include <cstddef>

#include "platform/richedit/rich_text_edit.h"
#include "platform/richedit/rtf.h"

// Every byte that this program asks the heap for, counted, so that a test
// can tell what a read costs in memory handed out (Qt's containers take
// theirs from malloc directly, not through operator new).
namespace {
// Only grows, since freed memory is not taken off; a reader takes the difference of two values. It
// is atomic because any thread may allocate, and constant-initialized, so calls made before main
// can already add to it.
std::atomic<size_t> g_heap_requested{0};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator tells of every allocation through these hooks.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
void count_malloc(const volatile void*, size_t size) {
  g_heap_requested += size;
}
void count_free(const volatile void*) {}
// The initializer installs the hooks before main. Allocations made earlier go uncounted, which
// doesn't matter for differences.
const int g_hooks_installed = __sanitizer_install_malloc_and_free_hooks(count_malloc, count_free);
}  // namespace
#else
extern "C" {
// glibc's own entry points. The replacements below must call these, as a call to malloc from
// within malloc would recurse without end. free needs no replacement, because the blocks still
// come from glibc.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* malloc(size_t size) {
  g_heap_requested += size;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  g_heap_requested += count * size;
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  // Counts the whole new size, not the growth: going from 100 to 200 bytes adds 200. A buffer that
  // is regrown too often therefore shows up.
  g_heap_requested += size;
  return __libc_realloc(p, size);
}
}
#endif

namespace {

using platform::RichTextEdit;

// A cursor reports the format of the character before it, so the character at position 0 is asked
// for from position 1. The const_cast only satisfies QTextCursor's constructor; nothing is
// changed.
QTextCharFormat formatAt(const QTextDocument& doc, int position) {
  QTextCursor c(const_cast<QTextDocument*>(&doc));
  c.setPosition(position + 1);
  return c.charFormat();
}

// The first family of the list, or an empty string if the format names none.
QString family(const QTextCharFormat& f) {
  return f.fontFamilies().toStringList().value(0);
}

// Qt keeps tab stops in pixels. Rounding after the way back to twips hides the fractions lost, so
// whole numbers can be compared.
QList<double> tabTwips(const QTextBlock& block) {
  QList<double> out;
  for (const QTextOption::Tab& tab : block.blockFormat().tabPositions())
    out << std::round(platform::rtf::pixelsToTwips(tab.position));
  return out;
}

// Empty paragraphs stay visible: "a||b" is three paragraphs, the middle one empty.
QString blocks(const QTextDocument& doc) {
  QStringList out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) out << b.text();
  return out.join('|');
}

TEST(Rtf, ReadsFontsSizesStylesParagraphsAndCharacters) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  const int n = platform::rtf::insert(
      cursor,
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}{\\f0\\froman Tms Rmn;}"
      "{\\f1\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\*\\generator some tool;}{\\info{\\title not text}}\\deftab320"
      "\\pard\\qc\\tx316\\tx633 {\\f0\\fs17 one\\tab two}\\par\r\n"
      "\\pard\\f1\\b bold\\b0  \\i\\cf1 red\\i0\\cf0  caf\\'e9 \\u8364? \\{x\\}\\\\\\line end}");
  EXPECT_EQ(blocks(doc), QString::fromUtf8("one\ttwo|bold red caf\u00E9 \u20AC {x}\\\u2028end"));
  // characterCount includes the final paragraph mark, which every Qt document has and which was
  // not inserted.
  EXPECT_EQ(n, doc.characterCount() - 1);
  const QTextBlock first = doc.begin();
  EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(tabTwips(first), QList<double>({316, 633}));
  EXPECT_EQ(tabTwips(first.next()), QList<double>());  // \pard resets them
  // The first entry of a font number counts.
  EXPECT_EQ(family(formatAt(doc, 0)), "Courier New");
  // \fs counts half points: 17 gives 8.5.
  EXPECT_EQ(formatAt(doc, 0).fontPointSize(), 8.5);
  const int second = first.next().position();
  EXPECT_EQ(family(formatAt(doc, second)), "Arial");
  EXPECT_EQ(formatAt(doc, second).fontPointSize(), 12.0);  // no \fs: 12 points
  EXPECT_EQ(formatAt(doc, second).fontWeight(), QFont::Bold);
  // "bold " is 5 characters long, so this is the "r" of "red"; 9 is the "c" that follows "red ",
  // where \cf0 has gone back to no colour of its own.
  EXPECT_EQ(formatAt(doc, second + 5).foreground().color(), QColor(255, 0, 0));
  EXPECT_TRUE(formatAt(doc, second + 5).fontItalic());
  EXPECT_EQ(formatAt(doc, second + 9).foreground().style(), Qt::NoBrush);
  EXPECT_NEAR(platform::rtf::pixelsToTwips(doc.defaultTextOption().tabStopDistance()), 320, 0.5);
}

TEST(Rtf, AReadCostsMemoryInProportionToTheStream) {
  // Ten thousand tab stops of one paragraph, some set inside groups of their
  // own, with text between them.
  QString tabs = QStringLiteral("{\\rtf1\\pard");
  for (int i = 1; i <= 10000; ++i) {
    tabs += QStringLiteral("\\tx") + QString::number(i * 2);
    if (i % 1000 == 0) tabs += QStringLiteral(" x{\\b y}");
  }
  tabs += QStringLiteral(" end\\par}");
  // Paragraphs that each add one tab stop to those of the one before.
  QString growing = QStringLiteral("{\\rtf1\\pard");
  // No \pard in between, so \par hands the stops on: paragraph 1 has one, paragraph 64 has 64, and
  // later ones stay at that limit.
  for (int i = 1; i <= 5000; ++i)
    growing += QStringLiteral("\\tx") + QString::number(i * 2) + QStringLiteral("\\par");
  QString nested;
  // The groups are never closed, so all 100000 levels are open at once when the stream ends.
  for (int i = 1; i <= 100000; ++i) nested += QStringLiteral("{\\tx") + QString::number(i * 2);
  const struct {
    const char* what;
    QString rtf;
    qsizetype first_tabs, last_tabs;  // of the first and the last paragraph
  } cases[] = {
      {"tab stops", tabs, 64, 64},
      {"paragraphs of more and more tab stops", growing, 1, 64},
      {"nested groups", QString(1000000, u'{') + QStringLiteral("\\tx2 deep"), 1, 1},
      {"nested groups with tab stops", nested, 64, 64},
  };
  for (const auto& c : cases) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // Taken after the document and cursor exist, so that the difference covers the read alone. The
    // first case is about 74500 characters long and may ask for some 4.8 million bytes; copying
    // the list for each of 10000 stops would move about 50 million entries.
    const size_t before = g_heap_requested;
    platform::rtf::insert(cursor, c.rtf);
    const size_t requested = g_heap_requested - before;
    ASSERT_GT(requested, 0u) << c.what;  // the heap is counted
    // A tab stop is kept a few times over on its way into the document,
    // never copied once for every other one; a group costs nothing once it
    // is closed. (A paragraph of the document takes about 1 KB of its own.)
    EXPECT_LT(requested, 64 * static_cast<size_t>(c.rtf.size()) + 2048 * doc.blockCount())
        << c.what;
    // A paragraph keeps its first 64 tab stops.
    const QList<QTextOption::Tab> stops = doc.begin().blockFormat().tabPositions();
    ASSERT_EQ(stops.size(), c.first_tabs) << c.what;
    // Stop number i lies at 2 * i twips, so the 64th at 128 proves that the first stops were kept,
    // not the last.
    EXPECT_EQ(std::round(platform::rtf::pixelsToTwips(stops.back().position)), c.first_tabs * 2)
        << c.what;
    EXPECT_EQ(doc.lastBlock().blockFormat().tabPositions().size(), c.last_tabs) << c.what;
  }
}

TEST(Rtf, AStreamEndsCleanlyWhateverItsBraces) {
  for (const char* rtf : {"{\\rtf1 open group never closed", "}}}text{{", "{\\rtf1\\par}}}}", "\\",
                          "{\\rtf1\\'", "{\\rtf1\\'-1x", "{\\rtf1\\u", "{\\fonttbl{\\f0 Unended"}) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    platform::rtf::insert(cursor, QString::fromLatin1(rtf));
    // Even an empty document counts 1, so what matters here is that insert returns at all from a
    // stream cut off inside a group, an escape or a font table.
    EXPECT_GE(doc.characterCount(), 1) << rtf;
  }
  QTextDocument doc;
  QTextCursor cursor(&doc);
  platform::rtf::insert(cursor, "}}}text{{\\'-1x");
  // The closing braces without an opening one are skipped and the text after them still counts.
  // "-1" is not a hexadecimal byte, so only the \' is dropped and the rest stays as text.
  EXPECT_EQ(doc.toPlainText(), "text-1x");  // no hexadecimal byte
}

TEST(Rtf, AnEmptyDocumentIsOneEmptyParagraphWhoseMarkGivesTheFormatToTypeIn) {
  RichTextEdit edit;
  edit.pastertf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\par }}");
  // The single \par ends the one paragraph and doesn't open a second.
  EXPECT_EQ(edit.document()->blockCount(), 1);
  EXPECT_EQ(edit.toPlainText(), "");
  edit.textCursor().insertText("typed");
  EXPECT_EQ(family(formatAt(*edit.document(), 0)), "Arial");
  EXPECT_EQ(formatAt(*edit.document(), 0).fontPointSize(), 12.0);
}

TEST(Rtf, WhatIsWrittenReadsBackTheSame) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat fixed;
  fixed.setFontFamilies({"Courier New"});
  fixed.setFontFixedPitch(true);
  fixed.setFontPointSize(8.5);
  fixed.setFontWeight(QFont::Bold);
  QTextBlockFormat tabs;
  tabs.setTabPositions({QTextOption::Tab(platform::rtf::twipsToPixels(316), QTextOption::LeftTab)});
  c.setBlockFormat(tabs);
  // Holds what a writer must escape: braces, backslash, tab, characters beyond 7 bits, a no-break
  // space, a control character and a line separator.
  c.insertText(QString::fromUtf8("a{b}\\c\tx \u00F8\u20AC\u2192\u00A0\u0001 \u2028z"), fixed);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  c.insertBlock(centred);
  QTextCharFormat red;
  red.setFontFamilies({"Arial"});
  red.setFontPointSize(12);
  red.setFontItalic(true);
  red.setForeground(QColor(200, 10, 20));
  c.insertText("second", red);
  c.insertBlock();
  // The second break in a row leaves an empty paragraph between "second" and the last text.
  c.insertBlock();
  c.insertText("after an empty line", fixed);

  const QByteArray rtf = platform::rtf::write(doc);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.constData();
  // Plain 7-bit output also means that fromLatin1 below loses nothing.
  for (char byte : rtf) EXPECT_LT(static_cast<unsigned char>(byte), 0x80);  // 7-bit text

  QTextDocument back;
  QTextCursor in(&back);
  platform::rtf::insert(in, QString::fromLatin1(rtf));
  EXPECT_EQ(blocks(back), blocks(doc));
  EXPECT_EQ(tabTwips(back.begin()), QList<double>({316}));
  EXPECT_EQ(back.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  const QTextCharFormat a = formatAt(back, 0);
  EXPECT_EQ(family(a), "Courier New");
  EXPECT_EQ(a.fontPointSize(), 8.5);
  EXPECT_EQ(a.fontWeight(), QFont::Bold);
  const QTextCharFormat s = formatAt(back, back.begin().next().position());
  EXPECT_EQ(family(s), "Arial");
  EXPECT_TRUE(s.fontItalic());
  EXPECT_EQ(s.foreground().color(), QColor(200, 10, 20));
}

TEST(Rtf, EveryParagraphComesBackAsWritten) {
  // '|' separates the paragraphs.
  for (const char* text : {"one", "one|", "one||", "|", "", "one||two", "|one"}) {
    QTextDocument doc;
    // "one" and "one|" differ only by an empty last paragraph, which a reader or writer that is
    // off by one at the final \par would add or lose.
    doc.setPlainText(QString::fromLatin1(text).replace('|', '\n'));
    QTextDocument back;
    QTextCursor in(&back);
    platform::rtf::insert(in, QString::fromLatin1(platform::rtf::write(doc)));
    EXPECT_EQ(blocks(back).toStdString(), text);
  }
}

TEST(RichTextEditControl, AnswersTheRichTextKindAndItsOperationsByName) {
  RichTextEdit edit;
  int kind = 0;
  // Goes through the meta-object by name, so the method must stay invokable under exactly this
  // spelling; a rename would still compile and fail only at run time.
  ASSERT_TRUE(QMetaObject::invokeMethod(&edit, "typeof", Q_RETURN_ARG(int, kind)));
  EXPECT_EQ(kind, 90);
  for (const char* name : {"cut()", "copy()", "paste()", "clear()", "undo()", "canundo()",
                           "selectedtext()", "uf_get_displayonly()"})
    EXPECT_GE(edit.metaObject()->indexOfMethod(name), 0) << name;

  edit.setundodepth(99);
  edit.textCursor().insertText("first line\nsecond");
  // Lines and characters count from 1 and the end is exclusive: "line" is 4, the break 1 and "sec"
  // 3, which makes 8. selectedtext still spells the break as CR LF.
  EXPECT_EQ(edit.selecttext(1, 7, 2, 4), 8);
  EXPECT_EQ(edit.selectedtext(), "line\r\nsec");
  // Clear removes the selection only.
  EXPECT_EQ(edit.clear(), 8);
  EXPECT_EQ(edit.toPlainText(), "first ond");
  EXPECT_TRUE(edit.canundo());
  EXPECT_EQ(edit.undo(), 1);
  EXPECT_EQ(edit.toPlainText(), "first line\nsecond");
  // Out of the text: nothing selected.
  EXPECT_EQ(edit.selecttext(3, 1, 3, 1), -1);
  EXPECT_EQ(edit.selecttext(1, 13, 1, 13), -1);
  EXPECT_EQ(edit.selecttext(1, 12, 1, 12), 0);  // behind the line's break

  // Undo depth 0 discards the history.
  edit.setundodepth(0);
  // Allowing undo again must not bring the discarded steps back.
  edit.setundodepth(99);
  EXPECT_FALSE(edit.canundo());
  EXPECT_EQ(edit.undo(), -1);
}

TEST(RichTextEditControl, ReadOnlyItCopiesButNeverChanges) {
  RichTextEdit edit;
  edit.setundodepth(99);
  edit.textCursor().insertText("keep this");
  edit.setReadOnly(true);
  EXPECT_TRUE(edit.uf_get_displayonly());
  edit.selecttext(1, 1, 1, 5);
  // A known other text, so that "keep" on the clipboard can only come from the cut.
  QApplication::clipboard()->setText("before");
  // Returns the 4 characters copied, though the text itself stays. It also leaves the clipboard
  // filled, so the paste below has something to refuse.
  EXPECT_EQ(edit.cut(), 4);
  EXPECT_EQ(QApplication::clipboard()->text(), "keep");
  EXPECT_EQ(edit.clear(), 0);
  EXPECT_EQ(edit.paste(), 0);
  // The text was inserted with an undo depth of 99, yet read-only mode must not offer to take it
  // back.
  EXPECT_FALSE(edit.canundo());
  EXPECT_EQ(edit.toPlainText(), "keep this");
}

TEST(RichTextEditControl, ReplacedTextTakesTheFormatOfTheSelectionsFirstCharacter) {
  RichTextEdit edit;
  // The first space after \fs17 ends the control word; the second is the document's only character
  // and carries the format to be taken over.
  edit.pastertf("{\\rtf1{\\fonttbl{\\f0\\fmodern Courier New;}}\\pard\\tx316{\\f0\\fs17  }}");
  edit.selecttextall();
  const QString text = "{\\rtf1 not read}\r\n\tindented\rCR\n";
  // 16 characters of literal text, a break, 9 with the tab, a break, 2 for "CR" and a last break
  // make 30. The RTF in it is not interpreted.
  EXPECT_EQ(edit.replacetext(text), 30);  // CR LF is one break
  EXPECT_EQ(blocks(*edit.document()), "{\\rtf1 not read}|\tindented|CR|");
  for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
    EXPECT_EQ(tabTwips(b), QList<double>({316}));
    EXPECT_EQ(family(b.charFormat()), "Courier New");
  }
  // Position 20 is the "d" in "indented", beyond the first break: the size must reach later
  // paragraphs too.
  EXPECT_EQ(formatAt(*edit.document(), 20).fontPointSize(), 8.5);

  // The whole document at once: the same, with the caret at the start and
  // no undo history.
  edit.setundodepth(99);
  edit.setPlainDocument("one\ntwo");
  EXPECT_EQ(blocks(*edit.document()), "one|two");
  EXPECT_EQ(edit.textCursor().position(), 0);
  EXPECT_FALSE(edit.canundo());
  EXPECT_TRUE(edit.modified());
  for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
    EXPECT_EQ(tabTwips(b), QList<double>({316}));
    // Reads the format of the text itself, where the loop above read that of the paragraph; both
    // paragraphs have text, so a first fragment exists.
    EXPECT_EQ(family(b.begin().fragment().charFormat()), "Courier New");
  }
  edit.textCursor().insertText("x");
  // Only the history was dropped; recording goes on with the next edit.
  EXPECT_TRUE(edit.canundo());
}

}  // namespace
