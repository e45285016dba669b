// End to end: the maze-shooter cabinet in the game itself (brasswick_dungeonprobe -walk -maze on a
// variant of the game's data file that starts in the dungeon room), with a fixed seed and the keys
// played back from a raw frame file. The hero stands at a maze-shooter cabinet, pays a coin for a
// credit and starts a game; the maze is built with its robots and the arcade screen shows it; his
// figure walks up into a wall and dies, and with no life left (the probe takes them, and gives the
// game a score above the table's best) the game ends 150 frames later and the score is saved in
// the archive's high-score table, where a second run in the same save home finds it.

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

namespace bw::maze_e2e_test {

namespace fs = std::filesystem;

constexpr int kEnter = 13, kUp = 38, kZ = 90;  // the "inventory", "up" and "item" verbs' default keys

using Fields = test::ProbeFields;
std::map<int, Fields> Frames(const std::string& out) { return test::ProbeFrames(out, "probe maze frame "); }
using test::FirstFrame;
using test::FindFile;

class MazeInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_maze_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    std::string error;
    game_ = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder_.string(), &error);
    ASSERT_FALSE(game_.empty()) << error;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  std::string Run(const std::string& name, const std::vector<std::vector<int>>& held, std::vector<std::string> more) {
    std::string error;
    const fs::path keys = folder_ / (name + ".raw");
    EXPECT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
    std::vector<std::string> args = {"-game", game_, "-seed", "7", "-playback", keys.string(), "-level", "1",
                                     "-walk", std::to_string(held.size() - 1), "-maze"};
    args.insert(args.end(), more.begin(), more.end());
    test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"), args);
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    const std::string out = run.Output();
    if (const char* keep = std::getenv("BW_MAZE_E2E_KEEP")) std::ofstream(keep + name) << out;
    EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
    return out;
  }

  static fs::path folder_;
  static std::string game_;
};
fs::path MazeInPlay::folder_;
std::string MazeInPlay::game_;

void Hold(std::vector<std::vector<int>>& held, int from, int to, int key) {
  for (int f = from; f < to; ++f) held[f].push_back(key);
}

TEST_F(MazeInPlay, AGameOverScoreAboveTheTableIsSavedAndReadBackByTheNextRun) {
  test::TemporarySaveHome home;
  std::vector<std::vector<int>> held(521);
  Hold(held, 50, 52, kZ);       // a coin for a credit
  Hold(held, 60, 62, kEnter);   // start
  Hold(held, 150, 260, kUp);    // the figure walks up until a wall stops it for good
  const std::string out = Run("play", held, {"-mazewin", "100", "-mazepicture", "120"});
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(520), 1u) << out;

  // The visit opens as soon as the cabinet stands before him: the waiting screen, no credit.
  const int ready = FirstFrame(frames, 40, [](const Fields& f) { return f.at("state") == "2"; });
  ASSERT_GE(ready, 40) << out;
  ASSERT_LT(ready, 45) << out;
  EXPECT_EQ(frames.at(ready).at("show"), "1");
  EXPECT_EQ(frames.at(ready).at("hiscore"), "3000") << "the table's default best";
  EXPECT_EQ(frames.at(49).at("credits"), "0");
  EXPECT_EQ(frames.at(49).at("coins"), "5");
  EXPECT_EQ(frames.at(55).at("credits"), "1");
  EXPECT_EQ(frames.at(55).at("coins"), "4");

  // Started: the first maze with three robots and the credit used.
  const int playing = FirstFrame(frames, 55, [](const Fields& f) { return f.at("state") == "4"; });
  ASSERT_GE(playing, 60) << out;
  ASSERT_LT(playing, 65) << out;
  EXPECT_EQ(frames.at(playing).at("level"), "1");
  EXPECT_EQ(frames.at(playing).at("robots"), "3");
  EXPECT_EQ(frames.at(playing).at("credits"), "0");
  EXPECT_EQ(frames.at(playing).at("hero"), "1");

  // The arcade screen is shown: the dimmed dungeon with the maze's dark picture over its middle.
  const CBitmap32 picture = [&] {
    CBitmap32 p;
    EXPECT_TRUE(test::ReadSavedFrame(FindFile(home.Path(), "maze-120.png"), &p));
    return p;
  }();
  ASSERT_GT(picture.width, 0);
  int dark = 0, bright = 0;
  for (int gy = 70; gy < 150; gy += 4)
    for (int gx = 80; gx < 180; gx += 4) {
      const uint32_t rgb = test::DungeonFrame{picture}.Game(gx, gy);
      const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
      if (r + g + b < 120) ++dark;
      if (r + g + b > 300) ++bright;
    }
  EXPECT_GT(dark, 200) << "the maze's background";
  EXPECT_GT(bright, 0) << "its walls or its figures";
  if (const char* keep = std::getenv("BW_MAZE_E2E_FRAMES"))
    fs::copy_file(FindFile(home.Path(), "maze-120.png"), std::string(keep) + "maze-120.png",
                  fs::copy_options::overwrite_existing);

  // He walks up into a wall and dies; 150 frames on, the game is over with the new best.
  const int died = FirstFrame(frames, 150, [](const Fields& f) { return f.count("dead") && f.at("dead") == "1"; });
  ASSERT_GT(died, 150) << out;
  EXPECT_EQ(frames.at(died).at("lives"), "0");
  const int over = FirstFrame(frames, died, [](const Fields& f) { return f.at("state") == "5"; });
  ASSERT_GT(over, died) << out;
  EXPECT_NEAR(over - died, 150, 2) << out;
  EXPECT_EQ(frames.at(over).at("hiscore"), "5000") << out;
  EXPECT_EQ(frames.at(over - 1).at("hiscore"), "3000") << out;
  EXPECT_EQ(frames.at(520).at("state"), "5") << out;

  // The next run in the same save home: a new cabinet's best comes from the table.
  std::vector<std::vector<int>> idle(61);
  const std::string again = Run("again", idle, {});
  const auto later = Frames(again);
  ASSERT_EQ(later.count(41), 1u) << again;
  EXPECT_EQ(later.at(41).at("hiscore"), "5000") << again;
  EXPECT_EQ(again.find("probe maze made the high-score table"), std::string::npos) << again;
}

}  // namespace bw::maze_e2e_test
