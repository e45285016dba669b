// End to end: a village in the game itself (brasswick_dungeonprobe -walk -gallery Village
// -village on a variant of the game's data file that starts in the dungeon room), with a fixed
// seed and the keys played back from a raw frame file. Level 10's large room is given the village
// template, and the hero is put below its mirror lady, facing her.
// - He talks to her twice: her two ordinary lines, one a talk, each closed with the action key.
// - With the mirror in his bags she asks whether he will trade it (the Yes/No prompt, on a frame
//   saved while it shows); he answers Yes, her reply opens by itself, and when it closes he holds
//   up the mushroom: the mirror has left the bags, and the mushroom is in them once the hold-up
//   ends.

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

namespace bw::village_e2e_test {

namespace fs = std::filesystem;

constexpr int kAction = 18;  // the action verb's default key

using Fields = test::ProbeFields;
std::map<int, Fields> Frames(const std::string& out) { return test::ProbeFrames(out, "probe village frame "); }
using test::FindFile;

// The first frame from `from` on whose field `key` reads `value`, or -1.
int FirstFrame(const std::map<int, Fields>& frames, int from, const std::string& key, const std::string& value) {
  for (auto it = frames.lower_bound(from); it != frames.end(); ++it)
    if (it->second.count(key) && it->second.at(key) == value) return it->first;
  return -1;
}

class VillageInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_village_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    std::string error;
    game_ = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder_.string(), &error);
    ASSERT_FALSE(game_.empty()) << error;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  static fs::path folder_;
  static std::string game_;
};
fs::path VillageInPlay::folder_;
std::string VillageInPlay::game_;

TEST_F(VillageInPlay, TalksThroughHerLinesAndTradesTheMirrorForTheMushroom) {
  test::TemporarySaveHome home;
  // The action key, two frames at a time: two ordinary talks, each opened and closed; then,
  // with the mirror, the offer answered Yes and her reply closed.
  constexpr int kFrames = 520;
  const int presses[] = {60, 120, 160, 220, 260, 320, 380};
  std::vector<std::vector<int>> held(kFrames + 1);
  for (int at : presses)
    for (int f = at; f < at + 2; ++f) held[f].push_back(kAction);
  std::string error;
  const fs::path keys = folder_ / "keys.raw";
  ASSERT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
  constexpr int kBefore = 240, kPicture = 300;  // between two talks, and during the offer
  test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"),
                          {"-game", game_, "-seed", "2", "-playback", keys.string(), "-level", "10", "-walk",
                           std::to_string(kFrames), "-gallery", "Village", "-village", "-villagepicture",
                           std::to_string(kBefore), "-villagepicture", std::to_string(kPicture)});
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string out = run.Output();
  if (const char* keep = std::getenv("BW_VILLAGE_E2E_KEEP")) std::ofstream(keep) << out;
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(kFrames), 1u) << out;
  ASSERT_EQ(frames.at(40).at("response"), "-1") << out;

  // Two talks, two pages of her ordinary lines (the first line of each, word-wrapped), no trade
  // offered without the mirror.
  const int first = FirstFrame(frames, 60, "box", "1");
  ASSERT_GT(first, 60) << out;
  EXPECT_EQ(frames.at(first + 20).at("line"), "Mirror,_mirror,_where_did_you_go?") << out;
  const int closed = FirstFrame(frames, first, "box", "0");
  ASSERT_GT(closed, 120) << out;
  const int second = FirstFrame(frames, closed, "box", "1");
  ASSERT_GT(second, 160) << out;
  EXPECT_EQ(frames.at(second + 20).at("line"), "I_lost_my_mirror_somewhere_in_the") << out;
  const int secondClosed = FirstFrame(frames, second, "box", "0");
  ASSERT_GT(secondClosed, 220) << out;
  EXPECT_EQ(frames.at(secondClosed).at("exit"), "0") << out;
  EXPECT_EQ(frames.at(secondClosed).at("response"), "-1") << out;

  // The mirror arrives at frame 200; the next talk is her offer, a question (step code 1).
  EXPECT_EQ(frames.at(201).at("mirror"), "1") << out;
  const int offer = FirstFrame(frames, secondClosed, "box", "1");
  ASSERT_GT(offer, 260) << out;
  EXPECT_EQ(frames.at(offer + 20).at("code"), "1") << out;
  EXPECT_EQ(frames.at(offer + 20).at("response"), "0") << out;
  EXPECT_EQ(frames.at(offer + 20).at("line"), "Is_that_my_mirror?_Will_you_trade") << out;
  // Yes: exit code 1, and her reply opens by itself after the short delay.
  const int answered = FirstFrame(frames, offer, "box", "0");
  ASSERT_GT(answered, 320) << out;
  EXPECT_EQ(frames.at(answered).at("exit"), "1") << out;
  const int reply = FirstFrame(frames, answered, "box", "1");
  ASSERT_GT(reply, answered) << out;
  EXPECT_LT(reply, answered + 20) << "no key pressed for it\n" << out;
  EXPECT_EQ(frames.at(reply + 10).at("response"), "2") << out;
  EXPECT_EQ(frames.at(reply + 10).at("mirror"), "1") << "the mirror is paid only when the deal closes\n" << out;
  // The reply closes: the mushroom is held up and the mirror has gone; once the hold-up ends the
  // mushroom is in the bags.
  const int traded = FirstFrame(frames, reply, "box", "0");
  ASSERT_GT(traded, 380) << out;
  const int holding = FirstFrame(frames, traded, "held", "oItem_Mushroom");
  ASSERT_GE(holding, traded) << out;
  EXPECT_LT(holding, traded + 3) << out;
  EXPECT_EQ(frames.at(holding).at("mirror"), "0") << out;
  EXPECT_EQ(frames.at(holding).at("response"), "1") << out;
  const int arrived = FirstFrame(frames, holding, "mushroom", "1");
  ASSERT_GT(arrived, holding) << out;
  EXPECT_EQ(frames.at(kFrames).at("mushroom"), "1") << out;
  EXPECT_EQ(frames.at(kFrames).at("mirror"), "0") << out;
  EXPECT_EQ(frames.at(kFrames).at("held"), "none") << out;

  // The offer on the saved frame: the box covers the lower part of the view, which differs from
  // the same view without it, while the room above it stays as it was.
  ASSERT_EQ(frames.at(kBefore).at("box"), "0") << out;
  ASSERT_EQ(frames.at(kPicture).at("box"), "1") << out;
  CBitmap32 before, during;
  ASSERT_TRUE(test::ReadSavedFrame(FindFile(home.Path(), "village-" + std::to_string(kBefore) + ".png"), &before));
  ASSERT_TRUE(test::ReadSavedFrame(FindFile(home.Path(), "village-" + std::to_string(kPicture) + ".png"), &during));
  const test::DungeonFrame a{before}, b{during};
  int boxChanged = 0, roomChanged = 0;
  constexpr int kFrom = 24, kTo = 232;
  for (int gx = kFrom; gx < kTo; ++gx) {
    boxChanged += a.Game(gx, 170) != b.Game(gx, 170);
    roomChanged += a.Game(gx, 24) != b.Game(gx, 24);
  }
  EXPECT_GT(boxChanged, (kTo - kFrom) / 2) << "the box across the lower view";
  EXPECT_LT(roomChanged, (kTo - kFrom) / 10) << "the room above it";
}

}  // namespace bw::village_e2e_test
