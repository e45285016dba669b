// End to end: the game saving its users in a loop (tests/programs/user_save_probe_main.cpp) is
// killed at some point of a save, again and again; every time, the next start reads a Users file
// with all five users. A save writes the new entry into a copy and renames it over the file, so
// no kill can leave the file missing or half written.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/game_data_variant.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/users_fixture.h"

namespace bw::user_save_kill_test {

namespace fs = std::filesystem;

TEST(UserSaveKill, AKillDuringSavesNeverLeavesTheUsersFileUnreadable) {
  test::TemporarySaveHome saveHome;
  char tmpl[] = "/tmp/bw_user_save_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  std::string error;
  const std::string game = test::BuildGameDataVariant(R"({"header": {"roomOrder": [0, 1]}})", folder.string(), &error);
  ASSERT_FALSE(game.empty()) << error;
  // Each kill lands after a different number of saves.
  for (int savesBeforeKill : {1, 7, 23}) {
    setenv("BW_USER_SAVE_PROBE", "save", 1);
    {
      test::NoRasterRun noRaster;  // reads no pixel
      test::ProcessRunner saving(test::BuildProgramPath("brasswick_usersaveprobe"), {"-game", game});
      ASSERT_TRUE(saving.WaitFor("probe saved", savesBeforeKill))
        << "fewer than " << savesBeforeKill << " saves said before the program ended or the wait ran out\n"
        << saving.Output();
      saving.Signal(SIGKILL);
      EXPECT_EQ(saving.Finish(), -1);
    }
    setenv("BW_USER_SAVE_PROBE", "check", 1);
    test::NoRasterRun noRaster;  // reads no pixel
    test::ProcessRunner check(test::BuildProgramPath("brasswick_usersaveprobe"), {"-game", game});
    // The bound only keeps a read that hangs from holding the suite.
    const int code = check.FinishWithin(120000);
    ASSERT_EQ(code, 0) << (code == test::ProcessRunner::kStillRunning ? "the check still runs after 120 s\n" : "")
                       << check.Output();
    EXPECT_NE(check.Output().find("probe users 5 first Saved"), std::string::npos)
        << "after " << savesBeforeKill << " steps of saves: " << check.Output();
  }
  unsetenv("BW_USER_SAVE_PROBE");
  fs::remove_all(folder);
}

// The fixture of one registered user reads as the game's own file does.
TEST(UserSaveKill, TheOneUserFixtureIsReadLikeTheGamesOwnFile) {
  test::TemporarySaveHome saveHome;
  char tmpl[] = "/tmp/bw_user_fixture_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  std::string error;
  const std::string game = test::BuildGameDataVariant(R"({"header": {"roomOrder": [0, 1]}})", folder.string(), &error);
  ASSERT_FALSE(game.empty()) << error;
  ASSERT_TRUE(test::WriteUsersFixture((saveHome.Path() / "Brasswick").string(), "Tester", &error)) << error;
  setenv("BW_USER_SAVE_PROBE", "check", 1);
  test::NoRasterRun noRaster;  // reads no pixel
  test::ProcessRunner check(test::BuildProgramPath("brasswick_usersaveprobe"), {"-game", game});
  ASSERT_EQ(check.Finish(), 0) << check.Output();
  EXPECT_NE(check.Output().find("probe users 5 first Tester"), std::string::npos) << check.Output();
  unsetenv("BW_USER_SAVE_PROBE");
  fs::remove_all(folder);
}

}  // namespace bw::user_save_kill_test
