// The entry dump: node walk, entries into rows, first data blocks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/unv_library.h"
#include "platform/file/file.h"
#include "platform/file/file_view.h"
#include "platform/timezone/timezone.h"
#include "tests/engine/engine_test_util.h"
#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"
#include "tests/fixtures/row_text.h"
#include "tests/fixtures/skip_unless.h"
#include "tests/support/page_cache.h"

namespace {

using engine_test::block;
using engine_test::dat_block;
using engine_test::dt;
using engine_test::entry;
using engine_test::node;
using engine_test::put32;
using engine_test::temp_file;

fixtures::Entry fx_entry(std::string name, std::string data, std::string comment,
                         std::string version = "0600") {
  fixtures::Entry e;
  e.name = std::move(name);
  e.data = std::move(data);
  e.comment = std::move(comment);
  e.version = std::move(version);
  return e;
}

class kept_rows : public row_target<s_libentry> {
 public:
  void reset() override {
    rows.clear();
    ++resets;
  }
  void set_rows(const std::vector<s_libentry>& r) override {
    rows = r;
    ++sets;
  }
  std::vector<s_libentry> rows;
  int resets = 0;
  int sets = 0;
};

struct dump_result {
  int16_t rc;
  std::vector<s_libentry> rows;
};

dump_result dump(const std::string& bytes) {
  temp_file f(bytes);
  unv_library lib;
  lib.uf_set_filename(f.path());
  kept_rows target;
  int16_t rc = lib.uf_load_library_dump_fast(&target);
  EXPECT_EQ(target.rows.size(), lib.uf_get_libentries().size());
  return {rc, target.rows};
}

std::vector<std::string> names(const std::vector<s_libentry>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.s_objectname);
  return out;
}

TEST(EntryDump, OneNodeOfSeventyEntriesInStoredOrder) {
  fixtures::LibraryBuilder b;
  std::vector<std::string> want;
  for (int i = 0; i < 70; ++i) {
    std::string name = "e" + std::to_string(100 + i) + ".srw";
    b.add_entry(name, "x");
    want.push_back(name);
  }
  b.entries_per_node(70);
  fixtures::Library lib = b.build();
  ASSERT_EQ(lib.nodes.size(), 1u);
  dump_result r = dump(lib.bytes);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(names(r.rows), want);
}

TEST(EntryDump, RowFields) {
  fixtures::LibraryBuilder b;
  fixtures::Entry e;
  e.name = "w_main.win";
  e.data = fixtures::pcode_object(1052946758, 1048987800, "body");
  e.time = 1052946758;
  b.add_entry(e);
  b.add_entry("w_main.srw", "forward", "the main window", "0600", 1048987800);
  fixtures::Library lib = b.build();
  dump_result r = dump(lib.bytes);
  ASSERT_EQ(r.rows.size(), 2u);
  const s_libentry& pcode = r.rows[0];
  EXPECT_EQ(pcode.s_objecttype, "Window");
  EXPECT_EQ(pcode.s_filetype, "PCode");
  EXPECT_EQ(pcode.s_objectname, "w_main.win");
  EXPECT_EQ(pcode.i_comment_len, 0);
  EXPECT_EQ(pcode.s_comment, "");
  EXPECT_EQ(pcode.dt_node, dt(2003, 5, 14, 21, 12, 38));  // TZ=UTC
  EXPECT_EQ(pcode.dt_modified, dt(2003, 5, 14, 21, 12, 38));
  EXPECT_EQ(pcode.dt_regenerate, dt(2003, 3, 30, 1, 30, 0));
  EXPECT_EQ(pcode.i_blocks, 1);
  EXPECT_EQ(pcode.l_size, static_cast<int32_t>(e.data.size()));
  EXPECT_EQ(static_cast<uint32_t>(pcode.ul_offset), lib.entries[0].first_block);
  EXPECT_EQ(pcode.i_libversion, 600);
  const s_libentry& source = r.rows[1];
  EXPECT_EQ(source.s_objecttype, "Window");
  EXPECT_EQ(source.s_filetype, "Source");
  EXPECT_EQ(source.i_comment_len, 15);
  EXPECT_EQ(source.s_comment, "the main window");
  EXPECT_FALSE(source.dt_modified.has_value());
  EXPECT_FALSE(source.dt_regenerate.has_value());
  EXPECT_EQ(source.l_size, 7 + 15);
}

