// What a test on the real libraries does in each state of their folder
// (tests/fixtures/real_data.h): it skips with the text CTest counts as a skip
// when the folder is absent, fails with another text when the folder lacks
// one of the five libraries, and runs when all five are there.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/fixtures/real_data.h"

namespace {

namespace fs = std::filesystem;

void needs_real_data(bool& ran) {
  VENDRAK_SKIP_WITHOUT_REAL_DATA();
  ran = true;
}

// VENDRAK_REALDATA names another folder while it lives.
class RealLibrariesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* folder = std::getenv("VENDRAK_REALDATA")) saved_ = folder;
    std::string root = (fs::temp_directory_path() / "vendrak-real-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    root_ = root;
  }
  void TearDown() override {
    if (saved_)
      ::setenv("VENDRAK_REALDATA", saved_->c_str(), 1);
    else
      ::unsetenv("VENDRAK_REALDATA");
    if (!root_.empty()) fs::remove_all(root_);
  }
  std::optional<std::string> saved_;
  fs::path root_;
};

TEST_F(RealLibrariesFolder, SkipsWithoutTheFolderAndFailsWithoutOneOfItsLibraries) {
  const fs::path libraries = root_ / "libraries";
  fs::create_directories(libraries);
  for (const char* name : fixtures::kRealLibraries) std::ofstream(libraries / name) << name;
  // Four of the five as links, the fifth a folder of that name.
  const fs::path four = root_ / "four";
  fs::create_directories(four / "pb80_peat.pbl");
  for (const char* name : fixtures::kRealLibraries)
    if (!fs::exists(four / name)) fs::create_symlink(libraries / name, four / name);
  fs::create_directories(root_ / "empty");

  using Type = ::testing::TestPartResult::Type;
  struct Case {
    fs::path folder;
    std::vector<Type> results;  // what the test reports
    std::string text;           // in its one report
    bool ran;                   // its body went on
  } cases[] = {
      {root_ / "absent", {Type::kSkip}, fixtures::kNoRealData, false},
      {root_ / "empty",
       {Type::kFatalFailure},
       " lacks pb60_pbexamfn.pbd pb60_pbexbm_p.exe pb60_tutor_pb.pbl pb70_pfcapp.pbl pb80_peat.pbl",
       false},
      {four, {Type::kFatalFailure}, " lacks pb80_peat.pbl", false},
      {libraries, {}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ::setenv("VENDRAK_REALDATA", c.folder.c_str(), 1);
    ::testing::TestPartResultArray results;
    bool ran = false;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      needs_real_data(ran);
    }
    EXPECT_EQ(ran, c.ran);
    ASSERT_EQ(static_cast<size_t>(results.size()), c.results.size());
    for (int i = 0; i < results.size(); ++i) {
      const std::string message = results.GetTestPartResult(i).message();
      EXPECT_EQ(results.GetTestPartResult(i).type(), c.results[static_cast<size_t>(i)]);
      EXPECT_NE(message.find(c.text), std::string::npos) << message;
      // Only the absent folder prints what CTest counts as a skip.
      EXPECT_EQ(message.find(fixtures::kNoRealData) != std::string::npos,
                c.results[static_cast<size_t>(i)] == Type::kSkip)
          << message;
    }
  }
}

}  // namespace
