// Loads on worker threads: sheets load their libraries on threads of their
// own, so two loads (of one library or of two) may run at once. Each must give
// the rows that it gives alone. The sanitizer run under ThreadSanitizer runs
// these too.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/unv_library.h"
#include "tests/engine/engine_test_util.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/row_text.h"

namespace {

using engine_test::temp_file;

// A library whose entries' times lie over twenty years, every one in another
// hour, half of them compiled objects with two times more.
std::string spread_library() {
  fixtures::LibraryBuilder b;
  for (int i = 0; i < 300; ++i) {
    fixtures::Entry e;
    const uint32_t t = 946684800u + static_cast<uint32_t>(i) * 2103840u;  // 2000 .. 2020
    e.time = t;
    e.name = "w_object_" + std::to_string(i) + (i % 2 ? ".win" : ".srw");
    e.data = i % 2 ? fixtures::pcode_object(t - 7200u * i, t + 3600u * i, "body") : "source";
    b.add_entry(std::move(e));
  }
  return b.build().bytes;
}

std::vector<std::string> dump_text(const std::string& path) {
  unv_library lib;
  lib.uf_set_filename(path);
  fixtures::collected_rows<s_libentry> rows;
  lib.uf_load_library_dump_fast(&rows);
  std::vector<std::string> out;
  for (const s_libentry& r : rows.rows) out.push_back(fixtures::row_text(r));
  return out;
}

std::vector<std::string> xref_text(const std::string& path) {
  unv_library lib;
  lib.uf_set_filename(path);
  lib.uf_load_library_xref();
  std::vector<std::string> out;
  for (const s_xref_block& r : lib.uf_get_xref_blocks()) out.push_back(fixtures::row_text(r));
  for (const s_xref_libentry& r : lib.uf_get_xref_objects()) out.push_back(fixtures::row_text(r));
  return out;
}

TEST(ConcurrentLoads, DumpsAndCrossReferencesAtOnceGiveTheRowsOfOneLoad) {
  const engine_test::scoped_zone zone;
  zone.use("Europe/Berlin");
  const temp_file f(spread_library());
  const std::vector<std::string> dump_alone = dump_text(f.path());
  const std::vector<std::string> xref_alone = xref_text(f.path());
  ASSERT_EQ(dump_alone.size(), 300u);
  // The times are local times of the zone: the first entry's stamp is
  // 2000-01-01 00:00:00 UTC, 01:00 in Berlin.
  EXPECT_NE(dump_alone[0].find("2000-01-01T01:00:00"), std::string::npos) << dump_alone[0];

  std::vector<int> differing(8, 0);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; ++k) {
    threads.emplace_back([&, k] {
      for (int round = 0; round < 4; ++round) {
        // Seven threads dump; one builds cross-references, which read the zone too.
        if (k == 7 ? xref_text(f.path()) != xref_alone : dump_text(f.path()) != dump_alone)
          ++differing[k];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int k = 0; k < 8; ++k) EXPECT_EQ(differing[k], 0) << "thread " << k;
}

// A grid reads the block rows it shares on the user-interface thread while a
// reload runs on a worker thread: the reload fills other memory and the rows
// read stay as they were; once the share is let go (before the next load
// starts), the load after it fills their memory again.
TEST(ConcurrentLoads, SharedRowsAreNeverWrittenWhileAReloadRuns) {
  const temp_file f(spread_library());
  unv_library lib;
  lib.uf_set_filename(f.path());
  ASSERT_EQ(lib.uf_load_library_xref(), 1);
  struct share : row_target<s_xref_block> {
    void reset() override {}
    void set_rows(const std::vector<s_xref_block>&) override {}
    void share_rows(std::shared_ptr<const std::vector<s_xref_block>> r) override {
      rows = std::move(r);
    }
    std::shared_ptr<const std::vector<s_xref_block>> rows;
  } grid;
  lib.uf_get_xref_data(&grid, nullptr);
  ASSERT_TRUE(grid.rows);
  std::vector<std::string> shown;
  for (const s_xref_block& r : *grid.rows) shown.push_back(fixtures::row_text(r));

  std::atomic<bool> loading{true};
  std::thread worker([&] {
    for (int round = 0; round < 5; ++round) lib.uf_load_library_xref();
    loading = false;
  });
  int differing = 0;
  while (loading)
    for (size_t i = 0; i < shown.size(); ++i)
      differing += fixtures::row_text((*grid.rows)[i]) != shown[i];
  worker.join();
  EXPECT_EQ(differing, 0);
  EXPECT_NE(lib.uf_get_xref_blocks().data(), grid.rows->data());

  // Let go, then a load on another thread: the same memory, filled again.
  const s_xref_block* memory = lib.uf_get_xref_blocks().data();
  grid.rows.reset();
  std::thread again([&] { lib.uf_load_library_xref(); });
  again.join();
  EXPECT_EQ(lib.uf_get_xref_blocks().data(), memory);
  EXPECT_EQ(lib.uf_get_xref_blocks().size(), shown.size());
}

TEST(ConcurrentLoads, OwnerTextsOfOneLibraryOnManyThreadsAtOnce) {
  // The first texts after a load make the owner runs: threads that ask at
  // once get the texts one thread gets alone.
  const temp_file f(spread_library());
  unv_library alone;
  alone.uf_set_filename(f.path());
  ASSERT_EQ(alone.uf_load_library_xref(), 1);
  const auto blocks = static_cast<int32_t>(alone.uf_get_xref_blocks().size());
  std::vector<std::string> expected;
  for (int32_t b = 1; b <= blocks; b += 7) expected.push_back(alone.uf_get_xref_info(b, 40, 256));
  for (int round = 0; round < 3; ++round) {
    unv_library shared;
    shared.uf_set_filename(f.path());
    ASSERT_EQ(shared.uf_load_library_xref(), 1);
    std::atomic<int> mismatches{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&] {
        // All of them ask for their first text together.
        ++ready;
        while (ready.load() < 8) std::this_thread::yield();
        size_t i = 0;
        for (int32_t b = 1; b <= blocks; b += 7, ++i)
          if (shared.uf_get_xref_info(b, 40, 256) != expected[i]) ++mismatches;
      });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mismatches, 0) << "round " << round;
  }
}

}  // namespace
