#pragma once
// What the three panes of the block dump show for a block, apart from the
// panes themselves: the rows' texts (file offsets, hexadecimal groups and
// characters, 16 bytes to a row) and, for a style, the coloured fields. The
// fields are listed once, as byte ranges of the block; each pane's positions
// follow from the layout of its rows. w_blockdump fills its panes from here.
// No widgets: Qt Core, the engine's unv_long and the ANSI code page only.

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

class unv_long;

namespace blockdump {

// Background colours of the fields (0x00BBGGRR).
inline constexpr uint32_t col_blocktype = 0x0080FFC0;    // light green
inline constexpr uint32_t col_nextblock = 0x00FFC080;    // light blue
inline constexpr uint32_t col_blocklength = 0x00C0C0FF;  // light red
inline constexpr uint32_t col_pblver = 0x0080FFFF;       // light yellow

inline constexpr int kRowBytes = 16;

// The three panes' texts: one row per whole 16 bytes, rows joined by CR LF.
struct pane_texts {
  QString offsets;  // the file offset of each row: eight hexadecimal digits
  QString hex;      // four groups of eight hexadecimal digits, a blank between
  QString chars;    // 16 characters: a blank for the codes up to 20
};

// The rows of the first `length` bytes of `bytes` (only whole rows; not more
// than `bytes` holds), the first at file offset `offset`; `number` formats
// the hexadecimal digits.
pane_texts rows(uint32_t offset, int length, std::string_view bytes, unv_long& number);

// The character that stands for byte `code` in the text pane.
QChar pane_char(uint8_t code);

// Where byte `byte` of the block stands in each pane, a row break counting
// one position: its character in the text pane, its first hexadecimal digit
// in the hexadecimal pane.
constexpr int text_position(int byte) {
  return byte + byte / kRowBytes;
}
constexpr int hex_position(int byte) {
  return 36 * (byte / kRowBytes) + 9 * ((byte % kRowBytes) / 4) + 2 * (byte % 4);
}

// A coloured range of a pane: positions `from` up to, not including, `to`.
struct range {
  int from;
  int to;
  uint32_t color;
  bool operator==(const range&) const = default;
};

struct pane_ranges {
  std::vector<range> text;
  std::vector<range> hex;
};

// The ranges that `style` colours, in the order of the fields: for every
// style but "(None)" the block tag and the next-block link, for "DAT*",
// "HDR*" and "NOD*" their own fields besides. A field is one range in the
// text pane, across row breaks too; in the hexadecimal pane one range per
// group of four bytes it touches, so that the blanks between groups keep the
// pane's background.
pane_ranges colour_ranges(const QString& style);

}  // namespace blockdump
