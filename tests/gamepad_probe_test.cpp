// End to end: the game from its start-up room to the dungeon room (a variant of its own data
// file with a fixture controller database beside it), keys played back from a raw frame file and
// a pad from the pad script beside it, and the probe program (tests/programs/gamepad_probe_main.cpp)
// printing player 0's gamepad, the verbs and the gamepad tester. The pad connects, is identified
// from the fixture database as its type and mapped from its definition; its button and stick
// drive the game's verbs through the "gamepad" profile; hotswap moves player 0 from the keyboard
// to the pad and back; with the debug overlay open the tester shows the pad.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/game_data_variant.h"
#include "tests/support/input_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::gamepad_probe_test {

namespace fs = std::filesystem;

constexpr int kSteps = 130;
constexpr int kTesterAt = 118;

// "probe step N <what>" lines of the verbs and the player's gamepad: step → set of "<what>".
std::map<int, std::set<std::string>> ProbeLines(const std::string& out) {
  std::map<int, std::set<std::string>> lines;
  for (size_t at = out.find("probe step "); at != std::string::npos; at = out.find("probe step ", at + 1)) {
    const std::string line = out.substr(at + 11, out.find('\n', at) - at - 11);
    const size_t space = line.find(' ');
    const std::string rest = line.substr(space + 1);
    if (rest.starts_with("tester")) continue;
    if (rest.starts_with("runner pad")) {
      lines[std::stoi(line.substr(0, space))].insert("runner pad 4 button 3");
      continue;
    }
    lines[std::stoi(line.substr(0, space))].insert(rest);
  }
  return lines;
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(GamepadProbe, AScriptedPadIsIdentifiedDrivesTheVerbsAndHotswapsWithTheKeyboard) {
  test::TemporarySaveHome saveHome;
  char tmpl[] = "/tmp/bw_gamepad_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  std::string error;
  const std::string game = test::BuildGameDataVariant(R"({"header": {"roomOrder": [0, 3]}})", folder.string(), &error);
  ASSERT_FALSE(game.empty()) << error;
  // The fixture database, written from the formats' rules: the pad's definition and its type.
  WriteText(folder / "data" / "controller_db" / "sdl2.txt",
            "# fixture\r\n03000000341200007856000000000000,Fixture Pad,a:b3,b:b0,x:b1,y:b2,leftx:a0,lefty:a1,"
            "dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,start:b7,back:b6,platform:Windows,\r\n");
  WriteText(folder / "data" / "controller_db" / "controllertypes.csv", "XBoxOneController,34127856\n");
  WriteText(folder / "data" / "controller_db" / "controllerblacklist.csv", "windows,vid+pid,99998888\n");

  // Record r is read by step r + 1: Q at 40 gives player 0 the keyboard, M at 100 takes it back.
  constexpr int kQ = 'Q', kM = 'M';
  std::vector<std::vector<int>> held(kSteps + 10);
  held[40] = held[41] = {kQ};
  held[100] = held[101] = {kM};
  const fs::path frames = folder / "play.raw";
  ASSERT_TRUE(test::WriteInputFrames(frames.string(), held, &error)) << error;
  // The pad: plugged in at step 45, button 3 (a: sword) at 80 to 82, the left stick up at 90 and 91.
  WriteText(fs::path(frames.string() + ".pads"),
            "45 attach pad 1234 5678 6 12 1 Raw Name\n"
            "80 button pad 3 1\n83 button pad 3 0\n"
            "90 axis pad 1 -1\n92 axis pad 1 0\n");

  setenv("BW_GAMEPAD_PROBE_TESTER", std::to_string(kTesterAt).c_str(), 1);
  setenv("BW_GAMEPAD_PROBE_END", std::to_string(kSteps).c_str(), 1);
  test::NoRasterRun noRaster;  // reads no pixel
  test::UnpacedRun unpaced;    // played by step numbers, not by the clock
  test::ProcessRunner r(test::BuildProgramPath("brasswick_gamepadprobe"),
                        {"-game", game, "-playback", frames.string()});
  ASSERT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  for (const char* line : {"Input: 1 controller definitions found, of which 1 are active for this platform",
                           "Input: 1 controller type definitions found", "Input: 1 controller blacklist definitions found",
                           "Input: Gamepad 4 connected",
                           "Input: Gamepad 4 has a custom mapping, clearing Brasswick's native mapping string",
                           "Input: Gamepad 4 discovered, type = \"xbox one\" (XBoxOneController, guessed=0), description = "
                           "\"Fixture Pad\" (vendor=3412, product=7856)",
                           "Input: Hotswapping on keyboard press", "Input: Hotswapping on gamepad gamepad 4 \"Fixture Pad\""})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

  const std::map<int, std::set<std::string>> lines = ProbeLines(out);
  const auto at = [&](int step) {
    auto it = lines.find(step);
    return it == lines.end() ? std::set<std::string>{} : it->second;
  };
  // The pad's button moves player 0 to the pad on its first step, and the game reads the sword from
  // the next; the stick reads up; the keyboard's M takes player 0 back.
  EXPECT_TRUE(lines.begin()->second.count("player 0 gamepad -1")) << out;
  for (int step = 46; step < 80; ++step) EXPECT_FALSE(at(step).count("player 0 gamepad 4")) << step;
  EXPECT_TRUE(at(80).count("player 0 gamepad 4")) << out;
  EXPECT_TRUE(at(80).count("runner pad 4 button 3")) << out;
  EXPECT_TRUE(at(81).count("pressed sword")) << out;
  EXPECT_TRUE(at(82).count("held sword")) << out;
  EXPECT_FALSE(at(83).count("held sword")) << out;
  EXPECT_TRUE(at(90).count("pressed up")) << out;
  EXPECT_TRUE(at(91).count("held up")) << out;
  EXPECT_FALSE(at(92).count("held up")) << out;
  EXPECT_TRUE(at(101).count("player 0 gamepad -1")) << out;
  EXPECT_TRUE(at(102).count("pressed map")) << out;

  // The tester, on slot 4, shows the pad once the overlay is open.
  const std::string tester = "probe step " + std::to_string(kTesterAt + 2) +
                             " tester overlay 1 view 1 Description = \"Fixture Pad\" gp_face1 \" 0  \"";
  EXPECT_NE(out.find(tester), std::string::npos) << out;
  fs::remove_all(folder);
}

}  // namespace bw::gamepad_probe_test
