// End to end: the hero in the game itself (brasswick_dungeonprobe -walk on the game's own data
// file), level 1 built with a fixed seed and the hero placed by the game, the arrow keys played
// back from a raw frame file. The probe prints the hero's state every frame, each room activation
// and where each level build the hero's End Step made left him.
// - He walks through the entrance room's door: the scroll runs and ends, the next room is
//   activated and he stands in it.
// - Put before the floor's exit, he walks down the stairs, twice: each time the End Step builds the
//   next floor (levels 2 and 3) and he stands at its entrance door; before a save level (after
//   level 3, once its boss is beaten, and after level 5) the stairs lead to it first, and its own
//   stairs to the next level.
// - His health runs out (what the health script does, done by the probe): the death sequence plays
//   and ends in the game-over state, whose picture is black with the banner over it where the
//   sequence has moved it; with a Pendant of Revival he rises again with his health back and the
//   death controller goes.
// - On floor 0 as a new game builds it he walks in from below the first yard, moves by the arrow
//   keys, is stopped by the intro's wall behind him and goes north through the yard's open wall
//   to the castle door.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/input_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::hero_walk_test {

namespace fs = std::filesystem;

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// One "probe frame N key=value ..." line.
struct HeroFrame {
  std::map<std::string, std::string> fields;
  const std::string& operator[](const std::string& key) const {
    static const std::string none;
    const auto it = fields.find(key);
    return it == fields.end() ? none : it->second;
  }
  double Number(const std::string& key) const { return std::stod((*this)[key]); }
};

std::map<int, HeroFrame> Frames(const std::string& out) {
  std::map<int, HeroFrame> frames;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("probe frame ", 0) != 0) continue;
    std::istringstream words(line.substr(12));
    int n;
    words >> n;
    HeroFrame f;
    for (std::string w; words >> w;) {
      const size_t eq = w.find('=');
      if (eq != std::string::npos) f.fields[w.substr(0, eq)] = w.substr(eq + 1);
    }
    frames[n] = f;
  }
  return frames;
}

class HeroWalk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_hero_walk_XXXXXX";
    folder_ = mkdtemp(tmpl);
    game_ = test::BuildProgramPath("data.win");
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // The probe's output for the keys held in each frame and the probe's further arguments; the run
  // must end without a reported error.
  static std::string Run(const std::vector<std::vector<int>>& held, std::vector<std::string> args) {
    std::string error;
    const fs::path keys = folder_ / "keys.raw";
    EXPECT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
    args.insert(args.begin(), {"-game", game_, "-seed", "7", "-playback", keys.string()});
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    test::ProcessRunner r(test::BuildProgramPath("brasswick_dungeonprobe"), args);
    EXPECT_EQ(r.Finish(), 0) << r.Output();
    if (const char* keep = std::getenv("BW_HERO_WALK_KEEP")) std::ofstream(keep) << r.Output();
    EXPECT_EQ(r.Output().find("ERROR in action"), std::string::npos) << r.Output();
    EXPECT_EQ(r.Output().find("FATAL ERROR"), std::string::npos) << r.Output();
    return r.Output();
  }

  static fs::path folder_;
  static std::string game_;
};
fs::path HeroWalk::folder_;
std::string HeroWalk::game_;

// The keys of the walk through the entrance room's left door (level 1, seed 1): up to the
// door's row, then left until the scroll has begun; the last record, no key, stays.
std::vector<std::vector<int>> ToTheLeftDoor() {
  std::vector<std::vector<int>> held(261);
  for (int f = 40; f < 100; ++f) held[f] = {kUp};
  for (int f = 100; f < 260; ++f) held[f] = {kLeft};
  return held;
}

// "probe arrived ..." lines as key=value maps.
std::vector<HeroFrame> Arrivals(const std::string& out) {
  std::vector<HeroFrame> arrivals;
  for (const std::string& line : test::OutputLines(out, "probe arrived ")) {
    HeroFrame a;
    std::istringstream words(line);
    for (std::string w; words >> w;) a.fields[w.substr(0, w.find('='))] = w.substr(w.find('=') + 1);
    arrivals.push_back(a);
  }
  return arrivals;
}

