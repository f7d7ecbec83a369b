// The table of the report's properties, and Describe, Modify and Evaluate:
// the report's property language.
#include "report/report_properties.h"

#include <QRegularExpression>
#include <QStringList>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "report/report.h"
#include "report/report_expression.h"
#include "report/report_syntax.h"

namespace report {

namespace {

// Splits a request at blanks outside quotes and parentheses.
QStringList splitRequest(const QString& text) {
  // The parts keep their quotes and escapes, which unquote removes later. "create text(name=a
  // text='b c') t.x=5" gives three parts: "create", the whole "text(...)" and "t.x=5".
  QStringList out;
  QString cur;
  int depth = 0;
  QChar quote;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Inside quotes only the same quote character ends the string. A ~ takes the next character
    // along unread, so ~' does not close a string opened by '.
    if (!quote.isNull()) {
      cur += c;
      if (c == u'~' && i + 1 < text.size())
        cur += text[++i];
      else if (c == quote)
        quote = QChar();
      continue;
    }
    // Quotes are noticed at any depth, so a parenthesis inside a string never changes the count. A
    // closing parenthesis without an opening one leaves the depth at 0, and blanks go on
    // splitting.
    if (c == u'\'' || c == u'"')
      quote = c;
    else if (c == u'(')
      ++depth;
    else if (c == u')')
      depth = std::max(0, depth - 1);
    if (c.isSpace() && depth == 0) {
      if (!cur.isEmpty()) out << cur;
      cur.clear();
      continue;
    }
    cur += c;
  }
  if (!cur.isEmpty()) out << cur;
  return out;
}

// Removes one level of quotes and the ~ escapes.
QString unquote(const QString& v) {
  // Text that is not enclosed in one matching pair of quotes comes back unchanged, with any ~
  // still in it.
  if (v.size() >= 2 && (v.front() == u'\'' || v.front() == u'"') && v.back() == v.front()) {
    QString out;
    for (qsizetype i = 1; i + 1 < v.size(); ++i) {
      QChar c = v[i];
      // The bound keeps the closing quote out of an escape: in 'a~' the ~ is the last character
      // inside and stays as it is, while 'it~'s' gives it's.
      if (c == u'~' && i + 2 < v.size()) {
        const QChar e = v[++i];
        c = e == u't' ? QChar(u'\t') : e == u'n' ? QChar(u'\n') : e == u'r' ? QChar(u'\r') : e;
      }
      out += c;
    }
    return out;
  }
  return v;
}

QString yesNo(bool b) {
  return b ? QStringLiteral("yes") : QStringLiteral("no");
}

// On false, `out` keeps its old value, so a refused text leaves the field as it was.
bool parseYesNo(const QString& v, bool& out) {
  const QString t = v.trimmed().toLower();
  if (t == u"yes" || t == u"1" || t == u"true")
    out = true;
  else if (t == u"no" || t == u"0" || t == u"false")
    out = false;
  else
    return false;
  return true;
}

// A whole number (a position, a size, a level): "nan",
// "inf" and values beyond a 32-bit integer are no number here.
bool toInt(const QString& v, int& out) {
  bool ok = false;
  // Text with a fraction is accepted and cut towards zero: "2.9" gives 2 and "-2.9" gives -2. The
  // range is tested before the cast, since converting a double that an int cannot hold is
  // undefined. `out` is written on success only.
  const double d = v.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(d) || d < INT_MIN || d > INT_MAX) return false;
  out = static_cast<int>(d);
  return true;
}

// Decimal text only, with either sign. There is no range check beyond 64 bits; what a number means
// as a colour is left to those who paint with it.
bool toColour(const QString& v, int64_t& out) {
  bool ok = false;
  const qlonglong n = v.trimmed().toLongLong(&ok);
  if (!ok) return false;
  out = n;
  return true;
}

// ------------------------------------------------------------ the tables

using enum PropertyType;
using namespace Qt::Literals::StringLiterals;

// Sizes of objects, margins and band heights lie within 16 bits, so that a
// size added to the positions behind it stays far from their end.
constexpr Bounds kExtent{0, 32767};
constexpr Bounds kNotNegative{0, INT_MAX};
// For the settings with three choices, 0 to 2: the print orientation, the even or odd pages, and
// the alignment.
constexpr Bounds kLevel{0, 2};
// As many copies as the system's device record counts (16 bits).
constexpr Bounds kCopies{0, 32767};
// A font's height: its points with either sign; a height whose size 32 bits
// cannot hold is none.
constexpr Bounds kPoints{-INT_MAX, INT_MAX};

// The kinds of object: all of them, those that stand in a box, each.
constexpr unsigned kAll = kAllKinds;
constexpr unsigned kBox = kBoxKinds;
constexpr unsigned kText = kindBit(ObjType::Text);
constexpr unsigned kColumn = kindBit(ObjType::Column);
constexpr unsigned kCompute = kindBit(ObjType::Compute);
constexpr unsigned kLine = kindBit(ObjType::Line);
constexpr unsigned kCells = kColumn | kCompute;  // the objects that show a value
// Where the report prints: the user's, never a report file's.
constexpr unsigned kWhereItPrints = kDescribed | kModified | kWritten | kQuoted;
// How an object looks and where it stands: written in quotes, with the
// expression the object keeps for it.
constexpr unsigned kStyle = kValue | kQuoted | kExpression;
// What names an object: written as it stands.
constexpr unsigned kNaming = kDescribed | kWritten | kInReportFiles;
// What a column object's data column is.
constexpr unsigned kOfColumn = kDescribed | kOfDataColumn;

