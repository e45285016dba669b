// End to end: the dungeon's furniture in the game itself (brasswick_dungeonprobe -walk -world on
// the game's own data file), with a fixed seed and the keys played back from a raw frame file.
// - The castle (level 0): the hero walks north to the castle wall door, lays a bomb before it,
//   steps back; the blast opens the door, he walks into the opening and level 1 is built.
// - A switch room (a tall gallery of level 1, set out by the probe): the hero lifts the pot above
//   him and throws it; it breaks, its shatter shows and the coins in it come out. He pushes the
//   block to his left one cell onto the floor switch and the room's shut doors open. He strikes
//   the crystal with his sword and both switch blocks change, as the pictures saved before and
//   after show.

#include <gtest/gtest.h>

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

namespace bw::world_e2e_test {

namespace fs = std::filesystem;

constexpr int kCtrl = 17, kAlt = 18, kUp = 38, kLeft = 37, kRight = 39, kDown = 40, kZ = 90;  // the verbs' default keys

using Fields = test::ProbeFields;
std::map<int, Fields> Frames(const std::string& out) { return test::ProbeFrames(out, "probe world frame "); }
using test::FirstFrame;
using test::FindFile;

CBitmap32 Picture(const fs::path& root, const std::string& name) {
  CBitmap32 picture;
  EXPECT_TRUE(test::ReadSavedFrame(FindFile(root, name), &picture)) << name;
  return picture;
}

class WorldInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_world_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    game_ = test::BuildProgramPath("data.win");
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // The probe's output for a run of `frames` frames on `level` with the keys `held`.
  std::string Run(int level, const std::vector<std::vector<int>>& held, std::vector<std::string> more = {}) {
    std::string error;
    const fs::path keys = folder_ / ("keys" + std::to_string(level) + ".raw");
    EXPECT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
    std::vector<std::string> args = {"-game", game_, "-seed", "7", "-playback", keys.string(), "-level",
                                     std::to_string(level), "-walk", std::to_string(held.size() - 1), "-world"};
    args.insert(args.end(), more.begin(), more.end());
    test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"), args);
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    const std::string out = run.Output();
    if (const char* keep = std::getenv("BW_WORLD_E2E_KEEP")) std::ofstream(keep + std::to_string(level)) << out;
    EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
    return out;
  }

  static fs::path folder_;
  static std::string game_;
};
fs::path WorldInPlay::folder_;
std::string WorldInPlay::game_;

// Keys held over [from, to).
void Hold(std::vector<std::vector<int>>& held, int from, int to, int key) {
  for (int f = from; f < to; ++f) held[f].push_back(key);
}

TEST_F(WorldInPlay, TheCastleDoorOpensToABombAndLeadsToLevelOne) {
  test::TemporarySaveHome home;
  std::vector<std::vector<int>> held(501);
  Hold(held, 45, 100, kUp);
  Hold(held, 110, 112, kZ);
  Hold(held, 115, 140, kDown);
  Hold(held, 240, 400, kUp);
  const std::string out = Run(0, held);
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(500), 1u) << out;
  // Closed until the blast, opened by it (with its passage cut), then the way in.
  const int laid = FirstFrame(frames, 100, [](const Fields& f) { return f.at("bombs") == "1"; });
  const int blast = FirstFrame(frames, laid, [](const Fields& f) { return f.at("blasts") == "1"; });
  const int opened = FirstFrame(frames, laid, [](const Fields& f) { return f.count("castle") && f.at("castle") == "opened"; });
  ASSERT_GE(laid, 110) << out;
  ASSERT_GT(blast, laid + 60) << "the fuse burns\n" << out;
  EXPECT_EQ(frames.at(blast).at("castle"), "closed") << out;
  EXPECT_EQ(frames.at(blast).at("passage"), "0") << out;
  ASSERT_GT(opened, blast) << out;
  EXPECT_LT(opened, blast + 20) << out;
  EXPECT_EQ(frames.at(opened + 1).at("passage"), "1") << out;
  // Before it opened the wall stopped him; after, he walks up into the door and level 1 is built.
  EXPECT_GT(std::stod(frames.at(blast).at("heroy")), std::stod(frames.at(blast).at("castley")) + 40) << out;
  const int entered = FirstFrame(frames, opened, [](const Fields& f) { return f.at("level") == "1"; });
  ASSERT_GT(entered, 240) << out;
  EXPECT_EQ(frames.at(entered - 1).at("level"), "0");
  EXPECT_LT(std::stod(frames.at(entered - 1).at("heroy")), std::stod(frames.at(entered - 1).at("castley"))) << out;
  EXPECT_EQ(frames.at(500).at("level"), "1") << out;
  for (int f = 100; f < 230; ++f)
    ASSERT_GE(std::stod(frames.at(f).at("heroy")), 819) << "the closed wall at frame " << f;
}

