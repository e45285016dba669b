// The game's start-up run end to end: the real program on the game's data file, through the first
// room's start-up object and INIT, with an options.ini beside the game or in the save area. The
// probe build of the program prints the globals start-up built once INIT has run, then ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/temporary_save_home.h"

namespace bw::game::startup_run_test {

namespace fs = std::filesystem;

class StartupRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("BW_BUILD_DIR");
    const fs::path from = build != nullptr ? build : ".";
    game_ = fs::temp_directory_path() / ("bw_startup_run_" + std::to_string(getpid()));
    fs::create_directories(game_);
    fs::create_directories(game_ / "data");
    // The floor plans and room templates INIT reads beside the data file.
    for (const char* f : {"data.win", "audiogroup1.dat", "audiogroup2.dat", "data/data_d", "data/data_r"})
      fs::copy_file(from / f, game_ / f, fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(game_); }

  // Runs the game to the end of INIT; the probe's lines ("probe <name> = <value>").
  std::string Run(const std::string& optionsBesideGame, const std::string& optionsInSaveArea = "") {
    bw::test::TemporarySaveHome home;
    if (!optionsBesideGame.empty()) std::ofstream(game_ / "options.ini") << optionsBesideGame;
    if (!optionsInSaveArea.empty()) {
      fs::create_directories(home.Path() / "Brasswick");
      std::ofstream(home.Path() / "Brasswick" / "options.ini") << optionsInSaveArea;
    }
    bw::test::ProcessRunner r(bw::test::BuildProgramPath("brasswick_gameprobe"), {"-game", (game_ / "data.win").string()});
    EXPECT_EQ(r.Finish(), 0) << r.Output();
    EXPECT_FALSE(fs::exists(home.Path() / "Brasswick" / "options.ini") && optionsInSaveArea.empty())
        << "options.ini is only read";
    fs::remove(game_ / "options.ini");
    return r.Output();
  }
  static std::string Line(const std::string& out, const std::string& name) {
    const std::string key = "probe " + name + " = ";
    const size_t at = out.find(key);
    if (at == std::string::npos) return "<missing>";
    return out.substr(at + key.size(), out.find('\n', at) - at - key.size());
  }
  fs::path game_;
};

TEST_F(StartupRun, InitBuildsTheGlobalTablesOnceAfterTheLoadingScreen) {
  const std::string out = Run("");
  EXPECT_NE(out.find("probe INIT ran at post-draw 3\n"), std::string::npos) << out;
  EXPECT_EQ(Line(out, "DungeonNames[0]"), "Destroy Sorvanne");
  EXPECT_EQ(Line(out, "DungeonNames[13]"), "Sorvanne");
  EXPECT_EQ(Line(out, "RoomSizeIndex[2][1]"), "2");
  EXPECT_EQ(Line(out, "MainTemplates_Mine[4][0]"), "8");
  EXPECT_EQ(Line(out, "DirStr[4]"), "Right");
  EXPECT_EQ(Line(out, "LargeMapItems size"), "0");
  EXPECT_EQ(Line(out, "Continue"), "false");
  EXPECT_EQ(Line(out, "SaveLevel"), "false");
  EXPECT_EQ(Line(out, "epsilon 1 == 1.0000005"), "true");
  EXPECT_EQ(Line(out, "epsilon 1 == 1.00001"), "false") << "INIT narrowed the math epsilon";
  EXPECT_EQ(Line(out, "Font_Small kind"), "15") << "a font reference";
  EXPECT_EQ(Line(out, "fullscreen"), "1");
  EXPECT_EQ(Line(out, "LOADING shown"), "true");
}

TEST_F(StartupRun, OptionsAreReadWithTheirDefaultsAndConversions) {
  struct Case {
    const char* beside;
    const char* saveArea;
    std::vector<std::pair<const char*, const char*>> expected;
  };
  const Case cases[] = {
      {"",
       "",
       {{"Borderless", "0"}, {"MusicVol", "0.7"}, {"SFXVol", "1"}, {"Gamepad_AnalogueThreshold", "0.4"},
        {"Gore", "true"}, {"GlobalLighting", "true"}, {"AltTabPause", "true"}, {"SaveVersionCheck", "true"},
        {"StairPause", "true"}, {"CanSkipTitle", "true"}}},
      {"[Preferences]\nGore=0\n", "", {{"Gore", "false"}, {"GlobalLighting", "true"}, {"CanSkipTitle", "true"}}},
      {"[Audio]\nMusicVol=abc\nSFXVol=0.35\n[Preferences]\nGore=1.000001\nLighting=2\nStairPause=yes\n",
       "",
       {{"MusicVol", "0"}, {"SFXVol", "0.35"}, {"Gore", "true"}, {"GlobalLighting", "false"}, {"StairPause", "false"}}},
      {"[Audio]\nSFXVol=0.2\n", "[Audio]\nSFXVol=0.9\n", {{"SFXVol", "0.9"}}},
      {"[Screen]\nBorderless=0.5\n", "", {{"Borderless", "0.5"}}},
  };
  for (const Case& c : cases) {
    const std::string out = Run(c.beside, c.saveArea);
    for (const auto& [name, value] : c.expected) EXPECT_EQ(Line(out, name), value) << name << " with\n" << c.beside;
    EXPECT_NE(out.find("probe INIT ran at post-draw 3\n"), std::string::npos) << c.beside;
  }
}

TEST_F(StartupRun, TheBorderlessPathRunsInitAfterItsThreeAlarmsInFullScreen) {
  const std::string out = Run("[Screen]\nBorderless=1\n");
  // Alarms 1 and 2 are set from the events of alarms 0 and 1, and the alarm pass counts a higher
  // alarm down in the same pass that set it: 10 + 9 + 9 steps.
  EXPECT_NE(out.find("probe INIT ran at post-draw 28\n"), std::string::npos) << out;
  EXPECT_EQ(Line(out, "Borderless"), "1");
  EXPECT_EQ(Line(out, "LOADING shown"), "true");
  EXPECT_EQ(Line(out, "fullscreen"), "1");
}

}  // namespace bw::game::startup_run_test
