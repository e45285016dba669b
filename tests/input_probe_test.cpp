// End to end: the game from its start-up room to the dungeon room (a variant of its own data
// file), with keys played back from a raw frame file and the probe program
// (tests/programs/input_probe_main.cpp) printing what the input library reports each step. The
// library starts and says so in its order, every verb reads pressed on the step its key goes
// down, held while it is down and released on the step it comes up, the controller object
// survives the room change, and the watchdog brings it back after the probe destroys it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/game_data_variant.h"
#include "tests/support/input_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::input_probe_test {

namespace fs = std::filesystem;

constexpr int kSteps = 90;
constexpr int kDestroyAt = 70;

// "probe step N <what> <verb>" lines: step → set of "<what> <verb>".
std::map<int, std::set<std::string>> VerbLines(const std::string& out) {
  std::map<int, std::set<std::string>> lines;
  for (size_t at = out.find("probe step "); at != std::string::npos; at = out.find("probe step ", at + 1)) {
    const std::string line = out.substr(at + 11, out.find('\n', at) - at - 11);
    const size_t space = line.find(' ');
    const std::string rest = line.substr(space + 1);
    if (rest.starts_with("room")) continue;
    lines[std::stoi(line.substr(0, space))].insert(rest);
  }
  return lines;
}

TEST(InputProbe, VerbsFollowTheKeysAcrossTheRoomChangeAndTheControllerComesBack) {
  test::TemporarySaveHome saveHome;
  char tmpl[] = "/tmp/bw_input_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  std::string error;
  const std::string game = test::BuildGameDataVariant(R"({"header": {"roomOrder": [0, 3]}})", folder.string(), &error);
  ASSERT_FALSE(game.empty()) << error;

  // Record r is read by step r + 1. Q first, so that player 0 takes the keyboard; then M (map)
  // for three steps, then the up arrow (up, menu_up) together with F1 (hud) for two.
  constexpr int kQ = 'Q', kM = 'M', kUp = 38, kF1 = 112;
  std::vector<std::vector<int>> held(kSteps + 10);
  held[40] = held[41] = {kQ};
  held[50] = held[51] = held[52] = {kM};
  held[60] = {kUp};
  held[61] = {kUp, kF1};
  const fs::path frames = folder / "keys.raw";
  ASSERT_TRUE(test::WriteInputFrames(frames.string(), held, &error)) << error;

  setenv("BW_INPUT_PROBE_DESTROY", std::to_string(kDestroyAt).c_str(), 1);
  setenv("BW_INPUT_PROBE_END", std::to_string(kSteps).c_str(), 1);
  test::NoRasterRun noRaster;  // reads no pixel
  test::UnpacedRun unpaced;    // played by step numbers, not by the clock
  test::ProcessRunner r(test::BuildProgramPath("brasswick_inputprobe"), {"-game", game, "-playback", frames.string()});
  ASSERT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;

  const char* startUp[] = {
      "Input: Welcome to Input by the Brasswick input team! This is version 7.0.1, 2024-08-03",
      "Input: Using is_instanceof() for comparisons",
      "Input: Using native extended gamepad values",
      "Input: Using debug overlay status to block input",
      "Input: Allowing native gamepad tester",
      "Input: Combo params reset",
      "Input: Warning! \"data\\controller_db\\sdl2.txt\" not found in Included Files",
      "Input: Warning! \"data\\controller_db\\controllertypes.csv\" not found in Included Files",
      "Input: Warning! \"data\\controller_db\\controllerblacklist.csv\" not found in Included Files",
  };
  size_t at = 0;
  for (const char* line : startUp) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << out;
    at = found;
  }
  EXPECT_NE(out.find("Input: Hotswapping on keyboard press"), std::string::npos) << out;

  // Only the keys' own steps report anything.
  const std::map<int, std::set<std::string>> expected = {
      {51, {"pressed map", "held map"}},
      {52, {"held map"}},
      {53, {"held map"}},
      {54, {"released map"}},
      {61, {"pressed up", "held up", "pressed menu_up", "held menu_up"}},
      {62, {"held up", "held menu_up", "pressed hud", "held hud"}},
      {63, {"released up", "released menu_up", "released hud"}},
  };
  EXPECT_EQ(VerbLines(out), expected) << out;

  // The controller steps in both rooms, and again after the watchdog brings it back.
  EXPECT_NE(out.find("room 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("probe entered the dungeon room"), std::string::npos) << out;
  EXPECT_NE(out.find("room 3\n"), std::string::npos) << out;
  const size_t destroyed = out.find("probe destroys the controller at step " + std::to_string(kDestroyAt));
  ASSERT_NE(destroyed, std::string::npos) << out;
  const size_t warned = out.find("Input: Warning! input_controller_object has been destroyed.", destroyed);
  EXPECT_NE(warned, std::string::npos) << out;
  EXPECT_NE(out.find("probe step " + std::to_string(kDestroyAt + 2) + " room 3", destroyed), std::string::npos) << out;
  EXPECT_EQ(out.find("non-persistent"), std::string::npos) << out;
  fs::remove_all(folder);
}

}  // namespace bw::input_probe_test
