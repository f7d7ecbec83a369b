#include "platform/file/file_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file/file.h"
#include "tests/fixtures/skip_unless.h"
#include "tests/support/page_cache.h"

namespace {

using namespace platform;

class FileViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vendrak_view_XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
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
  // i * 7 alone would repeat after 256 bytes. With i / 251 added, byte 0 is 0 but byte 256 is
  // 1793, cut to 1, so a copy from the wrong window shows.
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
  // got is the count to come back: a copy stops at the end of the file, so 512 bytes asked for 100
  // before it give 100.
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
  // Five blocks too many are asked for. 9 MiB hold 18432 whole blocks, and the 300 bytes behind
  // them do not count as one.
  EXPECT_EQ(v.copy_heads(0, 512, blocks + 5, heads.data()), blocks);
  for (int64_t k = 0; k < blocks; k += 997)
    EXPECT_EQ(heads.substr(k * 16, 16), content.substr(k * 512, 16)) << k;
  file_close(f);
}

TEST_F(FileViewTest, FileNotInMemoryIsReadInWithLargeReadsBeforeItIsCopiedFrom) {
  VENDRAK_SKIP_UNLESS(page_cache::drops_pages(), "the system keeps every file's pages in memory");
  // Four pieces; the file's pages are dropped from memory. The first copy,
  // in the second piece, starts the reads of the file from that piece to its
  // end (in large reads, not a page fault at a time); a copy behind them
  // waits for them; a piece before them is read in whole before its copy. A
  // file in memory is copied from without a read, and of one that lacks a
  // few pages only the piece that lacks them is read in.
  constexpr int64_t piece = file_view::k_piece;
  const int64_t size = 4 * piece;
  const std::string content = numbered(static_cast<size_t>(size));
  write(content);
  ASSERT_EQ(page_cache::drop(path_), 0);
  int16_t f = file_open_read(path_);
  file_view v;
  ASSERT_TRUE(v.open(f));
  char buf[512];
  file_reset_stats();
  struct Case {
    int64_t offset;
    int64_t read_by_now;  // bytes read in (besides the copies) once the copy is done
  };
  const Case cases[] = {
      {piece + 1000, 0},           // the reads start at the piece
      {size - 512, size - piece},  // waits for them to reach the end
      {1000, size},                // before them: the piece is read in
      {piece - 512, size},         // in the piece just read in
  };
  int64_t copied = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(v.copy(c.offset, buf, 512), 512) << c.offset;
    copied += 512;
    EXPECT_EQ(std::string(buf, 512), content.substr(static_cast<size_t>(c.offset), 512))
        << c.offset;
    if (c.read_by_now > 0) {
      EXPECT_EQ(file_stats().bytes - copied, c.read_by_now) << c.offset;
    }
  }
  EXPECT_LE(file_stats().calls, size / (int64_t{64} << 10));  // large reads
  EXPECT_EQ(page_cache::resident(path_), 1.0);
  file_close(f);
  // A file in memory is copied from without a read.
  f = file_open_read(path_);
  file_view w;
  ASSERT_TRUE(w.open(f));
  file_reset_stats();
  for (int64_t at : {int64_t{0}, piece + 1000, size - 512}) ASSERT_EQ(w.copy(at, buf, 512), 512);
  std::string heads(64 * 16, '\0');
  EXPECT_EQ(w.copy_heads(piece + 512, 512, 64, heads.data()), 64);
  EXPECT_EQ(heads.substr(63 * 16, 16), content.substr(piece + 64 * 512, 16));
  EXPECT_EQ(file_stats().calls, 0);
  file_close(f);
  // A piece that lacks only a few pages is read in alone: the rest of the
  // file is in memory, so no reads of all of it start.
  ASSERT_EQ(page_cache::read_all_but(path_, 2 * piece + 8192, 65536), 0);
  ASSERT_EQ(page_cache::resident(path_, 0, 2 * piece), 1.0);
  f = file_open_read(path_);
  file_view gaps;
  ASSERT_TRUE(gaps.open(f));
  file_reset_stats();
  ASSERT_EQ(gaps.copy(2 * piece + 8192, buf, 512), 512);
  EXPECT_EQ(std::string(buf, 512), content.substr(2 * piece + 8192, 512));
  EXPECT_EQ(file_stats().bytes, piece + 512);
  ASSERT_EQ(gaps.copy(size - 512, buf, 512), 512);
  EXPECT_EQ(file_stats().bytes, piece + 1024);
  file_close(f);
}

TEST_F(FileViewTest, ReadsOfAFileNotInMemoryKeepTheirDescriptorFromOtherPrograms) {
  VENDRAK_SKIP_UNLESS(page_cache::drops_pages(), "the system keeps every file's pages in memory");
  // A program started while a load reads a file not in memory (the entry
  // export runs one) inherits none of the descriptors open on the file.
  write(numbered(static_cast<size_t>(2 * file_view::k_piece)));
  ASSERT_EQ(page_cache::drop(path_), 0);
  int16_t f = file_open_read(path_);
  file_view v;
  ASSERT_TRUE(v.open(f));
  char buf[512];
  ASSERT_EQ(v.copy(1000, buf, 512), 512);  // starts the reads of the file
  const std::filesystem::path file = std::filesystem::canonical(path_);
  int on_file = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error) != file) continue;
    ++on_file;
    const int flags = fcntl(std::stoi(fd.path().filename().string()), F_GETFD);
    EXPECT_TRUE(flags >= 0 && (flags & FD_CLOEXEC)) << fd.path();
  }
  EXPECT_EQ(on_file, 2);  // the file number's and the reads' own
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

TEST_F(FileViewTest, FileThatShrinksWhileItIsReadInGivesMinusOne) {
  VENDRAK_SKIP_UNLESS(!kThreadSanitizer && page_cache::drops_pages(),
                      "the SIGBUS guard cannot run under ThreadSanitizer, or the system keeps "
                      "every file's pages in memory");
  // The reads of a file not in memory end where the file now ends, and the
  // copies behind them fail: no wait for bytes that never come.
  write(numbered(4 << 20));
  ASSERT_EQ(page_cache::drop(path_), 0);
  int16_t f = file_open_read(path_);
  file_view v;
  ASSERT_TRUE(v.open(f));
  ASSERT_EQ(truncate(path_.c_str(), 4096), 0);
  char buf[512];
  EXPECT_EQ(v.copy(3 << 20, buf, 512), -1);
  EXPECT_EQ(v.copy(0, buf, 512), 512);
  file_close(f);
}

TEST_F(FileViewTest, WhatCannotBeViewed) {
  file_view v;
  EXPECT_FALSE(v.open(-1));
  write("");
  int16_t f = file_open_read(path_);
  EXPECT_FALSE(v.open(f));  // empty
  char c;
  // After the refused opens a copy gives 0, as past the end, not -1.
  EXPECT_EQ(v.copy(0, &c, 1), 0);
  file_close(f);
  int16_t w = file_open_write(dir_ + "/w", file_write_mode::replace);
  EXPECT_FALSE(v.open(w));  // open for writing
  file_close(w);
}

}  // namespace
