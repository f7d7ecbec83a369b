// Describe, Modify and Evaluate: the report's property language.
#include "report/report_properties.h"

#include <QRegularExpression>
#include <climits>
#include <cmath>

#include "report/report.h"
#include "report/report_expression.h"
#include "report/report_syntax.h"

namespace report {

namespace {

// Splits a request at blanks outside quotes and parentheses.
QStringList splitRequest(const QString& text) {
  QStringList out;
  QString cur;
  int depth = 0;
  QChar quote;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!quote.isNull()) {
      cur += c;
      if (c == u'~' && i + 1 < text.size())
        cur += text[++i];
      else if (c == quote)
        quote = QChar();
      continue;
    }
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
  if (v.size() >= 2 && (v.front() == u'\'' || v.front() == u'"') && v.back() == v.front()) {
    QString out;
    for (qsizetype i = 1; i + 1 < v.size(); ++i) {
      QChar c = v[i];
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
  const double d = v.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(d) || d < INT_MIN || d > INT_MAX) return false;
  out = static_cast<int>(d);
  return true;
}

// Positions and sizes of objects: a report's positions are 16-bit whole numbers,
// so that a size added to the positions behind it cannot overflow.
constexpr int max_extent = 32767;
constexpr int max_copies = 32767;

bool toColour(const QString& v, int64_t& out) {
  bool ok = false;
  const qlonglong n = v.trimmed().toLongLong(&ok);
  if (!ok) return false;
  out = n;
  return true;
}

QString getObjectProp(const Object& o, const QString& p, const Definition& def) {
  const bool line = o.type == ObjType::Line;
  if (p == u"name") return o.name;
  if (p == u"type") return objTypeName(o.type);
  if (p == u"band") return bandName(o.band);
  if (p == u"visible") return o.visible ? QStringLiteral("1") : QStringLiteral("0");
  if (line) {
    if (p == u"x1") return QString::number(o.x1);
    if (p == u"y1") return QString::number(o.y1);
    if (p == u"x2") return QString::number(o.x2);
    if (p == u"y2") return QString::number(o.y2);
    if (p == u"pen.style") return QString::number(o.pen_style);
    if (p == u"pen.width") return QString::number(o.pen_width);
    if (p == u"pen.color") return QString::number(o.pen_color);
    if (p == u"background.mode") return QString::number(o.background_mode);
    if (p == u"background.color") return QString::number(o.background_color);
    return QStringLiteral("!");
  }
  if (p == u"x") return QString::number(o.x);
  if (p == u"y") return QString::number(o.y);
  if (p == u"width") return QString::number(o.width);
  if (p == u"height") return QString::number(o.height);
  if (p == u"alignment") return QString::number(static_cast<int>(o.alignment));
  if (p == u"color") return QString::number(o.color);
  if (p == u"background.color") return QString::number(o.background_color);
  if (p == u"background.mode") return QString::number(o.background_mode);
  if (p == u"border") return QString::number(o.border);
  if (p == u"font.face") return o.font.face;
  if (p == u"font.height") return QString::number(-o.font.points);
  if (p == u"font.weight") return QString::number(o.font.weight);
  if (p == u"font.italic") return o.font.italic ? QStringLiteral("1") : QStringLiteral("0");
  if (p == u"font.underline") return o.font.underline ? QStringLiteral("1") : QStringLiteral("0");
  if (o.type == ObjType::Text) {
    if (p == u"text") return o.text;
    return QStringLiteral("!");
  }
  if (p == u"format") return o.format.isEmpty() ? QStringLiteral("?") : o.format;
  if (o.type == ObjType::Compute) {
    if (p == u"expression") return o.expression;
    return QStringLiteral("!");
  }
  // Column objects
  if (p == u"tabsequence") return QString::number(o.tabsequence);
  if (o.column >= 1 && o.column <= static_cast<int>(def.columns.size())) {
    const ColumnDef& c = def.columns[static_cast<size_t>(o.column - 1)];
    if (p == u"id") return QString::number(o.column);
    if (p == u"coltype") return colTypeText(c.type, c.length);
    if (p == u"dbname") return c.name;
    // A column's edit style: "edit", or "dddw" for a drop-down column. The
    // report takes no edits: an "edit" column is display-only and a "dddw"
    // one allows no typing. Another style's flag is no property of it.
    const bool dddw = !c.dddw_name.isEmpty();
    if (p == u"edit.style") return dddw ? QStringLiteral("dddw") : QStringLiteral("edit");
    if (p == u"edit.displayonly" && !dddw) return yesNo(true);
    if (p == u"dddw.allowedit" && dddw) return yesNo(false);
    if (p == u"dddw.name") return c.dddw_name.isEmpty() ? QStringLiteral("?") : c.dddw_name;
    if (p == u"dddw.datacolumn")
      return c.dddw_datacolumn.isEmpty() ? QStringLiteral("?") : c.dddw_datacolumn;
    if (p == u"dddw.displaycolumn")
      return c.dddw_displaycolumn.isEmpty() ? QStringLiteral("?") : c.dddw_displaycolumn;
    if (p == u"values") {
      QString v;
      for (const auto& cv : c.values) v += cv.display + u'\t' + cv.data + u'/';
      return v;
    }
  }
  return QStringLiteral("!");
}

// Empty on success, else what is wrong.
QString setObjectProp(Object& o, const QString& p, const QString& v) {
  int n = 0;
  int64_t code = 0;
  auto bad = [&] { return QStringLiteral("invalid value '%1' for %2").arg(v, p); };
  if (p == u"visible") {
    bool b = false;
    if (!parseYesNo(v, b)) return bad();
    o.visible = b;
    return {};
  }
  if (o.type == ObjType::Line) {
    int* target = p == u"x1"                ? &o.x1
                  : p == u"y1"              ? &o.y1
                  : p == u"x2"              ? &o.x2
                  : p == u"y2"              ? &o.y2
                  : p == u"pen.style"       ? &o.pen_style
                  : p == u"pen.width"       ? &o.pen_width
                  : p == u"background.mode" ? &o.background_mode
                                            : nullptr;
    if (target) {
      if (!toInt(v, n)) return bad();
      *target = n;
      return {};
    }
    if (p == u"pen.color" || p == u"background.color") {
      if (!toColour(v, code)) return bad();
      (p == u"pen.color" ? o.pen_color : o.background_color) = code;
      return {};
    }
    if (p == u"band") {
      auto b = parseBand(v);
      if (!b) return bad();
      o.band = *b;
      return {};
    }
    return QStringLiteral("unknown property '%1'").arg(p);
  }
  int* target = p == u"x"                 ? &o.x
                : p == u"y"               ? &o.y
                : p == u"width"           ? &o.width
                : p == u"height"          ? &o.height
                : p == u"border"          ? &o.border
                : p == u"background.mode" ? &o.background_mode
                : p == u"font.weight"     ? &o.font.weight
                                          : nullptr;
  if (target) {
    if (!toInt(v, n) || ((p == u"width" || p == u"height") && (n < 0 || n > max_extent)))
      return bad();
    *target = n;
    return {};
  }
  if (p == u"tabsequence" && o.type == ObjType::Column) {
    if (!toInt(v, n) || n < 0) return bad();
    o.tabsequence = n;
    return {};
  }
  if (p == u"alignment") {
    if (!toInt(v, n) || n < 0 || n > 2) return bad();
    o.alignment = static_cast<Align>(n);
    return {};
  }
  if (p == u"color" || p == u"background.color") {
    if (!toColour(v, code)) return bad();
    (p == u"color" ? o.color : o.background_color) = code;
    return {};
  }
  if (p == u"font.face") {
    o.font.face = v;
    return {};
  }
  if (p == u"font.height") {
    if (!toInt(v, n) || n == 0) return bad();
    o.font.points = std::abs(n);
    return {};
  }
  if (p == u"font.italic" || p == u"font.underline") {
    bool b = false;
    if (!parseYesNo(v, b)) return bad();
    (p == u"font.italic" ? o.font.italic : o.font.underline) = b;
    return {};
  }
  if (p == u"text" && o.type == ObjType::Text) {
    o.text = v;
    return {};
  }
  if (p == u"format" && o.type != ObjType::Text) {
    o.format = v;
    return {};
  }
  if (p == u"expression" && o.type == ObjType::Compute) {
    o.expression = v;
    return {};
  }
  return QStringLiteral("unknown property '%1'").arg(p);
}

}  // namespace

QString setDataWindowProperty(Definition& def, const QString& prop, const QString& value) {
  PrintSettings& ps = def.print;
  int n = 0;
  bool b = false;
  if (prop == u"zoom") {
    if (!toInt(value, n) || n < 10 || n > 1000)
      return QStringLiteral("invalid zoom '%1'").arg(value);
    def.zoom = n;
    return {};
  }
  if (prop == u"color") {
    int64_t c = 0;
    if (!toColour(value, c)) return QStringLiteral("invalid colour '%1'").arg(value);
    def.color = c;
    return {};
  }
  if (prop == u"print.documentname" || prop == u"printer" || prop == u"print.page.range" ||
      prop == u"print.filename") {
    (prop == u"print.documentname" ? ps.documentname
     : prop == u"printer"          ? ps.printer
     : prop == u"print.page.range" ? ps.page_range
                                   : ps.filename) = value;
    return {};
  }
  if (prop == u"print.preview" || prop == u"print.preview.rulers" || prop == u"print.collate") {
    if (!parseYesNo(value, b)) return QStringLiteral("invalid value '%1'").arg(value);
    (prop == u"print.preview"   ? ps.preview
     : prop == u"print.collate" ? ps.collate
                                : ps.preview_rulers) = b;
    return {};
  }
  if (prop == u"print.page.rangeinclude") {
    if (!toInt(value, n) || n < 0 || n > 2) return QStringLiteral("invalid value '%1'").arg(value);
    ps.page_range_include = n;
    return {};
  }
  int* target = prop == u"print.preview.zoom"    ? &ps.preview_zoom
                : prop == u"print.copies"        ? &ps.copies
                : prop == u"print.orientation"   ? &ps.orientation
                : prop == u"print.paper.size"    ? &ps.paper_size
                : prop == u"print.margin.left"   ? &ps.margin_left
                : prop == u"print.margin.right"  ? &ps.margin_right
                : prop == u"print.margin.top"    ? &ps.margin_top
                : prop == u"print.margin.bottom" ? &ps.margin_bottom
                : prop == u"header.height"       ? &def.header_height
                : prop == u"detail.height"       ? &def.detail_height
                : prop == u"summary.height"      ? &def.summary_height
                : prop == u"footer.height"       ? &def.footer_height
                                                 : nullptr;
  if (!target) return QStringLiteral("unknown property 'datawindow.%1'").arg(prop);
  if (!toInt(value, n) || n < 0) return QStringLiteral("invalid value '%1'").arg(value);
  if (prop == u"print.preview.zoom" && (n < 1 || n > 1000))
    return QStringLiteral("invalid zoom '%1'").arg(value);
  // As many copies as the system's device record counts (16 bits).
  if (prop == u"print.copies" && n > max_copies)
    return QStringLiteral("invalid copies '%1'").arg(value);
  if (prop == u"print.orientation" && n > 2) return QStringLiteral("invalid value '%1'").arg(value);
  if (prop == u"detail.height" && n < 1) return QStringLiteral("invalid value '%1'").arg(value);
  // Margins and bands are positions on the page: within 16 bits as well.
  if (prop != u"print.paper.size" && n > max_extent)
    return QStringLiteral("invalid value '%1'").arg(value);
  *target = n;
  return {};
}

QString setObjectProperty(Object& o, const QString& property, const QString& value) {
  return setObjectProp(o, property, value);
}

QString objectProperty(const Object& o, const QString& property, const Definition& def) {
  return getObjectProp(o, property, def);
}

bool isUnknownProperty(const QString& error) {
  return error.startsWith(QLatin1String("unknown property"));
}

QString Report::Describe(const QString& request) const {
  QStringList answers;
  for (const QString& item : splitRequest(request)) answers << describeOne(item);
  return answers.join(u'\n');
}

QString Report::evaluate(const QString& expr, long row) const {
  const QString e = expr.trimmed().toLower().remove(u' ');
  if (e == u"page()") return QString::number(pageOfRow(row));
  if (e == u"pagecount()") return QString::number(PageCount());
  if (e == u"rowcount()") return QString::number(RowCount());
  if (e == u"getrow()") return QString::number(current_row_);
  QString error;
  auto x = compile(expr, &error);
  if (!x) return QStringLiteral("!");
  const long phys = physicalRow(row);
  if (phys < 0) {
    if (RowCount() > 0) return QStringLiteral("!");
    return {};
  }
  return x->evalText(*store_, static_cast<uint32_t>(phys));
}

QString Report::describeOne(const QString& item) const {
  const QString path = item.trimmed();
  const QString low = path.toLower();
  static const QRegularExpression eval_re(
      QStringLiteral(
          "^evaluate\\(\\s*('(?:[^'~]|~.)*'|\"(?:[^\"~]|~.)*\")\\s*,\\s*(-?\\d+)\\s*\\)$"),
      QRegularExpression::CaseInsensitiveOption);
  if (auto m = eval_re.match(path); m.hasMatch())
    return evaluate(unquote(m.captured(1)), m.captured(2).toLong());
  const qsizetype dot = path.indexOf(u'.');
  if (dot <= 0) return QStringLiteral("!");
  const QString owner = low.left(dot);
  const QString prop = low.mid(dot + 1);
  if (owner == u"datawindow") {
    const PrintSettings& ps = def_.print;
    if (prop == u"syntax") return definitionSyntax(def_);
    if (prop == u"objects") {
      QStringList names;
      for (const Object& o : def_.objects) names << o.name;
      return names.join(u'\t');
    }
    if (prop == u"table.sort") return sort_text_.isEmpty() ? QStringLiteral("?") : sort_text_;
    if (prop == u"table.filter") return filter_text_.isEmpty() ? QStringLiteral("?") : filter_text_;
    if (prop == u"column.count" || prop == u"table.column.count")
      return QString::number(def_.columns.size());
    if (prop == u"zoom") return QString::number(def_.zoom);
    if (prop == u"color") return QString::number(def_.color);
    if (prop == u"header.height") return QString::number(def_.header_height);
    if (prop == u"detail.height") return QString::number(def_.detail_height);
    if (prop == u"summary.height") return QString::number(def_.summary_height);
    if (prop == u"footer.height") return QString::number(def_.footer_height);
    if (prop == u"units") return QStringLiteral("0");
    if (prop == u"processing") return QStringLiteral("1");
    if (prop == u"name" || prop == u"dataobject") return dataobject_;
    if (prop == u"firstrowonpage") return QString::number(currentPageFirstRow());
    if (prop == u"lastrowonpage") {
      if (RowCount() == 0) return QStringLiteral("0");
      if (!ps.preview) return QString::number(lastRowShown());
      return QString::number(pages().lastRowOfPage(pageOfRow(currentPageFirstRow())));
    }
    if (prop == u"print.documentname") return ps.documentname;
    if (prop == u"print.margin.left") return QString::number(ps.margin_left);
    if (prop == u"print.margin.right") return QString::number(ps.margin_right);
    if (prop == u"print.margin.top") return QString::number(ps.margin_top);
    if (prop == u"print.margin.bottom") return QString::number(ps.margin_bottom);
    if (prop == u"print.orientation") return QString::number(ps.orientation);
    if (prop == u"print.paper.size") return QString::number(ps.paper_size);
    if (prop == u"print.preview") return yesNo(ps.preview);
    if (prop == u"print.preview.zoom") return QString::number(ps.preview_zoom);
    if (prop == u"print.preview.rulers") return yesNo(ps.preview_rulers);
    if (prop == u"printer")
      return !ps.printer.isEmpty() ? ps.printer : host_ ? host_->defaultPrinter() : QString();
    if (prop == u"print.page.rangeinclude") return QString::number(ps.page_range_include);
    if (prop == u"print.page.range") return ps.page_range;
    if (prop == u"print.collate") return yesNo(ps.collate);
    if (prop == u"print.copies") return QString::number(ps.copies);
    if (prop == u"print.filename") return ps.filename;
    return QStringLiteral("!");
  }
  // "#n.prop": the column with that number.
  QString name = path.left(dot);
  if (name.startsWith(u'#')) {
    const int c = resolveColumn(name);
    if (c < 0) return QStringLiteral("!");
    name = def_.columns[static_cast<size_t>(c)].name;
  }
  if (const Object* o = def_.object(name)) return getObjectProp(*o, prop, def_);
  // A data column that the definition does not show.
  const int c = def_.columnIndex(name);
  if (c >= 0) {
    const ColumnDef& cd = def_.columns[static_cast<size_t>(c)];
    if (prop == u"name") return cd.name;
    if (prop == u"type") return QStringLiteral("column");
    if (prop == u"id") return QString::number(c + 1);
    if (prop == u"coltype") return colTypeText(cd.type, cd.length);
    if (prop == u"dbname") return cd.name;
    if (prop == u"visible") return QStringLiteral("0");
  }
  return QStringLiteral("!");
}

QString Report::Modify(const QString& command) {
  // "path = value" with blanks around the '=' is one assignment.
  QStringList parts;
  const QStringList raw = splitRequest(command);
  for (qsizetype i = 0; i < raw.size(); ++i) {
    QString item = raw[i];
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
  for (qsizetype i = 0; i < parts.size() && error.isEmpty(); ++i) {
    const QString& item = parts[i];
    const QString low = item.toLower();
    if (low == u"destroy") {
      if (i + 1 >= parts.size()) {
        error = QStringLiteral("destroy needs an object name");
        break;
      }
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
      error = modifyCreate(parts[++i].trimmed());
      display = true;
      continue;
    }
    const qsizetype eq = item.indexOf(u'=');
    if (eq <= 0) {
      error = QStringLiteral("incorrect syntax '%1'").arg(item);
      break;
    }
    const QString path = item.left(eq).trimmed();
    const QString plow = path.toLower();
    error = modifyOne(path, unquote(item.mid(eq + 1)));
    zoom_set = zoom_set || (error.isEmpty() && plow == u"datawindow.zoom");
    if (plow.endsWith(u".width") || plow.endsWith(u".x") || plow.startsWith(u"datawindow."))
      geometry = true;
    if (plow.endsWith(u".visible") || plow.endsWith(u".x")) display = true;
  }
  // The views follow once the definition is whole again (a destroy shifts
  // the objects behind it).
  if (display)
    emit layoutChanged(rebuildDisplay() ? LayoutChange::Columns : LayoutChange::Geometry);
  else
    emit layoutChanged(geometry ? LayoutChange::Geometry : LayoutChange::Paint);
  if (zoom_set) emit zoomChanged(def_.zoom);
  if (!error.isEmpty()) return QStringLiteral("Line 1 Column 1: %1.").arg(error);
  return {};
}

QString Report::modifyOne(const QString& path, const QString& value) {
  const qsizetype dot = path.indexOf(u'.');
  if (dot <= 0) return QStringLiteral("incorrect syntax '%1'").arg(path);
  const QString owner = path.left(dot).toLower();
  const QString prop = path.mid(dot + 1).toLower();
  if (owner == u"datawindow") {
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
  if (prop == u"width" && o.type != ObjType::Line) {
    // A column and its title share their width; the columns right of it move.
    int n = 0;
    if (!toInt(value, n) || n < 0 || n > max_extent)
      return QStringLiteral("invalid value '%1' for width").arg(value);
    const int delta = n - o.width;
    const int x0 = o.x;
    const int right = o.x + o.width;  // lines within the column stay where they are
    for (Object& other : def_.objects) {
      if (&other == &o) continue;
      if (other.type == ObjType::Line) {
        if (other.x1 >= right) other.x1 += delta;
        if (other.x2 >= right) other.x2 += delta;
      } else if (other.x > x0) {
        other.x += delta;
      } else if (other.x == x0 && other.band != o.band) {
        other.width = n;
      }
    }
    o.width = n;
    return {};
  }
  const QString err = setObjectProp(o, prop, value);
  if (err.isEmpty() && o.type == ObjType::Compute && prop == u"expression")
    computes_[static_cast<size_t>(idx)] = compile(o.expression, nullptr);
  return err;
}

QString Report::modifyDestroy(const QString& name) {
  const int idx = def_.objectIndex(name);
  if (idx < 0) return QStringLiteral("unknown object '%1'").arg(name);
  def_.objects.erase(def_.objects.begin() + idx);
  computes_.erase(computes_.begin() + idx);
  return {};
}

QString Report::modifyCreate(const QString& spec) {
  static const QRegularExpression re(QStringLiteral("^(\\w+)\\s*\\((.*)\\)\\s*$"),
                                     QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(spec);
  if (!m.hasMatch()) return QStringLiteral("incorrect syntax '%1'").arg(spec);
  const QString kind = m.captured(1).toLower();
  Object o;
  if (kind == u"line")
    o.type = ObjType::Line;
  else if (kind == u"text")
    o.type = ObjType::Text;
  else if (kind == u"compute")
    o.type = ObjType::Compute;
  else
    return QStringLiteral("cannot create '%1'").arg(kind);
  o.background_mode = 1;
  for (const QString& attr : splitRequest(m.captured(2))) {
    const qsizetype eq = attr.indexOf(u'=');
    if (eq <= 0) return QStringLiteral("incorrect syntax '%1'").arg(attr);
    const QString key = attr.left(eq).trimmed().toLower();
    const QString value = unquote(attr.mid(eq + 1).trimmed());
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
    const QString err = setObjectProp(o, key, value);
    if (!err.isEmpty()) return err;
  }
  if (o.name.isEmpty()) return QStringLiteral("the object has no name");
  if (def_.objectIndex(o.name) >= 0 || def_.columnIndex(o.name) >= 0)
    return QStringLiteral("an object named '%1' exists").arg(o.name);
  def_.objects.push_back(o);
  computes_.push_back(o.type == ObjType::Compute ? compile(o.expression, nullptr) : nullptr);
  return {};
}

}  // namespace report
