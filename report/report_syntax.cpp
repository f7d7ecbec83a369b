/*
 * Turns a report definition into its text syntax and reads such text back. The writer walks the
 * property tables and emits one parenthesised group for the report, for each band property's
 * group, for the table and for each object. The reader works in two passes: a recursive parser
 * first builds a plain tree of groups and attributes, knowing nothing of their meaning, and the
 * definition is then filled from that tree. Both directions share the tilde escapes and the
 * convention that an expression follows its value after a tab, so a change to either must be made
 * on both sides.
 */
#include "report/report_syntax.h"

#include <QStringList>
#include <memory>
#include <vector>

#include "report/report_properties.h"

namespace report {

// ------------------------------------------------------------------ writing

QString quotedValue(const QString& text, QChar quote) {
  QString out(quote);
  out.reserve(text.size() + 2);
  for (QChar c : text) {
    // The tilde itself has to be escaped too, or a literal "~t" in the text would come back as a
    // tab. Only the quote in use is escaped: with a double quote around it, an apostrophe passes
    // unchanged.
    if (c == u'~' || c == quote)
      out += u'~', out += c;
    else if (c == u'\t')
      out += QStringLiteral("~t");
    else if (c == u'\n')
      out += QStringLiteral("~n");
    else if (c == u'\r')
      out += QStringLiteral("~r");
    else
      out += c;
  }
  out += quote;
  return out;
}

namespace {

QString expressionOf(const Object& o, QLatin1StringView property) {
  for (const auto& [name, expression] : o.expressions)
    if (name == property) return expression;
  // The null string, as opposed to an empty one, tells attribute() that there is no expression, so
  // no tab is written.
  return QString();
}

// A property as the syntax writes it: "name=value" (with the expression the
// object keeps for it), or nothing for a value that may be empty and is.
QString attribute(QLatin1StringView name, unsigned uses, const QString& value,
                  const QString& expression = QString()) {
  if ((uses & kMayBeEmpty) && value.isEmpty()) return QString();
  // The tab is joined on before quoting, so a quoted value carries it as "~t": value 0 with
  // expression x gives "0~tx", which applyObjectProperty() splits again.
  const QString text = expression.isNull() ? value : value + u'\t' + expression;
  return QString(name) + u'=' + (uses & kQuoted ? quotedValue(text) : text);
}

// A group: its name and its attributes in parentheses, on a line.
QString group(const QString& name, const QStringList& attributes) {
  return name + u'(' + attributes.join(u' ') + QStringLiteral(" )\r\n");
}

}  // namespace

QString definitionSyntax(const Definition& def) {
  QString out = QStringLiteral("release 6;\r\n");
  // The report's properties; a band's height in the band's own group.
  QStringList report;
  QString bands;
  for (const ReportProperty& p : reportProperties()) {
    if (!(p.uses & kWritten)) continue;
    const QString text = attribute(p.name, p.uses, propertyText(p, def));
    // A name such as "header.height" is cut at the dot: "header" becomes the group and "height=80"
    // its attribute, giving header(height=80 ). The same offset works on `text` because
    // attribute() starts it with the name. A dotted name whose first part is no band stays whole
    // in the report's group.
    const qsizetype dot = p.name.indexOf(u'.');
    if (dot > 0 && parseBand(p.name.left(dot)))
      bands += group(QString(p.name.left(dot)), {text.mid(dot + 1)});
    else
      report << text;
  }
  out += group(QStringLiteral("datawindow"), report) + bands;
  out += QStringLiteral("table(");
  for (const ColumnDef& c : def.columns) {
    out += QStringLiteral("column=(type=%1 name=%2 dbname=%3")
               .arg(colTypeText(c.type, c.length), c.name, quotedValue(c.name));
    // Each pair is written as display, tab, data, slash, for example "Yes<tab>Y/No<tab>N/". The
    // reader skips empty parts, so the closing slash adds no extra entry.
    if (!c.values.empty()) {
      QString values;
      for (const CodeValue& v : c.values) values += v.display + u'\t' + v.data + u'/';
      out += QStringLiteral(" values=") + quotedValue(values);
    }
    if (!c.dddw_name.isEmpty())
      out += QStringLiteral(" dddw.name=%1 dddw.datacolumn=%2 dddw.displaycolumn=%3")
                 .arg(quotedValue(c.dddw_name), quotedValue(c.dddw_datacolumn),
                      quotedValue(c.dddw_displaycolumn));
    out += QStringLiteral(" )\r\n ");
  }
  out += QStringLiteral(")\r\n");
  // Each object with its properties, in the table's order.
  for (const Object& o : def.objects) {
    QStringList attributes;
    for (const ObjectProperty& p : objectProperties()) {
      // A property is written only when it is marked as written and its kinds mask includes this
      // object's type.
      if (!(p.uses & kWritten) || !(p.kinds & kindBit(o.type))) continue;
      const QString expression = p.uses & kExpression ? expressionOf(o, p.name) : QString();
      if (const QString text = attribute(p.name, p.uses, propertyText(p, o, def), expression);
          !text.isEmpty())
        attributes << text;
    }
    out += group(objTypeName(o.type), attributes);
  }
  return out;
}

// ------------------------------------------------------------------ reading

namespace {

struct Group;

// An attribute's value: a text, or a group of attributes.
struct Value {
  QString text;
  // Set only when the value was written in parentheses; `text` is then empty. The pointer is
  // needed because Group is still incomplete here and contains Values itself.
  std::unique_ptr<Group> group;
};

struct Group {
  QString name;
  // A list and not a map: attributes keep the order of the text, and a repeated name stays as a
  // second entry, applied after the first.
  std::vector<std::pair<QString, Value>> attributes;
};

class Parser {
 public:
  explicit Parser(const QString& text) : s_(text) {}

