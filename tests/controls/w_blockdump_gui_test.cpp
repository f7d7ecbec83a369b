// The block dump window on a small library file: the three panes of every
// kind of block, the fields coloured per style, AutoColor, the offset entry
// and steps, and the lent reader.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cstdio>
#include <functional>
#include <map>

#include "controls/layout_units.h"
#include "controls/w_blockdump.h"
#include "engine/unv_block_reader.h"
#include "platform/mdi/mdi.h"
#include "tests/controls/blockdump_util.h"
#include "tests/fixtures/real_data.h"
#include "tests/support/gui_test.h"

namespace {

using blockdump_test::LibraryFile;

struct PaneTexts {
  QString offsets, hex, chars;
};

// The panes as they must read for `bytes` at file offset `offset`: rows of
// 16 bytes joined by CR LF.
PaneTexts expectedPanes(std::string_view bytes, uint32_t offset) {
  PaneTexts t;
  char buf[16];
  for (size_t r = 0; r < bytes.size() / 16; ++r) {
    if (r > 0) {
      t.offsets += QStringLiteral("\r\n");
      t.hex += QStringLiteral("\r\n");
      t.chars += QStringLiteral("\r\n");
    }
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(offset + 16 * r));
    t.offsets += QString::fromLatin1(buf);
    for (size_t i = 0; i < 16; ++i) {
      const auto c = static_cast<unsigned char>(bytes[16 * r + i]);
      if (i > 0 && i % 4 == 0) t.hex += u' ';
      std::snprintf(buf, sizeof buf, "%02X", c);
      t.hex += QString::fromLatin1(buf);
      t.chars += c == 0xAD ? QChar(u'-') : c > 20 ? platform::ansiChar(c) : QChar(u' ');
    }
  }
  return t;
}

// The background of every character of a pane, row breaks left out
// (position -> colour).
std::map<int, QColor> backgrounds(ucst_ms_rte* pane) {
  std::map<int, QColor> out;
  QTextDocument* doc = pane->window()->document();
  for (int p = 0; p < doc->characterCount() - 1; ++p) {
    if (doc->characterAt(p) == QChar::ParagraphSeparator) continue;
    QTextCursor c(doc);
    c.setPosition(p);
    c.setPosition(p + 1, QTextCursor::KeepAnchor);
    out[p] = c.charFormat().background().color();
  }
  return out;
}

