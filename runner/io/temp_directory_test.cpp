#include "runner/io/temp_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "runner/io/file_sandbox.h"
#include "runner/io/folder_paths.h"
#include "runner/value/builtin_variable_state.h"

namespace bw::temp_directory_test_detail {

class TempFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bw_tmpdir_XXXXXX";
    root_ = std::string(mkdtemp(tmpl)) + "/";
    const char* old = std::getenv("TMPDIR");
    oldTmp_ = old ? old : "";
    setenv("TMPDIR", root_.c_str(), 1);
    g_gameVars.tempDirectory.clear();
    g_gameVars.cacheDirectory.clear();
  }
  void TearDown() override {
    if (oldTmp_.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", oldTmp_.c_str(), 1);
    Directory_DeleteRecursive(root_.c_str());
    g_gameVars.tempDirectory.clear();
    g_gameVars.cacheDirectory.clear();
    g_gameVars.projectName.clear();
  }
  std::string root_, oldTmp_;
};

TEST_F(TempFolders, RunsInTheSameSecondGetStampsOneApart) {
  g_gameVars.projectName = "Proj";
  const long long now = std::time(nullptr);
  // A run that started this second (and the next) already holds those stamps.
  mkdir((root_ + "Proj." + std::to_string(now) + "/").c_str(), 0700);
  mkdir((root_ + "Proj." + std::to_string(now + 1) + "/").c_str(), 0700);
  TempDirectory_Create();
  ASSERT_NE(TempDirectory_Get(), nullptr);
  const std::string made = TempDirectory_Get();
  EXPECT_EQ(made.rfind(root_ + "Proj.", 0), 0u);
  EXPECT_GE(std::stoll(made.substr(root_.size() + 5)), now + 2);
  EXPECT_TRUE(Directory_Exists(made.c_str()));
  EXPECT_TRUE(PathList_MatchesPrefix(AllowedWritePaths, (made + "x.txt").c_str()));
  TempDirectory_Delete();
  EXPECT_FALSE(Directory_Exists(made.c_str()));
  EXPECT_EQ(TempDirectory_Get(), nullptr);
}

TEST_F(TempFolders, WithoutAProjectNameTheCacheIsMissingAndTempIsNamedForTheRunner) {
  EXPECT_EQ(CacheDirectory_Get(), nullptr);
  TempDirectory_Create();
  ASSERT_NE(TempDirectory_Get(), nullptr);
  EXPECT_EQ(std::string(TempDirectory_Get()).rfind(root_ + "Brasswick.", 0), 0u);
  TempDirectory_Delete();
  g_gameVars.projectName = "Proj";
  ASSERT_NE(CacheDirectory_Get(), nullptr);
  EXPECT_EQ(std::string(CacheDirectory_Get()), root_ + "Proj/");
  EXPECT_TRUE(Directory_Exists((root_ + "Proj").c_str()));
}

}  // namespace bw::temp_directory_test_detail
