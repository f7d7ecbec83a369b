/*
 * Gives the enums and fonts of a definition their text and Qt forms, finds columns and objects by
 * name, and keeps one table of named factories for the process. A factory put in by
 * registerDefinition runs when findDefinition asks for its name, and the result is then searched
 * with the index methods. Those scan linearly and ignore case, so of two equal names the first in
 * the list wins.
 */
#include "report/report_definition.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace report {

QString bandName(Band band) {
  switch (band) {
    case Band::Header:
      return QStringLiteral("header");
    case Band::Detail:
      return QStringLiteral("detail");
    case Band::Summary:
      return QStringLiteral("summary");
    case Band::Footer:
      return QStringLiteral("footer");
    case Band::Background:
      return QStringLiteral("background");
    case Band::Foreground:
      return QStringLiteral("foreground");
  }
  return {};
}

std::optional<Band> parseBand(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n == u"header") return Band::Header;
  if (n == u"detail") return Band::Detail;
  if (n == u"summary") return Band::Summary;
  if (n == u"footer") return Band::Footer;
  if (n == u"background") return Band::Background;
  if (n == u"foreground") return Band::Foreground;
  return std::nullopt;
}

QString objTypeName(ObjType type) {
  switch (type) {
    case ObjType::Column:
      return QStringLiteral("column");
    case ObjType::Text:
      return QStringLiteral("text");
    case ObjType::Compute:
      return QStringLiteral("compute");
    case ObjType::Line:
      return QStringLiteral("line");
  }
  return {};
}

Qt::Alignment toQtAlignment(Align align) {
  switch (align) {
    case Align::Right:
      return Qt::AlignRight;
    case Align::Center:
      return Qt::AlignHCenter;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft;
}

QFont toQFont(const Font& f, double pixels_per_point) {
  // The initialiser of a static runs once, so the substitutes are entered on the first call,
  // before any QFont is made here, and not again for each font.
  static const bool substitutes = [] {
    QFont::insertSubstitutions(
        QStringLiteral("Arial"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
         QStringLiteral("Nimbus Sans L"), QStringLiteral("Helvetica"),
         QStringLiteral("TeX Gyre Heros"), QStringLiteral("FreeSans")});
    return true;
  }();
  (void)substitutes;
  QFont q(f.face);
  q.setStyleHint(QFont::SansSerif);
  // 8 points at 96/72 pixels to the point are 10.67, set as 11 pixels. The lower bound of 1
  // matters at small zooms, as Qt refuses a pixel size of 0.
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.points * pixels_per_point))));
  q.setWeight(static_cast<QFont::Weight>(f.weight));
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  return q;
}

QFont screenFont(const Font& f, int zoom) {
  return toQFont(f, 96.0 / 72.0 * zoom / 100.0);
}

std::vector<std::pair<ColType, int>> Definition::columnTypes() const {
  std::vector<std::pair<ColType, int>> types;
  types.reserve(columns.size());
  for (const ColumnDef& c : columns) types.emplace_back(c.type, c.length);
  return types;
}

int Definition::columnIndex(QStringView column) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

int Definition::objectIndex(QStringView name) const {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

int Definition::titleIndex(QStringView cell) const {
  // For the cell "price" this looks up "price_t". The first object of that name decides: if it is
  // a line, the result is -1.
  const int i = objectIndex(QString(cell.toString() + QLatin1String("_t")));
  return i >= 0 && objects[static_cast<size_t>(i)].type != ObjType::Line ? i : -1;
}

Object* Definition::object(QStringView name) {
  const int i = objectIndex(name);
  // Points into `objects`, so adding or removing objects can leave the pointer dangling.
  return i < 0 ? nullptr : &objects[static_cast<size_t>(i)];
}

const Object* Definition::object(QStringView name) const {
  const int i = objectIndex(name);
  return i < 0 ? nullptr : &objects[static_cast<size_t>(i)];
}

namespace {
QHash<QString, std::function<Definition()>>& registry() {
  // Made on first use, so that a registration during static initialisation finds the table ready
  // whatever the order of the source files.
  static QHash<QString, std::function<Definition()>> r;
  return r;
}
}  // namespace

void registerDefinition(const QString& name, std::function<Definition()> make) {
  // Keys are lower case here and in findDefinition. Registering a name again replaces its factory.
  registry().insert(name.toLower(), std::move(make));
}

std::optional<Definition> findDefinition(const QString& name) {
  const auto it = registry().constFind(name.toLower());
  if (it == registry().constEnd()) return std::nullopt;
  // The factory runs on each look-up, so a caller may change its definition without touching
  // another's.
  Definition d = (*it)();
  if (d.name.isEmpty()) d.name = name;
  return d;
}

}  // namespace report
