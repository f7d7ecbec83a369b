/*
 * Builds the item report's definition, registers it, binds rows to it, and assembles report files
 * byte by byte. itemsDefinition and itemBinder both list the five fields in one order, which a
 * change to either has to keep. craftedReportFile writes through putNumber and putText, and takes
 * its row count and size from the caller, whether or not they fit together.
 */
#include "tests/support/report_items.h"

#include <QtEndian>

#include "report/report_file.h"

using namespace report;

namespace testing_support {

Definition itemsDefinition() {
  Definition d;
  d.name = QStringLiteral("t_items");
  d.columns = {{QStringLiteral("name"), ColType::Char, 20},
               {QStringLiteral("size"), ColType::Long, 0},
               {QStringLiteral("kind"), ColType::Char, 4},
               {QStringLiteral("stamp"), ColType::DateTime, 0},
               {QStringLiteral("offset"), ColType::ULong, 0}};
  struct V {
    const char* name;
    const char* title;
    int col, x, width;
    Align align;
  };
  // Each x is the previous x plus its width plus a gap of 9: 9 + 500 + 9 = 518, then 827 and 1036.
  // The col numbers count from 1, so offset is 5; stamp, column 4, gets no object.
  const V vis[] = {{"name", "Name", 1, 9, 500, Align::Left},
                   {"size", "Size", 2, 518, 300, Align::Right},
                   {"kind", "Kind", 3, 827, 200, Align::Center},
                   {"offset", "Offset", 5, 1036, 300, Align::Right}};
  int tab = 10;
  for (const V& v : vis) {
    Object t;
    t.type = ObjType::Text;
    t.name = QString::fromLatin1(v.name) + QStringLiteral("_t");
    t.band = Band::Header;
    t.x = v.x;
    t.y = 8;
    t.width = v.width;
    t.height = 56;
    t.alignment = Align::Center;
    t.text = QString::fromLatin1(v.title);
    d.objects.push_back(t);
  }
  for (const V& v : vis) {
    Object o;
    o.type = ObjType::Column;
    o.name = QString::fromLatin1(v.name);
    o.band = Band::Detail;
    o.x = v.x;
    o.width = v.width;
    o.height = 56;
    o.alignment = v.align;
    o.format = QStringLiteral("[general]");
    o.column = v.col;
    o.tabsequence = tab;
    tab += 10;
    d.objects.push_back(o);
  }
  return d;
}

// Hands over the function itself, not a Definition built here.
void registerItems() {
  registerDefinition(QStringLiteral("t_items"), itemsDefinition);
}

const RowBinder<Item>& itemBinder() {
  static const RowBinder<Item> b = [] {
    RowBinder<Item> r;
    // Without the explicit return type the lambda would return a copy of the string.
    r.column([](const Item& i) -> const std::string& { return i.name; })
        .column([](const Item& i) { return i.size; })
        .column([](const Item& i) -> const std::string& { return i.kind; })
        .column([](const Item& i) { return i.stamp; })
        .column([](const Item& i) { return i.offset; });
    return r;
  }();
  return b;
}

QStringList names(const Report& report) {
  QStringList out;
  for (long r = 1; r <= report.RowCount(); ++r)
    out << report.GetItemString(r, QStringLiteral("name"));
  return out;
}

namespace {

// Most significant byte first: 258 becomes 00 00 01 02.
void putNumber(QByteArray& b, quint32 v) {
  const quint32 big = qToBigEndian(v);
  b.append(reinterpret_cast<const char*>(&big), sizeof big);
}

void putText(QByteArray& b, const QString& s) {
  const QByteArray utf8 = s.toUtf8();
  // The count is of UTF-8 bytes, not characters: a single é is written as 2.
  putNumber(b, static_cast<quint32>(utf8.size()));
  b.append(utf8);
}

}  // namespace

QByteArray craftedReportFile(int columns, const QString& type, quint32 rows, qsizetype size,
                             const QString& print) {
  QString syntax =
      QStringLiteral("release 6;\r\ndatawindow(units=0 ") + print + QStringLiteral(" )\r\ntable(");
  for (int c = 1; c <= columns; ++c)
    syntax += QStringLiteral("column=(type=%1 name=c%2 dbname=\"c%2\" )\r\n ").arg(type).arg(c);
  syntax += QStringLiteral(")\r\n");
  ColType kind = ColType::Long;
  int length = 0;
  parseColType(type, kind, length);
  QByteArray b(kReportFileMagic);
  // The length is explicit because the first byte is zero, which would end a plain C string.
  b.append("\x00\x01", 2);  // the format's version
  putText(b, syntax);
  putText(b, QString());  // no sort
  // Written as claimed: no row values follow, whatever the number.
  putNumber(b, rows);
  putNumber(b, static_cast<quint32>(columns));
  // The first column's head (with no rows every column's, and no children,
  // so that the file is whole): its type, its length, no nulls.
  for (int c = 0; c < (rows == 0 ? columns : 1); ++c) {
    b.append(static_cast<char>(kind));
    putNumber(b, static_cast<quint32>(length));
    b.append('\0');
  }
  if (rows == 0) putNumber(b, 0);
  // Pads only; a size below what is already there cuts nothing off.
  if (b.size() < size) b.append(QByteArray(size - b.size(), '\0'));
  return b;
}

}  // namespace testing_support