TEST_F(HeroWalk, ThroughADoorThenDownTheStairsAndToTheGameOver) {
  test::TemporarySaveHome home;
  test::NoRasterRun noRaster;  // only the game-over picture's frame is drawn
  const std::string out =
      Run(ToTheLeftDoor(), {"-level", "1", "-seed", "1", "-walk", "1400", "-exit", "300", "-exit", "550", "-hazard", "800"});
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(0), 1u) << out;

  // The door: the scroll to the left begins in the entrance room, the room beyond is activated
  // in the same frame, and once the scroll has ended he stands in that room.
  int scrollFrom = -1, scrollTo = -1;
  for (const auto& [n, f] : frames) {
    if (f["scroll"] == "3" && scrollFrom < 0) scrollFrom = n;
    if (scrollFrom >= 0 && scrollTo < 0 && f["scroll"] == "0") scrollTo = n;
  }
  ASSERT_GT(scrollFrom, 0) << out;
  ASSERT_GT(scrollTo, scrollFrom) << "the scroll never ended\n" << out;
  EXPECT_EQ(frames.at(scrollFrom - 1)["room"], "0");
  EXPECT_EQ(frames.at(scrollTo)["room"], "2") << out;
  EXPECT_LT(frames.at(scrollTo).Number("x"), 1280) << "he stands left of the entrance room";
  const std::vector<std::string> activated = test::OutputLines(out, "probe activated room ");
  ASSERT_GE(activated.size(), 2u) << out;
  EXPECT_EQ(activated[1], "2 at frame " + std::to_string(scrollFrom)) << out;

  // The stairs: two descents, each building the next level, which he enters at its entrance
  // door (in the door's width, just inside it).
  const auto arrivals = Arrivals(out);
  ASSERT_EQ(arrivals.size(), 2u) << out;
  for (size_t i = 0; i < arrivals.size(); ++i) {
    const HeroFrame& a = arrivals[i];
    EXPECT_EQ(a["level"], std::to_string(2 + i)) << out;
    EXPECT_EQ(a["save"], "0");
    EXPECT_EQ(a["room"], a["entrance"]);
    const std::string hero = a["hero"], door = a["door"];
    ASSERT_NE(door, "none") << out;
    const double hx = std::stod(hero), hy = std::stod(hero.substr(hero.find(',') + 1));
    const double dx = std::stod(door), dy = std::stod(door.substr(door.find(',') + 1));
    EXPECT_EQ(hx, dx + 16) << out;
    EXPECT_GE(hy, dy + 8) << out;
    EXPECT_LE(hy, dy + 24) << out;
  }

  // The hazard: he dies, the death sequence runs and ends in the game-over state; no revival.
  ASSERT_EQ(frames.count(801), 1u) << out;
  EXPECT_EQ(frames.at(801)["state"], "4");
  EXPECT_EQ(frames.at(801)["health"], "0");
  int gameOver = -1;
  for (const auto& [n, f] : frames)
    if (gameOver < 0 && f["death"] == "gameover") gameOver = n;
  ASSERT_GT(gameOver, 801) << out;
  for (int n = 801; n < gameOver; ++n) EXPECT_EQ(frames.at(n)["death"], "dying") << n;
  EXPECT_EQ(frames.rbegin()->second["state"], "4");

  // The game-over picture, 70 frames after the state: the game area is faded to black, and the game-over banner (128 x 32, its origin at its centre) is drawn over it where
  // the sequence's position track has brought it by then: from (128, -16) at frame 0 down to
  // (128, 96) at frame 60, where it stays.
  fs::path saved;
  for (const auto& entry : fs::recursive_directory_iterator(home.Path()))
    if (entry.path().filename() == "gameover.png") saved = entry.path();
  ASSERT_FALSE(saved.empty()) << out;
  if (const char* keep = std::getenv("BW_HERO_WALK_FRAME")) fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
  CBitmap32 frame;
  ASSERT_TRUE(test::ReadSavedFrame(saved, &frame));
  ASSERT_GE(frame.width, 1000);
  ASSERT_GE(frame.height, 700);
  const test::DungeonFrame at{frame};
  const auto rgb = [&](int gx, int gy) { return at.Game(gx, gy); };
  for (const auto& [gx, gy] : {std::pair{20, 150}, std::pair{100, 140}, std::pair{170, 60}, std::pair{60, 120}})
    EXPECT_EQ(rgb(gx, gy), 0u) << gx << "," << gy;
  // The banner's extent in the upper part of the view (lower down the fallen hero is drawn over
  // the black).
  int left = 999, right = -1, top = 999, bottom = -1;
  for (int gy = 0; gy < 160; ++gy)
    for (int gx = 0; gx < 256; ++gx)
      if (rgb(gx, gy) != 0) left = std::min(left, gx), right = std::max(right, gx), top = std::min(top, gy),
                             bottom = std::max(bottom, gy);
  EXPECT_EQ(left, 64) << "no banner, or not where the position track puts it";
  EXPECT_EQ(right, 191);
  EXPECT_EQ(top, 80);
  EXPECT_EQ(bottom, 111);
}

