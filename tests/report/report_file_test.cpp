// Definitions as syntax and report files: what "datawindow.syntax" answers
// reads back into the same definition, a report is created from syntax
// (the preview's progress grid among them), a report file keeps the rows
// shown, the sort and the drop-down children's rows, and files that are not
// ours, damaged ones (refused before their counts take memory), or a write
// that would reach a library are refused.
#include "report/report_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "bench/counted_heap.h"
#include "report/report.h"
#include "report/report_export.h"
#include "report/report_syntax.h"
#include "tests/support/report_items.h"

using namespace report;
using testing_support::Item;

namespace {

// "t_owned": a block list whose "owner" column shows the owner's name from
// the drop-down child "t_owners" (id, name).
Definition ownersDefinition() {
  Definition d;
  d.name = QStringLiteral("t_owners");
  d.columns = {{QStringLiteral("id"), ColType::Long, 0},
               {QStringLiteral("owner"), ColType::Char, 30}};
  return d;
}

Definition ownedDefinition() {
  Definition d = testing_support::itemsDefinition();
  d.name = QStringLiteral("t_owned");
  d.columns[1].dddw_name = QStringLiteral("t_owners");
  d.columns[1].dddw_datacolumn = QStringLiteral("id");
  d.columns[1].dddw_displaycolumn = QStringLiteral("owner");
  d.columns[2].values = {{QStringLiteral("Window"), QStringLiteral("W")},
                         {QStringLiteral("Menu"), QStringLiteral("M")}};
  d.print.documentname = QStringLiteral("Blocks ~ \"of\" 'it'");
  d.print.copies = 3;
  d.print.page_range = QStringLiteral("1,4-6");
  d.objects[0].expressions.emplace_back(QStringLiteral("x"), QStringLiteral("int(9 * 2)"));
  Object line;
  line.type = ObjType::Line;
  line.name = QStringLiteral("l_under");
  line.band = Band::Header;
  line.x1 = 0, line.y1 = 70, line.x2 = 1300, line.y2 = 70;
  d.objects.push_back(line);
  return d;
}

class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    registerDefinition(QStringLiteral("t_owners"), ownersDefinition);
    registerDefinition(QStringLiteral("t_owned"), ownedDefinition);
    ASSERT_EQ(report.setDataObject("t_owned"), 1);
    std::vector<Item> rows;
    for (int i = 1; i <= 40; ++i)
      rows.push_back({"row" + std::to_string(i), i % 4, i % 2 ? "W" : "M",
                      i % 5 ? std::optional<DateTime>(DateTime{2001, 2, 3, 4, 5, i}) : std::nullopt,
                      static_cast<uint32_t>(i * 512)});
    ASSERT_EQ(report.SetRows(rows, testing_support::itemBinder()), 40);
    DataWindowChild* owners = nullptr;
    ASSERT_EQ(report.GetChild("size", owners), 1);
    Report list;
    list.setDefinition(ownersDefinition());
    list.ImportString("0\t(none)\n1\tw_main\n2\tm_frame\n3\td_list ~ 'x'\n");
    ASSERT_EQ(owners->takeRows(list.store().copyRows(list.store().shownRows())), 1);
  }
  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  // Every cell as the report shows it, row after row.
  static QStringList shown(const Report& r) {
    QStringList out;
    for (long row = 1; row <= r.RowCount(); ++row)
      for (size_t c = 0; c < r.displayColumns().size(); ++c)
        out << r.displayText(row, static_cast<int>(c));
    return out;
  }

  QTemporaryDir dir;
  Report report;
};

TEST_F(ReportFileTest, TheSyntaxReadsBackIntoTheSameDefinition) {
  const QString syntax = report.Describe("datawindow.syntax");
  ASSERT_TRUE(syntax.startsWith("release 6;"));
  QString error;
  const auto def = parseDefinitionSyntax(syntax, &error);
  ASSERT_TRUE(def) << error.toStdString();
  EXPECT_EQ(definitionSyntax(*def), syntax);
  EXPECT_EQ(def->print.documentname, "Blocks ~ \"of\" 'it'");
  EXPECT_EQ(def->columns[1].dddw_displaycolumn, "owner");
  EXPECT_EQ(def->columns[2].values.size(), 2u);
  ASSERT_EQ(def->objects[0].expressions.size(), 1u);
  EXPECT_EQ(def->objects[0].expressions[0].second, "int(9 * 2)");
  // A report created from it shows the same cells once it has the rows.
  Report copy;
  ASSERT_EQ(copy.Create(syntax), 1);
  EXPECT_EQ(copy.dataObject(), "");
  ASSERT_EQ(report.RowsCopyTo(copy), 1);
  EXPECT_EQ(copy.Describe("datawindow.syntax"), syntax);
  EXPECT_EQ(copy.Describe("l_under.x2 size.dddw.name datawindow.print.copies"),
            "1300\nt_owners\n3");
}

