// The report object without a window: its rows and current row, what it
// tells its views, rows shared with other reports and with drop-down
// children, and definitions given as data.
#include "report/report.h"

#include <gtest/gtest.h>

#include "tests/support/report_items.h"

using namespace report;
using testing_support::Item;
using testing_support::names;

namespace {

std::vector<Item> items() {
  return {{"delta", 40, "W", DateTime{2004, 5, 6, 7, 8, 9}, 4096},
          {"alpha", 10, "D", std::nullopt, 512},
          {"charlie", 30, "W", DateTime{2001, 1, 1, 0, 0, 0}, 0xFFFFFFF0u},
          {"bravo", 10, "F", DateTime{2010, 12, 31, 23, 59, 59}, 1024}};
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::registerItems();
    ASSERT_EQ(report.setDataObject("t_items"), 1);
    ASSERT_EQ(report.SetRows(items(), testing_support::itemBinder()), 4);
  }
  Report report;
};

// Counts the signals a report sends its views.
struct Signals {
  explicit Signals(Report& r) {
    QObject::connect(&r, &Report::rowsChanged, [this] { ++rows; });
    QObject::connect(&r, &Report::storeReplaced, [this] { ++stores; });
    QObject::connect(&r, &Report::valuesChanged, [this] { ++values; });
  }
  int rows = 0, stores = 0, values = 0;
};

TEST_F(ReportTest, TheCurrentRowStaysAmongTheRowsShown) {
  EXPECT_EQ(report.GetRow(), 1);
  EXPECT_EQ(report.SetRow(4), 1);
  EXPECT_EQ(report.SetRow(5), -1);
  EXPECT_EQ(report.SetRow(0), -1);
  EXPECT_EQ(report.GetRow(), 4);
  // A filter that leaves fewer rows moves the current row onto the last one.
  report.SetFilter("size = 10");
  report.Filter();
  EXPECT_EQ(report.RowCount(), 2);
  EXPECT_EQ(report.GetRow(), 2);
  report.SetFilter("size > 100");
  report.Filter();
  EXPECT_EQ(report.GetRow(), 0);
  report.SetFilter("");
  report.Filter();
  EXPECT_EQ(report.GetRow(), 1);
  EXPECT_EQ(report.Reset(), 1);
  EXPECT_EQ(report.GetRow(), 0);
  EXPECT_EQ(report.RowCount(), 0);
  // An unknown definition changes nothing.
  report.SetRows(items(), testing_support::itemBinder());
  EXPECT_EQ(report.setDataObject("nosuch"), -1);
  EXPECT_EQ(report.dataObject(), "t_items");
  EXPECT_EQ(report.RowCount(), 4);
}

TEST_F(ReportTest, TellsItsViewsWhatChanged) {
  Signals s(report);
  report.SetSort("name A");
  EXPECT_EQ(s.rows, 0);  // criteria alone change nothing shown
  report.Sort();
  report.SetFilter("kind = 'W'");
  report.Filter();
  EXPECT_EQ(s.rows, 2);
  EXPECT_EQ(names(report), (QStringList{"charlie", "delta"}));
  report.SetItem(1, "name", QString("changed"));
  EXPECT_EQ(s.values, 1);
  EXPECT_EQ(report.InsertRow(0), 3);
  EXPECT_EQ(s.rows, 3);
  EXPECT_EQ(report.ImportString("x\t1\ny\t2\n"), 2);
  EXPECT_EQ(s.rows, 4);  // an import is one change, whatever its rows
  EXPECT_EQ(s.stores, 0);
  // A report without dialogs refuses the null argument.
  EXPECT_EQ(report.SetSort(QString()), -1);
  EXPECT_EQ(report.SetFilter(QString()), -1);
  EXPECT_EQ(report.sortCriteria(), "name A");
  EXPECT_EQ(report.filterText(), "kind = 'W'");
}

TEST_F(ReportTest, SharedRowsFollowThePrimaryUntilTheSharingEnds) {
  auto secondary = std::make_unique<Report>();
  secondary->setDataObject("t_items");
  Signals s(*secondary);
  ASSERT_EQ(report.ShareData(*secondary), 1);
  EXPECT_EQ(s.stores, 1);
  EXPECT_EQ(names(*secondary), names(report));
  EXPECT_EQ(&secondary->store(), &report.store());
  report.SetSort("name D");
  report.Sort();
  EXPECT_EQ(secondary->sortCriteria(), "name D");  // the criteria travel with the rows
  EXPECT_EQ(names(*secondary).first(), "delta");
  EXPECT_GT(s.rows, 0);
  // Ending the sharing gives the secondary empty rows of its own.
  ASSERT_EQ(secondary->ShareDataOff(), 1);
  EXPECT_EQ(secondary->RowCount(), 0);
  EXPECT_EQ(report.RowCount(), 4);
  // A primary that goes away leaves the secondary the rows it was shown.
  {
    Report primary;
    primary.setDataObject("t_items");
    primary.SetRows(items(), testing_support::itemBinder());
    ASSERT_EQ(primary.ShareData(*secondary), 1);
  }
  EXPECT_EQ(secondary->RowCount(), 4);
  EXPECT_EQ(secondary->ShareDataOff(), 1);
  // A new definition for the primary ends the sharing too.
  ASSERT_EQ(report.ShareData(*secondary), 1);
  report.setDataObject("t_items");
  EXPECT_EQ(secondary->RowCount(), 0);
  EXPECT_NE(&secondary->store(), &report.store());
  // Only reports of the same data columns share.
  Report other;
  EXPECT_EQ(report.ShareData(other), -1);
  EXPECT_EQ(report.ShareData(report), -1);
}

