// End to end: the boss fights in the game itself (brasswick_dungeonprobe -walk -boss on the game's
// own data file), each boss floor built with a fixed seed. The probe puts the hero in the boss room
// with the best sword and gloves in his bags, strikes the boss's parts with the sword as soon as
// each may be hit, puts the hero on the heart container once it lies there, and walks him out of
// the door the boss's crystal opens.
// - The floor's boss stands in its room when the hero comes in.
// - The probe's strokes beat it: every part goes, and only then the heart crystal comes.
// - The heart crystal drops the heart container first; the crystal follows only after the hero has
//   taken it, and his taking the crystal opens the way out, counted as one boss beaten.
// - The picture saved during the fight reads back and shows more than one colour.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::boss_fights_e2e_test {

namespace fs = std::filesystem;

constexpr int kEnter = 40;

class BossFights : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_boss_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    game_ = test::BuildProgramPath("data.win");
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  static fs::path folder_;
  static std::string game_;
};
fs::path BossFights::folder_;
std::string BossFights::game_;

// The frame number a line "<prefix>frame=N ..." or "<prefix>... at frame N ..." gives, or -1.
int FrameOf(const std::vector<std::string>& lines) {
  if (lines.empty()) return -1;
  const test::ProbeFields words = test::ProbeWords(lines[0]);
  return words.count("frame") ? std::stoi(words.at("frame")) : std::stoi(lines[0]);
}

TEST_F(BossFights, EachBossIsBeatenAndLeavesTheContainerThenTheCrystal) {
  struct Case {
    int level, frames;
    std::set<int> appears;  // the boss objects standing in the room when the hero comes in
    int struck;             // the part the strokes land on
  } cases[] = {
      {3, 750, {25, 27}, 27},
      {7, 1150, {29}, 35},
      {11, 1900, {39}, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    test::TemporarySaveHome home;
    // Only the frame of the fight's picture is drawn.
    test::NoRasterRun noRaster;
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"),
                            {"-game", game_, "-seed", "1", "-level", std::to_string(c.level), "-walk",
                             std::to_string(c.frames), "-boss", std::to_string(kEnter)});
    ASSERT_EQ(run.Finish(), 0) << run.Output();
    const std::string out = run.Output();
    if (const char* keep = std::getenv("BW_BOSS_E2E_KEEP")) std::ofstream(keep + std::to_string(c.level)) << out;
    EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;

    // The boss in its room.
    const std::vector<std::string> entered = test::OutputLines(out, "probe boss level=");
    ASSERT_EQ(entered.size(), 1u) << out;
    const std::string room = test::ProbeWords(entered[0]).at("room");
    std::set<int> appeared;
    for (const std::string& line : test::OutputLines(out, "probe boss appeared ")) {
      const test::ProbeFields w = test::ProbeWords(line);
      appeared.insert(std::stoi(w.at("object")));
      EXPECT_EQ(w.at("room"), room) << line;
    }
    EXPECT_EQ(appeared, c.appears) << out;

    // Beaten by the strokes; the reward after it, in its order.
    const std::vector<std::string> hits = test::OutputLines(out, "probe boss hit ");
    ASSERT_FALSE(hits.empty()) << out;
    for (const std::string& h : hits) EXPECT_EQ(test::ProbeWords(h).at("object"), std::to_string(c.struck)) << h;
    const int gone = FrameOf(test::OutputLines(out, "probe boss gone "));
    const int heartCrystal = FrameOf(test::OutputLines(out, "probe boss heartcrystal "));
    const int container = FrameOf(test::OutputLines(out, "probe boss container frame="));
    const int taken = FrameOf(test::OutputLines(out, "probe boss container taken "));
    const std::vector<std::string> exit = test::OutputLines(out, "probe boss exit open at frame ");
    const int lastHit = std::stoi(test::ProbeWords(hits.back()).at("frame"));
    ASSERT_GT(gone, lastHit) << out;
    EXPECT_GE(heartCrystal, gone) << out;
    ASSERT_GT(container, heartCrystal) << out;
    ASSERT_GT(taken, container) << out;
    ASSERT_EQ(exit.size(), 1u) << out;
    EXPECT_GT(std::stoi(exit[0]), taken + 70) << "the crystal comes 70 steps after the container is taken";
    EXPECT_NE(exit[0].find("crystals=1"), std::string::npos) << out;

    // The fight's picture.
    CBitmap32 picture;
    ASSERT_TRUE(test::ReadSavedFrame(test::FindFile(home.Path(), "boss.png"), &picture)) << out;
    ASSERT_GT(picture.width, 0);
    std::set<uint32_t> colours;
    for (int py = 0; py < picture.height; py += 7)
      for (int px = 0; px < picture.width; px += 7) colours.insert(picture.Row(py)[px] & 0xFFFFFFu);
    EXPECT_GT(colours.size(), 4u);
  }
}

}  // namespace bw::boss_fights_e2e_test
