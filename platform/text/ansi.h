#pragma once
// The ANSI code page of the libraries' texts, Windows-1252, with the five
// codes that it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) mapped to the
// control characters of the same numbers, so that every byte has a character
// of its own and a text read from bytes gives the same bytes back.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace platform {

// The character of an ANSI byte.
QChar ansiChar(uint8_t code);

// The text of ANSI bytes, one character per byte.
QString fromAnsi(QByteArrayView bytes);

// The ANSI bytes of a text; none when it holds a character that the code page
// has no byte for.
std::optional<QByteArray> toAnsi(QStringView text);

// The ANSI byte of one character, or none.
std::optional<uint8_t> ansiByte(QChar c);

}  // namespace platform