QColor rgb(uint32_t bbggrr) {
  return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

// The coloured fields of a style, as byte ranges of the block.
struct ByteField {
  int first, last;  // inclusive
  uint32_t color;
};

std::vector<ByteField> fieldsOf(const QString& style) {
  if (style == QStringLiteral("(None)")) return {};
  std::vector<ByteField> f = {{0, 3, w_blockdump::col_blocktype},
                              {4, 7, w_blockdump::col_nextblock}};
  if (style == QStringLiteral("DAT*")) f.push_back({8, 9, w_blockdump::col_blocklength});
  if (style == QStringLiteral("HDR*")) {
    f.push_back({4, 17, w_blockdump::col_nextblock});
    f.push_back({18, 21, w_blockdump::col_pblver});
  }
  if (style == QStringLiteral("NOD*")) {
    f.push_back({8, 11, w_blockdump::col_pblver});
    f.push_back({12, 15, w_blockdump::col_nextblock});
    f.push_back({20, 21, w_blockdump::col_blocklength});
  }
  return f;
}

// Checks every character of the text and hexadecimal panes against the
// fields of `style`: field bytes in their colour, everything else (the blanks
// between groups too) white; the offset pane is never coloured.
void expectColouring(w_blockdump& w, const QString& style) {
  const QColor white(Qt::white);
  std::map<int, QColor> text_want, hex_want;
  for (const ByteField& f : fieldsOf(style)) {
    for (int b = f.first; b <= f.last; ++b) {
      text_want[b + b / 16] = rgb(f.color);
      const int h = 36 * (b / 16) + 9 * ((b % 16) / 4) + 2 * (b % 4);
      hex_want[h] = hex_want[h + 1] = rgb(f.color);
    }
  }
  for (const auto& [pos, color] : backgrounds(w.uo_data)) {
    const QColor want = text_want.count(pos) ? text_want[pos] : white;
    EXPECT_EQ(color, want) << style.toStdString() << ": text pane position " << pos;
  }
  for (const auto& [pos, color] : backgrounds(w.uo_hexdata)) {
    const QColor want = hex_want.count(pos) ? hex_want[pos] : white;
    EXPECT_EQ(color, want) << style.toStdString() << ": hexadecimal pane position " << pos;
  }
  for (const auto& [pos, color] : backgrounds(w.uo_offset)) {
    EXPECT_EQ(color, white) << "offset pane position " << pos;
  }
}

// Every row of the text pane: 16 characters in 16 cells of the fixed font.
void expectSixteenCellsARow(w_blockdump& w) {
  w.show();
  QApplication::processEvents();
  QTextDocument* doc = w.uo_data->window()->document();
  ASSERT_EQ(doc->blockCount(), 32);
  const double cell = QFontMetricsF(w.uo_data->window()->font()).horizontalAdvance(u'0');
  for (QTextBlock row = doc->begin(); row.isValid(); row = row.next()) {
    SCOPED_TRACE(row.blockNumber());
    ASSERT_EQ(row.length() - 1, 16);
    QTextLayout* layout = row.layout();
    ASSERT_EQ(layout->lineCount(), 1);
    const QTextLine line = layout->lineAt(0);
    for (int i = 0; i <= 16; ++i) EXPECT_NEAR(line.cursorToX(i), i * cell, 0.5) << "cell " << i;
  }
}

class BlockDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::globalUi().clear();
    blockdump_test::writeLibrary(file);
    reader = std::make_shared<unv_block_reader>();
    reader->uf_set_filename(file.path);
    w_blockdump::open(window, nullptr);
    window->wf_set_block_reader(reader);
  }
  void TearDown() override { delete window.data(); }

  std::string_view bytesAt(uint32_t offset, size_t n = 512) const {
    return std::string_view(file.lib.bytes).substr(offset, n);
  }
  void expectShows(uint32_t offset) {
    const PaneTexts want = expectedPanes(bytesAt(offset), offset);
    EXPECT_EQ(window->uo_offset->copytext(false), want.offsets);
    EXPECT_EQ(window->uo_hexdata->copytext(false), want.hex);
    EXPECT_EQ(window->uo_data->copytext(false), want.chars);
    EXPECT_EQ(window->offset(), offset);
  }
  void type(const QString& text) {
    QLineEdit* field = window->uo_long_edit->sle_value;
    field->setText(text);
    field->setModified(true);
    window->uo_long_edit->sle_value_modified();
  }
  QString field() const { return window->uo_long_edit->sle_value->text(); }
  int beeps() const { return testing_support::globalUi().beeps; }
  uint32_t fileLength() const { return static_cast<uint32_t>(file.lib.bytes.size()); }

  LibraryFile file;
  std::shared_ptr<unv_block_reader> reader;
  QPointer<w_blockdump> window;
};

}  // namespace