TEST(EntryDump, OffsetAsEightHexDigits) {
  // A hand-made library whose entry names its first block at 1,525,248.
  std::string f = block("HDR*") + block("FRE*") + node(0, 0, 0, entry("a.srw", 1525248));
  f.resize(1525248, '\0');
  f += dat_block(0, 1, "x");
  dump_result r = dump(f);
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].ul_offset, 1525248);
  EXPECT_EQ(r.rows[0].s_offset, "00174600");
  EXPECT_EQ(r.rows[0].i_blocks, 1);
}

TEST(EntryDump, FirstBlockDetailsByVersionAndFileType) {
  struct Case {
    const char* name;
    const char* version;
    bool with_comment;
    bool comment_shown;
    bool times;
  };
  const Case cases[] = {
      {"a.win", "0600", false, false, true}, {"a.dwo", "0600", false, false, false},
      {"a.srw", "0600", true, true, false},  {"a.fun", "0500", false, false, true},
      {"a.srw", "0400", true, true, false},  {"a.win", "0400", false, false, false},
      {"a.srw", "0300", true, false, false}, {"a.win", "0300", false, false, false},
      {"a.win", "0700", false, false, true}, {"a.win", "06x0", false, false, false},
  };
  for (const Case& c : cases) {
    fixtures::LibraryBuilder b;
    b.add_entry(fx_entry(c.name, fixtures::pcode_object(1052946758, 1048987800),
                         c.with_comment ? "note" : "", c.version));
    dump_result r = dump(b.build().bytes);
    ASSERT_EQ(r.rows.size(), 1u);
    const s_libentry& row = r.rows[0];
    const std::string what = std::string(c.name) + " " + c.version;
    EXPECT_EQ(row.s_comment, c.comment_shown ? "note" : "") << what;
    EXPECT_EQ(row.dt_modified.has_value(), c.times) << what;
    EXPECT_EQ(row.dt_regenerate.has_value(), c.times) << what;
    EXPECT_EQ(row.i_blocks, 1) << what;
  }
}

TEST(EntryDump, PCodeEntryWithACommentTakesItsTimesFromTheObjectHeader) {
  // The object's header follows the comment; with a long comment it lies in
  // a later block of the chain.
  for (size_t len : {5u, 495u, 600u}) {
    fixtures::LibraryBuilder b;
    b.add_entry(
        fx_entry("a.win", fixtures::pcode_object(1052946758, 1048987800), std::string(len, 'c')));
    dump_result r = dump(b.build().bytes);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].dt_modified, dt(2003, 5, 14, 21, 12, 38)) << len;
    EXPECT_EQ(r.rows[0].dt_regenerate, dt(2003, 3, 30, 1, 30, 0)) << len;
  }
}

TEST(EntryDump, PCodeTimesAfterACommentInAFirstBlockCutByTheEndOfTheFile) {
  // The first data block is the last thing in the file and ends three bytes
  // into the times; its next offset names an earlier, whole block. The times
  // are not pieced together from the two blocks.
  std::string first = dat_block(4608, 502, "ccccc" + std::string(12, 'h') + "\x01\x02\x03");
  first.resize(10 + 5 + 12 + 3);
  std::string f = block("HDR*") + block("FRE*") + node(0, 0, 0, entry("a.win", 5120, 0, 0, 5)) +
                  std::string(512, '\0');
  f += dat_block(0, 502, std::string(502, 'x'));
  ASSERT_EQ(f.size(), 5120u);
  f += first;
  dump_result r = dump(f);
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].s_comment, "ccccc");
  EXPECT_EQ(r.rows[0].i_blocks, 1);
  EXPECT_FALSE(r.rows[0].dt_modified.has_value());
  EXPECT_FALSE(r.rows[0].dt_regenerate.has_value());
}