// The values that live in no field: what a definition answers of itself,
// what an object is and what its data column is.

QString units(const Definition&) {
  return QStringLiteral("0");
}
QString processing(const Definition&) {
  return QStringLiteral("1");
}
QString columnCount(const Definition& d) {
  return QString::number(d.columns.size());
}
// The names come in the order of def.objects, separated by tabs.
QString objectNames(const Definition& d) {
  QStringList names;
  for (const Object& o : d.objects) names << o.name;
  return names.join(u'\t');
}
QString syntax(const Definition& d) {
  return definitionSyntax(d);
}

// The data column a column object shows (its column exists: kOfDataColumn).
const ColumnDef& dataColumn(const Object& o, const Definition& def) {
  // Object::column counts from 1 and the vector from 0. Nothing is checked here: describeOne tests
  // the range first for each property marked kOfDataColumn, so a new entry that calls this needs
  // that mark.
  return def.columns[static_cast<size_t>(o.column - 1)];
}
QString objectType(const Object& o, const Definition&) {
  return objTypeName(o.type);
}
QString columnType(const Object& o, const Definition& d) {
  const ColumnDef& c = dataColumn(o, d);
  return colTypeText(c.type, c.length);
}
QString dbName(const Object& o, const Definition& d) {
  return dataColumn(o, d).name;
}
// A column's edit style: "edit", or "dddw" for a drop-down column. The
// report takes no edits: an "edit" column is display-only and a "dddw" one
// allows no typing. Another style's flag is no property of it.
bool dropDown(const Object& o, const Definition& d) {
  return !dataColumn(o, d).dddw_name.isEmpty();
}
QString editStyle(const Object& o, const Definition& d) {
  return dropDown(o, d) ? QStringLiteral("dddw") : QStringLiteral("edit");
}
// "!" is the answer Describe also gives for a property it does not know, so asking a drop-down
// column for this one looks the same as asking for one that does not exist.
QString editDisplayOnly(const Object& o, const Definition& d) {
  return dropDown(o, d) ? QStringLiteral("!") : yesNo(true);
}
QString dddwAllowEdit(const Object& o, const Definition& d) {
  return dropDown(o, d) ? yesNo(false) : QStringLiteral("!");
}
// A drop-down column's list: its definition, the column its values are
// matched with, the column shown in their place.
QString listName(const Object& o, const Definition& d) {
  return dataColumn(o, d).dddw_name;
}
QString listData(const Object& o, const Definition& d) {
  return dataColumn(o, d).dddw_datacolumn;
}
QString listDisplay(const Object& o, const Definition& d) {
  return dataColumn(o, d).dddw_displaycolumn;
}
// Each code is written as display text, tab, data and a closing slash: Open for 1 and Closed for 2
// give "Open<tab>1/Closed<tab>2/". A column without codes gives an empty text.
QString codeValues(const Object& o, const Definition& d) {
  QString v;
  for (const CodeValue& cv : dataColumn(o, d).values) v += cv.display + u'\t' + cv.data + u'/';
  return v;
}

// name, type, bounds, uses, field, value of its own, refusals.
const ReportProperty kReportProperties[] = {
    {"units"_L1, Fixed, {}, kDescribed | kWritten | kInReportFiles, {}, units},
    {"color"_L1, Colour, {}, kValue, &Definition::color, nullptr, "colour"_L1},
    {"zoom"_L1, Number, {10, 1000}, kValue, &Definition::zoom, nullptr, "zoom"_L1, "zoom"_L1},
    {"print.documentname"_L1, Text, {}, kValue | kQuoted, &PrintSettings::documentname},
    {"print.orientation"_L1, Number, kLevel, kValue, &PrintSettings::orientation},
    {"print.paper.size"_L1, Number, kNotNegative, kValue, &PrintSettings::paper_size},
    {"print.margin.left"_L1, Number, kExtent, kValue, &PrintSettings::margin_left},
    {"print.margin.right"_L1, Number, kExtent, kValue, &PrintSettings::margin_right},
    {"print.margin.top"_L1, Number, kExtent, kValue, &PrintSettings::margin_top},
    {"print.margin.bottom"_L1, Number, kExtent, kValue, &PrintSettings::margin_bottom},
    {"print.preview"_L1, YesNo, {}, kValue, &PrintSettings::preview},
    {"print.preview.zoom"_L1,
     Number,
     {1, 1000},
     kValue,
     &PrintSettings::preview_zoom,
     nullptr,
     "value"_L1,
     "zoom"_L1},
    {"print.preview.rulers"_L1, YesNo, {}, kValue, &PrintSettings::preview_rulers},
    {"printer"_L1, Text, {}, kWhereItPrints | kHostPrinterWhenEmpty, &PrintSettings::printer},
    {"print.page.range"_L1, Text, {}, kValue | kQuoted, &PrintSettings::page_range},
    {"print.page.rangeinclude"_L1, Number, kLevel, kValue, &PrintSettings::page_range_include},
    {"print.collate"_L1, YesNo, {}, kValue, &PrintSettings::collate},
    {"print.copies"_L1, Number, kCopies, kValue, &PrintSettings::copies, nullptr, "value"_L1,
     "copies"_L1},
    {"print.filename"_L1, Text, {}, kWhereItPrints, &PrintSettings::filename},
    // The bands' heights, each written in its band's group.
    {"header.height"_L1, Number, kExtent, kValue, &Definition::header_height},
    {"summary.height"_L1, Number, kExtent, kValue, &Definition::summary_height},
    {"footer.height"_L1, Number, kExtent, kValue, &Definition::footer_height},
    {"detail.height"_L1, Number, {1, 32767}, kValue, &Definition::detail_height},
    // What the definition answers of itself.
    {"processing"_L1, Fixed, {}, kDescribed, {}, processing},
    {"column.count"_L1, Fixed, {}, kDescribed, {}, columnCount},
    {"table.column.count"_L1, Fixed, {}, kDescribed, {}, columnCount},
    {"objects"_L1, Fixed, {}, kDescribed, {}, objectNames},
    {"syntax"_L1, Fixed, {}, kDescribed, {}, syntax},
};