TEST_F(BlockDumpTest, LayoutTextsAndPaneColours) {
  namespace lu = layout_units;
  w_blockdump fresh;
  EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Dump of Block"));
  EXPECT_EQ(fresh.cbx_autocolor->text(), QStringLiteral("AutoColor"));
  EXPECT_EQ(fresh.ddlb_style->currentText(), QStringLiteral("(None)"));
  EXPECT_FALSE(fresh.ddlb_style->isEditable());
  EXPECT_EQ(fresh.pos(), QPoint(lu::x(1189), lu::y(556)));
  EXPECT_EQ(fresh.size(), QSize(lu::x(2144), lu::y(2112)));
  auto at = [](int x, int y, int width, int height) {
    return QRect(lu::x(x), lu::y(y), lu::x(width), lu::y(height));
  };
  struct Part {
    QWidget* part;
    QRect where;
  };
  const QRect style = fresh.ddlb_style->geometry();
  for (const Part& p : std::vector<Part>{
           {fresh.cbx_autocolor, at(1010, 28, 421, 80)},
           {fresh.ddlb_style, QRect(lu::x(1458), lu::y(20), lu::x(635), style.height())},
           {fresh.uo_data, at(1513, 152, 562, 1808)},
           {fresh.uo_hexdata, at(338, 152, 1175, 1808)},
           {fresh.uo_long_edit, at(0, 0, 974, 132)},
           {fresh.uo_offset, at(27, 152, 311, 1808)},
           {fresh.sle_dummy, at(9, 132, 2085, 1860)},
       }) {
    SCOPED_TRACE(p.part->objectName().toStdString());
    EXPECT_EQ(p.part->geometry(), p.where);
  }
  // The rows of a block fit their panes as laid out, without wrapping or
  // clipping.
  blockdump_test::LibraryFile f;
  blockdump_test::writeLibrary(f);
  auto r = std::make_shared<unv_block_reader>();
  r->uf_set_filename(f.path);
  fresh.wf_set_block_reader(r);
  ASSERT_EQ(fresh.wf_read_block(0), 1);
  fresh.show();
  QApplication::processEvents();
  for (ucst_ms_rte* pane : {fresh.uo_offset, fresh.uo_hexdata, fresh.uo_data}) {
    SCOPED_TRACE(pane->objectName().toStdString());
    QTextDocument* doc = pane->window()->document();
    EXPECT_EQ(doc->blockCount(), 32);
    EXPECT_LE(doc->idealWidth(), pane->window()->viewport()->width());
    EXPECT_LE(doc->size().height(), pane->window()->viewport()->height());
  }
  // The font: Courier New, or the face that the font configuration matches
  // for it.
  QProcess match;
  match.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"),
                                           QStringLiteral("Courier New")});
  if (match.waitForFinished(5000) && match.exitCode() == 0) {
    const QString matched = QString::fromUtf8(match.readAllStandardOutput()).trimmed();
    for (QWidget* part :
         std::vector<QWidget*>{fresh.uo_data->window(), fresh.uo_hexdata->window(),
                               fresh.uo_offset->window(), fresh.uo_long_edit->sle_value}) {
      SCOPED_TRACE(part->objectName().toStdString());
      const QFontInfo info(part->font());
      EXPECT_EQ(info.family(), matched);
      EXPECT_TRUE(info.fixedPitch());
    }
  }
  // Text colours: offsets dark red, characters dark blue, hexadecimal digits
  // in the window-text colour; all on white.
  struct Colours {
    ucst_ms_rte* pane;
    uint32_t text;
  };
  for (const Colours& c : std::vector<Colours>{{fresh.uo_offset, 0x00000080},
                                               {fresh.uo_data, 0x00800000},
                                               {fresh.uo_hexdata, ucst_ms_rte::kWindowText}}) {
    SCOPED_TRACE(c.pane->objectName().toStdString());
    EXPECT_EQ(c.pane->textcolor, c.text);
    EXPECT_EQ(c.pane->backcolor, 0x00FFFFFFu);
    QTextCursor cur(c.pane->window()->document());
    cur.setPosition(1);
    EXPECT_EQ(cur.charFormat().foreground().color(),
              platform::RichEdit::toQColor(c.text, c.pane->window()->palette()));
  }
}