TEST(EntryDump, CommentLongerThanTheFirstBlockRunsOnIntoTheFollowingBytes) {
  // The comment reads on into the bytes that follow the first block in the
  // file (here the next block's head), as one read from the block would.
  std::string comment(600, 'k');
  std::string f = block("HDR*") + block("FRE*") + node(0, 0, 0, entry("a.srw", 4608, 610, 0, 600)) +
                  std::string(512, '\0');
  f += dat_block(5120, 502, comment.substr(0, 502));
  f += dat_block(0, 108, comment.substr(502) + "body");
  dump_result r = dump(f);
  ASSERT_EQ(r.rows.size(), 1u);
  std::string second = dat_block(0, 108, comment.substr(502) + "body");
  std::string want = comment.substr(0, 502) + second.substr(0, 98);
  want = want.substr(0, want.find('\0'));
  EXPECT_EQ(r.rows[0].s_comment, want);  // "DAT*", then the next offset's first byte (0)
  EXPECT_EQ(r.rows[0].s_comment, comment.substr(0, 502) + "DAT*");
}

TEST(EntryDump, CommentEndsAtItsFirstNulAndAtTheEndOfTheFile) {
  std::string f = block("HDR*") + block("FRE*") +
                  node(0, 0, 0, entry("a.srw", 4608, 10, 0, 10) + entry("b.srw", 5120, 0, 0, 900)) +
                  std::string(512, '\0');
  f += dat_block(0, 10, std::string("ab\0cdefghi", 10));
  std::string last = dat_block(0, 502, std::string(502, 'z'));
  f += last;
  dump_result r = dump(f);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].s_comment, "ab");
  EXPECT_EQ(r.rows[1].s_comment, std::string(502, 'z'));  // the file ends with the block
}

TEST(EntryDump, FirstBlockThatCannotBeReadGivesNoDetails) {
  const uint32_t good = 4608;
  std::string f = block("HDR*") + block("FRE*");
  std::string entries = entry("zero.win", 0, 0, 0, 3) + entry("notdat.win", good + 512, 0, 0, 3) +
                        entry("past.win", 1u << 24, 0, 0, 3) +
                        entry("negative.win", 0xFFFFF000u, 0, 0, 3) +
                        entry("ok.srw", good, 0, 0, 3);
  f += node(0, 0, 0, entries) + std::string(512, '\0');
  f += dat_block(0, 3, "abc");
  f += block("NOD*");  // not a data block
  dump_result r = dump(f);
  ASSERT_EQ(r.rows.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.rows[i].i_blocks, 0) << r.rows[i].s_objectname;
    EXPECT_EQ(r.rows[i].s_comment, "") << r.rows[i].s_objectname;
    EXPECT_FALSE(r.rows[i].dt_modified.has_value()) << r.rows[i].s_objectname;
  }
  EXPECT_EQ(r.rows[3].ul_offset, static_cast<int32_t>(0xFFFFF000u));
  EXPECT_EQ(r.rows[3].s_offset, "FFFFF000");
  EXPECT_EQ(r.rows[4].i_blocks, 1);
  EXPECT_EQ(r.rows[4].s_comment, "abc");
}