  // Reads groups until the text ends. On failure `groups` may already hold the ones read before
  // the error, so the caller must look at the result first.
  bool parse(std::vector<Group>& groups) {
    skipSpace();
    // "release n;"
    if (s_.mid(pos_, 7).compare(u"release", Qt::CaseInsensitive) == 0) {
      pos_ += 7;
      while (pos_ < s_.size() && s_[pos_] != u';') ++pos_;
      if (pos_ >= s_.size()) return fail(QStringLiteral("the release has no ';'"));
      ++pos_;
    }
    for (skipSpace(); pos_ < s_.size(); skipSpace()) {
      Group g;
      g.name = word();
      if (g.name.isEmpty()) return fail(QStringLiteral("a group name is expected"));
      skipSpace();
      if (!take(u'(')) return fail(QStringLiteral("'(' is expected after '%1'").arg(g.name));
      if (!attributes(g, 0)) return false;
      groups.push_back(std::move(g));
    }
    return true;
  }

  QString error() const { return error_; }

 private:
  // Dots, tildes and digits count as word characters, so "dddw.name" is read as one word.
  static bool isWordChar(QChar c) {
    return !c.isSpace() && c != u'(' && c != u')' && c != u'=' && c != u'"' && c != u'\'' &&
           c != u';';
  }

  void skipSpace() {
    while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
  }