TEST_F(BlockDumpTest, ShowsEveryKindOfBlockAndColoursItsFieldsWithAutoColor) {
  window->cbx_autocolor->setChecked(true);
  ASSERT_TRUE(file.lib.trailer.has_value());
  ASSERT_FALSE(file.lib.free_blocks.empty());
  const fixtures::EntryLayout& entry = file.lib.entries[0];
  ASSERT_GE(entry.blocks.size(), 2u);
  struct Case {
    const char* what;
    uint32_t offset;
    const char* style;
  };
  const std::vector<Case> cases = {
      {"header", file.lib.header(), "HDR*"},
      {"free-space", file.lib.free_blocks[0], "FRE*"},
      {"node", file.lib.root_node(), "NOD*"},
      {"data", entry.blocks[0], "DAT*"},
      {"second data block", entry.blocks[1], "DAT*"},
      {"trailer", *file.lib.trailer, "TRL*"},
      {"host code", 0, "(None)"},
      {"node, second part", file.lib.root_node() + 512, "(None)"},
      {"off the blocks", file.lib.root_node() + 100, "(None)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(window->wf_read_block(static_cast<int32_t>(c.offset)), 1);
    expectShows(c.offset);
    EXPECT_EQ(window->ddlb_style->currentText(), QString::fromLatin1(c.style));
    expectColouring(*window, QString::fromLatin1(c.style));
    // The caret is left at the start of the coloured panes.
    EXPECT_FALSE(window->uo_data->window()->textCursor().hasSelection());
    EXPECT_EQ(window->uo_hexdata->window()->textCursor().position(), 0);
  }
  // A node block's first rows, as the user reads them.
  window->wf_read_block(static_cast<int32_t>(file.lib.root_node()));
  const QStringList hex = window->uo_hexdata->copytext(false).split(QStringLiteral("\r\n"));
  ASSERT_EQ(hex.size(), 32);
  EXPECT_TRUE(hex[0].startsWith(QStringLiteral("4E4F442A ")));
  EXPECT_EQ(window->uo_offset->copytext(false).left(18), QStringLiteral("00000800\r\n00000810"));
}

TEST_F(BlockDumpTest, TheRowFormatOfOneRow) {
  const std::string row("\x44\x41\x54\x2A\x00\x00\x00\x00\x0C\x00\x41\x42\x43\x0D\x0A\x7F", 16);
  window->wf_show_block(512, 16, row);
  EXPECT_EQ(window->uo_offset->copytext(false), QStringLiteral("00000200"));
  EXPECT_EQ(window->uo_hexdata->copytext(false),
            QStringLiteral("4441542A 00000000 0C004142 430D0A7F"));
  EXPECT_EQ(window->uo_data->copytext(false), QStringLiteral("DAT*      ABC  \x7F"));
  // Codes up to 20 are blanks, 21 and above characters of the ANSI code page;
  // a partial row at the end is not shown.
  const std::string codes(
      "\x14\x15\x1F\x20\x80\xE9\xFF\x00\x09\x01\x7E\x81\x9F\xA0\x30\x31"
      "tail",
      20);
  window->wf_show_block(0xFFFFFFF0u, 20, codes);
  EXPECT_EQ(window->uo_offset->copytext(false), QStringLiteral("FFFFFFF0"));
  EXPECT_EQ(window->uo_hexdata->copytext(false),
            QStringLiteral("14151F20 80E9FF00 09017E81 9FA03031"));
  EXPECT_EQ(window->uo_data->copytext(false),
            QString::fromUtf16(u" \x15\x1F \u20AC\u00E9\u00FF   ~\x81\u0178\u00A001"));
  // A length beyond the bytes given shows only the rows that are there.
  window->wf_show_block(0, 512, row);
  EXPECT_EQ(window->uo_offset->copytext(false), QStringLiteral("00000000"));
  // The hourglass shows while the panes are filled.
  const auto& pointers = testing_support::globalUi().pointers;
  ASSERT_GE(pointers.size(), 2u);
  EXPECT_EQ(pointers[pointers.size() - 2], platform::Pointer::HourGlass);
  EXPECT_EQ(pointers.back(), platform::Pointer::Arrow);
}

TEST_F(BlockDumpTest, WithoutAutoColorAStylePickedByHandHoldsUntilTheNextBlock) {
  EXPECT_FALSE(window->cbx_autocolor->isChecked());
  EXPECT_EQ(window->ddlb_style->currentText(), QStringLiteral("(None)"));
  // Picking a style before any block changes nothing visible.
  window->ddlb_style->setCurrentIndex(window->ddlb_style->findText(QStringLiteral("NOD*")));
  window->ddlb_style_selectionchanged(window->ddlb_style->currentIndex());
  EXPECT_TRUE(window->uo_data->copytext(false).isEmpty());

  const uint32_t node = file.lib.root_node();
  ASSERT_EQ(window->wf_read_block(static_cast<int32_t>(node)), 1);
  EXPECT_EQ(window->ddlb_style->currentText(), QStringLiteral("(None)"));
  expectColouring(*window, QStringLiteral("(None)"));
  EXPECT_EQ(window->ddlb_style->count(), 6);
  EXPECT_EQ(w_blockdump::styles(), QStringList({"(None)", "DAT*", "FRE*", "HDR*", "NOD*", "TRL*"}));
  for (const QString& style : w_blockdump::styles()) {
    SCOPED_TRACE(style.toStdString());
    window->ddlb_style->setCurrentText(style);
    window->ddlb_style_selectionchanged(window->ddlb_style->currentIndex());
    expectColouring(*window, style);
  }
  // The next step shows the next block uncoloured again.
  window->ddlb_style->setCurrentText(QStringLiteral("NOD*"));
  window->ddlb_style_selectionchanged(window->ddlb_style->currentIndex());
  window->uo_long_edit->lineright();
  expectShows(node + 512);
  EXPECT_EQ(window->ddlb_style->currentText(), QStringLiteral("(None)"));
  expectColouring(*window, QStringLiteral("(None)"));
  // AutoColor takes effect with the next block shown.
  window->cbx_autocolor->setChecked(true);
  expectColouring(*window, QStringLiteral("(None)"));
  window->uo_long_edit->lineleft();
  EXPECT_EQ(window->ddlb_style->currentText(), QStringLiteral("NOD*"));
  expectColouring(*window, QStringLiteral("NOD*"));
}

TEST_F(BlockDumpTest, HexadecimalAndDecimalEntry) {
  ASSERT_EQ(window->wf_read_block(0), 1);
  EXPECT_EQ(field(), QStringLiteral("00000000"));
  type(QStringLiteral("800"));
  expectShows(0x800);
  EXPECT_EQ(field(), QStringLiteral("00000800"));
  // Any offset at which 512 bytes can be read: rows count up from it.
  type(QStringLiteral("00000A13"));
  expectShows(0xA13);
  EXPECT_EQ(beeps(), 0);
  // Lower case cannot be read: one beep, the field keeps the entry as filled
  // in, and the block and the offset stay.
  type(QStringLiteral("c00"));
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(field(), QStringLiteral("00000c00"));
  EXPECT_EQ(window->uo_long_edit->value(), 0xA13u);
  expectShows(0xA13);
  // Decimal.
  window->uo_long_edit->cbx_hex->click();
  EXPECT_EQ(field(), QStringLiteral("2579"));
  type(QStringLiteral("1536"));
  expectShows(1536);
  EXPECT_EQ(field(), QStringLiteral("1536"));
  // Not a number in decimal: read as hexadecimal, and the base switches.
  type(QStringLiteral("C00"));
  expectShows(0xC00);
  EXPECT_TRUE(window->uo_long_edit->cbx_hex->isChecked());
  EXPECT_EQ(field(), QStringLiteral("00000C00"));
  EXPECT_EQ(beeps(), 1);
}

TEST_F(BlockDumpTest, ARefusedOffsetLeavesTheBlockAndTheNextStepStartsFromTheTypedOffset) {
  const uint32_t node = file.lib.root_node();
  ASSERT_EQ(window->wf_read_block(static_cast<int32_t>(node)), 1);
  const QString hex_before = window->uo_hexdata->copytext(false);
  // Past the end, and 511 bytes before it: one beep each; the scroller keeps
  // the typed offset while the panes keep the block on show.
  const uint32_t short_of_a_block = fileLength() - 511;
  for (const uint32_t typed : {0xFFFFFF00u, short_of_a_block}) {
    const QString text = QStringLiteral("%1").arg(typed, 8, 16, QChar(u'0')).toUpper();
    SCOPED_TRACE(text.toStdString());
    testing_support::globalUi().clear();
    type(text);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(field(), text);
    EXPECT_EQ(window->uo_long_edit->value(), typed);
    EXPECT_EQ(window->uo_hexdata->copytext(false), hex_before);
    EXPECT_EQ(window->offset(), node);
  }
  // The next step starts from the typed offset.
  window->uo_long_edit->lineleft();
  expectShows(short_of_a_block - 512);
  EXPECT_EQ(window->wf_read_block(-1), -1);
  EXPECT_EQ(window->wf_read_block(static_cast<int32_t>(fileLength())), -1);
  expectShows(short_of_a_block - 512);
}

TEST_F(BlockDumpTest, EveryByteValueTakesOneCellOfItsTextRow) {
  // Two rounds of the 256 byte values: every text row is 16 characters that
  // stand in 16 cells of the fixed font, whatever the bytes (no code shows
  // as nothing or as two cells: the soft hyphen 0xAD among them).
  std::string block(512, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i % 256);
  window->wf_show_block(0, 512, block);
  expectSixteenCellsARow(*window);
  EXPECT_EQ(window->uo_data->copytext(false).split(QStringLiteral("\r\n"))[10].at(13), u'-');
}

TEST_F(BlockDumpTest, TabRunsThroughTheFieldTheStyleListAndThePanesFromLeftToRight) {
  window->show();
  window->activateWindow();
  QApplication::processEvents();
  const std::vector<QWidget*> order = {window->uo_long_edit->sle_value, window->ddlb_style,
                                       window->uo_offset->window(), window->uo_hexdata->window(),
                                       window->uo_data->window()};
  auto press = [](Qt::Key key, Qt::KeyboardModifiers mods) {
    QKeyEvent event(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
    QApplication::processEvents();
  };
  order[0]->setFocus();
  QApplication::processEvents();
  for (size_t i = 1; i <= order.size(); ++i) {
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), order[i % order.size()]) << "Tab " << i;
  }
  for (size_t i = order.size(); i > 0; --i) {
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), order[i - 1]) << "Shift+Tab to " << i - 1;
  }
}

