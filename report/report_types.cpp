/*
 * Converts the report engine's values between the forms it computes with and the forms it stores,
 * shows or writes in definitions. Date-times, column types and layout units convert both ways
 * through paired functions that rely on the same constants or spellings, so a change to one side
 * needs the same change to the other. Colour codes go one way only, to a QColor, with the palette
 * supplying the system colours.
 */
#include "report/report_types.h"

#include <QRegularExpression>
#include <cmath>

namespace report {

namespace {
// Days from 0000-03-01 to the given civil date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March so that the leap day falls last; January and February therefore
  // belong to the year before, and 2024-02-29 is counted in 2023.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 and every five months span 153 days: for 1 April, (153 * 1 + 2) / 5 + 1 - 1
  // gives day 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe);
}
void civilFromDays(int64_t z, int& y, int& m, int& d) {
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before dividing by 365. On the era's last day, 146096, they
  // give 145999 / 365 = 399; without the final term it would be 400, a year outside the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

int64_t packDateTime(const DateTime& dt) {
  const int64_t days = daysFromCivil(dt.year, static_cast<unsigned>(dt.month),
                                     static_cast<unsigned>(dt.day)) +
                       719468;  // days from 0000-03-01 to 1970-01-01
  return days * 86400 + dt.hour * 3600 + dt.minute * 60 + dt.second;
}

DateTime unpackDateTime(int64_t packed) {
  int64_t days = packed / 86400;
  int64_t secs = packed % 86400;
  // Division truncates toward zero, so a negative value leaves a negative remainder: -1 becomes
  // second 86399 of the day before.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  DateTime dt;
  civilFromDays(days - 719468, dt.year, dt.month, dt.day);
  dt.hour = static_cast<int>(secs / 3600);
  dt.minute = static_cast<int>(secs / 60 % 60);
  dt.second = static_cast<int>(secs % 60);
  return dt;
}

QString colTypeText(ColType type, int length) {
  switch (type) {
    case ColType::Char:
      return QStringLiteral("char(%1)").arg(length);
    case ColType::Long:
      return QStringLiteral("long");
    case ColType::ULong:
      return QStringLiteral("ulong");
    case ColType::DateTime:
      return QStringLiteral("datetime");
    case ColType::Time:
      return QStringLiteral("time");
    case ColType::Number:
      return QStringLiteral("number");
  }
  return {};
}

bool parseColType(const QString& text, ColType& type, int& length) {
  const QString t = text.trimmed().toLower();
  static const QRegularExpression char_re(QStringLiteral("^char\\((\\d+)\\)$"));
  if (auto m = char_re.match(t); m.hasMatch()) {
    type = ColType::Char;
    length = m.captured(1).toInt();
    return true;
  }
  // Only char carries a length. For unknown text the length is already 0 on return, while the type
  // keeps its old value.
  length = 0;
  if (t == u"long")
    type = ColType::Long;
  else if (t == u"ulong")
    type = ColType::ULong;
  else if (t == u"datetime")
    type = ColType::DateTime;
  else if (t == u"time")
    type = ColType::Time;
  else if (t == u"number")
    type = ColType::Number;
  else
    return false;
  return true;
}

namespace {
// The system colour a code names by its high byte (0 for a plain RGB value).
int systemColourByte(int64_t code) {
  return static_cast<int>((static_cast<uint64_t>(code) >> 24) & 0xFF);
}
}  // namespace

bool isTransparent(int64_t code) {
  // The range test comes first because the byte is cut from 64 bits: 0x120000000 would otherwise
  // pass as 0x20.
  return code >= 0 && code <= 0xFFFFFFFF && systemColourByte(code) == 0x20;
}

QColor toColor(int64_t code, const QPalette& palette) {
  if (isTransparent(code)) return {};
  if (code >= 0 && code <= 0xFFFFFFFF) {
    switch (systemColourByte(code)) {
      case 0x02:
        return palette.color(QPalette::WindowText);
      case 0x04:
        return palette.color(QPalette::Button);
      case 0x40:
        return palette.color(QPalette::Base);
      default:
        break;
    }
  }
  // Codes with any other high byte, or outside 32 bits, show their low 24 bits; 255 is pure red.
  const auto rgb = static_cast<uint32_t>(code & 0xFFFFFF);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

double unitsPerPixel(Axis axis) {
  return axis == Axis::X ? 4.57 : 4.0;
}

int unitsToPixels(int units, Axis axis) {
  return static_cast<int>(std::lround(units / unitsPerPixel(axis)));
}

int unitsToPixels(int units, Axis axis, int zoom) {
  // Rounding happens once, after the zoom: 6 vertical units at 200 % give 3 pixels, not twice the
  // rounded 2.
  return static_cast<int>(std::lround(units / unitsPerPixel(axis) * zoom / 100.0));
}

int pixelsToUnits(int pixels, Axis axis) {
  return static_cast<int>(std::lround(pixels * unitsPerPixel(axis)));
}

}  // namespace report