TEST_F(ReportFileTest, SyntaxThatIsNoDefinitionIsRefusedAndTheReportStays) {
  const QString before = report.Describe("datawindow.syntax");
  struct Case {
    const char* syntax;
    const char* why;
  } cases[] = {
      {"", "no table"},
      {"release 6 datawindow()", "';'"},
      {"table(column=(type=long name=a)", "')' is missing"},
      {"table(column=(type=blob name=a))", "unknown type"},
      {"table(column=(name=a))", "a type and a name"},
      {"table() text(text=\"open", "closing quote"},
      {"table() bitmap(name=b)", "unknown group"},
      {"table(column=(type=long name=a)) column(id=2 name=b)", "column 2 does not exist"},
      {"table(column=(type=long name=a)) text(x=\"wide\")", "invalid value"},
      {"table(column=(type=long name=a)) text(band=nowhere)", "unknown band"},
      {"table() datawindow(print.copies=40000)", "invalid copies"},
      // A font's height is its points with either sign: one whose size 32
      // bits cannot hold is none.
      {"table() text(font.height=\"-2147483648\")", "invalid value"},
  };
  for (const Case& c : cases) {
    QString error;
    EXPECT_EQ(report.Create(c.syntax, &error), -1) << c.syntax;
    EXPECT_TRUE(error.contains(c.why)) << c.syntax << " -> " << error.toStdString();
  }
  EXPECT_EQ(report.Describe("datawindow.syntax"), before);
  EXPECT_EQ(report.RowCount(), 40);
}

TEST_F(ReportFileTest, AReportFileOpensAgainAsItWasShown) {
  report.SetSort("name D");
  report.Sort();
  report.SetFilter("kind = 'W'");
  report.Filter();
  report.Modify("datawindow.print.preview.zoom=150 datawindow.print.preview.rulers=yes");
  ASSERT_EQ(saveReport(report, path("blocks.psr"), SaveAsType::PSReport, true), 1);
  QString error;
  auto file = readReportFile(path("blocks.psr"), &error);
  ASSERT_TRUE(file) << error.toStdString();
  EXPECT_EQ(file->rows->physicalCount(), 20u);  // the rows shown, in their order
  ASSERT_EQ(file->children.size(), 1u);
  EXPECT_EQ(file->children[0].column, "size");

  Report opened;
  ASSERT_EQ(opened.setDataObject(path("blocks.psr")), 1);
  EXPECT_EQ(opened.dataObject(), path("blocks.psr"));
  EXPECT_EQ(shown(opened), shown(report));  // names, owners from the child, code table, times
  EXPECT_TRUE(shown(opened).contains("d_list ~ 'x'"));
  EXPECT_EQ(opened.Describe("datawindow.table.sort"), "name D");
  // Shown as it prints, at the zoom and with the rulers it had.
  EXPECT_EQ(opened.Describe("datawindow.print.preview datawindow.print.preview.zoom "
                            "datawindow.print.preview.rulers"),
            "yes\n150\nyes");
  EXPECT_EQ(opened.GetItemString(1, "stamp"), report.GetItemString(1, "stamp"));
  EXPECT_TRUE(opened.GetItemString(3, "stamp").isNull() ==
              report.GetItemString(3, "stamp").isNull());
}

