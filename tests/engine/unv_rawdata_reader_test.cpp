/*
 * Checks how a reader follows a chain of 512-byte blocks and appends their payloads to the
 * caller's string. In a block the next offset stands at byte 4, the used count at byte 8 and up to
 * 502 bytes of data from byte 10. The result is 1 at the end of the chain, -1 for a start offset
 * of zero or less, -2 for a repeated block and -3 when a block can't be read in full. Data
 * gathered before an error stays in the string.
 */
#include "engine/unv_rawdata_reader.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_util.h"

namespace {

using engine_test::block;
using engine_test::dat_block;
using engine_test::put16;
using engine_test::temp_file;

std::string pattern(size_t n, char c) {
  return std::string(n, c);
}

TEST(UnvRawdataReader, ResultCodes) {
  // Blocks: 0 header, 1 chain a -> 2 -> end, 3 loops to itself, 4 -> past
  // the end, 5 has a used count of 600 and a negative next offset.
  std::string file = block("HDR*");
  file += dat_block(1024, 450, pattern(502, 'a'));
  file += dat_block(0, 10, pattern(502, 'b'));
  file += dat_block(1536, 7, pattern(502, 'c'));
  file += dat_block(999999, 5, pattern(502, 'd'));
  file += dat_block(0x80000000u, 600, pattern(502, 'e'));
  temp_file f(file);
  struct Case {
    const char* what;
    int32_t offset;
    int16_t result;
    std::string data;
  };
  // A negative offset means two things: as a start it gives -1, as a next offset it ends the chain
  // with 1. The used count of 600 is cut to the 502 bytes that a block holds.
  const Case cases[] = {
      {"chain of two", 512, 1, pattern(450, 'a') + pattern(10, 'b')},
      {"one block", 1024, 1, pattern(10, 'b')},
      {"loop to itself", 1536, -2, pattern(7, 'c')},
      {"next past the end", 2048, -3, pattern(5, 'd')},
      {"used 600, negative next", 2560, 1, pattern(502, 'e')},
      {"offset 0", 0, -1, ""},
      {"negative offset", -512, -1, ""},
      {"start past the end", 100000, -3, ""},
      {"block cut by the end", static_cast<int32_t>(file.size()) - 100, -3, ""},
  };
  // One reader serves all cases, so the blocks it has visited must not carry over: offset 1024 is
  // read in the first case and again in the second, which still gives 1.
  unv_rawdata_reader r;
  for (const Case& c : cases) {
    std::string data = "keep";
    EXPECT_EQ(r.uf_get_data(f.path(), c.offset, data), c.result) << c.what;
    EXPECT_EQ(data, "keep" + c.data) << c.what;
  }
  std::string data;
  EXPECT_EQ(r.uf_get_data(f.dir() + "/missing", 512, data), -3);
}

TEST(UnvRawdataReader, TagsAreNotTestedAndUsedZeroAppendsNothing) {
  std::string b1 = block("XYZ*");
  engine_test::put32(b1, 4, 1024);
  put16(b1, 8, 0);
  std::string b2 = block("NOD*");
  put16(b2, 8, 3);
  engine_test::put_bytes(b2, 10, "xyz");
  temp_file f(block("HDR*") + b1 + b2);
  std::string data;
  EXPECT_EQ(unv_rawdata_reader().uf_get_data(f.path(), 512, data), 1);
  EXPECT_EQ(data, "xyz");
}

TEST(UnvRawdataReader, UsedCountAbove32767FillsTheBlock) {
  // Read as a signed 16-bit number, 40000 would be -25536 and append nothing.
  temp_file f(block("HDR*") + dat_block(0, 40000, pattern(502, 'q')));
  std::string data;
  EXPECT_EQ(unv_rawdata_reader().uf_get_data(f.path(), 512, data), 1);
  EXPECT_EQ(data, pattern(502, 'q'));
}

TEST(UnvRawdataReader, LongerLoopEndsAtTheRepeatedBlock) {
  // 1 -> 2 -> 3 -> 1
  std::string file =
      block("HDR*") + dat_block(1024, 1, "x") + dat_block(1536, 1, "y") + dat_block(512, 1, "z");
  temp_file f(file);
  std::string data;
  EXPECT_EQ(unv_rawdata_reader().uf_get_data(f.path(), 512, data), -2);
  EXPECT_EQ(data, "xyz");
}

TEST(UnvRawdataReader, ChainOfOverlappingBlocksEnds) {
  // Every block names the offset one byte further on: all distinct, never
  // repeated, but far more blocks than the file can hold side by side.
  std::string file(4096, '\0');
  for (uint32_t off = 1; off + 512 <= file.size(); ++off)
    engine_test::put32(file, off + 4, off + 1);
  // The writes overlap; what counts is that every offset leads on.
  temp_file f(file);
  std::string data;
  int16_t rc = unv_rawdata_reader().uf_get_data(f.path(), 1, data);
  EXPECT_TRUE(rc == -2 || rc == -3);
  // The 4096 bytes hold eight blocks side by side; the limit of ten full payloads, 5020 bytes,
  // lies just above that.
  EXPECT_LE(data.size(), 502u * 10);
}

}  // namespace
