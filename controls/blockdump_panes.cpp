#include "controls/blockdump_panes.h"

#include <algorithm>
#include <array>

#include "engine/unv_long.h"
#include "platform/text/ansi.h"

namespace blockdump {

namespace {

// A coloured field: bytes `first` to `last` of the block (inclusive).
struct field {
  const char* style;  // nullptr: every style but "(None)"
  int first;
  int last;
  uint32_t color;
};

constexpr std::array<field, 8> kFields = {{
    {nullptr, 0, 3, col_blocktype},     // block tag
    {nullptr, 4, 7, col_nextblock},     // link to the next block (trailer: the
                                        // header's offset; node: left link)
    {"DAT*", 8, 9, col_blocklength},    // data bytes used
    {"HDR*", 4, 17, col_nextblock},     // the header's 14-byte name field
    {"HDR*", 18, 21, col_pblver},       // format version
    {"NOD*", 8, 11, col_pblver},        // parent link
    {"NOD*", 12, 15, col_nextblock},    // right link
    {"NOD*", 20, 21, col_blocklength},  // entry count
}};

}  // namespace

QChar pane_char(uint8_t code) {
  // Codes up to 20 are blanks, the others the byte's ANSI character. Every
  // byte takes one cell of the row, so the soft hyphen (0xAD), which text
  // layout shows only where it breaks a line and otherwise gives no width,
  // shows as the hyphen it is drawn as there.
  if (code <= 20) return QChar(u' ');
  const QChar c = platform::ansiChar(code);
  return c == QChar(0x00AD) ? QChar(u'-') : c;
}

pane_texts rows(uint32_t offset, int length, std::string_view bytes, unv_long& number) {
  pane_texts out;
  const int count = std::clamp<int>(length, 0, static_cast<int>(bytes.size())) / kRowBytes;
  for (int r = 0; r < count; ++r) {
    if (r > 0) {
      out.offsets += QStringLiteral("\r\n");
      out.hex += QStringLiteral("\r\n");
      out.chars += QStringLiteral("\r\n");
    }
    number.uf_set(offset + static_cast<uint32_t>(r * kRowBytes));
    out.offsets += QString::fromStdString(number.uf_get_hexstring());
    for (int g = 0; g < 4; ++g) {
      std::array<char, 4> group{};
      for (int k = 0; k < 4; ++k) {
        const char byte = bytes[static_cast<size_t>(r * kRowBytes + g * 4 + k)];
        out.chars += pane_char(static_cast<uint8_t>(byte));
        group[static_cast<size_t>(k)] = byte;
      }
      number.uf_set(group);
      if (g > 0) out.hex += u' ';
      out.hex += QString::fromStdString(number.uf_get_hexstring());
    }
  }
  return out;
}

pane_ranges colour_ranges(const QString& style) {
  pane_ranges out;
  if (style == QLatin1String("(None)")) return out;
  for (const field& f : kFields) {
    if (f.style && style != QLatin1String(f.style)) continue;
    out.text.push_back({text_position(f.first), text_position(f.last) + 1, f.color});
    for (int b = f.first; b <= f.last; b = (b / 4 + 1) * 4) {
      const int group_last = std::min(f.last, (b / 4) * 4 + 3);
      out.hex.push_back({hex_position(b), hex_position(group_last) + 2, f.color});
    }
  }
  return out;
}

}  // namespace blockdump