TEST_F(BlockDumpTest, StepsAtTheStartAndTheEndOfTheFile) {
  LibraryFile odd;  // a library behind 1,000 bytes: the file's length is no multiple of 512
  blockdump_test::writeLibrary(odd, 1000);
  auto odd_reader = std::make_shared<unv_block_reader>();
  odd_reader->uf_set_filename(odd.path);
  window->wf_set_block_reader(odd_reader);
  const uint32_t length = static_cast<uint32_t>(odd.lib.bytes.size());
  ASSERT_NE(length % 512, 0u);
  QScrollBar* bar = window->uo_long_edit->hsb_move;

  ASSERT_EQ(window->wf_read_block(0), 1);
  blockdump_test::clickArrow(bar, false);
  EXPECT_EQ(beeps(), 2) << "one for the start, one for the refusal";
  EXPECT_EQ(window->offset(), 0u);
  EXPECT_EQ(field(), QStringLiteral("00000000"));
  blockdump_test::clickArrow(bar, true);
  EXPECT_EQ(window->offset(), 512u);

  // Ctrl with the right arrow: the last 512 bytes of the file.
  blockdump_test::clickArrow(bar, true, Qt::ControlModifier);
  EXPECT_EQ(window->offset(), length - 512);
  const std::string_view last = std::string_view(odd.lib.bytes).substr(length - 512);
  EXPECT_EQ(window->uo_hexdata->copytext(false), expectedPanes(last, length - 512).hex);
  EXPECT_EQ(beeps(), 2);
  blockdump_test::clickArrow(bar, true);
  EXPECT_EQ(beeps(), 3);
  EXPECT_EQ(window->offset(), length - 512);
  blockdump_test::clickArrow(bar, false);
  EXPECT_EQ(window->offset(), length - 1024);
  blockdump_test::clickArrow(bar, false, Qt::ControlModifier);
  EXPECT_EQ(window->offset(), 0u);
  EXPECT_EQ(beeps(), 3);
}

