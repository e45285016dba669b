// End-to-end runs of start-up: a game reads the command-line parameters it was started with, the
// options.ini beside its data file is applied, and the high-score table one run saves is read by
// the next. The game's room code (tests/programs/startup_game_main.cpp) prints what it sees.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/room_chunk.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/options_chunk.h"

namespace bw::startup_games_test {

namespace fs = std::filesystem;

// A folder holding the game data file (and whatever a test puts beside it) and a save area that
// LOCALAPPDATA points the runner at.
class StartupGame : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bw_startup_XXXXXX";
    root_ = mkdtemp(tmpl);
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "user");
    const char* old = std::getenv("LOCALAPPDATA");
    hadLocalAppData_ = old != nullptr;
    if (hadLocalAppData_) oldLocalAppData_ = old;
    setenv("LOCALAPPDATA", (root_ / "user").c_str(), 1);
    game_ = (root_ / "game" / "data.win").string();
    WriteGame(nullptr);
  }
  // The game data file: a header and the one room, and an options chunk when options are given.
  void WriteGame(const datawin::OptionsChunk* options) {
    datawin::Writer w;
    datawin::GameHeader h;
    h.gameName = "StartupGame";
    h.roomOrder = {0};
    datawin::WriteHeaderChunk(w, h);
    if (options != nullptr) datawin::WriteOptionsChunk(w, *options);
    datawin::RoomRecord room;
    room.name = "rStartup";
    room.creationCode = 0;
    datawin::WriteRoomChunk(w, {room});
    ASSERT_TRUE(w.WriteFile(game_));
  }
  void TearDown() override {
    if (hadLocalAppData_) {
      setenv("LOCALAPPDATA", oldLocalAppData_.c_str(), 1);
    } else {
      unsetenv("LOCALAPPDATA");
    }
    fs::remove_all(root_);
  }
  // Runs the game headless (its room code runs, no frames) with the options after "-game".
  std::string Run(const std::vector<std::string>& more) {
    std::vector<std::string> options = {"-headless", "-game", game_};
    options.insert(options.end(), more.begin(), more.end());
    test::NoRasterRun noRaster;  // reads no pixel
    test::ProcessRunner r(test::BuildProgramPath("brasswick_startupgame"), options);
    EXPECT_EQ(r.Finish(), 0) << r.Output();
    return r.Output();
  }
  static bool Has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
  }
  fs::path root_;
  std::string game_;
  bool hadLocalAppData_ = false;
  std::string oldLocalAppData_;
};

TEST_F(StartupGame, TheGameReadsItsCommandLineParameters) {
  const std::string out = Run({"first", "two words"});
  EXPECT_TRUE(Has(out, "parameter_count: 6\n")) << out;
  EXPECT_TRUE(Has(out, "parameter_string(0): [" +
                           test::BuildProgramPath("brasswick_startupgame") + "]\n"))
      << out;
  EXPECT_TRUE(Has(out, "parameter_string(1): [-headless]\n")) << out;
  EXPECT_TRUE(Has(out, "parameter_string(3): [" + game_ + "]\n")) << out;
  EXPECT_TRUE(Has(out, "parameter_string(4): [first]\n")) << out;
  // A quoted argument is one parameter, without its quotes.
  EXPECT_TRUE(Has(out, "parameter_string(5): [two words]\n")) << out;
}

TEST_F(StartupGame, OptionsIniBesideTheDataFileIsApplied) {
  const std::string without = Run({});
  EXPECT_FALSE(Has(without, "sleep margin: 7\n")) << without;

  const fs::path ini = root_ / "game" / "options.ini";
  std::ofstream(ini) << "[DEFAULT]\nDebug=1\n[Windows]\nSleepMargin=7\n";
  const std::string with = Run({});
  EXPECT_TRUE(Has(with, "INIFile " + ini.string() + " Exists, loading....\n")) << with;
  EXPECT_TRUE(Has(with, "sleep margin: 7\n")) << with;

  // After "-sleepmargin" the ini's key is passed over.
  const std::string given = Run({"-sleepmargin", "4"});
  EXPECT_TRUE(Has(given, "INIFile " + ini.string() + " Exists, loading....\n")) << given;
  EXPECT_FALSE(Has(given, "sleep margin: 7\n")) << given;
}

TEST_F(StartupGame, TheGameDataSleepMarginIsAppliedAfterTheCommandLineAndOptionsIni) {
  datawin::OptionsChunk options;
  options.constants = {{"@@SleepMargin", "9"}};
  WriteGame(&options);
  std::ofstream(root_ / "game" / "options.ini") << "[Windows]\nSleepMargin=7\n";
  const std::string out = Run({"-sleepmargin", "4"});
  EXPECT_TRUE(Has(out, "sleep margin: 9\n")) << out;
}

TEST_F(StartupGame, HighScoresSavedByOneRunAreReadByTheNext) {
  const std::string first = Run({"add-scores"});
  EXPECT_TRUE(Has(first, "highscore 1: bob 70\nhighscore 2: ann 50\n")) << first;
  EXPECT_TRUE(fs::exists(root_ / "user" / "StartupGame" / "hiscore.dat"));

  const std::string second = Run({});
  EXPECT_TRUE(Has(second, "highscore 1: bob 70\nhighscore 2: ann 50\nhighscore 3: <nobody> 0\n"))
      << second;
}

}  // namespace bw::startup_games_test