  // Moves on only when the character matches, so a failed take() leaves the position for the next
  // test or for the error message.
  bool take(QChar c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  QString word() {
    const qsizetype start = pos_;
    while (pos_ < s_.size() && isWordChar(s_[pos_])) ++pos_;
    return s_.mid(start, pos_ - start);
  }

  bool fail(const QString& what) {
    // Line and column of the position, counted from 1.
    int line = 1, column = 1;
    for (qsizetype i = 0; i < pos_ && i < s_.size(); ++i) {
      if (s_[i] == u'\n')
        ++line, column = 1;
      else
        ++column;
    }
    // `what` is filled in last because it can quote the input, and a "%1" in there would be
    // replaced by a later arg().
    error_ = QStringLiteral("Line %1 Column %2: %3.").arg(line).arg(column).arg(what);
    return false;
  }

  // The position must be on the opening quote, which also decides the closing one; the other kind
  // of quote is ordinary text inside.
  bool quoted(QString& out) {
    const QChar quote = s_[pos_++];
    while (pos_ < s_.size() && s_[pos_] != quote) {
      QChar c = s_[pos_++];
      // The character after a tilde is consumed here, so an escaped quote never reaches the loop's
      // end test. Other than t, n and r, it stands for itself.
      if (c == u'~' && pos_ < s_.size()) {
        const QChar e = s_[pos_++];
        c = e == u't' ? QChar(u'\t') : e == u'n' ? QChar(u'\n') : e == u'r' ? QChar(u'\r') : e;
      }
      out += c;
    }
    if (!take(quote)) return fail(QStringLiteral("a text has no closing quote"));
    return true;
  }

  // Attributes up to the closing parenthesis of the group.
  bool attributes(Group& g, int depth) {
    // Bounds the recursion that the input controls: a top-level group has depth 0, and each group
    // used as a value adds one.
    if (depth > 8) return fail(QStringLiteral("groups nest too deeply"));
    // The caller has taken the opening parenthesis; the loop condition takes the closing one, so
    // the position is then just past the group.
    for (skipSpace(); !take(u')'); skipSpace()) {
      if (pos_ >= s_.size()) return fail(QStringLiteral("')' is missing"));
      const QString name = word();
      if (name.isEmpty()) return fail(QStringLiteral("an attribute name is expected"));
      skipSpace();
      if (!take(u'=')) return fail(QStringLiteral("'=' is expected after '%1'").arg(name));
      skipSpace();
      if (pos_ >= s_.size()) return fail(QStringLiteral("a value is expected"));
      Value v;
      const QChar c = s_[pos_];
      if (c == u'"' || c == u'\'') {
        if (!quoted(v.text)) return false;
      } else if (take(u'(')) {
        v.group = std::make_unique<Group>();
        v.group->name = name;
        if (!attributes(*v.group, depth + 1)) return false;
      } else {
        v.text = word();
        if (v.text.isEmpty()) return fail(QStringLiteral("a value is expected for '%1'").arg(name));
        // "char(25)": a word with its size.
        if (pos_ < s_.size() && s_[pos_] == u'(') {
          // Only a parenthesis directly after the word counts as its size. For "char(25)", word()
          // stops after "char" and this adds "(25)", up to the first closing parenthesis.
          const qsizetype close = s_.indexOf(u')', pos_);
          if (close < 0) return fail(QStringLiteral("')' is missing"));
          v.text += s_.mid(pos_, close - pos_ + 1);
          pos_ = close + 1;
        }
      }
      g.attributes.emplace_back(name.toLower(), std::move(v));
    }
    return true;
  }

  const QString& s_;
  qsizetype pos_ = 0;
  QString error_;
};

// Sets `property` of `o` from its syntax value, keeping an expression that
// follows a tab. Unknown properties are passed over.
QString applyObjectProperty(Object& o, const QString& property, const QString& text) {
  QString value = text;
  // Only the first tab separates, so an expression may contain tabs of its own.
  if (const qsizetype tab = text.indexOf(u'\t'); tab >= 0) {
    value = text.left(tab);
    o.expressions.emplace_back(property, text.mid(tab + 1));
  }
  const QString err = setObjectProperty(o, property, value);
  // An unknown property yields an empty string, which the caller takes as success; other errors
  // are passed on and end the reading.
  return isUnknownProperty(err) ? QString() : err;
}

std::optional<ObjType> objectType(const QString& group) {
  if (group == u"text") return ObjType::Text;
  if (group == u"column") return ObjType::Column;
  if (group == u"compute") return ObjType::Compute;
  if (group == u"line") return ObjType::Line;
  return std::nullopt;
}

}  // namespace

// Groups may come in any order, but a table group is required. Syntax errors carry a line and
// column; errors found while filling the definition name the group and attribute instead, since
// the tree keeps no positions.
std::optional<Definition> parseDefinitionSyntax(const QString& syntax, QString* error) {
  auto failed = [error](const QString& why) -> std::optional<Definition> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::vector<Group> groups;
  Parser parser(syntax);
  if (!parser.parse(groups)) return failed(parser.error());
  Definition def;
  bool table = false;
  for (Group& g : groups) {
    const QString kind = g.name.toLower();
    auto attributeError = [&](const QString& key, const QString& err) {
      return failed(QStringLiteral("%1 %2: %3").arg(kind, key, err));
    };
    if (kind == u"datawindow" || kind == u"header" || kind == u"detail" || kind == u"summary" ||
        kind == u"footer") {
      for (const auto& [key, value] : g.attributes) {
        // Rebuilds the dotted name that the writer split: "height" in the group "header" becomes
        // "header.height".
        const QString property = kind == u"datawindow" ? key : kind + u'.' + key;
        const QString err = setDataWindowProperty(def, property, value.text);
        if (!err.isEmpty() && !isUnknownProperty(err)) return attributeError(key, err);
      }
    } else if (kind == u"table") {
      table = true;
      for (const auto& [key, value] : g.attributes) {
        if (key != u"column" || !value.group) continue;
        ColumnDef c;
        bool typed = false;
        for (const auto& [ck, cv] : value.group->attributes) {
          if (ck == u"type") {
            typed = parseColType(cv.text, c.type, c.length);
            if (!typed) return attributeError(ck, QStringLiteral("unknown type '%1'").arg(cv.text));
          } else if (ck == u"name") {
            c.name = cv.text;
          } else if (ck == u"dbname" && c.name.isEmpty()) {
            // "dbname" only stands in for a missing name: if it comes first, a later "name"
            // overwrites it, and if it comes second, it is ignored.
            c.name = cv.text;
          } else if (ck == u"values") {
            for (const QString& item : cv.text.split(u'/', Qt::SkipEmptyParts))
              c.values.push_back({item.section(u'\t', 0, 0), item.section(u'\t', 1)});
          } else if (ck == u"dddw.name") {
            c.dddw_name = cv.text;
          } else if (ck == u"dddw.datacolumn") {
            c.dddw_datacolumn = cv.text;
          } else if (ck == u"dddw.displaycolumn") {
            c.dddw_displaycolumn = cv.text;
          }
        }
        if (!typed || c.name.isEmpty())
          return failed(QStringLiteral("table: a column needs a type and a name"));
        def.columns.push_back(std::move(c));
      }
    } else if (const auto type = objectType(kind)) {
      Object o;
      o.type = *type;
      // Set before the attributes are read, so these are defaults that the object's own attributes
      // can replace.
      o.background_mode = 1;
      o.background_color = colour::transparent;
      for (const auto& [key, value] : g.attributes) {
        if (key == u"name") {
          o.name = value.text;
        } else if (key == u"band") {
          const auto band = parseBand(value.text);
          if (!band)
            return attributeError(key, QStringLiteral("unknown band '%1'").arg(value.text));
          o.band = *band;
        } else if (key == u"id" && o.type == ObjType::Column) {
          bool ok = false;
          o.column = value.text.toInt(&ok);
          // Column numbers count from 1. The upper limit can't be tested yet, as the table group
          // may follow the objects; it is checked once all groups are read.
          if (!ok || o.column < 1) return attributeError(key, QStringLiteral("no column number"));
        } else if (const QString err = applyObjectProperty(o, key, value.text); !err.isEmpty()) {
          return attributeError(key, err);
        }
      }
      // The number is the object's place among all objects, not among those of its type.
      if (o.name.isEmpty())
        o.name = objTypeName(o.type) + u'_' + QString::number(def.objects.size() + 1);
      def.objects.push_back(std::move(o));
    } else {
      return failed(QStringLiteral("unknown group '%1'").arg(g.name));
    }
  }
  if (!table) return failed(QStringLiteral("the definition has no table"));
  for (const Object& o : def.objects) {
    if (o.type == ObjType::Column && o.column > static_cast<int>(def.columns.size()))
      return failed(QStringLiteral("column %1 does not exist").arg(o.column));
    // Numbers below 1 were already refused while reading, so this catches a column object written
    // without an id.
    if (o.type == ObjType::Column && o.column < 1)
      return failed(QStringLiteral("the column object '%1' names no column").arg(o.name));
  }
  return def;
}

}  // namespace report