TEST(ReportChildTest, DropDownColumnsLookTheirValuesUpInTheSharedList) {
  registerDefinition("t_list", [] {
    Definition d;
    d.columns = {{"id", ColType::Long, 0}, {"label", ColType::Char, 10}};
    return d;
  });
  registerDefinition("t_blocks", [] {
    Definition d;
    d.columns = {{"owner", ColType::Long, 0}, {"size", ColType::Long, 0}};
    d.columns[0].dddw_name = "t_list";
    d.columns[0].dddw_datacolumn = "id";
    d.columns[0].dddw_displaycolumn = "label";
    for (int c = 1; c <= 2; ++c) {
      Object o;
      o.type = ObjType::Column;
      o.name = d.columns[static_cast<size_t>(c - 1)].name;
      o.column = c;
      o.x = c * 100;
      o.width = 90;
      d.objects.push_back(o);
    }
    return d;
  });
  Report blocks, list;
  ASSERT_EQ(blocks.setDataObject("t_blocks"), 1);
  ASSERT_EQ(list.setDataObject("t_list"), 1);
  blocks.ImportString("2\t5\n0\t6\n1\t7\n");
  list.ImportString("2\tw_main.srw\n1\tHDR*\n");
  EXPECT_TRUE(blocks.isDropDownColumn(0));
  EXPECT_FALSE(blocks.isDropDownColumn(1));
  EXPECT_FALSE(blocks.isDropDownColumn(2));
  DataWindowChild* child = nullptr;
  ASSERT_EQ(blocks.GetChild("owner", child), 1);
  EXPECT_EQ(blocks.GetChild("size", child), -1);
  ASSERT_EQ(blocks.GetChild("owner", child), 1);
  Signals s(blocks);
  ASSERT_EQ(list.ShareData(*child), 1);
  EXPECT_EQ(s.values, 1);  // the column shows other texts now
  EXPECT_EQ(child->sharedFrom(), &list);
  EXPECT_EQ(blocks.displayText(1, 0), "w_main.srw");
  EXPECT_EQ(blocks.displayText(2, 0), "0");
  EXPECT_EQ(blocks.dropDownRow(1, 0), 1);  // the list row of value 2
  EXPECT_EQ(blocks.dropDownRow(3, 0), 2);
  EXPECT_EQ(blocks.dropDownRow(2, 0), 0);  // no list row holds 0
  EXPECT_EQ(blocks.dropDownRow(1, 1), 0);  // no drop-down
  // The list in another order: the rows of the values move with it.
  list.SetSort("id A");
  list.Sort();
  EXPECT_EQ(blocks.dropDownRow(1, 0), 2);
  // New list rows show at once; the child empties only its own rows.
  EXPECT_EQ(child->Reset(), -1);
  list.SetItem(2, "label", QString("w_other.srw"));
  EXPECT_EQ(blocks.displayText(1, 0), "w_other.srw");
  EXPECT_GE(s.values, 2);
  list.ShareDataOff();
  EXPECT_EQ(child->sharedFrom(), nullptr);
  EXPECT_EQ(child->RowCount(), 0);
  EXPECT_EQ(blocks.displayText(1, 0), "2");
  EXPECT_EQ(child->Reset(), 1);
}

TEST_F(ReportTest, ADefinitionGivenAsDataShowsTheRowsHandedWithIt) {
  Report copy;
  ASSERT_EQ(report.RowsCopyTo(copy), -1);  // no definition yet
  ASSERT_EQ(copy.setDefinition(report.definition()), 1);
  EXPECT_EQ(copy.dataObject(), "t_items");
  EXPECT_EQ(copy.displayColumns().size(), report.displayColumns().size());
  ASSERT_EQ(report.RowsCopyTo(copy), 1);
  EXPECT_EQ(names(copy), names(report));
  // With rows: the report shows them; rows of other columns are refused.
  Report view;
  auto rows = std::make_shared<RowStore>(report.definition().columnTypes());
  rows->appendRow();
  ASSERT_EQ(view.setDefinition(report.definition(), rows), 1);
  EXPECT_EQ(view.RowCount(), 1);
  EXPECT_EQ(view.GetRow(), 1);
  auto wrong = std::make_shared<RowStore>(std::vector<std::pair<ColType, int>>{{ColType::Long, 0}});
  EXPECT_EQ(view.setDefinition(report.definition(), wrong), -1);
  EXPECT_EQ(view.RowCount(), 1);
}

}  // namespace