// name, type, kinds, set on kinds, bounds, uses, field, value of its own.
const ObjectProperty kObjectProperties[] = {
    {"band"_L1, BandName, kAll, kLine, {}, kNaming | kModified, &Object::band},
    {"id"_L1, Number, kColumn, 0, {}, kNaming | kOfDataColumn | kOfHiddenColumns, &Object::column},
    {"alignment"_L1, Number, kBox, kBox, kLevel, kStyle, &Object::alignment},
    {"text"_L1, Text, kText, kText, {}, kStyle, &Object::text},
    {"tabsequence"_L1, Number, kColumn, kColumn, kNotNegative, kStyle, &Object::tabsequence},
    {"expression"_L1, Text, kCompute, kCompute, {}, kStyle, &Object::expression},
    {"border"_L1, Number, kBox, kBox, {}, kStyle, &Object::border},
    {"color"_L1, Colour, kBox, kBox, {}, kStyle, &Object::color},
    {"x"_L1, Number, kBox, kBox, {}, kStyle | kGeometry | kColumns, &Object::x},
    {"y"_L1, Number, kBox, kBox, {}, kStyle, &Object::y},
    {"height"_L1, Number, kBox, kBox, kExtent, kStyle, &Object::height},
    {"width"_L1, Number, kBox, kBox, kExtent, kStyle | kColumnWidth | kGeometry, &Object::width},
    {"font.face"_L1, Text, kBox, kBox, {}, kStyle, &Font::face},
    {"font.height"_L1, FontHeight, kBox, kBox, kPoints, kStyle, &Font::points},
    {"font.weight"_L1, Number, kBox, kBox, {}, kStyle, &Font::weight},
    {"font.italic"_L1, Flag, kBox, kBox, {}, kStyle, &Font::italic},
    {"font.underline"_L1, Flag, kBox, kBox, {}, kStyle, &Font::underline},
    {"x1"_L1, Number, kLine, kLine, {}, kStyle, &Object::x1},
    {"y1"_L1, Number, kLine, kLine, {}, kStyle, &Object::y1},
    {"x2"_L1, Number, kLine, kLine, {}, kStyle, &Object::x2},
    {"y2"_L1, Number, kLine, kLine, {}, kStyle, &Object::y2},
    {"pen.style"_L1, Number, kLine, kLine, {}, kStyle, &Object::pen_style},
    {"pen.width"_L1, Number, kLine, kLine, {}, kStyle, &Object::pen_width},
    {"pen.color"_L1, Colour, kLine, kLine, {}, kStyle, &Object::pen_color},
    {"background.mode"_L1, Number, kAll, kAll, {}, kStyle, &Object::background_mode},
    {"background.color"_L1, Colour, kAll, kAll, {}, kStyle, &Object::background_color},
    {"format"_L1, Text, kCells, kCells, {}, kValue | kQuoted | kMayBeEmpty, &Object::format},
    {"name"_L1, Text, kAll, 0, {}, kNaming | kQuoted | kOfHiddenColumns, &Object::name},
    {"visible"_L1, Flag, kAll, kAll, {}, kStyle | kColumns | kOfHiddenColumns, &Object::visible},
    // What an object is, and what its data column is.
    {"type"_L1, Fixed, kAll, 0, {}, kDescribed | kOfHiddenColumns, {}, objectType},
    {"coltype"_L1, Fixed, kColumn, 0, {}, kOfColumn | kOfHiddenColumns, {}, columnType},
    {"dbname"_L1, Fixed, kColumn, 0, {}, kOfColumn | kOfHiddenColumns, {}, dbName},
    {"edit.style"_L1, Fixed, kColumn, 0, {}, kOfColumn, {}, editStyle},
    {"edit.displayonly"_L1, Fixed, kColumn, 0, {}, kOfColumn, {}, editDisplayOnly},
    {"dddw.allowedit"_L1, Fixed, kColumn, 0, {}, kOfColumn, {}, dddwAllowEdit},
    {"dddw.name"_L1, Fixed, kColumn, 0, {}, kOfColumn | kMayBeEmpty, {}, listName},
    {"dddw.datacolumn"_L1, Fixed, kColumn, 0, {}, kOfColumn | kMayBeEmpty, {}, listData},
    {"dddw.displaycolumn"_L1, Fixed, kColumn, 0, {}, kOfColumn | kMayBeEmpty, {}, listDisplay},
    {"values"_L1, Fixed, kColumn, 0, {}, kOfColumn, {}, codeValues},
};

