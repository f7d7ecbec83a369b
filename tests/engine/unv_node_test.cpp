/*
 * Checks how a unv_node turns buffers of entry records into rows, and file names into an object
 * type and a file kind. uf_first_block starts a buffer and uf_add_block extends it; the entries
 * are read only by a later uf_parse or uf_parse_xref. Rows from uf_parse stay in the node across
 * buffers until uf_reset.
 */
#include "engine/unv_node.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_util.h"

namespace {

TEST(UnvNode, ObjectTypeByExtension) {
  const char* cases[][3] = {
      {"app.sra", "Application", "Source"}, {"app.apl", "Application", "PCode"},
      {"app.pra", "Application", "Setup"},  {"d.srd", "Datawindow", "Source"},
      {"d.dwo", "Datawindow", "DWO"},       {"x.exe", "Executable", "Objectlist"},
      {"f.srf", "Function", "Source"},      {"f.fun", "Function", "PCode"},
      {"m.srm", "Menu", "Source"},          {"m.men", "Menu", "PCode"},
      {"q.srq", "Query", "Source"},         {"q.?", "Query", "PCode"},
      {"p.srp", "Pipeline", "Source"},      {"j.srj", "Project", "Source"},
      {"s.srs", "Structure", "Source"},     {"s.str", "Structure", "PCode"},
      {"u.sru", "Userobject", "Source"},    {"u.udo", "Userobject", "PCode"},
      {"w.srw", "Window", "Source"},        {"w.win", "Window", "PCode"},
      {"p.prp", "PRPInfo", "Setup"},        {"w.SRW", "Binary", "Binary"},
      {"w_main.", "Binary", "Binary"},      {"a.b.srw", "Window", "Source"},
      {"a.srw.bak", "Binary", "Binary"},    {"exe", "Executable", "Objectlist"},
      {"srw", "Window", "Source"},          {"", "Binary", "Binary"},
      {"icon.ico", "Binary", "Binary"},     {"?", "Query", "PCode"},
  };
  // The key is the text after the last dot, or the whole text if there is none, and case counts:
  // a.b.srw gives srw, while w.SRW falls to Binary.
  unv_node n;
  for (const auto& c : cases) {
    std::string_view type = "x", file = "y";
    n.uf_get_objecttypeinfo(c[0], type, file);
    EXPECT_EQ(type, c[1]) << c[0];
    EXPECT_EQ(file, c[2]) << c[0];
  }
}

TEST(UnvNode, EntryNextFollowsTheNameLength) {
  // An entry with name length 27 is followed by the next one 51 bytes later.
  std::string name(26, 'n');
  // The fixed part of an entry ends with the two-byte length at offset 22, so it takes 24 bytes,
  // and 24 + 27 = 51.
  std::string entries = engine_test::entry(name, 0) + engine_test::entry("b.srw", 0);
  ASSERT_EQ(entries.substr(51, 4), "ENT*");
  unv_node n;
  n.uf_first_block(engine_test::node(0, 0, 0, entries));
  std::vector<s_libentry> rows;
  EXPECT_EQ(n.uf_parse(rows), 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].s_objectname, name);
  EXPECT_EQ(rows[1].s_objectname, "b.srw");
  // Rows run on across node buffers and the reset empties them.
  n.uf_first_block(engine_test::node(0, 0, 0, engine_test::entry("c.srw", 0)));
  // The new buffer is not parsed yet, so the count is still 2. The next parse puts three rows into
  // a cleared vector because the node hands out its whole store.
  EXPECT_EQ(n.uf_get_count(), 2);
  rows.clear();
  n.uf_parse(rows);
  EXPECT_EQ(rows.size(), 3u);
  n.uf_reset();
  EXPECT_EQ(n.uf_get_count(), 0);
  EXPECT_EQ(n.uf_get_actual_node(), 0);
  rows.clear();
  n.uf_parse(rows);
  EXPECT_TRUE(rows.empty());
}

TEST(UnvNode, CrossReferenceNameLengthIsOneByte) {
  // Name length 0x0105: the dump takes 261 bytes, the cross-reference 5.
  std::string e = engine_test::entry("abcd", 4096);
  engine_test::put16(e, 22, 0x0105);
  std::string data = engine_test::node(0, 0, 0, e);
  unv_node n;
  n.uf_first_block(data.substr(0, 512));
  for (size_t off = 512; off < data.size(); off += 512) n.uf_add_block(data.substr(off, 512));
  // The header is already object 1, so the entry becomes object 2, and the returned 2 is the
  // length of the whole list. Block numbers are 1-based: 4096 / 512 + 1 = 9.
  std::vector<s_xref_libentry> objects{{1, "HDR*", 1}};
  EXPECT_EQ(n.uf_parse_xref(objects), 2);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[1].i_objectid, 2);
  EXPECT_EQ(objects[1].s_objectname, "abcd");
  EXPECT_EQ(objects[1].l_first_block, 9);
}

TEST(UnvNode, VersionAsANumber) {
  struct Case {
    const char* version;
    int16_t value;
  };
  // One non-digit inside the text voids it, so 06a0 gives 0 and not 6, but a leading blank is
  // accepted.
  const Case cases[] = {{"0600", 600}, {"0400", 400}, {"9999", 9999}, {"06a0", 0},
                        {"", 0},       {" 500", 500}, {"abcd", 0}};
  for (const Case& c : cases) {
    unv_node n;
    n.uf_first_block(
        engine_test::node(0, 0, 0, engine_test::entry("a.srw", 0, 0, 0, 0, c.version)));
    std::vector<s_libentry> rows;
    n.uf_parse(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].i_libversion, c.value) << c.version;
  }
}

}  // namespace