// A save level lies before levels 4 and 6: the stairs of the level before lead to it, carrying
// that level's number, and its own stairs to the next level. Level 3 is a boss level, whose way
// down opens only once the boss is beaten (by the probe's hits on the real boss): the hero takes
// the crystal, holds it up, and his step opens the boss room's top door as the exit he walks into.
TEST_F(HeroWalk, TheStairsBeforeASaveLevelLeadToItFirst) {
  test::NoRasterRun noRaster;  // reads no pixel
  struct Case {
    int level;
    std::vector<std::string> args;
  };
  for (const Case& c : {Case{5, {"-walk", "500", "-exit", "40", "-exit", "260"}},
                        Case{3, {"-walk", "1300", "-boss", "40", "-exit", "1100"}}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    test::TemporarySaveHome home;
    std::vector<std::string> args = {"-level", std::to_string(c.level)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string out = Run(std::vector<std::vector<int>>(1), args);
    const auto arrivals = Arrivals(out);
    ASSERT_EQ(arrivals.size(), 2u) << out;
    EXPECT_EQ(arrivals[0]["level"], std::to_string(c.level)) << out;
    EXPECT_EQ(arrivals[0]["save"], "1") << out;
    EXPECT_EQ(arrivals[1]["level"], std::to_string(c.level + 1)) << out;
    EXPECT_EQ(arrivals[1]["save"], "0") << out;
    for (const HeroFrame& a : arrivals) {
      EXPECT_EQ(a["room"], a["entrance"]) << out;
      const std::string hero = a["hero"], door = a["door"];
      ASSERT_NE(door, "none") << out;
      // In the door's width, just inside it.
      const double hy = std::stod(hero.substr(hero.find(',') + 1)), dy = std::stod(door.substr(door.find(',') + 1));
      EXPECT_EQ(std::stod(hero), std::stod(door) + 16) << out;
      EXPECT_GE(hy, dy + 8) << out;
      EXPECT_LE(hy, dy + 24) << out;
    }
    if (c.level != 3) continue;
    // The crystal: held up (state 9) in the boss room, then counted as the first boss beaten when
    // the exit opens; no descent before that.
    const auto frames = Frames(out);
    const std::vector<std::string> opened = test::OutputLines(out, "probe boss exit open at frame ");
    ASSERT_EQ(opened.size(), 1u) << out;
    EXPECT_NE(opened[0].find("crystals=1"), std::string::npos) << out;
    const int open = std::stoi(opened[0]);
    bool held = false;
    for (const auto& [n, f] : frames) {
      if (n > 40 && n < open) {
        held |= f["state"] == "9";
        EXPECT_NE(f["state"], "24") << n;
        EXPECT_EQ(f["save"], "0") << n;
      }
    }
    EXPECT_TRUE(held) << out;
  }
}

TEST_F(HeroWalk, WithThePendantHeRisesAgainWithHisHealthBack) {
  test::NoRasterRun noRaster;  // reads no pixel
  test::TemporarySaveHome home;
  std::vector<std::vector<int>> held(1);
  const std::string out = Run(held, {"-level", "1", "-walk", "1100", "-hazard", "60", "-pendant"});
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(61), 1u) << out;
  EXPECT_EQ(frames.at(61)["state"], "4");
  // He dies, never reaches the game-over state, and stands again (state 1) with full health once
  // the death controller is gone.
  int back = -1;
  for (const auto& [n, f] : frames) {
    EXPECT_NE(f["death"], "gameover") << n;
    if (n > 61 && back < 0 && f["death"] == "none") back = n;
  }
  ASSERT_GT(back, 61) << out;
  EXPECT_EQ(frames.at(back)["state"], "1") << out;
  EXPECT_EQ(frames.at(back)["health"], "4") << out;
}

// Floor 0 as a new game builds it: the hero starts below the south yard and walks up into it by
// himself, out of the way of the wall the intro then closes behind him; the arrow keys move him
// in the yard, walking back into that wall brings the intro's word about it (closed with the
// sword key), and up through the gap in the yard's top wall the view scrolls to the north yard,
// where he walks on to the castle door in its top wall. No room of this floor has a door.
TEST_F(HeroWalk, OnFloorZeroHeWalksInMovesByTheKeysAndGoesNorthThroughTheOpenWall) {
  test::NoRasterRun noRaster;  // reads no pixel
  constexpr int kControl = 17;
  test::TemporarySaveHome home;
  std::vector<std::vector<int>> held(521);
  for (int f = 80; f < 100; ++f) held[f] = {kLeft};
  for (int f = 100; f < 120; ++f) held[f] = {kRight};
  for (int f = 120; f < 160; ++f) held[f] = {kDown};
  for (int f = 170; f < 174; ++f) held[f] = {kControl};
  for (int f = 190; f < 520; ++f) held[f] = {kUp};
  const std::string out = Run(held, {"-walk", "520"});
  EXPECT_EQ(out.find("probe door "), std::string::npos) << out;
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(0), 1u) << out;
  ASSERT_EQ(frames.count(190), 1u) << out;
  EXPECT_EQ(frames.at(0)["level"], "0");
  EXPECT_EQ(frames.at(0)["room"], "0");
  // The south yard is the grid cell (3, 4): x 768 to 1024, y 1024 to 1280; the view shows its
  // rows down to 1264, and the intro's wall lies across the view's bottom from 1252 on.
  const double startX = frames.at(0).Number("x");
  EXPECT_EQ(startX, 896);
  EXPECT_GT(frames.at(0).Number("y"), 1280) << "he starts below the yard, out of the picture";

  // The walk-in: 40 steps upward at his walking speed, then he stands inside the yard, above the
  // intro's wall.
  EXPECT_EQ(frames.at(79)["state"], "1") << out;
  EXPECT_GT(frames.at(79).Number("y"), 1230) << out;
  EXPECT_LT(frames.at(79).Number("y"), 1252 - 8) << out;
  // Left, then right: he moves both ways and comes back.
  EXPECT_LT(frames.at(99).Number("x"), startX - 10) << out;
  EXPECT_NEAR(frames.at(119).Number("x"), startX, 2) << out;
  // Down: the intro's wall stops him inside the yard and its word holds him until it is closed.
  const double down = frames.at(159).Number("y");
  EXPECT_GT(down, frames.at(119).Number("y")) << out;
  EXPECT_LT(down, 1252) << out;
  EXPECT_EQ(frames.at(159)["room"], "0");
  EXPECT_EQ(frames.at(189)["state"], "1") << out;

  // Up: the scroll to the north yard begins in the south one and ends with him in the north yard
  // (the cell above, y 768 to 1024); still going up, he stops at its top wall under the castle
  // door (x 880 to 912, its foot 40 pixels into the room), which stays shut until it is bombed.
  int scrollFrom = -1, scrollTo = -1;
  for (const auto& [n, f] : frames) {
    if (n >= 190 && f["scroll"] == "1" && scrollFrom < 0) scrollFrom = n;
    if (scrollFrom >= 0 && scrollTo < 0 && f["scroll"] == "0") scrollTo = n;
  }
  ASSERT_GT(scrollFrom, 190) << out;
  ASSERT_GT(scrollTo, scrollFrom) << "the scroll never ended\n" << out;
  EXPECT_EQ(frames.at(scrollFrom - 1)["room"], "0");
  EXPECT_EQ(frames.at(scrollTo)["room"], "1") << out;
  EXPECT_LT(frames.at(scrollTo).Number("y"), 1024) << out;
  const HeroFrame& door = frames.rbegin()->second;
  EXPECT_EQ(door["room"], "1") << out;
  EXPECT_EQ(door["level"], "0") << out;
  EXPECT_GE(door.Number("y"), 808) << out;
  EXPECT_LT(door.Number("y"), 830) << out;
  EXPECT_GT(door.Number("x"), 880) << out;
  EXPECT_LT(door.Number("x"), 912) << out;
}

}  // namespace bw::hero_walk_test
