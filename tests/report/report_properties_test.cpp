// Describe and Modify on a report without a window: the table of properties
// against what Describe, Modify, the syntax and report files do, widths that
// move what stands behind them, what a change asks of the views (and that
// the report is whole again when it asks), and the page and printer requests
// with and without a host.
#include "report/report_properties.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "report/report.h"
#include "report/report_file.h"
#include "report/report_syntax.h"
#include "tests/support/report_items.h"

using namespace report;
using testing_support::Item;

namespace {

class PropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::registerItems();
    ASSERT_EQ(report.setDataObject("t_items"), 1);
    std::vector<Item> rows(100, Item{"x", 1, "W", std::nullopt, 0});
    ASSERT_EQ(report.SetRows(rows, testing_support::itemBinder()), 100);
  }
  Report report;
};

// The items definition with an object of every kind: titles, columns (a
// plain one and a drop-down one), a computed field and a line.
Definition everyKind() {
  Definition d = testing_support::itemsDefinition();
  d.columns[2].dddw_name = QStringLiteral("t_list");
  d.columns[2].dddw_datacolumn = QStringLiteral("id");
  d.columns[2].dddw_displaycolumn = QStringLiteral("label");
  Object calc;
  calc.type = ObjType::Compute;
  calc.name = QStringLiteral("calc");
  calc.x = 1345;
  calc.width = 96;
  calc.expression = QStringLiteral("size * 2");
  d.objects.push_back(calc);
  Object line;
  line.type = ObjType::Line;
  line.name = QStringLiteral("l_1");
  line.band = Band::Header;
  line.x2 = 1400;
  d.objects.push_back(line);
  return d;
}

// The objects of each kind in everyKind().
const std::map<ObjType, QStringList>& objectsOfKind() {
  static const std::map<ObjType, QStringList> objects{{ObjType::Text, {"name_t"}},
                                                      {ObjType::Column, {"name", "kind"}},
                                                      {ObjType::Compute, {"calc"}},
                                                      {ObjType::Line, {"l_1"}}};
  return objects;
}

// A value of `type` within [min, max] that differs from `now`, as Modify
// takes it, and as Describe then answers it.
std::pair<QString, QString> otherValue(PropertyType type, int min, int max, const QString& now) {
  switch (type) {
    case PropertyType::Number:
    case PropertyType::FontHeight:
      for (long long n : {static_cast<long long>(min) + 1, 1LL, 2LL, 12LL}) {
        if (n < min || n > max || (type == PropertyType::FontHeight && n == 0)) continue;
        const QString answer = QString::number(type == PropertyType::FontHeight ? -std::abs(n) : n);
        if (answer != now) return {QString::number(n), answer};
      }
      break;
    case PropertyType::Colour:
      return {"12345", "12345"};
    case PropertyType::YesNo:
      return now == "yes" ? std::pair<QString, QString>{"no", "no"} : std::pair{"yes", "yes"};
    case PropertyType::Flag:
      return now == "1" ? std::pair<QString, QString>{"0", "0"} : std::pair{"1", "1"};
    case PropertyType::Text:
      return {quotedValue("a 'b' ~c", u'\''), "a 'b' ~c"};
    case PropertyType::BandName:
      return now == "footer" ? std::pair<QString, QString>{"summary", "summary"}
                             : std::pair{"footer", "footer"};
    case PropertyType::Fixed:
      break;
  }
  return {"1", "1"};
}

