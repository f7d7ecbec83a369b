/*
 * Converts between Windows-1252 bytes and UTF-16 text through one 32-entry table, indexed to
 * decode and searched to encode; codes outside 0x80 to 0x9F equal their characters' numbers.
 */
#include "platform/text/ansi.h"

namespace platform {

namespace {

// Windows-1252 from 0x80 to 0x9F.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QChar ansiChar(uint8_t code) {
  if (code >= 0x80 && code < 0xA0) return QChar(kHigh[code - 0x80]);
  return QChar(static_cast<char16_t>(code));
}

QString fromAnsi(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char b : bytes) *out++ = ansiChar(static_cast<uint8_t>(b));
  return text;
}

std::optional<uint8_t> ansiByte(QChar c) {
  const char16_t u = c.unicode();
  // Characters U+0080 to U+009F are left to the search, which finds only the five that the table
  // maps to themselves: U+0081 gives 0x81, but U+0080 gives none.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<uint8_t>(u);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return static_cast<uint8_t>(0x80 + i);
  return std::nullopt;
}

std::optional<QByteArray> toAnsi(QStringView text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  char* out = bytes.data();
  for (const QChar c : text) {
    const std::optional<uint8_t> b = ansiByte(c);
    // One character without a byte drops the whole result; a surrogate pair fails at its first
    // half.
    if (!b) return std::nullopt;
    *out++ = static_cast<char>(*b);
  }
  return bytes;
}

}  // namespace platform
