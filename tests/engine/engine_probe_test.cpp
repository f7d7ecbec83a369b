// engine_probe on a fixture host file: its sections and options, so that the
// golden files of the real libraries rest on a tool whose output is known.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fixtures/library_builder.h"

namespace {

namespace fs = std::filesystem;

// The build passes its output folder in VENDRAK_BINARY_DIR, and the probe must be built before
// this test runs.
const fs::path kProbe = fs::path(VENDRAK_BINARY_DIR) / "tests" / "tools" / "engine_probe";

// Runs the probe through the shell, with its error output joined to the standard output so that
// messages can be matched too. If no process can be started, the result is empty and `status`
// stays as it was.
std::string run(const std::string& args, int* status = nullptr) {
  std::string cmd = "\"" + kProbe.string() + "\" " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int s = ::pclose(p);
  // Only a normal exit has an exit code; a probe ended by a signal gives -1.
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

TEST(EngineProbe, PrintsEverySectionOfAFixture) {
  ASSERT_TRUE(fs::exists(kProbe)) << kProbe;
  ::setenv("TZ", "UTC", 1);
  fixtures::LibraryBuilder b;
  b.host_prefix(1024);
  b.add_entry("w_main.srw", std::string(700, 's'), "main", "0600", 946684800);  // 2000-01-01
  fixtures::Entry pc;
  pc.name = "w_main.win";
  // The three times are one hour apart, 01:00 and 02:00 in the object and 03:00 in the entry, so a
  // swapped column would show in the output.
  pc.data = fixtures::pcode_object(946688400, 946692000);
  pc.time = 946695600;
  b.add_entry(pc);
  const fs::path file =
      fs::temp_directory_path() / ("vendrak_probe_test_" + std::to_string(::getpid()) + ".exe");
  fixtures::Library lib = b.write(file.string());
  const uint32_t first = lib.entries[0].first_block;
  // Block ids count from 1. The prefix of 1,024 bytes takes blocks 1 and 2, so the header is block
  // 3.
  const int h = 1024 / 512 + 1;

  const std::string out =
      run("--dump --xref --vcs --chain " + std::to_string(first) + " --chain 99999999 --info " +
          std::to_string(h) + " 3 \"" + file.string() + "\"");
  // The length of 704 is the comment's 4 bytes plus the 700 of the source, since the comment is
  // stored ahead of the data.
  const std::string entry0 =
      "Window\tSource\tw_main.srw\t4\tmain\t2000-01-01T00:00:00\t\t\t1\t704\t" +
      std::to_string(first) + "\t";
  const std::string entry1 =
      "Window\tPCode\tw_main.win\t0\t\t2000-01-01T03:00:00\t2000-01-01T01:00:00\t"
      "2000-01-01T02:00:00\t1\t20\t" +
      std::to_string(lib.entries[1].first_block) + "\t";
  // The six objects are the header, free space, node and trailer blocks and the two entries. An
  // entry's first block is its offset turned into an id, and the trailer is the last block, so its
  // id is the block count.
  for (const std::string& want :
       {std::string("== entry dump: result 1, 2 rows\n"), entry0, entry1,
        std::string("== cross-reference objects: result 1, 6 rows\ni_objectid\ts_objectname\t"
                    "l_first_block\n1\tHDR*\t3\n2\tFRE*\t4\n3\tNOD*\t5\n4\tTRL*\t") +
            std::to_string(lib.block_count()) + "\n",
        std::string("\n5\tw_main.srw\t") + std::to_string(first / 512 + 1) + "\n",
        std::string("== cross-reference blocks: ") + std::to_string(lib.block_count()) + " rows\n",
        std::string("\n1\t\t0\t0\t0\t0\n"), std::string("\n3\tHDR*\t0\t1\t0\t0\n"),
        // A host file's records are looked for in its own first block, here host code.
        std::string("== version-control records: result -3, 0 bytes, 0 rows\n"),
        std::string("== data chain at ") + std::to_string(first) + ": result 1, length 704\n",
        std::string("== data chain at 99999999: result -3, length 0\n"),
        std::string("== owners of 3+3: \"HDR*; FRE*; NOD*\"\n")}) {
    EXPECT_NE(out.find(want), std::string::npos) << "missing: " << want << "\nin:\n" << out;
  }

  // The records of a PBL.
  fixtures::LibraryBuilder pbl;
  pbl.add_entry("a.sra", "app");
  pbl.add_vcs_record({"app.pbl", "w_main.srw", "anna", 'r'});
  pbl.add_vcs_record({"app.pbl", "a.sra", "bert", 'c'});
  const fs::path pbl_file =
      fs::temp_directory_path() / ("vendrak_probe_test_" + std::to_string(::getpid()) + ".pbl");
  pbl.write(pbl_file.string());
  const std::string vcs = run("--vcs \"" + pbl_file.string() + "\"");
  fs::remove(pbl_file);
  // The first record takes 8 + 11 + 5 + 1 = 25 bytes, the second 8 + 6 + 5 + 1 = 20, and two NULs
  // end the list, which makes 47.
  EXPECT_EQ(vcs,
            "== version-control records: result 1, 47 bytes, 2 rows\n"
            "s_library\ts_objectname\ts_username\tc_info\n"
            "app.pbl\tw_main.srw\tanna\tr\napp.pbl\ta.sra\tbert\tc\n\n");

  // Only what is asked for.
  const std::string chains = run("--chains \"" + file.string() + "\"");
  // The whole output is compared, so an extra section would fail here. The PCode object has no
  // body, which leaves its 20 leading bytes.
  EXPECT_EQ(chains,
            "== data chains of the entries: 2 rows\ns_objectname\tul_offset\tresult\tlength\n"
            "w_main.srw\t" +
                std::to_string(first) + "\t1\t704\nw_main.win\t" +
                std::to_string(lib.entries[1].first_block) + "\t1\t20\n\n");
  fs::remove(file);

  // An option without its value is a usage error with exit code 2, while a file that cannot be
  // loaded still gets its section, with result -1.
  int status = 0;
  run("--chain", &status);
  EXPECT_EQ(status, 2);
  const std::string missing = run("/nonexistent/x.pbl");
  EXPECT_NE(missing.find("== entry dump: result -1, 0 rows"), std::string::npos) << missing;
}

}  // namespace
