#pragma once
// A report definition: the data columns of a row, the bands, and the objects
// drawn in them (column cells, header texts, computed fields, lines), with the
// print settings. Definitions are data; reports load them by name from the
// registry (registerDefinition / findDefinition).

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "report/report_types.h"

namespace report {

// The background and foreground layers hold objects drawn behind and over
// the other bands; the grid control keeps them in its definition (Describe,
// the syntax) but draws none of them.
enum class Band { Header, Detail, Summary, Footer, Background, Foreground };
enum class ObjType { Column, Text, Compute, Line };
enum class Align { Left = 0, Right = 1, Center = 2 };

QString bandName(Band band);
// The horizontal Qt alignment of an object's text.
Qt::Alignment toQtAlignment(Align align);
std::optional<Band> parseBand(const QString& name);
QString objTypeName(ObjType type);

struct Font {
  QString face = QStringLiteral("Arial");
  int points = 8;
  int weight = 400;
  bool italic = false;
  bool underline = false;
};

// The Qt font for a definition's font at `pixels_per_point` pixels to the
// point (96 / 72 on the screen at 100 %, the basis of the layout units). Where
// Arial is not installed, a face with Arial's metrics stands in for it, so
// that texts take the room they take in Arial.
QFont toQFont(const Font& font, double pixels_per_point);
// On the screen at the given zoom (percent).
QFont screenFont(const Font& font, int zoom);

// One entry of a column's code table: what is shown for a stored value.
struct CodeValue {
  QString display;
  QString data;
};

struct ColumnDef {
  ColumnDef() = default;
  ColumnDef(QString n, ColType t, int len = 0) : name(std::move(n)), type(t), length(len) {}
  QString name;
  ColType type = ColType::Char;
  int length = 0;                 // char(n)
  std::vector<CodeValue> values;  // code table, in stored order
  // Drop-down child grid: its definition, the data column matched against this
  // column's value and the column shown in its place.
  QString dddw_name;
  QString dddw_datacolumn;
  QString dddw_displaycolumn;
};

struct Object {
  ObjType type = ObjType::Text;
  QString name;
  Band band = Band::Detail;
  int x = 0, y = 0, width = 0, height = 0;
  Align alignment = Align::Left;
  QString text;        // Text: the title
  QString format;      // Column, Compute: display format ("[general]", ...)
  QString expression;  // Compute: the expression (a text literal or a column)
  int column = 0;      // Column: 1-based number of the data column shown
  Font font;
  int64_t color = colour::black;  // text colour
  int background_mode = 1;        // 0 opaque, 1 transparent
  int64_t background_color = colour::transparent;
  int border = 0;       // 0 none, 6 raised 3D
  int tabsequence = 0;  // 0: the Tab key does not stop
  bool visible = true;
  // Line objects
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int pen_style = 0, pen_width = 5;
  int64_t pen_color = colour::black;
  // Properties given as a value and an expression ("28<tab>int(value*2)" in
  // the syntax): the property's name and its expression, kept as written.
  // The value stands in the property itself.
  std::vector<std::pair<QString, QString>> expressions;
};

struct PrintSettings {
  QString documentname;
  int margin_left = 110, margin_right = 110, margin_top = 96, margin_bottom = 96;
  int orientation = 0;  // 0 printer default, 1 landscape, 2 portrait
  int paper_size = 0;   // 0 printer default
  bool preview = false;
  int preview_zoom = 100;
  bool preview_rulers = false;
  QString printer;             // empty: the default printer
  int page_range_include = 0;  // 0 all pages of the range, 1 even, 2 odd
  QString page_range;          // "1,4,6-11"; empty for all pages
  bool collate = true;
  int copies = 0;    // 0: as the printer is set
  QString filename;  // print file; empty to print on the printer
};

struct Definition {
  QString name;
  std::vector<ColumnDef> columns;  // row layout: field k of a row is column k
  std::vector<Object> objects;     // in the order the definition lists them
  int header_height = 72, detail_height = 60, summary_height = 0, footer_height = 0;
  int64_t color = colour::window_background;  // the grid's background
  int zoom = 100;
  PrintSettings print;

  // The types of the data columns, in row layout order (for a row store).
  std::vector<std::pair<ColType, int>> columnTypes() const;
  // Case-insensitive look-ups; -1 / nullptr when missing.
  int columnIndex(QStringView column) const;
  Object* object(QStringView name);
  const Object* object(QStringView name) const;
  int objectIndex(QStringView name) const;
  // The title of the cell named `cell`: the object "<cell>_t", unless that
  // is a line; -1 when there is none.
  int titleIndex(QStringView cell) const;
};

// The registry of named definitions.
void registerDefinition(const QString& name, std::function<Definition()> make);
std::optional<Definition> findDefinition(const QString& name);

}  // namespace report