// The attributes of each group of a syntax ("datawindow", "header" ...,
// "text:name_t" for an object), in the order written; the table's columns
// are left out. Each group stands on a line of its own.
std::map<QString, QStringList> attributesOf(const QString& syntax) {
  static const QRegularExpression group_re(QStringLiteral("^([a-z]+)\\((.*) \\)$"));
  std::map<QString, QStringList> groups;
  for (const QString& line : syntax.split(QStringLiteral("\r\n"))) {
    const QRegularExpressionMatch m = group_re.match(line);
    if (!m.hasMatch() || m.captured(1) == "table") continue;
    const QString body = m.captured(2);
    QStringList names;
    QString object;
    for (qsizetype i = 0; i < body.size();) {
      const qsizetype eq = body.indexOf(u'=', i);
      if (eq < 0) break;
      const QString name = body.mid(i, eq - i).trimmed();
      QString value;
      i = eq + 1;
      if (i < body.size() && (body[i] == u'"' || body[i] == u'\'')) {
        const QChar quote = body[i++];
        for (; i < body.size() && body[i] != quote; ++i)
          value += body[i] == u'~' ? body[++i] : body[i];
        ++i;
      } else {
        for (; i < body.size() && body[i] != u' '; ++i) value += body[i];
      }
      names << name;
      if (name == "name") object = value;
    }
    const QString group = m.captured(1);
    groups[group == "datawindow" || parseBand(group) ? group : group + u':' + object] = names;
  }
  return groups;
}

TEST(PropertyTable, EveryPropertyIsDescribedSetAndWrittenAsTheTableSays) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("walk.psr");
  // Each property set to another value, in a report of its own: Describe
  // answers it, the syntax writes it and reads it back, a report file keeps
  // it, each as the table says; a number beyond the bounds is refused and
  // changes nothing.
  auto check = [&](const QString& path, PropertyType type, Bounds bounds, unsigned uses,
                   Report& r) {
    SCOPED_TRACE(path.toStdString());
    const auto [value, answer] = otherValue(type, bounds.min, bounds.max, r.Describe(path));
    ASSERT_EQ(r.Modify(path + u'=' + value).toStdString(), "");
    EXPECT_EQ(r.Describe(path).toStdString(), answer.toStdString());
    Report copy;
    ASSERT_EQ(copy.Create(r.Describe("datawindow.syntax")), 1);
    EXPECT_EQ(copy.Describe(path) == answer, bool(uses & kWritten));
    ASSERT_EQ(writeReportFile(r, file), 1);
    auto filed = readReportFile(file, nullptr);
    ASSERT_TRUE(filed);
    Report from_file;
    from_file.setDefinition(filed->definition);
    EXPECT_EQ(from_file.Describe(path) == answer, bool(uses & kInReportFiles));
    if (type != PropertyType::Number) return;
    for (long long beyond : {bounds.min - 1LL, bounds.max + 1LL})
      if (beyond >= INT_MIN && beyond <= INT_MAX) {
        EXPECT_NE(r.Modify(path + u'=' + QString::number(beyond)), "") << beyond;
        EXPECT_EQ(r.Describe(path).toStdString(), answer.toStdString()) << beyond;
      }
  };
  const Definition def = everyKind();
  for (const ReportProperty& p : reportProperties()) {
    const QString path = "datawindow." + QString(p.name);
    SCOPED_TRACE(path.toStdString());
    Report r;
    ASSERT_EQ(r.setDefinition(def), 1);
    const QString now = r.Describe(path);
    EXPECT_EQ(now != "!", bool(p.uses & kDescribed));
    EXPECT_EQ(p.type == PropertyType::Fixed, !(p.uses & kModified));
    if (!(p.uses & kModified)) {
      EXPECT_TRUE(r.Modify(path + "=1").contains("unknown property"));
      continue;
    }
    check(path, p.type, p.bounds, p.uses, r);
  }
  for (const ObjectProperty& p : objectProperties()) {
    EXPECT_EQ(p.set_kinds & ~p.kinds, 0u) << p.name.data();
    EXPECT_EQ(p.set_kinds != 0, bool(p.uses & kModified)) << p.name.data();
    bool answered = false;
    for (const auto& [kind, objects] : objectsOfKind())
      for (const QString& object : objects) {
        const QString path = object + u'.' + QString(p.name);
        SCOPED_TRACE(path.toStdString());
        Report r;
        ASSERT_EQ(r.setDefinition(def), 1);
        const QString now = r.Describe(path);
        if (!(p.kinds & kindBit(kind)) || !(p.uses & kDescribed)) {
          EXPECT_EQ(now.toStdString(), "!");
        }
        answered = answered || now != "!";
        if (!(p.set_kinds & kindBit(kind))) {
          EXPECT_TRUE(r.Modify(path + "=1").contains("unknown property"));
          continue;
        }
        check(path, p.type, p.bounds, p.uses, r);
      }
    EXPECT_EQ(answered, bool(p.uses & kDescribed)) << p.name.data();
    // A data column that no object shows answers what it is.
    Report r;
    ASSERT_EQ(r.setDefinition(def), 1);
    EXPECT_EQ(r.Describe("stamp." + QString(p.name)) != "!", bool(p.uses & kOfHiddenColumns))
        << p.name.data();
  }
}