TEST_F(BlockDumpTest, ThePanesAreReadOnly) {
  ASSERT_EQ(window->wf_read_block(static_cast<int32_t>(file.lib.root_node())), 1);
  QApplication::clipboard();
  for (ucst_ms_rte* pane : {window->uo_offset, window->uo_hexdata, window->uo_data}) {
    SCOPED_TRACE(pane->objectName().toStdString());
    const QString before = pane->copytext(false);
    EXPECT_EQ(pane->typeof(), 90);
    EXPECT_TRUE(pane->uf_get_displayonly());
    pane->selecttext(1, 0, 1, 8);
    for (const char* command : {"cut", "paste", "clear"}) {
      int32_t r = -1;
      ASSERT_TRUE(QMetaObject::invokeMethod(pane, command, Q_RETURN_ARG(int32_t, r)));
      EXPECT_EQ(r, 0);
    }
    EXPECT_EQ(pane->copytext(false), before);
    EXPECT_FALSE(pane->canundo());
    EXPECT_EQ(pane->undo(), -1);
    pane->selecttext(1, 0, 1, 8);
    EXPECT_EQ(pane->selectedtext(), before.left(8));
  }
}

TEST_F(BlockDumpTest, OneWindowPerGridAndTheLentReaderIsShared) {
  EXPECT_EQ(window->windowTitle(),
            QStringLiteral("Block Dump: ") + QString::fromStdString(file.path));
  EXPECT_EQ(window->uo_long_edit->maxValue(), fileLength());
  // Opening again brings the same window forward.
  w_blockdump* again = w_blockdump::open(window, nullptr);
  EXPECT_EQ(again, window.data());

  // A new window before any reader: its title, and nothing to read.
  QPointer<w_blockdump> other;
  w_blockdump::open(other, nullptr);
  EXPECT_EQ(other->windowTitle(), QStringLiteral("Dump of Block"));
  EXPECT_EQ(other->wf_read_block(0), -1);
  // The first dump on a block that cannot be read: title set, panes empty.
  other->wf_set_block_reader(reader);
  EXPECT_EQ(other->wf_read_block(static_cast<int32_t>(fileLength() - 100)), -1);
  EXPECT_EQ(other->windowTitle(), window->windowTitle());
  EXPECT_TRUE(other->uo_hexdata->copytext(false).isEmpty());
  EXPECT_TRUE(other->uo_long_edit->sle_value->text().isEmpty());
  EXPECT_EQ(other->ddlb_style->currentText(), QStringLiteral("(None)"));
  const uint16_t windows = w_blockdump::ii_instance_cnt();
  EXPECT_GE(windows, 2);

  // Lending no reader takes the lent one back.
  other->wf_set_block_reader(nullptr);
  EXPECT_EQ(other->wf_read_block(512), -1);
  EXPECT_EQ(other->windowTitle(), QStringLiteral("Dump of Block"));
  other->wf_set_block_reader(reader);

  // The grid goes first: the windows still read; when both have closed the
  // reader, and with it the file, is gone.
  std::weak_ptr<unv_block_reader> watch = reader;
  reader.reset();
  EXPECT_EQ(other->wf_read_block(512), 1);
  EXPECT_GE(watch.lock()->uf_get_filenum(), 1) << "the file is open";
  other->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(other.isNull());
  EXPECT_EQ(w_blockdump::ii_instance_cnt(), windows - 1);
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(window->wf_read_block(1024), 1);
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(watch.expired());

  // The window goes first: the grid's reader stays whole and open.
  auto kept = std::make_shared<unv_block_reader>();
  kept->uf_set_filename(file.path);
  w_blockdump::open(window, nullptr)->wf_set_block_reader(kept);
  EXPECT_EQ(window->wf_read_block(0), 1);
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(kept.use_count(), 1);
  EXPECT_EQ(kept->uf_read_block(512).size(), 512u);
}

