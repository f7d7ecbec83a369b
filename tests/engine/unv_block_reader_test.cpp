#include "engine/unv_block_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/engine/engine_test_util.h"

namespace {

using engine_test::temp_file;

// A file of `blocks` blocks whose block k is filled with the byte 'a' + k.
std::string numbered(int blocks, int extra = 0) {
  std::string s;
  for (int k = 0; k < blocks; ++k) s += std::string(512, static_cast<char>('a' + k));
  s += std::string(static_cast<size_t>(extra), '#');
  return s;
}

TEST(UnvBlockReader, ReadsBlocksWithinTheFileOnly) {
  temp_file f(numbered(3, 100));  // 1,636 bytes
  unv_block_reader r;
  r.uf_set_filename(f.path());
  struct Case {
    int32_t offset;
    size_t size;
    char first;
  };
  const Case cases[] = {
      {0, 512, 'a'},
      {512, 512, 'b'},
      {700, 512, 'b'},         // any offset, not only block starts
      {1636 - 512, 512, 'c'},  // exactly 512 before the end
      {1636 - 511, 0, 0},
      {1636, 0, 0},
      {1637, 0, 0},  // short, at the end, past it
      {-1, 0, 0},
      {INT32_MIN, 0, 0},
      {INT32_MAX, 0, 0},
  };
  for (const Case& c : cases) {
    std::string b = r.uf_read_block(c.offset);
    EXPECT_EQ(b.size(), c.size) << c.offset;
    if (c.size) {
      EXPECT_EQ(b[0], c.first) << c.offset;
    }
  }
  // The block that starts at 700 ends in the next block.
  std::string b = r.uf_read_block(700);
  EXPECT_EQ(b[511], 'c');
  // Going backwards works from wherever the last read left the file.
  EXPECT_EQ(r.uf_read_block(0)[0], 'a');
}

TEST(UnvBlockReader, WithoutANameOrFileItRetriesTheOpen) {
  unv_block_reader r;
  EXPECT_TRUE(r.uf_read_block(0).empty());
  EXPECT_LT(r.uf_get_filenum(), 1);
  temp_file f;
  const std::string later = f.dir() + "/later.pbl";
  r.uf_set_filename(later);
  EXPECT_TRUE(r.uf_read_block(0).empty());
  EXPECT_LT(r.uf_get_filenum(), 1);
  FILE* out = fopen(later.c_str(), "wb");
  fwrite(numbered(1).data(), 1, 512, out);
  fclose(out);
  EXPECT_EQ(r.uf_read_block(0).size(), 512u);
  EXPECT_GE(r.uf_get_filenum(), 1);
}

TEST(UnvBlockReader, TheSameNameKeepsTheFileOpenAnotherNameClosesIt) {
  temp_file a(numbered(2), "a.pbl");
  temp_file b(numbered(4), "b.pbl");
  unv_block_reader r;
  r.uf_set_filename(a.path());
  EXPECT_EQ(r.uf_get_filename(), a.path());
  ASSERT_EQ(r.uf_read_block(512)[0], 'b');
  const int16_t open = r.uf_get_filenum();
  // The file stays open: even once it is gone its blocks can be read.
  unlink(a.path().c_str());
  r.uf_set_filename(a.path());
  EXPECT_EQ(r.uf_get_filenum(), open);
  EXPECT_EQ(r.uf_read_block(0)[0], 'a');
  r.uf_set_filename(b.path());
  EXPECT_LT(r.uf_get_filenum(), 1);
  EXPECT_EQ(r.uf_get_filename(), b.path());
  EXPECT_EQ(r.uf_read_block(1536)[0], 'd');
  // Case counts in the name.
  std::string upper = b.path();
  upper.back() = 'L';
  r.uf_set_filename(upper);
  EXPECT_TRUE(r.uf_read_block(0).empty());
}

TEST(UnvBlockReader, LengthIsTakenWhenTheFileIsOpened) {
  temp_file f(numbered(2));
  unv_block_reader r;
  r.uf_set_filename(f.path());
  ASSERT_EQ(r.uf_read_block(0).size(), 512u);
  f.write(numbered(4));  // grows while open: offsets past the old length are refused
  EXPECT_TRUE(r.uf_read_block(1536).empty());
  EXPECT_EQ(r.uf_read_block(512)[0], 'b');
}

}  // namespace
