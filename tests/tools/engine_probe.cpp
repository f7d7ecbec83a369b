// engine_probe: runs the engine's loads on one library file and prints what
// they return, as plain text (row forms of tests/fixtures/row_text.h).
//
//   engine_probe [--dump] [--xref] [--vcs] [--chains] [--chain OFFSET]... [--info BLOCK SIZE]...
//   FILE
//
// Without a section option it prints the entry dump, the cross-reference and
// the version-control records. Sections:
//   == entry dump: result R, N rows                 the rows of uf_load_library_dump_fast
//   == cross-reference objects: result R, N rows    uf_load_library_xref, uf_get_xref_data
//   == cross-reference blocks: N rows
//   == version-control records: result R, B bytes, N rows
//   == data chains of the entries: N rows           name, offset, result, length of each entry's
//   chain
//   == data chain at OFFSET: result R, length L
//   == owners of BLOCK+SIZE: "TEXT"                 uf_get_xref_info
// Date-times are local times of the process's zone (TZ=UTC gives UTC).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/unv_library.h"
#include "engine/unv_library_info.h"
#include "engine/unv_rawdata_reader.h"
#include "tests/fixtures/row_text.h"

namespace {

template <class Row>
void print_rows(const std::vector<Row>& rows) {
  std::printf("%s\n", fixtures::header_text(static_cast<const Row*>(nullptr)).c_str());
  for (const Row& r : rows) std::printf("%s\n", fixtures::row_text(r).c_str());
}

int usage() {
  std::fprintf(stderr,
               "usage: engine_probe [--dump] [--xref] [--vcs] [--chains] [--chain OFFSET]... "
               "[--info BLOCK SIZE]... FILE\n");
  return 2;
}

bool to_long(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 0);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  bool dump = false, xref = false, vcs = false, chains = false;
  std::vector<int32_t> chain_offsets;
  std::vector<std::pair<int32_t, int16_t>> infos;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    long long v = 0, w = 0;
    if (a == "--dump") {
      dump = true;
    } else if (a == "--xref") {
      xref = true;
    } else if (a == "--vcs") {
      vcs = true;
    } else if (a == "--chains") {
      chains = true;
    } else if (a == "--chain" && i + 1 < argc && to_long(argv[i + 1], v)) {
      chain_offsets.push_back(static_cast<int32_t>(v));
      ++i;
    } else if (a == "--info" && i + 2 < argc && to_long(argv[i + 1], v) &&
               to_long(argv[i + 2], w)) {
      infos.emplace_back(static_cast<int32_t>(v), static_cast<int16_t>(w));
      i += 2;
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      return usage();
    }
  }
  if (file.empty()) return usage();
  if (!dump && !xref && !vcs && !chains && chain_offsets.empty() && infos.empty())
    dump = xref = vcs = true;

  unv_library lib;
  lib.uf_set_filename(file);

  if (dump || chains) {
    fixtures::collected_rows<s_libentry> grid;
    int result = lib.uf_load_library_dump_fast(&grid);
    if (dump) {
      std::printf("== entry dump: result %d, %zu rows\n", result, lib.uf_get_libentries().size());
      print_rows(lib.uf_get_libentries());
      std::printf("\n");
    }
    if (chains) {
      std::printf("== data chains of the entries: %zu rows\n", lib.uf_get_libentries().size());
      std::printf("s_objectname\tul_offset\tresult\tlength\n");
      for (const s_libentry& e : lib.uf_get_libentries()) {
        std::string data;
        int r = unv_rawdata_reader().uf_get_data(file, e.ul_offset, data);
        std::printf("%s\t%d\t%d\t%zu\n", fixtures::escaped(e.s_objectname).c_str(), e.ul_offset, r,
                    data.size());
      }
      std::printf("\n");
    }
  }

  if (xref || !infos.empty()) {
    int result = lib.uf_load_library_xref();
    fixtures::collected_rows<s_xref_block> blocks;
    fixtures::collected_rows<s_xref_libentry> objects;
    lib.uf_get_xref_data(&blocks, &objects);
    if (xref) {
      std::printf("== cross-reference objects: result %d, %zu rows\n", result,
                  lib.uf_get_xref_objects().size());
      print_rows(lib.uf_get_xref_objects());
      std::printf("\n== cross-reference blocks: %zu rows\n", lib.uf_get_xref_blocks().size());
      print_rows(lib.uf_get_xref_blocks());
      std::printf("\n");
    }
    for (auto [block, size] : infos) {
      std::string text = lib.uf_get_xref_info(block, size);
      std::printf("== owners of %d+%d: \"%s\"\n", block, size, fixtures::escaped(text).c_str());
    }
    if (!infos.empty()) std::printf("\n");
  }

  if (vcs) {
    std::string blob;
    int result = lib.uf_load_blocks_of_object_info(blob);
    std::vector<s_object_info> records;
    if (result == 1) unv_library_info().uf_parse(blob, records);
    std::printf("== version-control records: result %d, %zu bytes, %zu rows\n", result, blob.size(),
                records.size());
    print_rows(records);
    std::printf("\n");
  }

  for (int32_t offset : chain_offsets) {
    std::string data;
    int result = unv_rawdata_reader().uf_get_data(file, offset, data);
    std::printf("== data chain at %d: result %d, length %zu\n", offset, result, data.size());
  }
  return 0;
}
