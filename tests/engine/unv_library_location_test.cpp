// Where the library starts in its file.
#include <gtest/gtest.h>

#include "engine/unv_library.h"
#include "platform/file/file.h"
#include "tests/engine/engine_test_util.h"
#include "tests/fixtures/damage.h"
#include "tests/fixtures/library_builder.h"

namespace {

using engine_test::block;
using engine_test::put32;
using engine_test::temp_file;

struct location {
  int16_t result;
  int32_t start;
};

// Runs uf_load_lib_offset on `bytes` with a start variable that holds `initial`.
location locate(const std::string& bytes, int32_t initial = 0) {
  temp_file f(bytes);
  unv_library lib;
  int16_t file = platform::file_open_read(f.path());
  EXPECT_GE(file, 1);
  int32_t start = initial;
  std::string data;
  int16_t rc = lib.uf_load_lib_offset(file, start, data);
  platform::file_close(file);
  return {rc, start};
}

std::string trailer(uint32_t start) {
  std::string t = block("TRL*");
  put32(t, 4, start);
  return t;
}

TEST(LibraryLocation, Cases) {
  const std::string host(1024, 'M');
  struct Case {
    const char* what;
    std::string bytes;
    int16_t result;
    int32_t start;
  };
  const Case cases[] = {
      {"PBL", block("HDR*") + block("FRE*"), 1, 7},  // start left as the caller set it
      {"exactly 512 bytes of header", block("HDR*"), 1, 7},
      {"511 bytes", block("HDR*").substr(0, 511), -1, 7},
      {"empty file", "", -1, 7},
      {"host file", host + block("HDR*") + trailer(1024), 1, 1024},
      {"no header, no trailer", host + block("XXX*"), -1, 7},
      {"trailer past the end", host + block("HDR*") + trailer(1u << 20), -1, 1 << 20},
      {"trailer 511 bytes before the end", host + trailer(1024 + 1), -1, 1025},
      {"trailer names a block that is no header", host + block("DAT*") + trailer(512), 1, 512},
      {"trailer offset 2^31: negative", host + trailer(0x80000000u), -1, INT32_MIN},
      {"trailer offset 0xFFFFFE00", host + trailer(0xFFFFFE00u), -1, -512},
      {"trailer names itself", host + trailer(1024), 1, 1024},
  };
  for (const Case& c : cases) {
    location got = locate(c.bytes, 7);
    // A start found by the trailer replaces the caller's value.
    EXPECT_EQ(got.result, c.result) << c.what;
    EXPECT_EQ(got.start, c.start) << c.what;
  }
}

TEST(LibraryLocation, AppendedLibraryPointersCountInTheHostFile) {
  fixtures::LibraryBuilder b;
  b.host_prefix(1521152);
  b.add_entry("w_main.srw", "forward");
  fixtures::Library lib = b.build();
  location got = locate(lib.bytes);
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.start, 1521152);
  EXPECT_EQ(lib.root_node(), 1522176u);
}

TEST(LibraryFilename, IsKeptUnchanged) {
  unv_library lib;
  EXPECT_EQ(lib.uf_get_filename(), "");
  EXPECT_EQ(lib.uf_set_filename("  C:\\Some Where\\X.PBL "), 1);
  EXPECT_EQ(lib.uf_get_filename(), "  C:\\Some Where\\X.PBL ");
}

}  // namespace