// ------------------------------------------------------------ the fields

template <class M>
struct MemberOf;
// Takes the class out of a pointer to member. fieldOf uses it to tell from the table's pointer
// alone whether a field lies in the owner itself, in its print settings or in its font.
template <class C, class T>
struct MemberOf<T C::*> {
  using Class = C;
};

// The field `m` of a definition (its print settings') or of an object (its
// font's).
template <class Owner, class M>
decltype(auto) fieldOf(Owner& owner, M m) {
  using C = typename MemberOf<M>::Class;
  // Each branch yields a reference to the field itself, not a copy, so that the setters can write
  // through it; for a const owner the reference is const. The choice is made at compile time, as
  // only one of the branches is valid for a given pointer and owner.
  if constexpr (std::is_same_v<C, PrintSettings>)
    return (owner.print.*m);
  else if constexpr (std::is_same_v<C, Font>)
    return (owner.font.*m);
  else
    return (owner.*m);
}

// A font height is kept as a positive number of points and shown negative: a field of 12 reads
// "-12". Taking "-12" back gives 12 again, so the text survives a round trip.
QString valueText(PropertyType type, int v) {
  return QString::number(type == FontHeight ? -v : v);
}
QString valueText(PropertyType, int64_t v) {
  return QString::number(v);
}
// YesNo and Flag differ only in how they are written. parseYesNo reads both forms, so "yes" is
// also accepted for a Flag.
QString valueText(PropertyType type, bool v) {
  if (type == YesNo) return yesNo(v);
  return v ? QStringLiteral("1") : QStringLiteral("0");
}
QString valueText(PropertyType, const QString& v) {
  return v;
}
QString valueText(PropertyType, Align v) {
  return QString::number(static_cast<int>(v));
}
QString valueText(PropertyType, Band v) {
  return bandName(v);
}

// Takes `text` into `target` as `type` says, within `bounds`; false when it
// is no such value.
bool take(PropertyType type, const QString& text, Bounds bounds, int& target) {
  // The value goes through a local first, so that a refused text never touches the target. Both
  // bounds are inclusive.
  int n = 0;
  if (!toInt(text, n) || n < bounds.min || n > bounds.max) return false;
  // A height of 0 is refused and the sign is dropped: "-12" and "12" both store 12. std::abs needs
  // the lower bound of kPoints, which is -INT_MAX, because the absolute value of INT_MIN does not
  // fit an int.
  if (type == FontHeight) {
    if (n == 0) return false;
    n = std::abs(n);
  }
  target = n;
  return true;
}
// The bounds are tested before the cast, so that only numbers the table allows become an Align.
bool take(PropertyType, const QString& text, Bounds bounds, Align& target) {
  int n = 0;
  if (!toInt(text, n) || n < bounds.min || n > bounds.max) return false;
  target = static_cast<Align>(n);
  return true;
}
// The table's bounds play no part for colours, and likewise none for the switches, texts and bands
// below.
bool take(PropertyType, const QString& text, Bounds, int64_t& target) {
  return toColour(text, target);
}
bool take(PropertyType, const QString& text, Bounds, bool& target) {
  return parseYesNo(text, target);
}
bool take(PropertyType, const QString& text, Bounds, QString& target) {
  target = text;
  return true;
}
bool take(PropertyType, const QString& text, Bounds, Band& target) {
  const auto band = parseBand(text);
  if (!band) return false;
  target = *band;
  return true;
}

// The value of the field where `p` lives in `owner`.
template <class Property, class Owner>
QString fieldText(const Property& p, const Owner& owner) {
  // The visitor is compiled for each kind of field the table can hold, and overload resolution
  // picks the valueText that fits the field's type. An entry without a field gives an empty text;
  // propertyText answers those through their function and does not come here for them.
  return std::visit(
      [&](auto m) -> QString {
        if constexpr (std::is_same_v<decltype(m), std::monostate>)
          return {};
        else
          return valueText(p.type, fieldOf(owner, m));
      },
      p.field);
}

// A search from the top that ignores case, so the first entry of a name wins. The null at the end
// is cast to the pointer type of the entries because both returns must deduce the same type.
template <class Table>
auto* findIn(const Table& table, QStringView name) {
  for (const auto& p : table)
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return static_cast<decltype(&table[0])>(nullptr);
}