TEST_F(BlockDumpTest, TheWindowReportsItsActivationToTheMenu) {
  int activations = 0, focus_requests = 0;
  struct Routing : platform::mdi::MenuRouting {
    std::function<void(const QStringList&)> activated;
    std::function<void()> focus;
    void changeBySubscription(const QStringList& events) override { activated(events); }
    void controlGetFocus() override { focus(); }
  } routing;
  // The window subscribes nothing: every subscribable item goes off.
  routing.activated = [&](const QStringList& events) {
    EXPECT_TRUE(events.isEmpty());
    ++activations;
  };
  routing.focus = [&] { ++focus_requests; };
  platform::mdi::MenuRoutingRegistration registration(&routing);
  // Another window takes the activation, then the block dump window gets it
  // back.
  QWidget other;
  other.show();
  other.activateWindow();
  QApplication::processEvents();
  ASSERT_FALSE(window->isActiveWindow());
  activations = 0;
  window->activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(window->isActiveWindow());
  EXPECT_EQ(activations, 1);
  delete window.data();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(focus_requests, 1);
}

TEST(BlockDumpRealDataTest, ShowsTheHeaderAndTheFirstNodeOfARealLibrary) {
  VENDRAK_SKIP_WITHOUT_REAL_DATA();
  const std::string path = (fixtures::real_data_folder() / "pb80_peat.pbl").string();
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path;
  const QByteArray bytes = f.read(2048);
  ASSERT_EQ(bytes.size(), 2048);
  auto reader = std::make_shared<unv_block_reader>();
  reader->uf_set_filename(path);
  QPointer<w_blockdump> window;
  w_blockdump::open(window, nullptr)->wf_set_block_reader(reader);
  window->cbx_autocolor->setChecked(true);
  for (uint32_t offset : {0u, 1024u}) {
    ASSERT_EQ(window->wf_read_block(static_cast<int32_t>(offset)), 1);
    const std::string_view block(bytes.constData() + offset, 512);
    const PaneTexts want = expectedPanes(block, offset);
    EXPECT_EQ(window->uo_hexdata->copytext(false), want.hex);
    EXPECT_EQ(window->uo_data->copytext(false), want.chars);
    EXPECT_EQ(window->ddlb_style->currentText(), offset == 0 ? "HDR*" : "NOD*");
    expectColouring(*window, window->ddlb_style->currentText());
  }
  // The blocks with a soft hyphen (0xAD) keep their rows in 16 cells.
  QFile all(QString::fromStdString(path));
  ASSERT_TRUE(all.open(QIODevice::ReadOnly));
  const QByteArray file = all.readAll();
  int checked = 0;
  for (qsizetype offset = 0; offset + 512 <= file.size(); offset += 512) {
    if (!file.mid(offset, 512).contains('\xAD')) continue;
    SCOPED_TRACE(offset);
    ASSERT_EQ(window->wf_read_block(static_cast<int32_t>(offset)), 1);
    expectSixteenCellsARow(*window);
    ++checked;
  }
  EXPECT_GT(checked, 0);
  delete window.data();
}