TEST(EntryDump, TreeInPreOrder) {
  // root (entries 0,1) with left child (2) whose left is (3), right child (4).
  fixtures::LibraryBuilder b;
  for (int i = 0; i < 5; ++i) b.add_entry("e" + std::to_string(i) + ".srs", "d");
  b.tree({{{0, 1}, 1, 3}, {{2}, 2, -1}, {{3}, -1, -1}, {{4}, -1, -1}});
  fixtures::Library lib = b.build();
  dump_result r = dump(lib.bytes);
  EXPECT_EQ(names(r.rows),
            (std::vector<std::string>{"e0.srs", "e1.srs", "e2.srs", "e3.srs", "e4.srs"}));
}

TEST(EntryDump, LoopsInTheTreeAreWalkedOnce) {
  fixtures::LibraryBuilder b;
  for (int i = 0; i < 3; ++i) b.add_entry("e" + std::to_string(i) + ".srs", "d");
  b.tree({{{0}, 1, 2}, {{1}, -1, -1}, {{2}, -1, -1}});
  fixtures::Library lib = b.build();
  std::string bytes = lib.bytes;
  fixtures::set_node_left(bytes, lib.nodes[1], lib.nodes[0]);   // left child -> root
  fixtures::set_node_right(bytes, lib.nodes[2], lib.nodes[2]);  // right child -> itself
  fixtures::set_node_left(bytes, lib.nodes[2], lib.nodes[1]);   // and -> a node already walked
  dump_result r = dump(bytes);
  EXPECT_EQ(names(r.rows), (std::vector<std::string>{"e0.srs", "e1.srs", "e2.srs"}));
}

TEST(EntryDump, DamagedNodesAreSkippedWithTheirSubtrees) {
  fixtures::LibraryBuilder b;
  for (int i = 0; i < 4; ++i) b.add_entry("e" + std::to_string(i) + ".srs", "d");
  b.tree({{{0}, 1, 3}, {{1}, 2, -1}, {{2}, -1, -1}, {{3}, -1, -1}});
  fixtures::Library lib = b.build();
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;
  };
  std::string bad_tag = lib.bytes;
  fixtures::set_tag(bad_tag, lib.nodes[1], "DAT*");
  std::string past_end = lib.bytes;
  fixtures::set_node_left(past_end, lib.nodes[0], 0x7FFFFF00u);
  std::string negative = lib.bytes;
  fixtures::set_node_left(negative, lib.nodes[0], 0x80000000u);  // read as negative: not followed
  std::string short_read = lib.bytes;
  fixtures::set_node_right(short_read, lib.nodes[0],
                           static_cast<uint32_t>(short_read.size() - 3000));
  const Case cases[] = {
      {"left child is no node", bad_tag, {"e0.srs", "e3.srs"}},
      {"left link past the end", past_end, {"e0.srs", "e3.srs"}},
      {"negative left link", negative, {"e0.srs", "e3.srs"}},
      {"right child less than a node before the end", short_read, {"e0.srs", "e1.srs", "e2.srs"}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(dump(c.bytes).rows), c.rows) << c.what;
}

TEST(EntryDump, EntryListRunsOnPastTheNode) {
  // Entries fill the node to its last byte: the list ends at the tag of the
  // block that follows. And entries may run on past the node's 3,072 bytes.
  std::string entries;
  int n = 0;
  while (entries.size() + 100 < 3040) entries += entry("n" + std::to_string(n++) + ".srs", 0);
  // The last entry's name makes the list end exactly at 3,072.
  const size_t left = 3040 - entries.size();
  entries += entry(std::string(left - 25, 'p'), 0);
  ASSERT_EQ(32 + entries.size(), 3072u);
  std::string full = block("HDR*") + block("FRE*") + node(0, 0, 0, entries) + block("DAT*");
  dump_result r = dump(full);
  EXPECT_EQ(r.rows.size(), static_cast<size_t>(n + 1));
  // The same node, followed by bytes that continue the list.
  std::string over = block("HDR*") + block("FRE*") + node(0, 0, 0, entries) + entry("more.srs", 0) +
                     entry("andmore.srs", 0);
  over.resize(over.size() + 600, '\0');
  r = dump(over);
  ASSERT_EQ(r.rows.size(), static_cast<size_t>(n + 3));
  EXPECT_EQ(r.rows.back().s_objectname, "andmore.srs");
}

