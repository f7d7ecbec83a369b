// The engine on libraries made by the PowerBuilder product line itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/unv_library.h"
#include "engine/unv_rawdata_reader.h"
#include "tests/fixtures/real_data.h"

namespace {

// What one real library must yield. lib_start is the byte offset of the library header: 0 when the
// file opens with it, 23040 in the executable, where other bytes come first.
struct real_file {
  const char* name;
  size_t entries;
  int nodes;
  int32_t lib_start;
};

const real_file k_files[] = {
    {"pb60_pbexamfn.pbd", 19, 1, 0},     {"pb70_pfcapp.pbl", 3, 1, 0},
    {"pb60_pbexbm_p.exe", 14, 1, 23040}, {"pb80_peat.pbl", 88, 3, 0},
    {"pb60_tutor_pb.pbl", 8, 1, 0},
};

class RealData : public ::testing::TestWithParam<real_file> {
 protected:
  // The macro returns from SetUp on a skip or a fatal failure, and gtest then leaves out the test
  // body, so no test runs with an empty path_.
  void SetUp() override {
    VENDRAK_SKIP_WITHOUT_REAL_DATA();
    path_ = (fixtures::real_data_folder() / GetParam().name).string();
    lib_.uf_set_filename(path_);
  }
  std::string path_;
  unv_library lib_;
};

TEST_P(RealData, EntriesMatchTheirDataChains) {
  ASSERT_EQ(lib_.uf_load_library_dump_fast(nullptr), 1);
  const auto& rows = lib_.uf_get_libentries();
  EXPECT_EQ(rows.size(), GetParam().entries);
  EXPECT_EQ(lib_.uf_get_node().uf_get_count(), GetParam().nodes);
  std::set<std::string> names;
  for (const s_libentry& r : rows) {
    names.insert(r.s_objectname);
    EXPECT_EQ(r.i_blocks, 1) << r.s_objectname;
    EXPECT_GT(r.ul_offset, GetParam().lib_start) << r.s_objectname;
    EXPECT_TRUE(r.dt_node.has_value()) << r.s_objectname;
    EXPECT_TRUE(r.i_libversion == 400 || r.i_libversion == 500 || r.i_libversion == 600);
    EXPECT_EQ(r.s_comment.size(), static_cast<size_t>(r.i_comment_len)) << r.s_objectname;
    // Only PCode entries from version 500 on carry these times in their data; source entries and
    // older versions leave them empty.
    if (r.s_filetype == "PCode" && r.i_libversion >= 500) {
      ASSERT_TRUE(r.dt_modified.has_value()) << r.s_objectname;
      EXPECT_GE(r.dt_modified->year, 1990);
      EXPECT_LE(r.dt_modified->year, 2010);
    }
    std::string data;
    // A second reader follows the chain from the entry's first block, so the size in the entry is
    // checked against the bytes really stored.
    EXPECT_EQ(unv_rawdata_reader().uf_get_data(path_, r.ul_offset, data), 1) << r.s_objectname;
    EXPECT_EQ(data.size(), static_cast<size_t>(r.l_size)) << r.s_objectname;
  }
  EXPECT_EQ(names.size(), rows.size());
}

TEST_P(RealData, CrossReferenceAgreesWithTheDump) {
  ASSERT_EQ(lib_.uf_load_library_dump_fast(nullptr), 1);
  ASSERT_EQ(lib_.uf_load_library_xref(), 1);
  const auto& blocks = lib_.uf_get_xref_blocks();
  const auto& objects = lib_.uf_get_xref_objects();
  EXPECT_EQ(static_cast<int64_t>(blocks.size()), std::filesystem::file_size(path_) / 512);
  // Block number counted from 1: 23040 / 512 + 1 = 46, found at index 45.
  const int32_t h = GetParam().lib_start / 512 + 1;
  EXPECT_EQ(xref_block_tag(blocks.at(h - 1).c_blocktype), "HDR*");
  EXPECT_EQ(objects.at(0).s_objectname, "HDR*");
  // Every entry of the dump is in the object list, and owns its first block.
  std::set<std::string> listed;
  for (const auto& o : objects) listed.insert(o.s_objectname);
  for (const auto& r : lib_.uf_get_libentries()) {
    EXPECT_TRUE(listed.count(r.s_objectname)) << r.s_objectname;
    // The offset divided by 512 is an index from 0, but the owner counts objects from 1. An owner
    // below 1 has no object, so the test stops before the lookup.
    const int16_t owner = blocks.at(r.ul_offset / 512).i_object_idx;
    ASSERT_GE(owner, 1) << r.s_objectname;
    EXPECT_EQ(objects.at(owner - 1).s_objectname, r.s_objectname);
  }
  // No version-control records in these files.
  std::string vcs;
  EXPECT_EQ(lib_.uf_load_blocks_of_object_info(vcs), -1);
}

INSTANTIATE_TEST_SUITE_P(Files, RealData, ::testing::ValuesIn(k_files), [](const auto& info) {
  std::string n = info.param.name;
  // gtest takes only letters, digits and underscores in these names: pb80_peat.pbl becomes
  // pb80_peat_pbl.
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

}  // namespace