TEST(PropertyTable, WhatTheSyntaxWritesIsTheTablesAndInItsOrder) {
  Definition def = everyKind();
  def.objects[static_cast<size_t>(def.objectIndex(u"calc"))].format = QStringLiteral("[general]");
  const QString syntax = definitionSyntax(def);
  const std::map<QString, QStringList> groups = attributesOf(syntax);
  // The report's properties: the datawindow group, and a group per band.
  QStringList datawindow;
  std::map<QString, QStringList> bands;
  for (const ReportProperty& p : reportProperties()) {
    if (!(p.uses & kWritten)) continue;
    const QString name(p.name);
    const QString band = name.section(u'.', 0, 0);
    if (parseBand(band))
      bands[band] << name.section(u'.', 1);
    else
      datawindow << name;
  }
  ASSERT_TRUE(groups.count("datawindow"));
  EXPECT_EQ(groups.at("datawindow"), datawindow);
  for (const auto& [band, attributes] : bands) {
    ASSERT_TRUE(groups.count(band)) << band.toStdString();
    EXPECT_EQ(groups.at(band), attributes) << band.toStdString();
  }
  // Each object: every property of its kind that the table writes (a value
  // that may be empty only when it is not), and nothing else.
  size_t objects = 0;
  for (const Object& o : def.objects) {
    QStringList want;
    for (const ObjectProperty& p : objectProperties())
      if ((p.uses & kWritten) && (p.kinds & kindBit(o.type)) &&
          !((p.uses & kMayBeEmpty) && propertyText(p, o, def).isEmpty()))
        want << QString(p.name);
    const QString key = objTypeName(o.type) + u':' + o.name;
    ASSERT_TRUE(groups.count(key)) << key.toStdString();
    EXPECT_EQ(groups.at(key), want) << key.toStdString();
    ++objects;
  }
  EXPECT_EQ(groups.size(), 1 + bands.size() + objects);
}

TEST_F(PropertiesTest, AWiderColumnMovesWhatStandsBehindIt) {
  // Lines in the header band: one within the column "size" (x 518 to 818),
  // one behind it.
  ASSERT_EQ(report.Modify("create line(band=header x1='600' y1='4' x2='610' y2='4' name=l_in) "
                          "create line(band=header x1='900' y1='4' x2='950' y2='4' name=l_out)"),
            "");
  // By the property language and by the user's drag alike.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "Modify" : "setColumnWidth");
    const int before = report.Describe("size.width").toInt();
    const int kind_x = report.Describe("kind.x").toInt();
    const int out_x1 = report.Describe("l_out.x1").toInt();
    if (way == 0)
      ASSERT_EQ(report.Modify("size.width=" + QString::number(before + 100)), "");
    else
      report.setColumnWidth(report.displayColumns()[1].object, before + 100);
    EXPECT_EQ(report.Describe("size.width size_t.width name.x").split('\n'),
              (QStringList{QString::number(before + 100), QString::number(before + 100), "9"}));
    EXPECT_EQ(report.Describe("kind.x kind_t.x offset.x").split('\n'),
              (QStringList{QString::number(kind_x + 100), QString::number(kind_x + 100),
                           QString::number(kind_x + 100 + 209)}));
    EXPECT_EQ(report.Describe("l_in.x1 l_in.x2"), "600\n610");
    EXPECT_EQ(report.Describe("l_out.x1").toInt(), out_x1 + 100);
  }
}