TEST_F(ReportFileTest, FilesThatAreNotOursOrDamagedAreRefusedAndTheReportStays) {
  ASSERT_EQ(writeReportFile(report, path("good.psr")), 1);
  QFile good(path("good.psr"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray bytes = good.readAll();
  auto write = [&](const char* name, const QByteArray& content) {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path(name);
  };
  QByteArray huge_count = bytes;
  // The row count of the rows that follow the syntax and the sort: past the file's end.
  const qsizetype syntax_end = 8 + 2 + 4 + qFromBigEndian<quint32>(bytes.constData() + 10);
  const qsizetype rows_at =
      syntax_end + 4 + qFromBigEndian<quint32>(bytes.constData() + syntax_end);
  qToBigEndian<quint32>(0x7fffffff, huge_count.data() + rows_at);
  QByteArray flipped_type = bytes;
  flipped_type[rows_at + 8] = 9;  // the first column's type
  const struct {
    QString path;
    const char* why;
  } cases[] = {
      {write("foreign.psr", QByteArray("\x0f\x00\x01\x00PowerBuilder report", 23)),
       "is not a report file of Vendrak"},
      {write("empty.psr", {}), "is not a report file of Vendrak"},
      {write("cut.psr", bytes.left(bytes.size() / 2)), "is damaged"},
      {write("longer.psr", bytes + "x"), "is damaged"},
      {write("count.psr", huge_count), "is damaged"},
      {write("type.psr", flipped_type), "is damaged"},
      {path("missing.psr"), "cannot be read"},
      {dir.path(), "cannot be read"},
  };
  const QStringList before = shown(report);
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(readReportFile(c.path, &error)) << c.path.toStdString();
    EXPECT_TRUE(error.contains(c.why)) << error.toStdString();
    EXPECT_EQ(report.setDataObject(c.path), -1);
  }
  EXPECT_EQ(shown(report), before);
  EXPECT_EQ(report.dataObject(), "t_owned");
}

TEST_F(ReportFileTest, AReportFileNeverSaysWhereTheProgramPrints) {
  // Not written into a file ...
  ASSERT_EQ(report.Modify("datawindow.printer='Office' datawindow.print.filename='" +
                          path("mine.pdf") + "' datawindow.print.copies=32767"),
            "");
  ASSERT_EQ(writeReportFile(report, path("saved.psr")), 1);
  QFile saved(path("saved.psr"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  EXPECT_FALSE(bytes.contains("mine.pdf"));
  EXPECT_FALSE(bytes.contains("Office"));
  // ... nor taken from one: a report keeps its own printer and print file,
  // and copies stay within what the print options offer.
  QFile crafted(path("crafted.psr"));
  ASSERT_TRUE(crafted.open(QIODevice::WriteOnly));
  crafted.write(testing_support::craftedReportFile(
      1, "long", 0, 0,
      "printer=\"Evil\" print.filename=\"" + path("victim") + "\" print.copies=32767"));
  crafted.close();
  for (const char* name : {"saved.psr", "crafted.psr"}) {
    QString error;
    const auto file = readReportFile(path(name), &error);
    ASSERT_TRUE(file) << name << ": " << error.toStdString();
    EXPECT_EQ(file->definition.print.printer.toStdString(), "") << name;
    EXPECT_EQ(file->definition.print.filename.toStdString(), "") << name;
    EXPECT_EQ(file->definition.print.copies, 999) << name;
    ASSERT_EQ(report.setDataObject(path(name)), 1);
    EXPECT_EQ(
        report.Describe("datawindow.printer datawindow.print.filename datawindow.print.copies")
            .toStdString(),
        ("Office\n" + path("mine.pdf") + "\n999").toStdString())
        << name;
  }
}

TEST_F(ReportFileTest, CountsOfACraftedFileAreRefusedBeforeTheyTakeMemory) {
  // More columns than a report file may have, in a file that is whole.
  QString wide = QStringLiteral("table(");
  for (int c = 1; c <= 1025; ++c) wide += QStringLiteral("column=(type=long name=c%1) ").arg(c);
  Report many;
  ASSERT_EQ(many.Create(wide + u')'), 1);
  ASSERT_EQ(writeReportFile(many, path("columns.psr")), 1);
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      // Row counts the bytes left could hold at one byte a row, but not at
      // the fewest bytes a row of these columns takes (200 x 4, 8 and 4).
      {"numbers.psr", testing_support::craftedReportFile(200, "long", 50'000, 64 * 1024)},
      {"times.psr", testing_support::craftedReportFile(200, "datetime", 50'000, 64 * 1024)},
      {"texts.psr", testing_support::craftedReportFile(200, "char(10)", 50'000, 64 * 1024)},
      {"columns.psr", {}},
  };
  for (const Case& c : cases) {
    qint64 size = QFileInfo(path(c.name)).size();
    if (!c.bytes.isEmpty()) {
      QFile f(path(c.name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      size = f.write(c.bytes);
    }
    const size_t before = bench::heap_now();
    bench::heap_reset_peak();
    QString error;
    EXPECT_FALSE(readReportFile(path(c.name), &error)) << c.name;
    EXPECT_TRUE(error.contains("is damaged")) << c.name << ": " << error.toStdString();
    // Within a small multiple of the file's size.
    EXPECT_LT(bench::heap_peak() - before, 16 * static_cast<size_t>(size)) << c.name;
  }
}

TEST_F(ReportFileTest, NoFileOfTheEngineIsWrittenOverALibraryOrThroughALinkOntoOne) {
  const QString library = path("app.pbl");
  {
    QFile f(library);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("HDR*library");
  }
  ASSERT_EQ(::symlink(library.toLocal8Bit().constData(), path("x.txt").toLocal8Bit().constData()),
            0);
  ASSERT_EQ(::symlink(library.toLocal8Bit().constData(), path("x.psr").toLocal8Bit().constData()),
            0);
  for (SaveAsType type : {SaveAsType::Text, SaveAsType::CSV, SaveAsType::HTMLTable, SaveAsType::XML,
                          SaveAsType::PSReport}) {
    EXPECT_EQ(saveReport(report, path("x.txt"), type, true), -1);
    EXPECT_EQ(saveReport(report, library, type, true), -1);
    for (const char* suffix : {".PBD", ".exe", ".Dll"})
      EXPECT_EQ(saveReport(report, path("out") + suffix, type, true), -1);
  }
  EXPECT_EQ(writeReportFile(report, path("x.psr")), -1);
  QFile f(library);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "HDR*library");
  // A link onto a file that is no library is followed, and stays a link.
  ASSERT_EQ(::symlink(path("notes.txt").toLocal8Bit().constData(),
                      path("link.txt").toLocal8Bit().constData()),
            0);
  EXPECT_EQ(saveReport(report, path("link.txt"), SaveAsType::CSV, true), 1);
  EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
  EXPECT_TRUE(QFileInfo(path("notes.txt")).isFile());
}

}  // namespace