// The text must begin with "unknown property", as isUnknownProperty recognises the error by these
// words.
QString unknownObjectProperty(const QString& property) {
  return QStringLiteral("unknown property '%1'").arg(property);
}

}  // namespace

// The span refers to the static table, so it and pointers to its entries stay valid as long as the
// program runs.
std::span<const ReportProperty> reportProperties() {
  return kReportProperties;
}

std::span<const ObjectProperty> objectProperties() {
  return kObjectProperties;
}

const ReportProperty* findReportProperty(QStringView name) {
  return findIn(kReportProperties, name);
}

const ObjectProperty* findObjectProperty(QStringView name) {
  return findIn(kObjectProperties, name);
}

// A property that exists for other kinds only counts as unknown here: "text" is found for a text
// object, but gives null for a line.
const ObjectProperty* findObjectProperty(QStringView name, ObjType kind) {
  const ObjectProperty* p = findObjectProperty(name);
  return p && (p->kinds & kindBit(kind)) ? p : nullptr;
}

// An entry with a function of its own is answered by it, and the field is read only for the
// others.
QString propertyText(const ReportProperty& p, const Definition& def) {
  return p.fixed ? p.fixed(def) : fieldText(p, def);
}

QString propertyText(const ObjectProperty& p, const Object& o, const Definition& def) {
  return p.fixed ? p.fixed(o, def) : fieldText(p, o);
}

// Returns an empty string on success and the error text otherwise. A refused value leaves the
// definition unchanged. A property that can be read but lacks kModified, such as "units", is
// reported as unknown.
QString setDataWindowProperty(Definition& def, const QString& property, const QString& value) {
  const ReportProperty* p = findReportProperty(property);
  if (!p || !(p->uses & kModified))
    return QStringLiteral("unknown property 'datawindow.%1'").arg(property);
  auto refused = [&](QLatin1StringView word) {
    return QStringLiteral("invalid %1 '%2'").arg(word, value);
  };
  return std::visit(
      [&](auto m) -> QString {
        // This branch is here because the visitor must compile for entries without a field too.
        // The table marks none of those as kModified, so they are turned away above.
        if constexpr (std::is_same_v<decltype(m), std::monostate>) {
          return {};
        } else {
          auto& field = fieldOf(def, m);
          using T = std::remove_reference_t<decltype(field)>;
          // Whole numbers have two refusals: text that is no number or is negative gets the word
          // `refusal`, a number outside the bounds gets `beyond`. With the zoom's bounds of 10 to
          // 1000, "abc" and "-5" take the first way and "5" the second.
          if constexpr (std::is_same_v<T, int>) {
            int n = 0;
            if (!toInt(value, n) || n < 0) return refused(p->refusal);
            if (n < p->bounds.min || n > p->bounds.max) return refused(p->beyond);
            field = n;
            return {};
          } else {
            if (!take(p->type, value, p->bounds, field)) return refused(p->refusal);
            return {};
          }
        }
      },
      p->field);
}

QString setObjectProperty(Object& o, const QString& property, const QString& value) {
  const ObjectProperty* p = findObjectProperty(property, o.type);
  // Two sets of kinds are involved: `kinds` says which objects have the property, `set_kinds`
  // which of them let it be changed. "name" belongs to all kinds and is settable on none, so it
  // can be described but ends here as unknown.
  if (!p || !(p->set_kinds & kindBit(o.type))) return unknownObjectProperty(property);
  return std::visit(
      [&](auto m) -> QString {
        if constexpr (std::is_same_v<decltype(m), std::monostate>) {
          return unknownObjectProperty(property);
        } else {
          // take writes the field only when it accepts the value, so the object is unchanged after
          // an error.
          if (!take(p->type, value, p->bounds, fieldOf(o, m)))
            return QStringLiteral("invalid value '%1' for %2").arg(value, property);
          return {};
        }
      },
      p->field);
}

// Goes by the wording alone, so it covers the errors of both setters above; whoever rewords those
// messages must change the prefix here with them.
bool isUnknownProperty(const QString& error) {
  return error.startsWith(QLatin1String("unknown property"));
}

// Copies each field whose entry lacks kInReportFiles from `from` to `def`, the printer and the
// print file name among them. Entries that lack the flag but have no field, such as "syntax", are
// passed over. A new property without the flag is carried along with no change here.
void takePropertiesNotInReportFiles(Definition& def, const Definition& from) {
  for (const ReportProperty& p : kReportProperties) {
    if (p.uses & kInReportFiles) continue;
    std::visit(
        [&](auto m) {
          if constexpr (!std::is_same_v<decltype(m), std::monostate>)
            fieldOf(def, m) = fieldOf(from, m);
        },
        p.field);
  }
}

// One answer for each item, in the order of the request and separated by line breaks. An empty
// answer still takes its line, so answers can be matched to items by position.
QString Report::Describe(const QString& request) const {
  QStringList answers;
  for (const QString& item : splitRequest(request)) answers << describeOne(item);
  return answers.join(u'\n');
}

