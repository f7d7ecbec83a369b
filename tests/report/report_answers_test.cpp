// The property language's answers as recorded: what Describe answers for
// every property of every kind of object and of the report, what Modify
// answers (and leaves) for values at and beyond each bound, the syntax a
// definition is written as, and what reading a syntax with a bad attribute
// answers. The record is tests/report/golden/property_answers.txt; a run that
// differs keeps its own answers in the build folder
// (golden-actual/property_answers.txt), which replaces the record after a
// deliberate change.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "report/report.h"
#include "report/report_file.h"
#include "report/report_syntax.h"
#include "tests/support/report_items.h"

using namespace report;

namespace {

namespace fs = std::filesystem;

// The items definition with an object of every kind: its titles and columns,
// a drop-down column with a code table, a computed field, a line, a text of
// the footer, values with expressions, and print settings of its own.
Definition everyKind() {
  // Everything below edits a copy of the shared items definition in place, by index, so that
  // definition must keep at least three columns.
  Definition d = testing_support::itemsDefinition();
  d.columns[1].dddw_name = QStringLiteral("t_list");
  d.columns[1].dddw_datacolumn = QStringLiteral("id");
  d.columns[1].dddw_displaycolumn = QStringLiteral("label");
  d.columns[2].values = {{QStringLiteral("Window"), QStringLiteral("W")},
                         {QStringLiteral("Menu"), QStringLiteral("M")}};
  Object calc;
  calc.type = ObjType::Compute;
  calc.name = QStringLiteral("calc");
  calc.x = 1345;
  calc.width = 96;
  calc.height = 56;
  calc.expression = QStringLiteral("size * 2");
  calc.expressions.emplace_back(QStringLiteral("color"), QStringLiteral("if(size > 1, 255, 0)"));
  d.objects.push_back(calc);
  Object line;
  line.type = ObjType::Line;
  line.name = QStringLiteral("l_1");
  line.band = Band::Header;
  // A line is placed by its two end points instead of x, y, width and height; here both ends have
  // y 68, which makes it horizontal.
  line.x1 = 0, line.y1 = 68, line.x2 = 1400, line.y2 = 68;
  line.pen_color = 33554432;
  d.objects.push_back(line);
  Object note;
  note.type = ObjType::Text;
  note.name = QStringLiteral("note");
  note.band = Band::Footer;
  note.x = 20, note.y = 4, note.width = 400, note.height = 40;
  // The tilde and the double quotes are there on purpose: they put the quoting of a text on record
  // when the definition is written as syntax.
  note.text = QStringLiteral("Page ~ \"one\"");
  note.font.italic = true;
  note.expressions.emplace_back(QStringLiteral("visible"), QStringLiteral("page() > 1"));
  d.objects.push_back(note);
  // High enough for the note above, which ends at 4 + 40 = 44.
  d.footer_height = 48;
  d.zoom = 110;
  d.color = 16777215;
  PrintSettings& p = d.print;
  p.documentname = QStringLiteral("Items 'all'");
  p.margin_left = 120, p.margin_top = 80;
  p.orientation = 1;
  p.paper_size = 9;
  p.preview_zoom = 75;
  p.preview_rulers = true;
  p.printer = QStringLiteral("Office Laser");
  p.page_range = QStringLiteral("1,3-4");
  p.page_range_include = 2;
  p.collate = false;
  p.copies = 2;
  p.filename = QStringLiteral("/tmp/items.pdf");
  return d;
}

// Every name the property language might take, and some it does not.
const char* const kObjectProperties[] = {"name",
                                         "type",
                                         "band",
                                         "visible",
                                         "x",
                                         "y",
                                         "width",
                                         "height",
                                         "alignment",
                                         "color",
                                         "background.color",
                                         "background.mode",
                                         "border",
                                         "font.face",
                                         "font.height",
                                         "font.weight",
                                         "font.italic",
                                         "font.underline",
                                         "text",
                                         "format",
                                         "expression",
                                         "tabsequence",
                                         "id",
                                         "coltype",
                                         "dbname",
                                         "edit.style",
                                         "edit.displayonly",
                                         "dddw.allowedit",
                                         "dddw.name",
                                         "dddw.datacolumn",
                                         "dddw.displaycolumn",
                                         "values",
                                         "x1",
                                         "y1",
                                         "x2",
                                         "y2",
                                         "pen.style",
                                         "pen.width",
                                         "pen.color",
                                         "nosuch"};
// Three loops in answers() walk this list. Names that start with a band and a dot, such as
// header.height, are also tried inside that band's own group when a syntax is read, so a new band
// property is picked up there by its prefix alone.
const char* const kReportProperties[] = {"syntax",
                                         "objects",
                                         "table.sort",
                                         "table.filter",
                                         "column.count",
                                         "table.column.count",
                                         "zoom",
                                         "color",
                                         "header.height",
                                         "detail.height",
                                         "summary.height",
                                         "footer.height",
                                         "units",
                                         "processing",
                                         "name",
                                         "dataobject",
                                         "firstrowonpage",
                                         "lastrowonpage",
                                         "print.documentname",
                                         "print.margin.left",
                                         "print.margin.right",
                                         "print.margin.top",
                                         "print.margin.bottom",
                                         "print.orientation",
                                         "print.paper.size",
                                         "print.preview",
                                         "print.preview.zoom",
                                         "print.preview.rulers",
                                         "printer",
                                         "print.page.rangeinclude",
                                         "print.page.range",
                                         "print.collate",
                                         "print.copies",
                                         "print.filename",
                                         "nosuch"};
const char* const kObjects[] = {"name_t", "size", "kind", "calc", "l_1", "note", "stamp", "#5"};
// Besides plain numbers these hold a word, a negative, both sides of the signed 16-bit limit
// (32767 and 32768), a number too large for 32 bits, a fraction, and quoted texts with a blank
// inside and with nothing inside. Each property tried adds up to sixteen lines to the record.
const char* const kValues[] = {"abc",  "-1",    "0",     "1",    "3",    "9",   "10",    "1000",
                               "1001", "32767", "32768", "1e12", "12.7", "yes", "'a b'", "''"};

// Puts an answer on a single line, because the record is compared line by line and a raw line
// break would shift everything after it.
QString escaped(QString s) {
  // Backslashes are doubled first; done last, that step would also double the ones the other
  // replacements have just put in.
  return s.replace(u'\\', QLatin1String("\\\\"))
      .replace(u'\n', QLatin1String("\\n"))
      .replace(u'\r', QLatin1String("\\r"))
      .replace(u'\t', QLatin1String("\\t"));
}

// Builds the whole record as one text, section by section. Lines follow the order of the arrays
// above, so moving an entry changes the record even when no answer does.
QString answers() {
  QStringList out;
  // Never changed after this, so each trial below can start from the same state.
  const Definition def = everyKind();
  Report report;
  report.setDefinition(def);
  out << "== syntax" << escaped(report.Describe("datawindow.syntax"));
  out << "== describe";
  for (const char* p : kReportProperties)
    if (QLatin1String(p) != QLatin1String("syntax"))
      out << QStringLiteral("datawindow.%1 = %2")
                 .arg(p, escaped(report.Describe(QStringLiteral("datawindow.") + p)));
  // Every name is asked of every object, fitting its kind or not: 8 objects by 40 names give 320
  // lines.
  for (const char* o : kObjects)
    for (const char* p : kObjectProperties)
      out << QStringLiteral("%1.%2 = %3")
                 .arg(o, p, escaped(report.Describe(QString::fromLatin1(o) + u'.' + p)));
  out << "== modify";
  // Tries all values on one property and adds the outcome to `out`: a block with a line per value,
  // or a single line when the path is unknown for every value.
  auto modify = [&](const QString& path) {
    QStringList line;
    bool any = false;
    // Read from the outer report, which is only ever asked and never modified, so it holds the
    // answer of the untouched definition.
    const QString before = report.Describe(path);
    for (const char* v : kValues) {
      // A new report for each value keeps one accepted change from showing up in the next answer.
      Report r;
      r.setDefinition(def);
      const QString answer = r.Modify(path + u'=' + v);
      // Goes by the wording of the answer: if these two messages are reworded, each unknown
      // property unfolds into a full block.
      any = any || !(answer.contains(QLatin1String("unknown property")) ||
                     answer.contains(QLatin1String("unknown object")));
      const QString after = r.Describe(path);
      // An equals sign means the property describes as before, which is not the same as refused:
      // the paper size is already 9, so trying 9 gives the sign either way. The answer in the
      // middle tells the two apart.
      line << QStringLiteral("  %1 -> %2 | %3")
                  .arg(v, escaped(answer), after == before ? QStringLiteral("=") : escaped(after));
    }
    if (!any) {
      Report r;
      r.setDefinition(def);
      out << path + QStringLiteral(": ") + r.Modify(path + QStringLiteral("=1"));
      return;
    }
    out << path + u':';
    out += line;
  };
  for (const char* p : kReportProperties) modify(QStringLiteral("datawindow.") + p);
  // One object of each kind (the others answer as these do).
  for (const char* o : {"name_t", "size", "calc", "l_1", "stamp"})
    for (const char* p : kObjectProperties) modify(QString::fromLatin1(o) + u'.' + p);
  out << "== syntax read";
  // What reading a syntax with the attribute `name`=value answers for each
  // value, in a definition that is otherwise whole, and what the report then
  // describes of `path`.
  const QString table = QStringLiteral("table(column=(type=long name=a dbname=\"a\" ) )\r\n");
  // Like `modify`, but the value arrives through a syntax that is read. `syntax` builds the full
  // text around an attribute, and a null string asks it for the text without one.
  auto reading = [&](const QString& label, const QString& name, const QString& path,
                     const std::function<QString(const QString&)>& syntax) {
    Report plain;
    // The baseline is the same syntax without the attribute, so `before` is what the property
    // answers when nothing is said about it.
    plain.Create(syntax(QString()));
    const QString before = plain.Describe(path);
    QStringList line;
    // Stays true only while every value reads with 1 and leaves the described answer alone; one
    // refusal or one visible effect writes out the whole block.
    bool passed_over = true;
    for (const char* v : kValues) {
      QString error;
      Report r;
      const int made = r.Create(syntax(name + u'=' + QString::fromLatin1(v)), &error);
      const QString after = r.Describe(path);
      passed_over = passed_over && made == 1 && after == before;
      // The two free texts go in together in the last call, so a percent sign and digit inside an
      // error message cannot be taken for a place still to be filled.
      line << QStringLiteral("  %1 -> %2 %3 | %4")
                  .arg(v)
                  .arg(made)
                  .arg(escaped(error), after == before ? QStringLiteral("=") : escaped(after));
    }
    if (passed_over) {
      out << label + QStringLiteral(": passed over");
      return;
    }
    out << label + u':';
    out += line;
  };
  const char* const groups[] = {"datawindow", "header", "detail", "summary", "footer"};
  // The datawindow group is tried with every name in full, the band groups only with their own.
  // Thus header.height is tried twice: as header.height in datawindow, and as height in header.
  for (const char* g : groups)
    for (const char* p : kReportProperties) {
      QString attribute = QString::fromLatin1(p);
      if (QLatin1String(g) != QLatin1String("datawindow")) {
        if (!attribute.startsWith(QLatin1String(g) + u'.')) continue;
        // Cuts the band and its dot: for header that is 6 + 1 characters, which leaves height. The
        // path below puts the band back for Describe.
        attribute = attribute.mid(static_cast<qsizetype>(std::strlen(g)) + 1);
      }
      const QString path =
          QStringLiteral("datawindow.") + (QLatin1String(g) == QLatin1String("datawindow")
                                               ? attribute
                                               : QString::fromLatin1(g) + u'.' + attribute);
      reading(QStringLiteral("%1(%2)").arg(g, attribute), attribute, path, [&](const QString& a) {
        // Tests for null, not empty, as null is the mark of the baseline. The blank before the
        // closing parenthesis keeps it apart from the value.
        return a.isNull() ? table : table + QStringLiteral("%1(%2 )").arg(g, a);
      });
    }
  const char* const kinds[] = {"text", "column", "compute", "line"};
  for (const char* k : kinds)
    for (const char* p : kObjectProperties)
      reading(QStringLiteral("%1(%2)").arg(k, p), QString::fromLatin1(p), QStringLiteral("o.") + p,
              [&](const QString& a) {
                // A column gets id=1, the one column of the table. band=detail stands before the
                // attribute under trial and name=o after it, so trying band or name gives the
                // syntax that attribute twice, in this order.
                return table + QStringLiteral("%1(band=detail %2 %3 name=o )")
                                   .arg(k,
                                        QLatin1String(k) == QLatin1String("column")
                                            ? QStringLiteral("id=1")
                                            : QString(),
                                        a);
              });
  out << "== report file";
  // The folder has a different name on each run and is removed on return, so its path must not get
  // into a recorded line.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("items.psr"));
  Report saved;
  saved.setDefinition(def);
  const int written = writeReportFile(saved, file);
  QString error;
  const auto back = readReportFile(file, &error);
  out << QStringLiteral("written %1, read %2").arg(written).arg(back ? 1 : 0);
  // Has to come before the contents are moved into `other` below.
  if (back) out << escaped(definitionSyntax(back->definition));
  Report shown;
  shown.setDefinition(def);
  // This report starts with a printer and a print file name unlike those in the saved definition
  // (Plotter against Office Laser), so the answers show which settings come with the contents of a
  // file and which the report keeps.
  Report other;
  other.setDefinition(Definition(testing_support::itemsDefinition()));
  other.Modify(
      QStringLiteral("datawindow.printer='Plotter' datawindow.print.filename='/tmp/o.pdf'"));
  if (back) other.setContents(std::move(*back), file);
  out << escaped(
      other.Describe(QStringLiteral("datawindow.printer datawindow.print.filename "
                                    "datawindow.print.copies datawindow.print.preview")));
  return out.join(u'\n') + u'\n';
}

TEST(PropertyAnswers, AreTheRecordedOnes) {
  testing_support::registerItems();
  const fs::path golden =
      fs::path(VENDRAK_SOURCE_DIR) / "tests" / "report" / "golden" / "property_answers.txt";
  QFile f(QString::fromStdString(golden.string()));
  const QString want = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  const QString have = answers();
  if (have == want) return;
  const QStringList a = have.split(u'\n'), b = want.split(u'\n');
  // Runs to the end of the longer text, with <end> standing in for the shorter, so a record that
  // merely stops early is reported too.
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    const QString la = i < a.size() ? a[i] : QStringLiteral("<end>");
    const QString lb = i < b.size() ? b[i] : QStringLiteral("<end>");
    if (la != lb) {
      // This failure does not leave the test, so the answers are still saved below. Only the first
      // difference is shown, as one added line would make all later ones differ.
      ADD_FAILURE() << "line " << i + 1 << "\n  now:      " << la.toStdString()
                    << "\n  recorded: " << lb.toStdString();
      break;
    }
  }
  const fs::path keep = fs::path(VENDRAK_BINARY_DIR) / "golden-actual";
  fs::create_directories(keep);
  // Binary, as the record is read without text conversion: the kept file can replace it byte for
  // byte.
  std::ofstream(keep / "property_answers.txt", std::ios::binary) << have.toStdString();
}

}  // namespace
