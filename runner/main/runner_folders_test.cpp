#include "runner/base/runner_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runner/io/platform_support.h"
#include "runner/main/crash_report.h"
#include "runner/base/scheduler_resolution.h"

namespace {

namespace fs = std::filesystem;

TEST(AtFiles, MovedIntoFoldersUnlessReadOnlyOrEscaping) {
  const fs::path dir = fs::temp_directory_path() / ("bw_at_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"levels@a@b.txt", "locked@c.txt", "..@out.txt", "plain.txt", ".hidden@x"}) {
    std::ofstream(dir / name) << "x";
  }
  fs::permissions(dir / "locked@c.txt", fs::perms::owner_read, fs::perm_options::replace);
  bw::Base_AtFilesMove(dir.string());
  EXPECT_TRUE(fs::is_regular_file(dir / "levels" / "a" / "b.txt"));
  EXPECT_FALSE(fs::exists(dir / "levels@a@b.txt"));
  EXPECT_TRUE(fs::exists(dir / "locked@c.txt"));
  EXPECT_TRUE(fs::exists(dir / "..@out.txt"));
  EXPECT_FALSE(fs::exists(dir.parent_path() / "out.txt"));
  EXPECT_TRUE(fs::exists(dir / "plain.txt"));
  EXPECT_TRUE(fs::exists(dir / ".hidden@x"));
  fs::remove_all(dir);
}

TEST(CrashReport, FileNameHasNoDoubledSeparator) {
  EXPECT_EQ(bw::Main_CrashReportPathFor("dumps/", "u"), "dumps/u.dmp");
  EXPECT_EQ(bw::Main_CrashReportPathFor("dumps\\", "u"), "dumps\\u.dmp");
  EXPECT_EQ(bw::Main_CrashReportPathFor("dumps", "u"), "dumps/u.dmp");
  const std::string a = bw::Main_UuidNewText(), b = bw::Main_UuidNewText();
  EXPECT_EQ(a.size(), 36u);
  EXPECT_NE(a, b);
}

TEST(SaveArea, FollowsTheDataHomeAndTheGameName) {
  bw::Base_FoldersResetCached();
  EXPECT_EQ(bw::Save_GetAreaPrefix(), "");  // no game name yet
  setenv("XDG_DATA_HOME", "/tmp/bwdata", 1);
  bw::Base_SaveSetGameName("Game");
  EXPECT_EQ(bw::Save_GetAreaPrefix(), "/tmp/bwdata/Game/");
  setenv("XDG_DATA_HOME", "/elsewhere", 1);
  EXPECT_EQ(bw::Save_GetAreaPrefix(), "/tmp/bwdata/Game/");  // cached
  // The name from the game data file stays one folder: separators and dot steps cannot move
  // the save area out of the data home.
  bw::Base_FoldersResetCached();
  setenv("XDG_DATA_HOME", "/tmp/bwdata", 1);
  bw::Base_SaveSetGameName("../../etc");
  EXPECT_EQ(bw::Save_GetAreaPrefix(), "/tmp/bwdata/.._.._etc/");
  bw::Base_FoldersResetCached();
  bw::Base_SaveSetGameName("..");
  EXPECT_EQ(bw::Save_GetAreaPrefix(), "/tmp/bwdata/__/");
  bw::Base_FoldersResetCached();
  unsetenv("XDG_DATA_HOME");
}

TEST(SchedulerResolution, LowersTheSleepMarginWhileInForce) {
  bw::Io_PlatformSetSleepMargin(10);
  bw::SchedulerResolution_Set(1);
  EXPECT_EQ(bw::Base_SchedulerResolutionCurrent(), 1);
  EXPECT_EQ(bw::Io_PlatformGetSleepMargin(), 1);
  bw::SchedulerResolution_Set(0);
  EXPECT_EQ(bw::Base_SchedulerResolutionCurrent(), 0);
  EXPECT_EQ(bw::Io_PlatformGetSleepMargin(), 10);
}

}  // namespace

#include "runner/base/draw_depth.h"

namespace {
TEST(DrawDepth, ClampedToTheDepthRange) {
  bw::Draw_SetDepth(20000.0f);
  EXPECT_EQ(bw::Base_DrawGetDepth(), 16000.0f);
  bw::Draw_SetDepth(-20000.0f);
  EXPECT_EQ(bw::Base_DrawGetDepth(), -16000.0f);
  bw::Draw_SetDepth(12.5f);
  EXPECT_EQ(bw::Base_DrawGetDepth(), 12.5f);
  EXPECT_GE(bw::Display_GetRefreshRate(), 0);
}
}  // namespace