QString Report::evaluate(const QString& expr, long row) const {
  // These four calls are answered here only when they are the whole expression. Case and blanks do
  // not matter: "Page ( )" becomes "page()". Something like "page() + 1" goes on to the expression
  // compiler.
  const QString e = expr.trimmed().toLower().remove(u' ');
  if (e == u"page()") return QString::number(pageOfRow(row));
  if (e == u"pagecount()") return QString::number(PageCount());
  if (e == u"rowcount()") return QString::number(RowCount());
  // The report's current row, whatever `row` was passed.
  if (e == u"getrow()") return QString::number(current_row_);
  QString error;
  auto x = compile(expr, &error);
  if (!x) return QStringLiteral("!");
  // The store is read by physical row, so the row as displayed is translated first. A negative
  // result means there is no such row: that is "!" while the report has rows, and an empty text
  // when it has none.
  const long phys = physicalRow(row);
  if (phys < 0) {
    if (RowCount() > 0) return QStringLiteral("!");
    return {};
  }
  return x->evalText(*store_, static_cast<uint32_t>(phys));
}

// Answers a single item. "!" stands for an item that is malformed or unknown, "?" for a value that
// may be empty and is.
QString Report::describeOne(const QString& item) const {
  const QString path = item.trimmed();
  const QString low = path.toLower();
  // Tried before the path is cut at a dot, because the quoted expression may contain dots itself.
  // Each quoted form lets ~ escape any character, so an escaped quote does not end the expression.
  // The pattern is static and thus built once.
  static const QRegularExpression eval_re(
      QStringLiteral(
          "^evaluate\\(\\s*('(?:[^'~]|~.)*'|\"(?:[^\"~]|~.)*\")\\s*,\\s*(-?\\d+)\\s*\\)$"),
      QRegularExpression::CaseInsensitiveOption);
  if (auto m = eval_re.match(path); m.hasMatch())
    return evaluate(unquote(m.captured(1)), m.captured(2).toLong());
  // Only the first dot divides: "datawindow.print.margin.left" has the owner "datawindow" and the
  // property "print.margin.left". A path without a dot, or one that begins with it, has no owner.
  const qsizetype dot = path.indexOf(u'.');
  if (dot <= 0) return QStringLiteral("!");
  const QString owner = low.left(dot);
  const QString prop = low.mid(dot + 1);
  if (owner == u"datawindow") {
    // What the report holds besides its definition: the sort, the filter,
    // its name and the pages.
    if (prop == u"table.sort") return sort_text_.isEmpty() ? QStringLiteral("?") : sort_text_;
    if (prop == u"table.filter") return filter_text_.isEmpty() ? QStringLiteral("?") : filter_text_;
    if (prop == u"name" || prop == u"dataobject") return dataobject_;
    if (prop == u"firstrowonpage") return QString::number(currentPageFirstRow());
    // In the preview this is the last row of the page that holds the first visible row; outside
    // it, the last row on view. Without rows the answer is 0 in both cases.
    if (prop == u"lastrowonpage") {
      if (RowCount() == 0) return QStringLiteral("0");
      if (!def_.print.preview) return QString::number(lastRowShown());
      return QString::number(pages().lastRowOfPage(pageOfRow(currentPageFirstRow())));
    }
    const ReportProperty* p = findReportProperty(prop);
    if (!p || !(p->uses & kDescribed)) return QStringLiteral("!");
    const QString answer = propertyText(*p, def_);
    // Tested before the "?" rule, so that an unset printer answers with the host's default one, or
    // with an empty text when there is no host.
    if (answer.isEmpty() && (p->uses & kHostPrinterWhenEmpty))
      return host_ ? host_->defaultPrinter() : QString();
    if (answer.isEmpty() && (p->uses & kMayBeEmpty)) return QStringLiteral("?");
    return answer;
  }
  // "#n.prop": the column with that number.
  QString name = path.left(dot);
  // The number is turned into the column's name, and the lookup goes on by name. "#2.width"
  // therefore asks the object that bears the second column's name, if there is one.
  if (name.startsWith(u'#')) {
    const int c = resolveColumn(name);
    if (c < 0) return QStringLiteral("!");
    name = def_.columns[static_cast<size_t>(c)].name;
  }
  // `only` holds flags that the property must have in addition. With 0 the test lets everything
  // pass, as for a real object; with kOfHiddenColumns just the properties that make sense without
  // an object are answered.
  auto answer = [&](const Object& o, unsigned only) {
    const ObjectProperty* p = findObjectProperty(prop, o.type);
    if (!p || !(p->uses & kDescribed) || (p->uses & only) != only) return QStringLiteral("!");
    // dataColumn indexes without a check, so a column number outside 1 to the number of columns
    // has to stop here.
    if ((p->uses & kOfDataColumn) &&
        (o.column < 1 || o.column > static_cast<int>(def_.columns.size())))
      return QStringLiteral("!");
    const QString text = propertyText(*p, o, def_);
    if (text.isEmpty() && (p->uses & kMayBeEmpty)) return QStringLiteral("?");
    return text;
  };
  // Objects come before data columns: the column is tried only when no object has the name.
  if (const Object* o = def_.object(name)) return answer(*o, 0);
  // A data column that the definition does not show answers as a column
  // object that is not visible would, of what it is.
  const int c = def_.columnIndex(name);
  if (c < 0) return QStringLiteral("!");
  // A temporary object takes the place of the one that is not there. For the column at index 2 it
  // has column 3, so "id" answers 3 and "visible" answers 0, while "width" gives "!" because its
  // entry lacks kOfHiddenColumns.
  Object hidden;
  hidden.type = ObjType::Column;
  hidden.name = def_.columns[static_cast<size_t>(c)].name;
  hidden.column = c + 1;
  hidden.visible = false;
  return answer(hidden, kOfHiddenColumns);
}

