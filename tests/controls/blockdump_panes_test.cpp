// What the block dump's panes show, without any widget: the rows' texts of a
// block and, per style, the coloured ranges of the text and the hexadecimal
// pane, checked against the texts they colour.
#include "controls/blockdump_panes.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "engine/unv_long.h"
#include "tests/fixtures/library_builder.h"

namespace {

using blockdump::range;

TEST(BlockDumpPanes, RowsOfOffsetsHexadecimalGroupsAndCharacters) {
  unv_long number;
  // One row: offsets in eight digits, four groups of eight digits, and the
  // codes up to 20 as blanks, 21 and above as characters.
  const std::string row("\x44\x41\x54\x2A\x00\x00\x00\x00\x0C\x00\x41\x42\x43\x0D\x0A\x7F", 16);
  blockdump::pane_texts one = blockdump::rows(512, 16, row, number);
  EXPECT_EQ(one.offsets, "00000200");
  EXPECT_EQ(one.hex, "4441542A 00000000 0C004142 430D0A7F");
  EXPECT_EQ(one.chars, QStringLiteral("DAT*      ABC  \x7F"));

  // Rows are joined by CR LF; a part row at the end is not shown; the
  // offsets count on modulo 2^32; 0x14 is a blank, 0x15 a character, 0x80
  // to 0x9F the ANSI characters and the soft hyphen a hyphen.
  const std::string bytes = std::string("\x14\x15\x80\x9F\xAD\xE9\xFF\x20", 8) +
                            std::string(8, 'x') + std::string(16, '\x01') + "tail";
  const blockdump::pane_texts two = blockdump::rows(0xFFFFFFF0u, 36, bytes, number);
  EXPECT_EQ(two.offsets, "FFFFFFF0\r\n00000000");
  EXPECT_EQ(two.hex,
            "1415809F ADE9FF20 78787878 78787878\r\n"
            "01010101 01010101 01010101 01010101");
  EXPECT_EQ(two.chars,
            QString::fromUtf16(u" \x15\u20AC\u0178-\u00E9\u00FF xxxxxxxx\r\n") + QString(16, u' '));
  // A length beyond the bytes given shows only what is there.
  EXPECT_EQ(blockdump::rows(0, 512, row, number).offsets, "00000000");
  EXPECT_TRUE(blockdump::rows(0, 15, row, number).hex.isEmpty());
}

TEST(BlockDumpPanes, EachStyleColoursItsFieldsInBothPanes) {
  const uint32_t type = blockdump::col_blocktype, next = blockdump::col_nextblock,
                 length = blockdump::col_blocklength, version = blockdump::col_pblver;
  // The block tag and the next-block link for every style but "(None)"; the
  // fields of DAT*, HDR* and NOD* besides. A field that crosses groups is
  // coloured group by group in the hexadecimal pane.
  const std::vector<range> common_text = {{0, 4, type}, {4, 8, next}};
  const std::vector<range> common_hex = {{0, 8, type}, {9, 17, next}};
  struct Case {
    const char* style;
    std::vector<range> text, hex;
  };
  const std::vector<Case> cases = {
      {"(None)", {}, {}},
      {"DAT*", {{8, 10, length}}, {{18, 22, length}}},
      {"HDR*",
       {{4, 19, next}, {19, 23, version}},
       {{9, 17, next},
        {18, 26, next},
        {27, 35, next},
        {36, 40, next},
        {40, 44, version},
        {45, 49, version}}},
      {"NOD*",
       {{8, 12, version}, {12, 16, next}, {21, 23, length}},
       {{18, 26, version}, {27, 35, next}, {45, 49, length}}},
      {"FRE*", {}, {}},
      {"TRL*", {}, {}},
      {"ENT*", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    std::vector<range> text, hex;
    if (QLatin1String(c.style) != QLatin1String("(None)")) {
      text = common_text;
      hex = common_hex;
    }
    text.insert(text.end(), c.text.begin(), c.text.end());
    hex.insert(hex.end(), c.hex.begin(), c.hex.end());
    const blockdump::pane_ranges got = blockdump::colour_ranges(QString::fromLatin1(c.style));
    EXPECT_EQ(got.text, text);
    EXPECT_EQ(got.hex, hex);
  }
}

// What each colour marks in a pane's text (a row break counting one
// position, as in the panes), range by range.
QStringList marked(const QString& pane, const std::vector<range>& ranges, uint32_t color) {
  const QString text = QString(pane).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList out;
  for (const range& r : ranges)
    if (r.color == color) out << text.mid(r.from, r.to - r.from);
  return out;
}

TEST(BlockDumpPanes, TheRangesOfAHeaderMarkItsTagNameFieldAndVersion) {
  fixtures::LibraryBuilder builder;
  builder.add_entry("w_main.srw", "forward");
  const fixtures::Library lib = builder.build();
  unv_long number;
  const blockdump::pane_texts texts =
      blockdump::rows(lib.header(), 512, lib.bytes.substr(lib.header(), 512), number);
  const blockdump::pane_ranges ranges = blockdump::colour_ranges(QStringLiteral("HDR*"));

  EXPECT_EQ(marked(texts.chars, ranges.text, blockdump::col_blocktype), QStringList{"HDR*"});
  EXPECT_EQ(marked(texts.chars, ranges.text, blockdump::col_nextblock),
            (QStringList{"Powe", "PowerBuilder\n  "}));
  EXPECT_EQ(marked(texts.chars, ranges.text, blockdump::col_pblver), QStringList{"0600"});

  EXPECT_EQ(marked(texts.hex, ranges.hex, blockdump::col_blocktype), QStringList{"4844522A"});
  EXPECT_EQ(marked(texts.hex, ranges.hex, blockdump::col_nextblock),
            (QStringList{"506F7765", "506F7765", "72427569", "6C646572", "0000"}));
  EXPECT_EQ(marked(texts.hex, ranges.hex, blockdump::col_pblver), (QStringList{"3036", "3030"}));
}

}  // namespace