TEST(EntryDump, EntryNameLengthIsUnsignedAndCutAtTheReadLimit) {
  // A name length of 65,535: the name runs to the end of what one read from
  // the node brings in (32,765 bytes), and the list ends there.
  std::string e = entry("big.srs", 0);
  engine_test::put16(e, 22, 65535);
  e.pop_back();  // no NUL: the name runs on into the bytes behind it
  std::string f = block("HDR*") + block("FRE*") + node(0, 0, 0, e + std::string(40000, 'n'));
  dump_result r = dump(f);
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].s_objectname.size(), 32765u - 32 - 24);
  EXPECT_EQ(r.rows[0].s_objectname.substr(0, 7), "big.srs");
  EXPECT_EQ(r.rows[0].s_objecttype, "Binary");
}

TEST(EntryDump, EntryCutByTheEndOfTheFile) {
  // The node is the last thing in the file and its list runs into its end.
  std::string e = entry("a.srs", 0) + std::string("ENT*0600\x01\x02", 10);
  std::string f = block("HDR*") + block("FRE*") + node(0, 0, 0, "");
  engine_test::put_bytes(f, 1024 + 3072 - 10 - 29, e);
  f.resize(1024 + 3072);
  // Entries are at the end; the list from offset 32 does not reach them.
  EXPECT_EQ(dump(f).rows.size(), 0u);
  std::string g = block("HDR*") + block("FRE*") + node(0, 0, 0, e);
  g.resize(1024 + 32 + 29 + 10);  // shorter than a node: the node is not read
  EXPECT_EQ(dump(g).rows.size(), 0u);
}

TEST(EntryDump, HostFileAndMissingLibrary) {
  fixtures::LibraryBuilder b;
  b.host_prefix(23040);
  b.add_entry("a.srw", "x");
  b.add_entry("b.win", fixtures::pcode_object(5, 6));
  dump_result r = dump(b.build().bytes);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(names(r.rows), (std::vector<std::string>{"a.srw", "b.win"}));
  // An EXE without a library: 1 and no rows.
  r = dump(std::string(8192, 'M'));
  EXPECT_EQ(r.rc, 1);
  EXPECT_TRUE(r.rows.empty());
  // No header and no trailer, but a node at 1024: the walk still starts there.
  std::string f = std::string(1024, 'M') + node(0, 0, 0, entry("x.srs", 0));
  r = dump(f);
  EXPECT_EQ(names(r.rows), std::vector<std::string>{"x.srs"});
}

TEST(EntryDump, FailuresLeaveTheTargetAndRowsAlone) {
  fixtures::LibraryBuilder b;
  b.add_entry("a.srw", "x");
  temp_file f(b.build().bytes);
  unv_library lib;
  kept_rows target;
  EXPECT_EQ(lib.uf_load_library_dump_fast(&target), -1);  // no name
  EXPECT_EQ(target.resets, 0);
  lib.uf_set_filename(f.path());
  ASSERT_EQ(lib.uf_load_library_dump_fast(&target), 1);
  EXPECT_EQ(target.resets, 1);
  EXPECT_EQ(target.sets, 1);
  lib.uf_set_filename(f.dir() + "/gone.pbl");
  EXPECT_EQ(lib.uf_load_library_dump_fast(&target), -1);
  EXPECT_EQ(target.rows.size(), 1u);
  EXPECT_EQ(lib.uf_get_libentries().size(), 1u);
  // Negative library start: -1, the target keeps its rows, the reader's are gone.
  std::string neg = std::string(1024, 'M') + block("TRL*");
  put32(neg, 1024 + 4, 0x80000000u);
  temp_file g(neg);
  lib.uf_set_filename(g.path());
  EXPECT_EQ(lib.uf_load_library_dump_fast(&target), -1);
  EXPECT_EQ(target.rows.size(), 1u);
  EXPECT_TRUE(lib.uf_get_libentries().empty());
  // A library without entries resets the target and sets no rows.
  temp_file h(block("HDR*") + block("FRE*") + node(0, 0, 0, ""));
  lib.uf_set_filename(h.path());
  EXPECT_EQ(lib.uf_load_library_dump_fast(&target), 1);
  EXPECT_TRUE(target.rows.empty());
  EXPECT_EQ(target.sets, 1);
  EXPECT_EQ(lib.uf_load_library_dump_fast(nullptr), 1);
}