TEST_F(PropertiesTest, AColumnsWidthIsItsCellsAndItsTitlesWhereverTheyStand) {
  // The title of "size" stands a little right of its cell, and a text of the
  // summary band begins where the cell begins. The width goes to the cell and
  // the title of that name; the summary's text keeps its own width and place.
  Definition def = testing_support::itemsDefinition();
  def.objects[static_cast<size_t>(def.objectIndex(u"size_t"))].x = 522;
  Object total;
  total.type = ObjType::Text;
  total.name = QStringLiteral("total");
  total.band = Band::Summary;
  total.x = 518;
  total.width = 120;
  def.objects.push_back(total);
  // An object as far right as positions go stays there.
  Object far = total;
  far.name = QStringLiteral("far");
  far.x = INT_MAX - 10;
  def.objects.push_back(far);
  const char* const ways[] = {"size.width=400", "size_t.width=400", "a drag"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    Report r;
    ASSERT_EQ(r.setDefinition(def), 1);
    if (QLatin1String(way) == QLatin1String("a drag"))
      r.setColumnWidth(r.displayColumns()[1].object, 400);
    else
      ASSERT_EQ(r.Modify(way), "");
    EXPECT_EQ(r.Describe("size.width size_t.width size_t.x size.x total.width total.x kind.x "
                         "kind_t.x far.x")
                  .split('\n'),
              (QStringList{"400", "400", "522", "518", "120", "518", "927", "927",
                           QString::number(INT_MAX)}));
  }
  // A drag is held to the widths Modify takes, so that the layout saved from
  // it is restored.
  Report r;
  ASSERT_EQ(r.setDefinition(def), 1);
  r.setColumnWidth(r.displayColumns()[1].object, 40000);
  EXPECT_EQ(r.Describe("size.width size_t.width kind.x").split('\n'),
            (QStringList{"32767", "32767", QString::number(827 + 32767 - 300)}));
  EXPECT_EQ(r.Modify("size.width=" + r.Describe("size.width")), "");
}

TEST_F(PropertiesTest, ALineIsNoColumnsTitle) {
  // A line named as the title of "size" would be: the column has no title,
  // in the views as in a change of its width.
  Definition def = testing_support::itemsDefinition();
  Object& title = def.objects[static_cast<size_t>(def.objectIndex(u"size_t"))];
  title.name = QStringLiteral("size_title");
  Object line;
  line.type = ObjType::Line;
  line.name = QStringLiteral("size_t");
  line.band = Band::Header;
  line.x1 = 600;
  line.x2 = 610;
  def.objects.push_back(line);
  Report r;
  ASSERT_EQ(r.setDefinition(def), 1);
  EXPECT_EQ(r.displayColumns()[1].header, -1);
  ASSERT_EQ(r.Modify("size.width=400"), "");
  EXPECT_EQ(r.Describe("size.width size_t.x1 size_t.x2").split('\n'),
            (QStringList{"400", "600", "610"}));
}

TEST_F(PropertiesTest, EachChangeTellsTheViewsWhatToRedo) {
  std::vector<LayoutChange> changes;
  std::vector<int> zooms;
  QObject::connect(&report, &Report::layoutChanged, [&](LayoutChange c) {
    changes.push_back(c);
    // The report is whole when it tells: every display column names a cell
    // of the definition and its title is "<cell>_t".
    const Definition& def = report.definition();
    for (const DisplayColumn& dc : report.displayColumns()) {
      ASSERT_LT(static_cast<size_t>(dc.object), def.objects.size());
      const Object& cell = def.objects[static_cast<size_t>(dc.object)];
      EXPECT_EQ(cell.band, Band::Detail);
      if (dc.header >= 0) {
        EXPECT_EQ(def.objects[static_cast<size_t>(dc.header)].name, cell.name + "_t");
      }
    }
  });
  QObject::connect(&report, &Report::zoomChanged, [&](int z) { zooms.push_back(z); });
  const std::pair<const char*, LayoutChange> cases[] = {
      {"name_t.text='Object name'", LayoutChange::Paint},
      {"size.width=400", LayoutChange::Geometry},
      {"datawindow.zoom=120", LayoutChange::Geometry},
      {"kind.visible=0", LayoutChange::Columns},
      {"kind.visible=0", LayoutChange::Geometry},  // the same columns show
      {"destroy name_t", LayoutChange::Geometry},
      {"destroy name_t", LayoutChange::Geometry},  // refused: nothing to destroy
      {"destroy size_t datawindow.zoom=110", LayoutChange::Geometry},
      {"offset.x=1", LayoutChange::Columns},  // "offset" is first now
  };
  for (const auto& [command, change] : cases) {
    changes.clear();
    report.Modify(command);
    ASSERT_EQ(changes.size(), 1u) << command;
    EXPECT_EQ(changes[0], change) << command;
  }
  EXPECT_EQ(zooms, (std::vector<int>{120, 110}));
  QStringList shown;
  for (const DisplayColumn& dc : report.displayColumns())
    shown << report.definition().objects[static_cast<size_t>(dc.object)].name;
  EXPECT_EQ(shown, (QStringList{"offset", "name", "size"}));
  EXPECT_EQ(report.displayColumns()[0].header, report.definition().objectIndex(u"offset_t"));
  EXPECT_EQ(report.displayColumns()[1].header, -1);  // its title is destroyed
}