TEST_F(WorldInPlay, ASwitchRoomsPotPushBlockAndCrystal) {
  test::TemporarySaveHome home;
  std::vector<std::vector<int>> held(361);
  Hold(held, 45, 70, kUp);  // up against the pot
  Hold(held, 75, 77, kAlt);  // lift it
  Hold(held, 110, 112, kAlt);  // throw it
  Hold(held, 130, 146, kDown);
  Hold(held, 150, 230, kLeft);  // against the push block, and on pushing
  Hold(held, 240, 275, kRight);  // before the crystal
  Hold(held, 280, 282, kCtrl);  // the sword
  const std::string out = Run(1, held, {"-picture", "276", "-picture", "330"});
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(360), 1u) << out;
  const auto heroY = [&](int f) { return std::stod(frames.at(f).at("heroy")); };

  // The room's doors shut as he comes in.
  EXPECT_EQ(frames.at(60).at("doors"), "1,1,1") << out;

  // The pot: at rest until lifted; lifting shows the coins under it; carried, thrown (state 4),
  // and on landing it breaks: gone, its shatter shown, the coins still there.
  EXPECT_EQ(frames.at(74).at("potstate"), "0") << out;
  EXPECT_EQ(frames.at(74).at("contents"), "0") << out;
  const int lifted = FirstFrame(frames, 75, [](const Fields& f) { return f.count("potstate") && f.at("potstate") == "2"; });
  ASSERT_GT(lifted, 74) << out;
  EXPECT_LT(lifted, 90) << out;
  EXPECT_EQ(frames.at(lifted).at("contents"), "1") << out;
  const int thrown = FirstFrame(frames, lifted, [](const Fields& f) { return f.count("potstate") && f.at("potstate") == "4"; });
  ASSERT_GT(thrown, 109) << out;
  const int broken = FirstFrame(frames, thrown, [](const Fields& f) { return f.at("pot") == "0"; });
  ASSERT_GT(broken, thrown) << out;
  EXPECT_LT(std::stod(frames.at(broken - 1).at("poty")), std::stod(frames.at(thrown).at("poty")) - 40) << "it flew up";
  EXPECT_EQ(frames.at(broken).at("shatter"), "1") << out;
  EXPECT_EQ(frames.at(broken).at("contents"), "1") << out;

  // The push block: one cell left, onto the floor switch, and then the shut doors open.
  const int pushed = FirstFrame(frames, 150, [](const Fields& f) { return f.at("moved") == "1"; });
  ASSERT_GT(pushed, 150) << out;
  EXPECT_EQ(std::stod(frames.at(pushed - 30).at("blockx")) - std::stod(frames.at(pushed).at("blockx")), 16) << out;
  EXPECT_EQ(frames.at(pushed - 1).at("doors"), "1,1,1") << out;
  const int open = FirstFrame(frames, pushed, [](const Fields& f) { return f.at("doors") == "0,0,0"; });
  ASSERT_GT(open, pushed) << out;
  EXPECT_LT(open, pushed + 20) << out;
  EXPECT_EQ(frames.at(360).at("doors"), "0,0,0") << out;

  // The crystal: the sword's strike flips the active colour once; each switch block runs its four
  // frames the other way: the one of the old colour rises, the other lowers.
  EXPECT_EQ(frames.at(279).at("active"), "0") << out;
  EXPECT_EQ(frames.at(279).at("blocks"), "0l,4r") << out;
  const int struck = FirstFrame(frames, 280, [](const Fields& f) { return f.at("active") == "1"; });
  ASSERT_GT(struck, 279) << out;
  EXPECT_EQ(frames.at(360).at("active"), "1") << out;
  EXPECT_EQ(frames.at(struck + 30).at("blocks"), "4r,0l") << out;
  EXPECT_EQ(heroY(279), heroY(330)) << "he stands still for both pictures";

  // The pictures before and after: each block's picture shows its frame i of 5 as its top sunk
  // i * 2 rows (frame 0 standing, frame 4 lowered), over a base that stays; a block that rose
  // and one that lowered both change in their upper rows.
  const std::vector<std::string> saved = test::OutputLines(out, "probe world saved ");
  ASSERT_EQ(saved.size(), 2u) << out;
  EXPECT_EQ(saved[0].substr(saved[0].find(" blocks in view at")), saved[1].substr(saved[1].find(" blocks in view at")))
      << "the same view\n" << out;
  EXPECT_EQ(frames.at(276).at("blocks"), "0l,4r") << out;
  EXPECT_EQ(frames.at(330).at("blocks"), "4r,0l") << out;
  std::istringstream places(saved[0].substr(saved[0].find(" at ") + 4));
  const CBitmap32 before = Picture(home.Path(), "blocks-276.png"), after = Picture(home.Path(), "blocks-330.png");
  ASSERT_GE(before.height, 700);
  ASSERT_EQ(before.width, after.width);
  const auto rgb = [&](const CBitmap32& p, int gx, int gy) { return test::DungeonFrame{p}.Game(gx, gy); };
  int blocks = 0;
  for (std::string place; places >> place; ++blocks) {
    const int bx = std::stoi(place), by = std::stoi(place.substr(place.find(',') + 1));
    ASSERT_LE(bx + 16, 256) << "the block is in the view";
    for (int row : {2, 5}) EXPECT_NE(rgb(before, bx + 8, by + row), rgb(after, bx + 8, by + row)) << "block " << blocks << " row " << row;
    EXPECT_EQ(rgb(before, bx + 8, by + 14), rgb(after, bx + 8, by + 14)) << "block " << blocks << "'s base";
  }
  EXPECT_EQ(blocks, 2) << out;
  if (const char* keep = std::getenv("BW_WORLD_E2E_FRAMES"))
    for (const char* name : {"blocks-276.png", "blocks-330.png"})
      fs::copy_file(FindFile(home.Path(), name), std::string(keep) + name, fs::copy_options::overwrite_existing);
}

}  // namespace bw::world_e2e_test
