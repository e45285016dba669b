// End to end: the platformer cabinet in the game itself (brasswick_dungeonprobe -walk -pitfall on a
// variant of the game's data file that starts in the dungeon room), with a fixed seed and the keys
// played back from a raw frame file. The hero stands at the cabinet's front: the visit opens on the
// title screen, "item" buys a credit with a coin, "inventory" starts the game, and the player holds
// "right" without ever jumping. The window follows the platformer's hero, creatures come, and
// each one he runs into costs a life until the game is over.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_data_variant.h"
#include "tests/support/input_frames.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::pitfall_e2e_test {

namespace fs = std::filesystem;

constexpr int kEnter = 13, kRight = 39, kZ = 90;  // "inventory", "right" and "item" by default

using Fields = test::ProbeFields;
std::map<int, Fields> Frames(const std::string& out) { return test::ProbeFrames(out, "probe pitfall frame "); }

double Real(const Fields& f, const char* key) { return f.count(key) ? std::stod(f.at(key)) : -1; }

TEST(PitfallInPlay, TheHeroPaysACreditRunsRightAndLosesHisLivesToTheCreatures) {
  char tmpl[] = "/tmp/bw_pitfall_e2e_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  std::string error;
  const std::string game = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder.string(), &error);
  ASSERT_FALSE(game.empty()) << error;
  test::TemporarySaveHome home;

  constexpr int kLast = 1100;  // the game is over near frame 960 with this seed
  std::vector<std::vector<int>> held(kLast + 1);
  for (int i = 50; i <= 52; ++i) held[i].push_back(kZ);      // a credit
  for (int i = 60; i <= 62; ++i) held[i].push_back(kEnter);  // start
  for (int i = 70; i <= kLast; ++i) held[i].push_back(kRight);
  const fs::path keys = folder / "keys.raw";
  ASSERT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
  test::NoRasterRun noRaster;  // reads no pixel
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"),
                          {"-game", game, "-seed", "7", "-playback", keys.string(), "-level", "0", "-walk",
                           std::to_string(kLast), "-pitfall"});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string out = run.Output();
  if (const char* keep = std::getenv("BW_PITFALL_E2E_KEEP")) std::ofstream(keep) << out;
  fs::remove_all(folder);
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(kLast), 1u) << out;

  // The title screen: a fresh hero at the start, nothing moving.
  const Fields& title = frames.at(45);
  EXPECT_EQ(title.at("state"), "2") << out;
  EXPECT_EQ(title.at("show"), "1");
  EXPECT_EQ(title.at("lives"), "3");
  EXPECT_EQ(title.at("herox"), "32");
  EXPECT_EQ(title.at("heroy"), "112");
  EXPECT_EQ(title.at("coins"), "3");
  EXPECT_EQ(frames.at(55).at("credits"), "1");
  EXPECT_EQ(frames.at(55).at("coins"), "2");

  // The start takes the credit and holds the dungeon hero.
  int started = -1;
  for (int n = 56; n < 70 && started < 0; ++n)
    if (frames.at(n).at("state") == "4") started = n;
  ASSERT_GE(started, 60) << out;
  EXPECT_EQ(frames.at(started).at("credits"), "0");
  EXPECT_EQ(frames.at(started).at("hero"), "28");

  // Running right: the window follows and only moves right until it wraps a lap back; creatures
  // come; lives go one by one, each after a death, and the last ends the game.
  double lastCam = 0, furthest = 0;
  bool wrapped = false, sawCreature = false;
  std::vector<int> livesSeen = {3};
  int over = -1;
  for (int n = started; n <= kLast && over < 0; ++n) {
    const Fields& f = frames.at(n);
    const double cam = Real(f, "camx");
    if (cam < lastCam - 1) {
      EXPECT_GT(lastCam, 300) << "a jump back only at the wrap, frame " << n;
      wrapped = true;
    } else {
      EXPECT_GE(cam, lastCam - 1e-6) << "frame " << n;
    }
    lastCam = cam;
    furthest = std::max(furthest, Real(f, "herox"));
    sawCreature = sawCreature || f.at("creatures") != "0";
    const int lives = std::stoi(f.at("lives"));
    if (lives != livesSeen.back()) {
      EXPECT_EQ(lives, livesSeen.back() - 1) << "frame " << n;
      EXPECT_EQ(frames.at(n - 1).at("killed"), "1") << "a life goes only after a death, frame " << n;
      livesSeen.push_back(lives);
    }
    if (f.at("state") == "5") over = n;
  }
  EXPECT_TRUE(sawCreature) << out;
  EXPECT_GT(furthest, 150);
  ASSERT_GT(over, 0) << "the game ends; lives " << livesSeen.size() << " wrapped " << wrapped;
  EXPECT_EQ(livesSeen, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(frames.at(over).at("visible"), "0") << "the hero is hidden at the game over";
  EXPECT_EQ(frames.at(over + 1).at("hero"), "1") << "the dungeon hero stands again";
  // Only leaving follows: the dungeon hero, free again and still walking right, may leave the
  // cabinet's front, which closes the visit with every actor gone.
  for (int n = over; n <= kLast; ++n) {
    const Fields& f = frames.at(n);
    if (f.at("state") == "5") continue;
    EXPECT_EQ(f.at("state"), "0") << "frame " << n;
    EXPECT_EQ(f.count("lives"), 0u) << "the platformer's hero is gone, frame " << n;
    EXPECT_EQ(f.at("creatures"), "0");
    EXPECT_EQ(f.at("treasures"), "0");
    EXPECT_EQ(f.at("show"), "0");
    break;
  }
}

}  // namespace bw::pitfall_e2e_test
