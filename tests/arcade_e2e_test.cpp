// End to end: a slot machine in the game itself (brasswick_dungeonprobe -walk -arcade on a variant
// of the game's data file that starts in the dungeon room), with a fixed seed and the keys played
// back from a raw frame file. The hero stands at the machine's front: the visit opens, "item"
// raises the stake to 2 coins, "sword" spins; he pays the stake at once and gets the payout when
// the reels stop. The frames saved before the visit and during the spin show the machine's blue
// picture through the CRT pass in the viewport's rectangle, over the dimmed game.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/game_data_variant.h"
#include "tests/support/input_frames.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::arcade_e2e_test {

namespace fs = std::filesystem;

constexpr int kCtrl = 17, kZ = 90;  // "sword" and "item" by default

using Fields = test::ProbeFields;
std::map<int, Fields> Frames(const std::string& out) { return test::ProbeFrames(out, "probe arcade frame "); }
using test::FirstFrame;
using test::FindFile;

// Mean red, green and blue over a rectangle of port pixels (1600 x 900 ports).
struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean MeanOver(const CBitmap32& picture, double px, double py, double pw, double ph) {
  const test::DungeonFrame frame{picture};
  Mean m;
  int n = 0;
  for (int y = frame.PortY(py); y < frame.PortY(py + ph); ++y)
    for (int x = frame.PortX(px); x < frame.PortX(px + pw); ++x) {
      const uint32_t c = picture.Row(y)[x];
      m.r += c & 0xFF;
      m.g += (c >> 8) & 0xFF;
      m.b += (c >> 16) & 0xFF;
      ++n;
    }
  if (n > 0) m.r /= n, m.g /= n, m.b /= n;
  return m;
}

class ArcadeInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_arcade_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    std::string error;
    game_ = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder_.string(), &error);
    ASSERT_FALSE(game_.empty()) << error;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  std::string Run(const std::vector<std::vector<int>>& held, std::vector<std::string> more) {
    std::string error;
    const fs::path keys = folder_ / "keys.raw";
    EXPECT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
    std::vector<std::string> args = {"-game", game_, "-seed", "7", "-playback", keys.string(), "-level", "0",
                                     "-walk", std::to_string(held.size() - 1), "-arcade"};
    args.insert(args.end(), more.begin(), more.end());
    test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"), args);
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    const std::string out = run.Output();
    if (const char* keep = std::getenv("BW_ARCADE_E2E_KEEP")) std::ofstream(keep) << out;
    EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
    return out;
  }

  static fs::path folder_;
  static std::string game_;
};
fs::path ArcadeInPlay::folder_;
std::string ArcadeInPlay::game_;

TEST_F(ArcadeInPlay, TheHeroStakesCoinsSpinsTheReelsAndIsPaidWhileTheCrtPictureShows) {
  test::TemporarySaveHome home;
  std::vector<std::vector<int>> held(451);
  held[50].push_back(kZ);  // the stake to 2 coins
  held[51].push_back(kZ);
  held[60].push_back(kCtrl);  // spin
  const std::string out = Run(held, {"-arcadepicture", "38", "-arcadepicture", "120"});
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(450), 1u) << out;

  // The visit opens in the frame he is placed at the front, with the viewport built.
  EXPECT_EQ(frames.at(40).at("coins"), "10") << out;
  EXPECT_EQ(frames.at(41).at("state"), "2") << out;
  EXPECT_EQ(frames.at(41).at("show"), "1") << out;
  EXPECT_EQ(frames.at(41).at("surface"), "1") << out;
  EXPECT_EQ(frames.at(55).at("bet"), "1") << out;

  // The spin: the stake is paid at once and the hero is in his "VideoGame" state.
  const int spun = FirstFrame(frames, 41, [](const Fields& f) { return f.at("state") == "4"; });
  ASSERT_GE(spun, 60) << out;
  EXPECT_LT(spun, 63) << out;
  EXPECT_EQ(frames.at(spun).at("coins"), "8") << out;
  EXPECT_EQ(frames.at(spun).at("hero"), "28") << out;

  // The result: at least three stop delays later; coins change by the payout, which is the
  // outcome's multiplier times the stake.
  const int paid = FirstFrame(frames, spun, [](const Fields& f) { return f.at("state") == "5"; });
  ASSERT_GT(paid, spun + 135) << out;
  const Fields& r = frames.at(paid);
  const int multipliers[] = {0, 1, 2, 5, 10, 25, 100};
  const int result = std::stoi(r.at("result"));
  ASSERT_GE(result, 0);
  ASSERT_LE(result, 6);
  EXPECT_EQ(std::stoi(r.at("win")), multipliers[result] * 2) << out;
  EXPECT_EQ(std::stoi(r.at("coins")), 8 + std::stoi(r.at("win"))) << out;
  EXPECT_EQ(frames.at(450).at("coins"), r.at("coins")) << "nothing more is paid or taken";
  EXPECT_EQ(frames.at(paid + 1).at("hero"), "1") << "standing again";

  // The viewport: the 200 x 150 picture four times enlarged in the middle of view 0's port. In
  // the frame saved during the spin its middle is the machine's blue (red 6, green 106, blue 181
  // before the CRT's scanlines and noise), while before the visit the same place showed the game.
  ASSERT_EQ(frames.at(120).at("vp"), "400,150,800,600") << out;
  CBitmap32 before, during;
  ASSERT_TRUE(test::ReadSavedFrame(FindFile(home.Path(), "arcade-38.png"), &before)) << out;
  ASSERT_TRUE(test::ReadSavedFrame(FindFile(home.Path(), "arcade-120.png"), &during)) << out;
  // The band between the pay table and the reel frames, across the picture.
  const Mean blue = MeanOver(during, 400 + 4 * 10, 150 + 4 * 34, 4 * 180, 4 * 18);
  EXPECT_GT(blue.b, blue.r + 60) << blue.r << " " << blue.g << " " << blue.b;
  EXPECT_GT(blue.b, blue.g + 20) << blue.r << " " << blue.g << " " << blue.b;
  const Mean game = MeanOver(before, 400 + 4 * 10, 150 + 4 * 34, 4 * 180, 4 * 18);
  EXPECT_FALSE(game.b > game.r + 60 && game.b > game.g + 20) << "not there before the visit";
  // Beside the viewport, in the game view's port (288 to 1312), the game is dimmed by half.
  const Mean dimmedNow = MeanOver(during, 300, 200, 90, 400), dimmedBefore = MeanOver(before, 300, 200, 90, 400);
  EXPECT_LT(dimmedNow.r + dimmedNow.g + dimmedNow.b, 0.75 * (dimmedBefore.r + dimmedBefore.g + dimmedBefore.b) + 1)
      << dimmedBefore.r << " " << dimmedNow.r;
}

}  // namespace bw::arcade_e2e_test
