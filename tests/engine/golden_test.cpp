// The engine on real libraries made by the PowerBuilder product line
// (tests/fixtures/real_data.h: absent on most machines, the tests skip then).
//
// GoldenProbeOutput runs tests/tools/engine_probe on each file and compares
// its whole output with tests/engine/golden/FILE.txt; those files were
// checked by hand against the bytes of the libraries. To see a difference,
// the output of a failing run is kept in the build folder (golden-actual/).
// To write a golden file after a deliberate change (and check it again):
//   TZ=UTC build/tests/tools/engine_probe --dump --xref --vcs --chains FILE >
//   tests/engine/golden/NAME.txt
//
// ReadmeFacts checks the facts the folder's README states, through the
// engine directly.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/unv_library.h"
#include "engine/unv_library_info.h"
#include "engine/unv_rawdata_reader.h"
#include "tests/fixtures/real_data.h"
#include "tests/fixtures/row_text.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(VENDRAK_SOURCE_DIR) / "tests" / "engine" / "golden";
const fs::path kProbe = fs::path(VENDRAK_BINARY_DIR) / "tests" / "tools" / "engine_probe";

struct RealFile {
  const char* name;
  size_t entries;
  int nodes;
  std::set<int> versions;
  int32_t lib_start;
};

const RealFile kFiles[] = {
    {"pb60_pbexamfn.pbd", 19, 1, {600}, 0},     {"pb70_pfcapp.pbl", 3, 1, {600}, 0},
    {"pb60_pbexbm_p.exe", 14, 1, {600}, 23040}, {"pb80_peat.pbl", 88, 3, {400, 500, 600}, 0},
    {"pb60_tutor_pb.pbl", 8, 1, {400}, 0},
};

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string run_probe(const fs::path& file) {
  std::string cmd =
      "\"" + kProbe.string() + "\" --dump --xref --vcs --chains \"" + file.string() + "\"";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = ::pclose(p);
  EXPECT_EQ(status, 0) << cmd;
  return out;
}

class RealDataLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    VENDRAK_SKIP_WITHOUT_REAL_DATA();
    ::setenv("TZ", "UTC", 1);
  }
  const fs::path folder_ = fixtures::real_data_folder();
};

TEST_F(RealDataLibraries, GoldenProbeOutput) {
  ASSERT_TRUE(fs::exists(kProbe)) << kProbe;
  for (const RealFile& f : kFiles) {
    SCOPED_TRACE(f.name);
    const fs::path file = folder_ / f.name;
    const std::string want = read_file(kGolden / (std::string(f.name) + ".txt"));
    ASSERT_FALSE(want.empty()) << "no golden file for " << f.name;
    const std::string have = run_probe(file);
    if (have == want) continue;
    std::istringstream a(have), b(want);
    std::string la, lb;
    int line = 0;
    while (true) {
      ++line;
      bool ga = static_cast<bool>(std::getline(a, la)), gb = static_cast<bool>(std::getline(b, lb));
      if (!ga && !gb) break;
      if (!ga || !gb || la != lb) {
        ADD_FAILURE() << "line " << line << "\n  probe:  " << (ga ? la : "<end>")
                      << "\n  golden: " << (gb ? lb : "<end>");
        break;
      }
    }
    fs::path keep = fs::path(VENDRAK_BINARY_DIR) / "golden-actual";
    fs::create_directories(keep);
    std::ofstream(keep / (std::string(f.name) + ".txt"), std::ios::binary) << have;
  }
}

TEST_F(RealDataLibraries, ReadmeFacts) {
  for (const RealFile& f : kFiles) {
    SCOPED_TRACE(f.name);
    const fs::path file = folder_ / f.name;
    unv_library lib;
    lib.uf_set_filename(file.string());
    fixtures::collected_rows<s_libentry> grid;
    ASSERT_EQ(lib.uf_load_library_dump_fast(&grid), 1);
    EXPECT_EQ(grid.rows.size(), f.entries);
    std::set<int> versions;
    for (const s_libentry& e : grid.rows) {
      versions.insert(e.i_libversion);
      EXPECT_EQ(e.i_blocks, 1) << e.s_objectname;
      std::string data;
      EXPECT_EQ(unv_rawdata_reader().uf_get_data(file.string(), e.ul_offset, data), 1);
      EXPECT_EQ(data.size(), static_cast<size_t>(e.l_size)) << e.s_objectname;
    }
    EXPECT_EQ(versions, f.versions);

    ASSERT_EQ(lib.uf_load_library_xref(), 1);
    const auto& blocks = lib.uf_get_xref_blocks();
    EXPECT_EQ(blocks.size(), fs::file_size(file) / 512);
    int nodes = 0;
    for (const s_xref_block& b : blocks) nodes += xref_block_tag(b.c_blocktype) == "NOD*";
    EXPECT_EQ(nodes, f.nodes);
    EXPECT_EQ(lib.uf_get_xref_objects().size(), f.entries + (f.lib_start ? 4 : 3));
    const int32_t header = f.lib_start / 512 + 1;
    ASSERT_GE(blocks.size(), static_cast<size_t>(header + 2));
    EXPECT_EQ(xref_block_tag(blocks[header - 1].c_blocktype), "HDR*");
    EXPECT_EQ(xref_block_tag(blocks[header].c_blocktype), "FRE*");
    EXPECT_EQ(xref_block_tag(blocks[header + 1].c_blocktype), "NOD*");
    EXPECT_EQ(lib.uf_get_xref_info(header, 3), "HDR*; FRE*; NOD*");
    if (f.lib_start) {
      EXPECT_EQ(xref_block_tag(blocks.back().c_blocktype), "TRL*");
      EXPECT_EQ(blocks.back().l_next_block2, header);
      EXPECT_EQ(lib.uf_get_xref_info(header - 2, 4), "; HDR*; FRE*");
    }

    std::string vcs;
    EXPECT_EQ(lib.uf_load_blocks_of_object_info(vcs), -1);
  }
}

// The sample library the repository ships loads as make_sample lays it out:
// 43 entries in three nodes, the root's entries first, and three
// version-control records.
TEST(SampleLibrary, LoadsWhole) {
  const std::string file = (fs::path(VENDRAK_SOURCE_DIR) / "samples" / "sample.pbl").string();
  unv_library lib;
  lib.uf_set_filename(file);
  fixtures::collected_rows<s_libentry> grid;
  ASSERT_EQ(lib.uf_load_library_dump_fast(&grid), 1);
  ASSERT_EQ(grid.rows.size(), 43u);
  EXPECT_EQ(grid.rows.front().s_objectname, "m_frame.men");
  std::set<std::string> kinds;
  for (const s_libentry& e : grid.rows) {
    kinds.insert(std::string(e.s_objecttype) + "/" + std::string(e.s_filetype));
    EXPECT_TRUE(e.dt_node) << e.s_objectname;
    EXPECT_EQ(e.dt_modified.has_value(), e.s_filetype == "PCode") << e.s_objectname;
  }
  EXPECT_GE(kinds.size(), 14u);
  ASSERT_EQ(lib.uf_load_library_xref(), 1);
  int nodes = 0;
  for (const s_xref_block& b : lib.uf_get_xref_blocks())
    nodes += xref_block_tag(b.c_blocktype) == "NOD*";
  EXPECT_EQ(nodes, 3);
  std::string vcs;
  ASSERT_EQ(lib.uf_load_blocks_of_object_info(vcs), 1);
  std::vector<s_object_info> records;
  unv_library_info().uf_parse(vcs, records);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].s_username, "bernd");
}

}  // namespace