TEST(EntryDump, ReadsOnlyNodesAndTheHeadsOfFirstBlocks) {
  fixtures::LibraryBuilder b;
  for (int i = 0; i < 20; ++i)
    b.add_entry("e" + std::to_string(i) + ".srw", std::string(5000, 'd'), i < 2 ? "note" : "");
  fixtures::Library lib = b.build();
  temp_file f(lib.bytes);
  unv_library l;
  l.uf_set_filename(f.path());
  platform::file_reset_stats();
  ASSERT_EQ(l.uf_load_library_dump_fast(nullptr), 1);
  // The header block (a PBL: no trailer is looked for), the node a block at
  // a time as far as its entry list reaches (662 bytes), the head of each
  // first data block (tag to the times at 22 and 26) and two comments.
  EXPECT_EQ(platform::file_stats().bytes, 512 + 2 * 512 + 20 * 30 + 2 * 4);
  // The node's buffer holds its entry list and takes no room besides.
  ASSERT_EQ(l.uf_get_node().uf_get_count(), 1);
  EXPECT_EQ(l.uf_get_node().uf_get_node_buffer(1).size(), 662u);
  EXPECT_EQ(l.uf_get_node().uf_get_node_buffer(1).capacity(), 662u);
}

TEST(EntryDump, LoadsOfAFileNotInMemoryReadItInLargePieces) {
  VENDRAK_SKIP_UNLESS(page_cache::drops_pages(), "the system keeps every file's pages in memory");
  // A library of about 7 MB whose nodes and first blocks lie all over it,
  // dropped from memory as on the first open of the day: each load reads the
  // file in with large reads first (not a page fault at a time, each one
  // waiting for the disk) and gives the rows it gives from memory.
  fixtures::LibraryBuilder b;
  for (int i = 0; i < 300; ++i)
    b.add_entry(
        fx_entry("e" + std::to_string(1000 + i) + (i % 2 ? ".win" : ".srw"),
                 fixtures::pcode_object(1052946758u + i, 1048987800u + i,
                                        std::string(22000, static_cast<char>('a' + i % 26))),
                 i % 3 ? "" : "note " + std::to_string(i)));
  b.entries_per_node(20);
  temp_file f(b.build().bytes);
  const int64_t size = platform::file_length(f.path());
  unv_library lib;
  lib.uf_set_filename(f.path());
  auto rows_of = [&lib](bool dump) {
    std::string text;
    if (dump) {
      EXPECT_EQ(lib.uf_load_library_dump_fast(nullptr), 1);
      for (const s_libentry& r : lib.uf_get_libentries()) text += fixtures::row_text(r) + "\n";
    } else {
      EXPECT_EQ(lib.uf_load_library_xref(), 1);
      for (const s_xref_block& r : lib.uf_get_xref_blocks()) text += fixtures::row_text(r) + "\n";
      for (const s_xref_libentry& r : lib.uf_get_xref_objects())
        text += fixtures::row_text(r) + "\n";
    }
    return text;
  };
  for (bool dump : {true, false}) {
    const std::string from_memory = rows_of(dump);
    ASSERT_EQ(page_cache::drop(f.path()), 0);
    platform::file_reset_stats();
    EXPECT_EQ(rows_of(dump), from_memory) << dump;
    const platform::file_read_stats reads = platform::file_stats();
    // Besides the library's start, reads of far more than a page brought
    // the file in (the system reads ahead of them on its own), and all of
    // it is in memory now.
    EXPECT_GE(reads.calls, 2) << dump;
    EXPECT_LE(reads.calls, 2 + size / (int64_t{64} << 10)) << dump;
    EXPECT_GE(reads.bytes, platform::file_view::k_piece) << dump;
    EXPECT_EQ(page_cache::resident(f.path()), 1.0) << dump;
  }
}

