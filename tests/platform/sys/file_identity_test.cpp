/*
 * Checks that paths reaching one regular file share an identity, that different files differ and
 * that anything else has none, and that the stored size follows the space a file takes, not its
 * length. Each test builds its files in a fresh temporary folder and removes it at the end.
 */
#include "platform/file/file_identity.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using platform::file_identity_of;

TEST(FileIdentity, EverySpellingOfAFileIsTheFileAndNothingElseIsAFile) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vendrak_identity_XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so the folder's path is read from tmpl
  // only afterwards.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::string dir = tmpl;
  const std::string file = dir + "/x.pbl";
  std::ofstream(file) << "x";
  std::ofstream(dir + "/y.pbl") << "x";
  std::filesystem::create_symlink(file, dir + "/link.pbl");
  std::filesystem::create_hard_link(file, dir + "/hard.pbl");
  std::filesystem::create_directory(dir + "/sub");
  ASSERT_EQ(mkfifo((dir + "/pipe.pbl").c_str(), 0600), 0);  // an open would wait for a writer

  const auto x = file_identity_of(file);
  ASSERT_TRUE(x);
  for (const std::string& spelling : {dir + "/./x.pbl", dir + "/sub/../x.pbl", dir + "//x.pbl",
                                      dir + "/link.pbl", dir + "/hard.pbl"})
    EXPECT_EQ(file_identity_of(spelling), x) << spelling;
  // The contents are equal, so an identity drawn from them would fail here.
  EXPECT_NE(file_identity_of(dir + "/y.pbl"), x);
  // A file made in the place of one deleted, which may well get its inode.
  for (const char* name : {"/link.pbl", "/hard.pbl", "/x.pbl"}) std::filesystem::remove(dir + name);
  // The inode is free only once both x.pbl and its hard link are gone, hence the removals first.
  std::ofstream(dir + "/z.pbl") << "x";
  EXPECT_NE(file_identity_of(dir + "/z.pbl"), x);
  for (const std::string& none : {dir + "/missing.pbl", dir + "/sub", dir + "/pipe.pbl",
                                  std::string("/dev/null"), std::string()})
    EXPECT_FALSE(file_identity_of(none)) << none;
  std::filesystem::remove_all(dir);
}

TEST(FileIdentity, ASparseFileStoresFarLessThanItsLength) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vendrak_stored_XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::string dir = tmpl;
  const std::string common = dir + "/common", sparse = dir + "/sparse";
  std::ofstream(common) << std::string(1 << 20, 'x');
  std::ofstream(sparse) << "x";
  // Lengthens the one-byte file to 1 GiB without writing data, which leaves a hole.
  std::filesystem::resize_file(sparse, uint64_t{1} << 30);
  EXPECT_GE(platform::file_stored_bytes(common), 1 << 20);
  // Rules out -1, the failure value, which would also pass the upper bound below.
  EXPECT_GE(platform::file_stored_bytes(sparse), 0);
  EXPECT_LT(platform::file_stored_bytes(sparse), 1 << 20);
  EXPECT_EQ(platform::file_stored_bytes(dir + "/missing"), -1);
  EXPECT_EQ(platform::file_stored_bytes(dir), -1);
  std::filesystem::remove_all(dir);
}

}  // namespace
