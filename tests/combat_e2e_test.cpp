// End to end: the hero's fight in the game itself (brasswick_dungeonprobe -walk -combat on the
// game's own data file), level 1 built with a fixed seed, the keys played back from a raw frame
// file. The probe sets an enemy of a walking kind a little above the hero with a wall block behind
// it, hides the room's left doorway as a secret door, puts a bow, arrows and bombs in the bags and
// equips them when the command line says; it prints what the test follows every frame.
// - Sword swings knock the enemy back, each takes the energy the hits-to-kill table gives one hit
//   at the hero's attack, and it dies after the table's number of hits: the body goes and the
//   coins it held are dropped, and the hero walking over them takes them into the wallet.
// - An arrow shot at the room's right wall flies, then stops at the wall and stays there a while.
// - A bomb laid before the hidden doorway opens it: the door's status turns open, and its saved
//   picture shows the doorway where the closed wall was.

#include <gtest/gtest.h>

#include <cmath>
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
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::combat_e2e_test {

namespace fs = std::filesystem;

constexpr int kCtrl = 17, kUp = 38, kLeft = 37, kRight = 39, kDown = 40, kZ = 90;  // the verbs' default keys

using Fields = test::ProbeFields;
std::map<int, Fields> Frames(const std::string& out) { return test::ProbeFrames(out, "probe combat frame "); }
using test::FirstFrame;
using test::FindFile;

CBitmap32 Picture(const fs::path& root, const std::string& name) {
  CBitmap32 picture;
  EXPECT_TRUE(test::ReadSavedFrame(FindFile(root, name), &picture)) << name;
  return picture;
}

class CombatInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_combat_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    game_ = test::BuildProgramPath("data.win");
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  static fs::path folder_;
  static std::string game_;
};
fs::path CombatInPlay::folder_;
std::string CombatInPlay::game_;