// Carries out the parts from left to right and stops at the first error. What was changed before
// the error stays changed, and the views are told of it in either case. An empty result means
// success.
QString Report::Modify(const QString& command) {
  // "path = value" with blanks around the '=' is one assignment.
  QStringList parts;
  const QStringList raw = splitRequest(command);
  for (qsizetype i = 0; i < raw.size(); ++i) {
    QString item = raw[i];
    // splitRequest cuts at the blanks around '=', so the pieces are joined again: "t.x", "=", "5"
    // as well as "t.x", "=5" and "t.x=", "5" all become "t.x=5".
    const bool open_end = item.endsWith(u'=');
    if (!item.contains(u'=') && i + 1 < raw.size() && raw[i + 1].startsWith(u'=')) {
      item += raw[++i];
      if (item.endsWith(u'=') && i + 1 < raw.size()) item += raw[++i];
    } else if (open_end && i + 1 < raw.size()) {
      item += raw[++i];
    }
    parts << item;
  }
  bool geometry = false, display = false;
  bool zoom_set = false;
  QString error;
  // Raised while the definition is being changed. Errors in the loop leave by break, not by
  // return, so that the count is lowered again below; a return added inside the loop would leave
  // it raised.
  ++modifying_;
  for (qsizetype i = 0; i < parts.size() && error.isEmpty(); ++i) {
    const QString& item = parts[i];
    const QString low = item.toLower();
    if (low == u"destroy") {
      if (i + 1 >= parts.size()) {
        error = QStringLiteral("destroy needs an object name");
        break;
      }
      // The word "column" is skipped when another part follows it, so "destroy column c" and
      // "destroy c" do the same. As the last part, it is taken as the name itself.
      QString name = parts[++i];
      if (name.compare(u"column", Qt::CaseInsensitive) == 0 && i + 1 < parts.size())
        name = parts[++i];
      error = modifyDestroy(name);
      display = true;
      continue;
    }
    if (low == u"create") {
      if (i + 1 >= parts.size()) {
        error = QStringLiteral("create needs an object");
        break;
      }
      // The object and its attributes arrive as one part, since splitRequest does not split inside
      // parentheses.
      error = modifyCreate(parts[++i].trimmed());
      display = true;
      continue;
    }
    // The first '=' divides, so the value may contain more of them: "c.expression='a=b'" gives the
    // path "c.expression" and the value a=b.
    const qsizetype eq = item.indexOf(u'=');
    if (eq <= 0) {
      error = QStringLiteral("incorrect syntax '%1'").arg(item);
      break;
    }
    const QString path = item.left(eq).trimmed();
    const QString plow = path.toLower();
    error = modifyOne(path, unquote(item.mid(eq + 1)));
    // Remembered only when the zoom was accepted. The signal itself is sent after the loop, once,
    // with the last value, even if the command sets the zoom several times.
    zoom_set = zoom_set || (error.isEmpty() && plow == u"datawindow.zoom");
    // What the views redo: the report's properties size its bands; of an
    // object's, the table says.
    const qsizetype dot = plow.indexOf(u'.');
    if (plow.startsWith(u"datawindow.")) {
      geometry = true;
    } else if (const ObjectProperty* p =
                   dot > 0 ? findObjectProperty(plow.mid(dot + 1)) : nullptr) {
      geometry = geometry || (p->uses & kGeometry);
      display = display || (p->uses & kColumns);
    }
  }
  // Of the changes noted above the farthest-reaching one decides the signal: created or destroyed
  // objects and kColumns properties rebuild the display columns, kGeometry ones ask for new
  // geometry, and anything else for a repaint.
  --modifying_;
  // The views follow once the definition is whole again (a destroy shifts
  // the objects behind it).
  if (display)
    emit layoutChanged(rebuildDisplay() ? LayoutChange::Columns : LayoutChange::Geometry);
  else
    emit layoutChanged(geometry ? LayoutChange::Geometry : LayoutChange::Paint);
  // Sent after layoutChanged, so listeners hear of the new layout before the new zoom.
  if (zoom_set) emit zoomChanged(def_.zoom);
  // The position in the message is fixed and does not tell where in the command the error lies.
  if (!error.isEmpty()) return QStringLiteral("Line 1 Column 1: %1.").arg(error);
  return {};
}