// A window onto the report's rows.
struct FakeHost : ReportHost {
  long first = 1, last = 1;
  long firstRowShown() const override { return first; }
  long lastRowShown() const override { return last; }
  QString defaultPrinter() const override { return QStringLiteral("Office Laser"); }
};

TEST_F(PropertiesTest, PageRequestsFollowTheRowsShownOrThePagesInPreview) {
  const long per_page = report.pages().rowsPerPage();
  ASSERT_LT(per_page, 100);
  ASSERT_GT(per_page, 2);
  const QString count = QString::number(report.PageCount());
  // Without a host every row counts as shown.
  EXPECT_EQ(report.Describe("datawindow.firstrowonpage datawindow.lastrowonpage"), "1\n100");
  EXPECT_EQ(report.Describe("Evaluate('Page()'," + QString::number(per_page + 1) +
                            ") Evaluate('PageCount()',0)"),
            "2\n" + count);
  EXPECT_EQ(report.Describe("datawindow.printer"), "");
  FakeHost host;
  host.first = per_page + 2;
  host.last = per_page + 9;
  report.setHost(&host);
  EXPECT_EQ(report.Describe("datawindow.firstrowonpage datawindow.lastrowonpage"),
            QString::number(per_page + 2) + "\n" + QString::number(per_page + 9));
  EXPECT_EQ(report.Describe("Evaluate('Page()',0)"), "2");  // the page of the first row shown
  EXPECT_EQ(report.Describe("datawindow.printer"), "Office Laser");
  EXPECT_EQ(report.Modify("datawindow.printer='Plotter'"), "");
  EXPECT_EQ(report.Describe("datawindow.printer"), "Plotter");
  // In preview the page shown is whole: from its first row to its last.
  report.Modify("datawindow.print.preview=yes");
  EXPECT_EQ(report.Describe("datawindow.firstrowonpage datawindow.lastrowonpage"),
            QString::number(per_page + 1) + "\n" + QString::number(std::min(100L, 2 * per_page)));
  EXPECT_EQ(report.Describe("Evaluate('GetRow()',0) Evaluate('RowCount()',0)"), "1\n100");
  report.setHost(nullptr);
  EXPECT_EQ(report.Describe("datawindow.firstrowonpage"), "1");
}

TEST_F(PropertiesTest, ColumnsAnswerTheirEditStyleAndThatTheyTakeNoEdits) {
  // "kind" becomes a drop-down column; the others keep the plain edit style.
  Definition def = testing_support::itemsDefinition();
  def.columns[2].dddw_name = QStringLiteral("t_list");
  def.columns[2].dddw_datacolumn = QStringLiteral("id");
  def.columns[2].dddw_displaycolumn = QStringLiteral("label");
  ASSERT_EQ(report.setDefinition(def), 1);
  // Paths without regard to case; a style's flag asked of another style, or
  // of something that is no column, is no property.
  EXPECT_EQ(report.Describe("name.edit.style name.Edit.DisplayOnly name.dddw.allowedit "
                            "kind.Edit.Style kind.dddw.AllowEdit kind.edit.displayonly "
                            "name_t.edit.style name.editmask.readonly"),
            "edit\nyes\n!\ndddw\nno\n!\n!\n!");
}

}  // namespace
