#include "platform/file/file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace platform;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vendrak_file_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string make(const std::string& name, const std::string& content) {
    std::string p = dir_ + "/" + name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  std::string dir_;
};

TEST_F(FileTest, OpenFailsWithMinusOne) {
  EXPECT_EQ(file_open_read(dir_ + "/missing"), -1);
  EXPECT_EQ(file_open_read(""), -1);
  EXPECT_EQ(file_open_read(dir_), -1);  // a folder
  // A FIFO without a writer would block an open for reading: it is refused
  // at once, as is a device.
  const std::string fifo = dir_ + "/pipe.pbl";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(file_open_read(fifo), -1);
  EXPECT_EQ(file_open_read("/dev/null"), -1);
  EXPECT_EQ(file_open_write(dir_, file_write_mode::replace), -1);
}

TEST_F(FileTest, StreamReadsAreCappedAndReportTheEnd) {
  const std::string content(70000, 'x');
  int16_t f = file_open_read(make("big", content));
  ASSERT_GE(f, 1);
  std::string data;
  EXPECT_EQ(file_read(f, data), 32765);
  EXPECT_EQ(data.size(), 32765u);
  EXPECT_EQ(file_read(f, data), 32765);
  EXPECT_EQ(file_read(f, data), 70000 - 2 * 32765);
  EXPECT_EQ(file_read(f, data), k_read_end);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(file_seek(f, 10, seek_from::beginning), 10);
  EXPECT_EQ(file_read(f, data, 512), 512);
  EXPECT_EQ(file_read(f, data, 100000), 32765);  // a larger request is capped too
  EXPECT_EQ(file_close(f), 1);
  EXPECT_EQ(file_close(f), -1);
  EXPECT_EQ(file_read(f, data), -1);
}

TEST_F(FileTest, SeekReportsThePositionReached) {
  int16_t f = file_open_read(make("ten", "0123456789"));
  ASSERT_GE(f, 1);
  std::string data;
  EXPECT_EQ(file_seek(f, 4, seek_from::beginning), 4);
  EXPECT_EQ(file_seek(f, 2, seek_from::current), 6);
  EXPECT_EQ(file_read(f, data, 2), 2);
  EXPECT_EQ(data, "67");
  EXPECT_EQ(file_seek(f, 0, seek_from::current), 8);
  EXPECT_EQ(file_seek(f, -3, seek_from::end), 7);
  EXPECT_EQ(file_seek(f, -20, seek_from::current), -1);  // before the start: refused
  EXPECT_EQ(file_seek(f, 0, seek_from::current), 7);     // and the position stays
  EXPECT_EQ(file_seek(f, 100, seek_from::beginning), 100);
  EXPECT_EQ(file_read(f, data), k_read_end);
  EXPECT_EQ(file_seek(f, INT64_MAX, seek_from::current), -1);
  EXPECT_EQ(file_seek(-1, 0, seek_from::beginning), -1);
  file_close(f);
}

TEST_F(FileTest, BulkReadAndStatistics) {
  const std::string content(100000, 'y');
  int16_t f = file_open_read(make("bulk", content));
  std::string buf(200000, '\0');
  file_reset_stats();
  EXPECT_EQ(file_read_bulk(f, buf.data(), 65536), 65536);
  EXPECT_EQ(file_read_bulk(f, buf.data(), 65536), 100000 - 65536);
  EXPECT_EQ(file_read_bulk(f, buf.data(), 65536), 0);
  EXPECT_EQ(file_stats().bytes, 100000);
  file_close(f);
}

TEST_F(FileTest, WriteReplaceAndAppend) {
  const std::string p = dir_ + "/out.txt";
  int16_t f = file_open_write(p, file_write_mode::replace);
  ASSERT_GE(f, 1);
  EXPECT_EQ(file_write(f, "hello"), 5);
  // A second writer is refused while the first holds the file.
  EXPECT_EQ(file_open_write(p, file_write_mode::append), -1);
  std::string data;
  EXPECT_EQ(file_read(f, data), -1);  // not open for reading
  file_close(f);
  f = file_open_write(p, file_write_mode::append);
  EXPECT_EQ(file_write(f, std::string(40000, 'z')), 32765);
  file_close(f);
  EXPECT_EQ(file_length(p), 5 + 32765);
  f = file_open_write(p, file_write_mode::replace);
  EXPECT_EQ(file_write(f, "ab"), 2);
  file_close(f);
  EXPECT_EQ(file_length(p), 2);
  int16_t r = file_open_read(p);
  EXPECT_EQ(file_write(r, "x"), -1);  // not open for writing
  file_close(r);
}

TEST_F(FileTest, LengthExistsDelete) {
  const std::string p = make("f", "abc");
  EXPECT_EQ(file_length(p), 3);
  EXPECT_EQ(file_length(dir_ + "/none"), -1);
  EXPECT_TRUE(file_exists(p));
  EXPECT_TRUE(file_exists(dir_));  // folders count
  EXPECT_FALSE(file_exists(dir_ + "/none"));
  EXPECT_FALSE(file_delete(dir_));  // never a folder
  EXPECT_TRUE(file_delete(p));
  EXPECT_FALSE(file_exists(p));
  EXPECT_FALSE(file_delete(p));
}

TEST_F(FileTest, FileNumbersAreReused) {
  const std::string p = make("f", "abc");
  int16_t a = file_open_read(p);
  int16_t b = file_open_read(p);
  EXPECT_GE(a, 1);
  EXPECT_NE(a, b);
  file_close(a);
  EXPECT_EQ(file_open_read(p), a);
  file_close(a);
  file_close(b);
}

// Two threads, each reading a file of its own: the read of the first stops
// inside its system call's turn until the second has read, which it can only
// when reads of different files do not wait for one another (it gives up
// after ten seconds, and the test fails instead of hanging).
std::atomic<int16_t> g_waiting_file{0};
std::atomic<bool> g_waiting{false};
std::atomic<bool> g_other_read{false};

void wait_for_other_read(int16_t filenum) {
  if (filenum != g_waiting_file.load()) {
    g_other_read = true;
    return;
  }
  g_waiting = true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!g_other_read && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(FileTest, ReadsOfTwoFilesRunAtOnce) {
  const int16_t a = file_open_read(make("a", std::string(1000, 'a')));
  const int16_t b = file_open_read(make("b", std::string(2000, 'b')));
  ASSERT_GE(a, 1);
  ASSERT_GE(b, 1);
  g_waiting_file = a;
  file_testing::set_before_read(wait_for_other_read);
  int32_t read_a = 0, read_b = 0;
  bool b_came_first = false;
  std::thread first([&] {
    std::string data;
    read_a = file_read(a, data);
    b_came_first = g_other_read;
  });
  std::thread second([&] {
    while (!g_waiting) std::this_thread::yield();
    std::string data;
    read_b = file_read(b, data);
  });
  first.join();
  second.join();
  file_testing::set_before_read(nullptr);
  EXPECT_TRUE(b_came_first);
  EXPECT_EQ(read_a, 1000);
  EXPECT_EQ(read_b, 2000);
  EXPECT_EQ(file_close(a), 1);
  EXPECT_EQ(file_close(b), 1);
}

}  // namespace
