// What the entry-dump and cross-reference grids hold for the real libraries
// made by the product line (tests/fixtures/real_data.h: absent on most
// machines, the tests skip then): every cell of every row, compared with
// tests/views/golden/FILE.txt. Those files pin the grids' contents as the
// engine's rows reach them through the row binding (the engine's own rows
// are pinned by tests/engine/golden).
//
// Each line is one row, its data columns in definition order separated by
// tabs: texts as the grid holds them (non-ASCII characters as \u{XXXX}),
// numbers in decimal, date-times as ISO text in UTC (empty for null); the
// cross-reference's column "objectid" is followed by what its drop-down
// shows. To write the files after a deliberate change (and check them
// again): VENDRAK_WRITE_GOLDEN=1 with the test run alone.

#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/unv_library.h"
#include "tests/fixtures/real_data.h"
#include "tests/support/gui_test.h"
#include "views/udw_pbl_dump.h"
#include "views/udw_pbl_xref.h"

namespace {

namespace fs = std::filesystem;
using report::ColType;

const fs::path kGolden = fs::path(VENDRAK_SOURCE_DIR) / "tests" / "views" / "golden";

std::string plain(const QString& text) {
  std::string out;
  for (const QChar c : text) {
    if (c.unicode() == '\\') {
      out += "\\\\";
    } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
      out += static_cast<char>(c.unicode());
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u{%04X}", c.unicode());
      out += buf;
    }
  }
  return out;
}

// Every row of `grid` as described above; `dropdown` names the column whose
// drop-down text follows its value.
std::string grid_text(const report::Report& grid, const QString& dropdown = {}) {
  const auto& columns = grid.definition().columns;
  std::string out;
  for (const auto& c : columns) out += plain(c.name) + (&c == &columns.back() ? "\n" : "\t");
  int shown = -1;  // display position of the drop-down column
  for (size_t d = 0; d < grid.displayColumns().size(); ++d)
    if (grid.displayColumns()[d].data_column >= 0 &&
        columns[static_cast<size_t>(grid.displayColumns()[d].data_column)].name == dropdown)
      shown = static_cast<int>(d);
  for (long r = 1; r <= grid.RowCount(); ++r) {
    for (size_t c = 0; c < columns.size(); ++c) {
      const QString& name = columns[c].name;
      if (c > 0) out += '\t';
      switch (columns[c].type) {
        case ColType::Char:
          out += plain(grid.GetItemString(r, name));
          break;
        case ColType::DateTime:
          if (const auto dt = grid.GetItemDateTime(r, name)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", dt->year, dt->month,
                          dt->day, dt->hour, dt->minute, dt->second);
            out += buf;
          }
          break;
        default:
          if (const auto v = grid.GetItemNumber(r, name))
            out += std::to_string(static_cast<long long>(*v));
          break;
      }
      if (name == dropdown && shown >= 0) out += " " + plain(grid.displayText(r, shown));
    }
    out += '\n';
  }
  return out;
}

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class RealDataGrids : public ::testing::Test {
 protected:
  void SetUp() override {
    VENDRAK_SKIP_WITHOUT_REAL_DATA();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};

TEST_F(RealDataGrids, EveryCellOfBothGridsIsAsPinned) {
  const bool write = std::getenv("VENDRAK_WRITE_GOLDEN") != nullptr;
  for (const char* name : fixtures::kRealLibraries) {
    const fs::path file = fixtures::real_data_folder() / name;
    auto library = std::make_shared<unv_library>();
    library->uf_set_filename(file.string());
    udw_pbl_dump dump;
    dump.uf_set_library(library);
    dump.ue_reload();
    udw_pbl_xref xref;
    xref.uf_set_library(library);
    xref.ue_reload();
    const std::string text = "== entry dump\n" + grid_text(dump.report()) +
                             "\n== cross-reference\n" +
                             grid_text(xref.report(), QStringLiteral("objectid")) +
                             "\n== objects\n" + grid_text(xref.inv_lib_xref_objectid());
    const fs::path golden = kGolden / (std::string(name) + ".txt");
    if (write) {
      fs::create_directories(kGolden);
      std::ofstream(golden, std::ios::binary) << text;
      continue;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_TRUE(text == read_file(golden)) << file << " differs from " << golden;
  }
}

}  // namespace