TEST_F(CombatInPlay, TheSwordKillsTheArrowStopsAndTheBombOpensTheSecretDoor) {
  test::TemporarySaveHome home;
  constexpr int kFrames = 700;
  std::vector<std::vector<int>> held(kFrames + 1);
  auto hold = [&](int from, int to, int key) {
    for (int f = from; f < to; ++f) held[f] = {key};
  };
  hold(45, 47, kUp);
  for (int f : {60, 90, 120, 150, 180, 210}) hold(f, f + 2, kCtrl);
  hold(220, 240, kRight);  // beside the block, then up over the coins
  hold(240, 270, kUp);
  hold(290, 292, kRight);
  hold(306, 308, kZ);  // the bow
  hold(322, 340, kDown);
  // Up to the row below the hidden doorway, then along it to the left wall: the lower row is
  // blocked short of the wall on this floor.
  hold(340, 376, kUp);
  hold(376, 456, kLeft);
  hold(512, 514, kZ);  // the bomb
  hold(520, 545, kRight);
  std::string error;
  const fs::path keys = folder_ / "keys.raw";
  ASSERT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
  test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"),
                          {"-game", game_, "-seed", "1", "-playback", keys.string(), "-level", "1", "-walk",
                           std::to_string(kFrames), "-combat", "-equip", "300:7", "-equip", "508:5"});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string out = run.Output();
  if (const char* keep = std::getenv("BW_COMBAT_E2E_KEEP")) std::ofstream(keep) << out;
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(kFrames), 1u) << out;
  const auto num = [&](int frame, const char* key) { return std::stod(frames.at(frame).at(key)); };

  // The enemy's balance: energy index 4 at attack 1 takes five hits of one point each, as the
  // hits-to-kill table has it (attack 1: 1, 2, 3, 4, 5 ... hits for indices 0, 1, 2, 3, 4 ...).
  const std::vector<std::string> balance = test::OutputLines(out, "probe combat enemy ");
  ASSERT_EQ(balance.size(), 1u) << out;
  const Fields enemy = test::ProbeWords(balance[0]);
  ASSERT_EQ(enemy.at("energyindex"), "4") << out;
  ASSERT_EQ(enemy.at("attack"), "1") << out;
  EXPECT_EQ(enemy.at("energymax"), "5") << out;
  constexpr int kHits = 5;
  constexpr double kDamage = 1;

  // The hits: each swing that reaches the enemy starts one knock-back, away from the hero (up),
  // taking one hit's energy.
  std::vector<int> hits;
  for (auto it = frames.begin(); it != frames.end(); ++it) {
    const auto before = std::prev(it == frames.begin() ? frames.end() : it);
    if (it == frames.begin() || it->second.at("enemy") != "1" || before->second.count("state") == 0) continue;
    if (it->second.at("state") == "10" && before->second.at("state") != "10") hits.push_back(it->first);
  }
  ASSERT_EQ(hits.size(), size_t(kHits)) << out;
  for (size_t h = 0; h < hits.size(); ++h) {
    const int at = hits[h];
    EXPECT_DOUBLE_EQ(num(at - 1, "energy") - num(at, "energy"), kDamage) << "hit " << h;
    EXPECT_LT(num(at, "vy"), 0) << "hit " << h;
    EXPECT_EQ(frames.at(at).at("hero"), "12") << "a swing: hit " << h;
  }
  // The first knock-back moves it up until the wall block above it stops it.
  EXPECT_LT(num(hits[0] + 6, "y"), num(hits[0] - 1, "y") - 4) << out;
  EXPECT_EQ(num(hits[0] + 10, "y"), num(hits[1] - 1, "y")) << out;
  EXPECT_LE(num(hits.back(), "energy"), 0.05) << out;

  // Its death: the coins it held are dropped while its body is still there, the body goes within
  // half a second of the last hit, and the hero takes the coins walking over them.
  const int dropped = FirstFrame(frames, hits.back(), [](const Fields& f) { return f.at("drops") != "0"; });
  const int gone = FirstFrame(frames, hits.back(), [](const Fields& f) { return f.at("enemy") == "0"; });
  ASSERT_GT(dropped, hits.back()) << out;
  EXPECT_LT(dropped, gone) << out;
  EXPECT_LT(gone, hits.back() + 30) << out;
  EXPECT_EQ(frames.at(gone).at("wallet"), "0") << out;
  const int taken = FirstFrame(frames, gone, [](const Fields& f) { return f.at("drops") == "0"; });
  ASSERT_GT(taken, 220) << "taken on the walk\n" << out;
  EXPECT_LT(taken, 270) << out;
  EXPECT_GT(num(taken, "wallet"), 0) << out;

  // The arrow: shot right, it flies 7 pixels a step, stops at the room's right wall (which begins
  // 32 pixels in from the room's edge), stays there still for a while and is then removed.
  const std::vector<std::string> room = test::OutputLines(out, "probe combat room at ");
  ASSERT_EQ(room.size(), 1u) << out;
  const double roomRight = std::stod(room[0]) + 256;
  const int shot = FirstFrame(frames, 300, [](const Fields& f) { return f.at("arrows") == "1"; });
  ASSERT_GT(shot, 306) << out;
  const int stopped = FirstFrame(frames, shot, [](const Fields& f) { return f.count("arrowvx") && f.at("arrowvx") == "0"; });
  ASSERT_GT(stopped, shot) << out;
  EXPECT_EQ(num(shot + 1, "arrowvx"), 7) << out;
  EXPECT_GT(num(stopped - 1, "arrowx"), num(shot, "arrowx") + 40) << out;
  EXPECT_GE(num(stopped, "arrowx"), roomRight - 32 - 8) << out;
  EXPECT_LE(num(stopped, "arrowx"), roomRight - 32 + 8) << out;
  EXPECT_EQ(num(stopped + 30, "arrowx"), num(stopped, "arrowx")) << out;
  EXPECT_EQ(frames.at(stopped + 30).at("arrowvy"), "0") << out;
  const int removed = FirstFrame(frames, stopped, [](const Fields& f) { return f.at("arrows") == "0"; });
  EXPECT_GT(removed, stopped + 60) << out;

  // The bomb: laid before the hidden doorway, it goes off and the door opens, not before.
  const int laid = FirstFrame(frames, 500, [](const Fields& f) { return f.at("bombs") == "1"; });
  const int blast = FirstFrame(frames, laid, [](const Fields& f) { return f.at("blasts") == "1"; });
  const int open = FirstFrame(frames, laid, [](const Fields& f) { return f.at("door") == "9"; });
  ASSERT_GE(laid, 512) << out;
  ASSERT_GT(blast, laid + 60) << "the fuse burns\n" << out;
  EXPECT_GT(open, blast) << out;
  EXPECT_LT(open, blast + 20) << out;
  EXPECT_EQ(frames.at(blast).at("door"), "8") << out;
  EXPECT_EQ(frames.at(kFrames).at("door"), "9") << out;

  // Its pictures: where the door stands the room's picture changes from the closed wall to the
  // doorway, while the wall above it stays as it was.
  const std::vector<std::string> saved = test::OutputLines(out, "probe combat saved ");
  ASSERT_EQ(saved.size(), 2u) << out;
  EXPECT_EQ(saved[0].substr(0, 11), "hidden.png ") << out;
  const std::string at = saved[0].substr(saved[0].find("view at ") + 8);
  EXPECT_EQ(saved[1].substr(saved[1].find("view at ") + 8), at) << "the same view\n" << out;
  const int doorX = std::stoi(at), doorY = std::stoi(at.substr(at.find(',') + 1));
  const CBitmap32 hidden = Picture(home.Path(), "hidden.png"), secret = Picture(home.Path(), "secret.png");
  ASSERT_GE(hidden.height, 700);
  ASSERT_EQ(hidden.width, secret.width);
  ASSERT_EQ(hidden.height, secret.height);
  const test::DungeonFrame before{hidden}, after{secret};
  const auto changed = [&](int left, int top, int w, int h) {
    int n = 0;
    for (int gy = top; gy < top + h; ++gy)
      for (int gx = left; gx < left + w; ++gx) n += before.Game(gx, gy) != after.Game(gx, gy);
    return n;
  };
  // The door's box is 32 x 24; the hero stands against its right end in the first picture.
  EXPECT_GT(changed(doorX, doorY, 20, 24), 64) << "the doorway opens: more than a tile of it";
  EXPECT_EQ(changed(doorX, doorY - 48, 20, 24), 0) << "the wall above it";
  if (const char* keep = std::getenv("BW_COMBAT_E2E_FRAMES"))
    for (const char* name : {"hidden.png", "secret.png"})
      fs::copy_file(FindFile(home.Path(), name), std::string(keep) + name, fs::copy_options::overwrite_existing);
}

}  // namespace bw::combat_e2e_test
