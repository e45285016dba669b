// End to end: buying in a shop in the game itself (brasswick_dungeonprobe -walk -gallery "Gallery 2"
// -shop F on a variant of the game's data file that starts in the dungeon room, level 10, a fixed
// seed, the keys played back from a raw frame file). The gallery template's shop object makes a
// general shop with its keeper and stock; the probe gives the player 500 rupees and puts the hero
// below the first item. He walks up to the counter and presses the action key: the purchase
// dialogue opens (and shows on the picture saved while it waits), he confirms "Buy", and once the
// box has closed the price goes off his rupees through the HUD, he holds the item up, and when the
// hold-up ends it is his and the shop has one item fewer.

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
#include "tools/datawin/art_recipes.h"

namespace bw::npcs_e2e_test {

namespace fs = std::filesystem;

constexpr int kAlt = 18, kUp = 38;  // the action verb's and up's default keys
constexpr int kWallet = 500;
constexpr int kPicture = 110;
constexpr int kDialogueBoxSprite = 398;

using Fields = test::ProbeFields;
std::map<int, Fields> Frames(const std::string& out) { return test::ProbeFrames(out, "probe shop frame "); }
using test::FirstFrame;
using test::FindFile;

// The words after `prefix` on the first line that starts with it.
Fields LineAfter(const std::string& out, const std::string& prefix) {
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return test::ProbeWords(line.substr(prefix.size()));
  return {};
}

class ShopInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_npcs_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    std::string error;
    game_ = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder_.string(), &error);
    ASSERT_FALSE(game_.empty()) << error;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  static fs::path folder_;
  static std::string game_;
};
fs::path ShopInPlay::folder_;
std::string ShopInPlay::game_;

void Hold(std::vector<std::vector<int>>& held, int from, int to, int key) {
  for (int f = from; f < to; ++f) held[f].push_back(key);
}

TEST_F(ShopInPlay, TheHeroBuysAnItemHoldsItUpAndKeepsIt) {
  test::TemporarySaveHome home;
  std::vector<std::vector<int>> held(301);
  Hold(held, 45, 60, kUp);    // up to the counter
  Hold(held, 70, 72, kAlt);   // ask about the item
  Hold(held, 120, 122, kAlt); // "Buy"
  std::string error;
  const fs::path keys = folder_ / "shop.raw";
  ASSERT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
  test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"),
                          {"-game", game_, "-seed", "2", "-level", "10", "-gallery", "Gallery 2", "-playback",
                           keys.string(), "-walk", std::to_string(held.size() - 1), "-shop", std::to_string(kPicture)});
  const int status = run.Finish();
  const std::string out = run.Output();
  if (const char* keep = std::getenv("BW_NPCS_E2E_KEEP")) std::ofstream(keep) << out;
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;

  const Fields item = LineAfter(out, "probe shop set out item ");
  ASSERT_TRUE(item.count("class")) << out;
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(300), 1u) << out;
  ASSERT_TRUE(frames.at(kPicture).count("price")) << out;
  const int price = std::stoi(frames.at(kPicture).at("price"));
  ASSERT_GT(price, 0) << out;
  const Fields& before = frames.at(69);
  EXPECT_EQ(before.at("rupees"), std::to_string(kWallet)) << out;
  EXPECT_EQ(before.at("box"), "0") << out;

  // The action opens the dialogue; nothing is paid while it runs.
  const int opened = FirstFrame(frames, 70, [](const Fields& f) { return f.at("box") == "1"; });
  ASSERT_GE(opened, 70) << out;
  ASSERT_LT(opened, kPicture) << out;
  EXPECT_EQ(frames.at(kPicture).at("box"), "1") << out;
  EXPECT_EQ(frames.at(kPicture).at("pending"), "0") << out;
  const int closed = FirstFrame(frames, opened, [](const Fields& f) { return f.at("box") == "0"; });
  ASSERT_GT(closed, 120) << out;

  // The sale: the price pending in the HUD, the item held up, the shop's count.
  const int sold = FirstFrame(frames, closed, [](const Fields& f) { return f.at("sold") == "1"; });
  ASSERT_GE(sold, closed) << out;
  ASSERT_LT(sold, closed + 3) << out;
  EXPECT_EQ(std::stoi(frames.at(sold).at("rupees")) + std::stoi(frames.at(sold).at("pending")), kWallet - price) << out;
  EXPECT_EQ(frames.at(sold).at("hero"), "9") << out;
  EXPECT_EQ(frames.at(sold).at("held"), item.at("class")) << out;
  const int putAway = FirstFrame(frames, sold, [](const Fields& f) { return f.at("hero") != "9"; });
  ASSERT_GT(putAway, sold + 60) << out;
  // It is his: in the bags or in his records, and no longer for sale.
  const Fields& after = frames.at(300);
  EXPECT_EQ(after.at("rupees"), std::to_string(kWallet - price)) << out;
  EXPECT_EQ(after.at("pending"), "0") << out;
  EXPECT_TRUE(after.at("owned") != before.at("owned") || after.at("has") == "1") << out;
  EXPECT_EQ(std::stoi(after.at("items")), std::stoi(before.at("items")) - 1) << out;

  // The box on the picture saved while it waits: the generated dialogue box's pixel there.
  const fs::path saved = FindFile(home.Path(), "shop-" + std::to_string(kPicture) + ".png");
  if (const char* keep = std::getenv("BW_NPCS_E2E_KEEP")) fs::copy_file(saved, std::string(keep) + ".png", fs::copy_options::overwrite_existing);
  CBitmap32 picture;
  ASSERT_TRUE(test::ReadSavedFrame(saved, &picture)) << out;
  std::istringstream at(out.substr(out.find("box in view at ") + 15));
  int bx = 0, by = 0;
  char comma = 0;
  at >> bx >> comma >> by;
  CBitmap32 box;
  ASSERT_TRUE(datawin::art::DrawRecipe(datawin::art::ArtRecipes({}).Choose("sDialogueBox"), 200, 62, kDialogueBoxSprite,
                                       0, 1, &box, &error)) << error;
  const uint32_t fill = box.pixels[58 * 200 + 196] & 0xFFFFFFu;
  const test::DungeonFrame frame{picture};
  EXPECT_EQ(frame.Game(bx + 196, by + 58), fill) << "at " << bx << "," << by;
}

}  // namespace bw::npcs_e2e_test
