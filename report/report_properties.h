#pragma once
// The report's properties in one table: every property of a definition and
// of its objects, with where it lives, its type and bounds, and how it is
// read (Describe), set (Modify, create(...), the syntax reader) and written
// as syntax. Describe, Modify and the syntax all go through the table, so a
// property is added or bounded here and nowhere else.
//
// Properties are named as in Modify, in lower case, without their owner:
// "zoom", "print.margin.left", "header.height" of the report (a band's
// height is written in the band's own group: "header(height=72 )"), "x",
// "font.face" of an object. What the report holds besides its definition
// (the sort, the filter, its name, the rows on the page) Describe answers of
// its own (report_properties.cpp).
//
// A setter answers an empty text, or what is wrong; a property that does not
// exist, or that cannot be set, is an "unknown property".

#include <QLatin1StringView>
#include <QString>
#include <climits>
#include <span>
#include <variant>

#include "report/report_definition.h"

namespace report {

// How a value is answered and taken.
enum class PropertyType {
  Number,      // a whole number within the property's bounds
  Colour,      // a colour code
  YesNo,       // answered "yes" or "no"
  Flag,        // answered "1" or "0"
  Text,        // as it stands
  BandName,    // a band's name
  FontHeight,  // answered as minus the points; taken with either sign, never 0
  Fixed,       // answered, never set (what the object is, its data column's type ...)
};
// Yes/no and flags are taken as "yes"/"no", "1"/"0" or "true"/"false". A
// number is a finite one within 32 bits, its fraction dropped.

// What a property serves, and how the syntax writes it.
enum PropertyUse : unsigned {
  kDescribed = 1u << 0,  // Describe answers it
  kModified = 1u << 1,   // Modify, create(...) and the syntax reader set it
  kWritten = 1u << 2,    // the syntax writes it, in the table's order
  // Report files keep it. Where a report prints (the printer, the print
  // file) is the user's: a report file never names it.
  kInReportFiles = 1u << 3,
  kQuoted = 1u << 4,      // written in quotes, else as a word
  kExpression = 1u << 5,  // written with the expression the object keeps for it
  // Describe answers "?" while it is empty, and the syntax writes it only
  // when it is not.
  kMayBeEmpty = 1u << 6,
  // Of a column object whose data column exists; Describe answers "!" of
  // any other.
  kOfDataColumn = 1u << 7,
  // Describe answers it also of a data column that no object shows.
  kOfHiddenColumns = 1u << 8,
  // Describe answers the host's default printer while it is empty.
  kHostPrinterWhenEmpty = 1u << 9,
  // A column's width: Modify gives it to the column's title too and moves
  // what stands behind the column (Report::setColumnWidth).
  kColumnWidth = 1u << 10,
  // What a change asks of the views beyond a repaint: new sizes of the
  // columns, or (perhaps) other columns or another order of them.
  kGeometry = 1u << 11,
  kColumns = 1u << 12,
};

// A property's value that every part of the engine reads and sets.
constexpr unsigned kValue = kDescribed | kModified | kWritten | kInReportFiles;

// The kinds of object a property belongs to (ObjType as bits).
constexpr unsigned kindBit(ObjType type) {
  return 1u << static_cast<unsigned>(type);
}
constexpr unsigned kAllKinds = kindBit(ObjType::Column) | kindBit(ObjType::Text) |
                               kindBit(ObjType::Compute) | kindBit(ObjType::Line);
// The kinds that stand in a box (a position and a size): all but lines.
constexpr unsigned kBoxKinds = kAllKinds & ~kindBit(ObjType::Line);

// A number's bounds.
struct Bounds {
  int min = INT_MIN;
  int max = INT_MAX;
};

// Where a property of the report lives in its definition.
using ReportField =
    std::variant<std::monostate, int Definition::*, int64_t Definition::*, int PrintSettings::*,
                 bool PrintSettings::*, QString PrintSettings::*>;
// Where a property of an object lives in it.
using ObjectField = std::variant<std::monostate, int Object::*, int64_t Object::*, bool Object::*,
                                 QString Object::*, Align Object::*, Band Object::*, int Font::*,
                                 bool Font::*, QString Font::*>;

// A property of the report ("datawindow.<name>").
struct ReportProperty {
  QLatin1StringView name;
  PropertyType type;
  Bounds bounds;
  unsigned uses;
  ReportField field{};                            // where it lives, or
  QString (*fixed)(const Definition&) = nullptr;  // its value where it lives in no field
  // The refusals: "invalid <refusal> '<value>'" for a value that is no
  // number (or below 0), "invalid <beyond> '<value>'" for one beyond the
  // bounds.
  QLatin1StringView refusal = QLatin1StringView("value");
  QLatin1StringView beyond = QLatin1StringView("value");
};

// A property of an object ("<object>.<name>"). A refusal is
// "invalid value '<value>' for <name>".
struct ObjectProperty {
  QLatin1StringView name;
  PropertyType type;
  unsigned kinds;      // the kinds of object that have it
  unsigned set_kinds;  // those on which it is set
  Bounds bounds;
  unsigned uses;
  ObjectField field{};                                           // where it lives, or
  QString (*fixed)(const Object&, const Definition&) = nullptr;  // its value of its own
};

// The tables, in the order the syntax writes them.
std::span<const ReportProperty> reportProperties();
std::span<const ObjectProperty> objectProperties();
// By name (without regard to case); nullptr when there is none.
const ReportProperty* findReportProperty(QStringView name);
const ObjectProperty* findObjectProperty(QStringView name);
// The property `name` of an object of `kind`; nullptr when it has none.
const ObjectProperty* findObjectProperty(QStringView name, ObjType kind);

// A property's value as Describe answers it and the syntax writes it.
QString propertyText(const ReportProperty& property, const Definition& def);
QString propertyText(const ObjectProperty& property, const Object& object, const Definition& def);

// Setters by name: an empty text, or what is wrong.
QString setDataWindowProperty(Definition& def, const QString& property, const QString& value);
QString setObjectProperty(Object& object, const QString& property, const QString& value);
// Whether a setter's answer says that the property does not exist, or
// cannot be set (rather than that its value is wrong).
bool isUnknownProperty(const QString& error);

// Gives `def` the values that `from` has of the properties report files do
// not keep (where the report prints).
void takePropertiesNotInReportFiles(Definition& def, const Definition& from);

}  // namespace report
