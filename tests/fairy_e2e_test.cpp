// End to end: a health fairy healing the hero in the game itself (brasswick_dungeonprobe -walk
// -fairy on a variant of the game's data file that starts in the dungeon room), with a fixed seed
// and the keys played back from a raw frame file: the fairy speaks, the player closes its box, the
// hero is held while its trail flies to him, his health fills from one heart to its maximum as the
// HUD shows it, and the fairy leaves the level and the map and gives the hero back.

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

namespace bw::fairy_e2e_test {

namespace fs = std::filesystem;

constexpr int kAlt = 18;  // the action verb's default key

using Fields = test::ProbeFields;
std::map<int, Fields> Frames(const std::string& out) { return test::ProbeFrames(out, "probe fairy frame "); }

TEST(FairyInPlay, AHealthFairyFillsTheHerosHealthAndLeavesTheLevel) {
  char tmpl[] = "/tmp/bw_fairy_e2e_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  std::string error;
  const std::string game = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder.string(), &error);
  ASSERT_FALSE(game.empty()) << error;
  test::TemporarySaveHome home;
  // The action key tapped every 20 frames from frame 60: each tap turns a page or closes the box.
  constexpr int kFrames = 400;
  std::vector<std::vector<int>> held(kFrames + 1);
  for (int f = 60; f < 200; f += 20) held[size_t(f)].push_back(kAlt);
  const fs::path keys = folder / "keys.raw";
  ASSERT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
  test::NoRasterRun noRaster;  // reads no pixel
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"),
                          {"-game", game, "-seed", "7", "-playback", keys.string(), "-level", "1", "-walk",
                           std::to_string(kFrames), "-fairy"});
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string out = run.Output();
  if (const char* keep = std::getenv("BW_FAIRY_E2E_KEEP")) std::ofstream(keep) << out;
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
  fs::remove_all(folder);

  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(kFrames), 1u) << out;
  const auto first = [&](int from, auto pred) {
    for (auto it = frames.lower_bound(from); it != frames.end(); ++it)
      if (pred(it->second)) return it->first;
    return -1;
  };
  // The fairy speaks at once; the box holds the hero in his dialogue state until it is closed.
  ASSERT_EQ(frames.at(40).at("fairy"), "1") << out;
  EXPECT_EQ(frames.at(40).at("health"), "1") << out;
  const std::string max = frames.at(40).at("max");
  ASSERT_GT(std::stod(max), 1) << out;
  const int talking = first(40, [](const Fields& f) { return f.at("box") == "1"; });
  ASSERT_GE(talking, 40) << out;
  EXPECT_EQ(frames.at(talking + 1).at("hero"), "27") << out;
  const int closed = first(talking, [](const Fields& f) { return f.at("box") == "0"; });
  ASSERT_GT(closed, 60) << "the box waits for the player\n" << out;
  // Held still while the trail flies; healed to the maximum, the HUD showing the gain.
  const int healed = first(closed, [&](const Fields& f) { return f.at("health") == max; });
  ASSERT_GT(healed, closed) << out;
  for (int f = closed + 1; f < healed; ++f) EXPECT_EQ(frames.at(f).at("hero"), "0") << "held at frame " << f;
  EXPECT_GT(std::stod(frames.at(healed).at("shown")), 0) << out;
  // It leaves the level and the map once the HUD has shown it all, and the hero is free again.
  const int gone = first(healed, [](const Fields& f) { return f.at("fairy") == "0"; });
  ASSERT_GT(gone, healed + 85) << "it flickers first\n" << out;
  EXPECT_EQ(frames.at(gone).at("onmap"), "0") << out;
  EXPECT_EQ(frames.at(gone).at("hero"), "1") << out;
  EXPECT_EQ(frames.at(gone - 1).at("shown"), "0") << out;
  EXPECT_EQ(frames.at(kFrames).at("health"), max) << out;
}

}  // namespace bw::fairy_e2e_test