TEST(EntryDump, CommentsTogetherTakeNoMoreThanTheFile) {
  // A comment as the count of its leading 'k's and the rest: "30000k",
  // "4608k [cut]", "[cut]".
  auto shape = [](const std::string& c) {
    const size_t ks = std::min(c.find_first_not_of('k'), c.size());
    return (ks ? std::to_string(ks) + "k" : "") + c.substr(ks);
  };
  // Sixty entries name one data block with a 30,000-byte comment: the first
  // gets all of it, the second what is left of the file's size, the others
  // only the mark of the cut.
  std::string entries;
  for (int i = 0; i < 60; ++i) entries += entry("c" + std::to_string(i), 4096, 0, 0, 30000);
  std::string f = block("HDR*") + block("FRE*") + node(0, 0, 0, entries) +
                  dat_block(0, 502, std::string(502, 'k')) + std::string(30000, 'k');
  dump_result r = dump(f);
  ASSERT_EQ(r.rows.size(), 60u);
  EXPECT_EQ(shape(r.rows[0].s_comment), "30000k");
  EXPECT_EQ(shape(r.rows[1].s_comment), std::to_string(f.size() - 30000) + "k [cut]");
  for (size_t i = 2; i < r.rows.size(); ++i) EXPECT_EQ(r.rows[i].s_comment, "[cut]") << i;
  for (const s_libentry& row : r.rows) EXPECT_EQ(row.i_blocks, 1);
  // An empty comment after the cut is still empty.
  std::string g = block("HDR*") + block("FRE*") +
                  node(0, 0, 0,
                       entry("long", 4096, 0, 0, 9000) + entry("long2", 4096, 0, 0, 9000) +
                           entry("empty", 13824, 0, 0, 5)) +
                  dat_block(0, 502, std::string(502, 'k'));
  g.resize(13824, 'k');
  g += dat_block(0, 5, std::string(5, '\0'));
  r = dump(g);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(shape(r.rows[0].s_comment), "9000k");
  EXPECT_EQ(shape(r.rows[1].s_comment), std::to_string(g.size() - 9000) + "k [cut]");
  EXPECT_EQ(r.rows[2].s_comment, "");
}

