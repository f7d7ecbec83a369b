#pragma once
// Value types of the report engine: column types, date-times, colours and the
// conversion between the report's layout units and screen pixels.

#include <QColor>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace report {

// A text of the row store (UTF-8 bytes) as a QString.
inline QString toQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Data column types of a report definition.
enum class ColType { Char, Long, ULong, DateTime, Time, Number };

// A calendar date with a time of day (whole seconds).
struct DateTime {
  int year = 1900;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  auto operator<=>(const DateTime&) const = default;
};

// A date-time as seconds counted from 0000-03-01 (proleptic Gregorian): keeps
// the order of date-times, so the row store sorts and compares them as numbers.
int64_t packDateTime(const DateTime& dt);
DateTime unpackDateTime(int64_t packed);

// The column type's text as Describe answers it ("char(25)", "long", ...).
QString colTypeText(ColType type, int length);
// Parses "char(n)", "long", "ulong", "datetime", "time", "number"; false when unknown.
bool parseColType(const QString& text, ColType& type, int& length);

// Colour codes: below 16777216 a plain RGB value with red in the lowest byte;
// the codes of the system colours and "transparent" as the definitions use them.
namespace colour {
constexpr int64_t black = 0;
constexpr int64_t white = 16777215;
constexpr int64_t window_text = 33554432;
constexpr int64_t button_face = 67108864;
constexpr int64_t button_face2 = 79741120;
constexpr int64_t window_background = 1073741824;
constexpr int64_t window_background2 = 1090519039;
constexpr int64_t transparent = 536870912;
constexpr int64_t transparent2 = 553648127;
}  // namespace colour
// A code whose high byte is not 0 names a system colour by that byte: 0x02
// the window text, 0x04 the button face, 0x20 transparent, 0x40 the window
// background.
bool isTransparent(int64_t code);
// The colour that a code shows with the given palette (transparent gives an
// invalid QColor).
QColor toColor(int64_t code, const QPalette& palette);

// Layout units and pixels at 100 % zoom. Horizontally about 4.57 units make a
// pixel; vertically 4.
enum class Axis { X, Y };
int unitsToPixels(int units, Axis axis);
// At `zoom` percent.
int unitsToPixels(int units, Axis axis, int zoom);
int pixelsToUnits(int pixels, Axis axis);
double unitsPerPixel(Axis axis);

}  // namespace report
