#include "platform/file/file_view.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file/file.h"
#include "tests/fixtures/skip_unless.h"

namespace {

using namespace platform;

class FileViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vendrak_view_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/f.bin";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
  std::string dir_, path_;
};

// Bytes whose value tells their offset.
std::string numbered(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
  return s;
}

TEST_F(FileViewTest, CopiesPiecesAcrossWindows) {
  const std::string content = numbered((size_t{9} << 20) + 300);  // more than two windows
  write(content);
  int16_t f = file_open_read(path_);
  file_view v(int64_t{4} << 20);
  ASSERT_TRUE(v.open(f));
  EXPECT_EQ(v.size(), static_cast<int64_t>(content.size()));
  std::string buf(200000, '\0');
  struct Case {
    int64_t offset, n, got;
  };
  const Case cases[] = {
      {0, 512, 512},
      {(int64_t{4} << 20) - 100, 512, 512},       // across a window's end
      {(int64_t{4} << 20) - 10, 150000, 150000},  // longer than the window's margin
      {static_cast<int64_t>(content.size()) - 100, 512, 100},
      {static_cast<int64_t>(content.size()), 512, 0},
      {-1, 10, 0},
      {12, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(v.copy(c.offset, buf.data(), c.n), c.got) << c.offset;
    if (c.got > 0) {
      EXPECT_EQ(buf.substr(0, c.got), content.substr(c.offset, c.got)) << c.offset;
    }
  }
  // Heads of blocks: 16 bytes of each whole 512-byte block.
  const int64_t blocks = static_cast<int64_t>(content.size() / 512);
  std::string heads(blocks * 16, '\0');
  EXPECT_EQ(v.copy_heads(0, 512, blocks + 5, heads.data()), blocks);
  for (int64_t k = 0; k < blocks; k += 997)
    EXPECT_EQ(heads.substr(k * 16, 16), content.substr(k * 512, 16)) << k;
  file_close(f);
}

// ThreadSanitizer copies inside its own runtime and takes the SIGBUS of the
// vanished pages there, before the guard can.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif

TEST_F(FileViewTest, FileThatShrinksUnderTheViewGivesMinusOne) {
  VENDRAK_SKIP_UNLESS(!kThreadSanitizer, "the SIGBUS guard cannot run under ThreadSanitizer");
  write(numbered(1 << 20));
  int16_t f = file_open_read(path_);
  file_view v;
  ASSERT_TRUE(v.open(f));
  char buf[512];
  ASSERT_EQ(v.copy(0, buf, 512), 512);
  ASSERT_EQ(truncate(path_.c_str(), 4096), 0);
  EXPECT_EQ(v.copy(1 << 19, buf, 512), -1);
  std::string heads(2048 * 16, '\0');
  EXPECT_EQ(v.copy_heads(0, 512, 2048, heads.data()), -1);
  EXPECT_EQ(v.copy(0, buf, 512), 512);  // what is still there can be read
  file_close(f);
}

TEST_F(FileViewTest, WhatCannotBeViewed) {
  file_view v;
  EXPECT_FALSE(v.open(-1));
  write("");
  int16_t f = file_open_read(path_);
  EXPECT_FALSE(v.open(f));  // empty
  char c;
  EXPECT_EQ(v.copy(0, &c, 1), 0);
  file_close(f);
  int16_t w = file_open_write(dir_ + "/w", file_write_mode::replace);
  EXPECT_FALSE(v.open(w));  // open for writing
  file_close(w);
}

}  // namespace