TEST(EntryDump, NodesInsideTheEntriesOfAnotherNodeAreNotListedAgain) {
  // Node X holds 40 entries; inside the name of each lies the head of a
  // node Y_k whose entry list would be the rest of X's list, and Y_k's left
  // link names Y_k+1. Walked one by one, they would list 40 + 39 + ... + 1
  // rows from 2.5 KB of entries. Each entry is listed once, whether X or
  // the first Y comes first in the walk.
  constexpr int n = 40;
  auto hosted = [](uint32_t x) {
    std::string list;
    for (int k = 0; k < n; ++k) {
      const uint32_t at = x + 32 + 64 * k;                         // entry k; its node lies at +32
      std::string e = entry("e_" + std::to_string(10000 + k), 0);  // 7 characters and NUL
      engine_test::put16(e, 22, 40);
      std::string y = "NOD*";
      put32(y, 4, k + 1 < n ? at + 64 + 32 : 0);
      y.resize(32, 'f');
      list += e + y;
    }
    return list;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string x_first = block("HDR*") + block("FRE*") + node(0, 0, 0, hosted(1024));
  put32(x_first, 1024 + 4, 1024 + 32 + 32);  // X's left: Y_0
  std::string y_first = block("HDR*") + block("FRE*") + node(1024 + 3072 + 32 + 32, 0, 4096, "") +
                        node(0, 0, 0, hosted(4096));
  const Case cases[] = {{"X first", x_first}, {"Y first", y_first}};
  for (const Case& c : cases) {
    std::string f = c.bytes;
    f.resize(f.size() + 3072, '\0');
    dump_result r = dump(f);
    std::vector<std::string> listed = names(r.rows);
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> want;
    for (int k = 0; k < n; ++k) want.push_back("e_" + std::to_string(10000 + k));
    EXPECT_EQ(listed, want) << c.what;
  }
}

TEST(EntryDump, ChainWalksForPCodeTimesReadEachBlockOnce) {
  // Forty PCode entries whose times lie in the 20th block of one chain,
  // after a long comment: all with the same first block, or each with a
  // first block of its own that leads into the chain. Every block is read
  // once, and each entry gets the times. Without a file view, every piece
  // read is a system call.
  constexpr int n = 40, m = 20;
  constexpr uint32_t chain = 4096 + n * 512;  // the shared chain's first block
  for (bool own_first_blocks : {false, true}) {
    std::string f = block("HDR*") + block("FRE*");
    std::string entries;
    const uint32_t comment_len = 502 * (own_first_blocks ? m : m - 1) + 100;
    for (int i = 0; i < n; ++i)
      entries += entry("p" + std::to_string(i) + ".win", own_first_blocks ? 4096 + 512 * i : chain,
                       0, 0, static_cast<uint16_t>(comment_len));
    f += node(0, 0, 0, entries);
    for (int i = 0; i < n; ++i) f += dat_block(chain, 502, std::string(502, 'c'));
    for (int b = 0; b < m; ++b) f += dat_block(b + 1 < m ? chain + 512 * (b + 1) : 0, 502);
    put32(f, chain + 512 * (m - 1) + 10 + 112, 1052946758);
    put32(f, chain + 512 * (m - 1) + 10 + 116, 1048987800);
    temp_file file(f);
    unv_library lib;
    lib.uf_set_filename(file.path());
    platform::file_view_testing::set_disabled(true);
    platform::file_reset_stats();
    ASSERT_EQ(lib.uf_load_library_dump_fast(nullptr), 1);
    const int64_t calls = platform::file_stats().calls;
    platform::file_view_testing::set_disabled(false);
    const auto& rows = lib.uf_get_libentries();
    ASSERT_EQ(rows.size(), static_cast<size_t>(n));
    for (const s_libentry& row : rows) {
      EXPECT_EQ(row.dt_modified, dt(2003, 5, 14, 21, 12, 38)) << row.s_objectname;
      EXPECT_EQ(row.dt_regenerate, dt(2003, 3, 30, 1, 30, 0)) << row.s_objectname;
    }
    // The header, the node, at most the head and the comment of each first
    // block, each block of the chain and the times.
    EXPECT_LE(calls, 1 + 3 + 2 * n + m + 1) << own_first_blocks;
  }
}

TEST(EntryDump, ChosenTimeZoneReachesTheRows) {
  s_time_zone_information z;
  z.bias = -60;
  z.daylight_bias = -60;
  z.daylight_date = s_systemtime{0, 3, 0, 5, 2, 0, 0, 0};
  z.standard_date = s_systemtime{0, 10, 0, 5, 3, 0, 0, 0};
  platform::timezone_testing::set_zone(z);
  fixtures::LibraryBuilder b;
  b.add_entry("a.srw", "x", "", "0600", 1052946758);
  dump_result r = dump(b.build().bytes);
  platform::timezone_testing::set_zone(std::nullopt);
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].dt_node, dt(2003, 5, 14, 23, 12, 38));
}

}  // namespace