QString Report::modifyOne(const QString& path, const QString& value) {
  const qsizetype dot = path.indexOf(u'.');
  if (dot <= 0) return QStringLiteral("incorrect syntax '%1'").arg(path);
  const QString owner = path.left(dot).toLower();
  const QString prop = path.mid(dot + 1).toLower();
  if (owner == u"datawindow") {
    // The sort and the filter are not in the property table. They go through SetSort and
    // SetFilter, whose result of 1 means accepted.
    if (prop == u"table.sort")
      return SetSort(value) == 1 ? QString() : QStringLiteral("invalid sort '%1'").arg(value);
    if (prop == u"table.filter")
      return SetFilter(value) == 1 ? QString() : QStringLiteral("invalid filter '%1'").arg(value);
    return setDataWindowProperty(def_, prop, value);
  }
  QString name = path.left(dot);
  if (name.startsWith(u'#')) {
    const int c = resolveColumn(name);
    if (c < 0) return QStringLiteral("unknown object '%1'").arg(name);
    name = def_.columns[static_cast<size_t>(c)].name;
  }
  const int idx = def_.objectIndex(name);
  if (idx < 0) return QStringLiteral("unknown object '%1'").arg(name);
  Object& o = def_.objects[static_cast<size_t>(idx)];
  const ObjectProperty* p = findObjectProperty(prop, o.type);
  // The width of a column, text or compute takes this way, because setColumnWidth has more to
  // adjust than the one field. Other properties are written straight into the object.
  if (p && (p->uses & kColumnWidth) && (p->set_kinds & kindBit(o.type))) {
    // The table takes the value and holds it to its bounds; the column
    // takes it with its title.
    Object taken = o;
    // The value is tried on a copy. A refused width leaves the real object alone, and an accepted
    // one reaches it only through setColumnWidth.
    const QString err = setObjectProperty(taken, prop, value);
    if (err.isEmpty()) setColumnWidth(idx, taken.width);
    return err;
  }
  // computes_ holds the compiled expression at the same index as its object. It is renewed after a
  // change to any property of a compute, not just to its expression, so the two cannot drift
  // apart.
  const QString err = setObjectProperty(o, prop, value);
  if (err.isEmpty() && o.type == ObjType::Compute)
    computes_[static_cast<size_t>(idx)] = compile(o.expression, nullptr);
  return err;
}

// Both lists must lose the same index, as they are read side by side. Destroying object 2 of 5
// moves those at 3 and 4 down by one, so indexes and pointers to objects taken earlier no longer
// hold. The data column of a destroyed column object remains and can still be described.
QString Report::modifyDestroy(const QString& name) {
  const int idx = def_.objectIndex(name);
  if (idx < 0) return QStringLiteral("unknown object '%1'").arg(name);
  def_.objects.erase(def_.objects.begin() + idx);
  computes_.erase(computes_.begin() + idx);
  return {};
}

QString Report::modifyCreate(const QString& spec) {
  // The last closing parenthesis ends the attributes, so values may contain parentheses
  // themselves. The dot also matches line breaks, which lets a specification run over several
  // lines.
  static const QRegularExpression re(QStringLiteral("^(\\w+)\\s*\\((.*)\\)\\s*$"),
                                     QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(spec);
  if (!m.hasMatch()) return QStringLiteral("incorrect syntax '%1'").arg(spec);
  const QString kind = m.captured(1).toLower();
  // The object is built up on the side and joins the definition at the very end, so an error at
  // any attribute leaves the definition as it was.
  Object o;
  if (kind == u"line")
    o.type = ObjType::Line;
  else if (kind == u"text")
    o.type = ObjType::Text;
  else if (kind == u"compute")
    o.type = ObjType::Compute;
  else
    return QStringLiteral("cannot create '%1'").arg(kind);
  // The page painter fills the background in mode 0 only, so a new object has none unless its
  // attributes ask for it. This is set before the attributes are read, which lets them override
  // it.
  o.background_mode = 1;
  // Attributes take no blanks around '=' here, unlike the assignments in Modify: "x = 5" would be
  // split into three parts, and the first, without '=', is refused.
  for (const QString& attr : splitRequest(m.captured(2))) {
    const qsizetype eq = attr.indexOf(u'=');
    if (eq <= 0) return QStringLiteral("incorrect syntax '%1'").arg(attr);
    const QString key = attr.left(eq).trimmed().toLower();
    const QString value = unquote(attr.mid(eq + 1).trimmed());
    // The name and the band are taken here because setObjectProperty would refuse them: the table
    // lets no kind set its name, and only lines set their band.
    if (key == u"name") {
      o.name = value;
      continue;
    }
    if (key == u"band") {
      auto b = parseBand(value);
      if (!b) return QStringLiteral("unknown band '%1'").arg(value);
      o.band = *b;
      continue;
    }
    const QString err = setObjectProperty(o, key, value);
    if (!err.isEmpty()) return err;
  }
  if (o.name.isEmpty()) return QStringLiteral("the object has no name");
  // The name must be free among the data columns too. Describe looks for objects first, so an
  // object named like a column that is not shown would hide that column.
  if (def_.objectIndex(o.name) >= 0 || def_.columnIndex(o.name) >= 0)
    return QStringLiteral("an object named '%1' exists").arg(o.name);
  def_.objects.push_back(o);
  // Objects that compute nothing get a null entry, which keeps the indexes of both lists equal.
  computes_.push_back(o.type == ObjType::Compute ? compile(o.expression, nullptr) : nullptr);
  return {};
}

}  // namespace report
