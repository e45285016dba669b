// End to end: the dungeon's items in the game itself (brasswick_dungeonprobe -walk -items on the
// game's own data file), level 1 built with a fixed seed, the keys played back from a raw frame
// file. The probe sets a chest with a boomerang above the hero, three coins to his right and, at
// frame 50, an item dropped over a hole, all with the game's own create routines, and prints what
// the test follows every frame.
// - The dropped item falls into the hole: it is gone before it lands and the fall's sparkle shows.
// - Up against the chest, then the action key: the chest opens, the boomerang rises out of it and
//   is held up over it while the hero stands opening it, and then it is in his bag.
// - Walking right over the coins raises the wallet.
// - The inventory key opens the screen; its saved picture shows the boomerang's placeholder
//   picture (frame colour on its edge, the darker fill inside) where the screen draws that slot.

#include <gtest/gtest.h>
#include <json-c/json.h>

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
#include "tools/datawin/art_recipes.h"

namespace bw::items_e2e_test {

namespace fs = std::filesystem;

constexpr int kEnter = 13, kAlt = 18, kUp = 38, kRight = 39;  // the default keys of the verbs
constexpr int kBoomerang = 6;

// "key=value" words after a prefix.
using Fields = test::ProbeFields;
// Each frame's "probe <what> frame N ..." fields, by frame.
std::map<int, Fields> Frames(const std::string& out, const std::string& what) {
  return test::ProbeFrames(out, "probe " + what + "frame ");
}
using test::FirstFrame;

class ItemsInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_items_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    game_ = test::BuildProgramPath("data.win");
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  static fs::path folder_;
  static std::string game_;
};
fs::path ItemsInPlay::folder_;
std::string ItemsInPlay::game_;

TEST_F(ItemsInPlay, TheChestTheCoinsTheHoleAndTheInventoryScreen) {
  test::TemporarySaveHome home;
  std::vector<std::vector<int>> held(401);
  for (int f = 45; f < 85; ++f) held[f] = {kUp};  // up against the chest's wall
  held[90] = {kAlt};
  for (int f = 200; f < 260; ++f) held[f] = {kRight};  // over the coins
  held[300] = {kEnter};
  held[318] = {kRight};  // the cursor off the first slot
  std::string error;
  const fs::path keys = folder_ / "keys.raw";
  ASSERT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
  test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"),
                          {"-game", game_, "-seed", "7", "-playback", keys.string(), "-level", "1", "-walk", "400",
                           "-items"});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string out = run.Output();
  if (const char* keep = std::getenv("BW_ITEMS_E2E_KEEP")) std::ofstream(keep) << out;
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
  const auto items = Frames(out, "items ");
  const auto hero = Frames(out, "");
  ASSERT_EQ(items.count(400), 1u) << out;

  // The hole: the item is there from its drop and gone, with the sparkle of its fall, within a
  // second (it comes down from 16 pixels up).
  ASSERT_EQ(test::OutputLines(out, "probe items dropped at ").size(), 1u) << out;
  EXPECT_NE(test::OutputLines(out, "probe items dropped at ")[0].find("floor tile 0"), std::string::npos) << out;
  EXPECT_EQ(items.at(50).at("dropped"), "1") << out;
  EXPECT_EQ(items.at(49).at("sparkle"), "0") << out;
  const int fell = FirstFrame(items, 51, [](const Fields& f) { return f.at("dropped") == "0"; });
  EXPECT_GT(fell, 50) << out;
  EXPECT_LT(fell, 110) << out;
  EXPECT_EQ(items.at(fell).at("sparkle"), "1") << out;

  // The chest: after the action key the hero stands opening it while the boomerang rises out of
  // it and is held up 8 pixels high; then it is in his bag, the pickup gone and the hero free.
  EXPECT_EQ(items.at(89).at("boomerang"), "0");
  EXPECT_EQ(items.at(89).at("risen"), "none");
  const int held8 = FirstFrame(items, 90, [](const Fields& f) { return f.at("risen") == "8"; });
  ASSERT_GT(held8, 90) << out;
  EXPECT_EQ(hero.at(held8).at("state"), "8") << out;
  EXPECT_EQ(items.at(held8).at("boomerang"), "0") << out;
  const int bagged = FirstFrame(items, 90, [](const Fields& f) { return f.at("boomerang") == "1"; });
  ASSERT_GT(bagged, held8 + 30) << "held up for a while\n" << out;
  EXPECT_EQ(items.at(bagged).at("risen"), "none") << out;
  EXPECT_EQ(hero.at(bagged + 1).at("state"), "1") << out;
  EXPECT_LT(bagged, 200) << "the presentation ends before the walk to the coins";

  // The coins: the wallet is empty before the walk and holds something after it.
  EXPECT_EQ(items.at(199).at("wallet"), "0") << out;
  EXPECT_GT(std::stod(items.at(299).at("wallet")), 0) << out;

  // The inventory key opens the screen.
  EXPECT_EQ(items.at(299).at("inventory"), "0") << out;
  const int open = FirstFrame(items, 300, [](const Fields& f) { return f.at("open") == "1"; });
  ASSERT_GT(open, 300) << out;
  ASSERT_LT(open, 318) << out;

  // Its picture: the boomerang's slot shows its object's sprite as the data build draws it (one
  // of its frames, every opaque pixel in place), and the cursor is on another slot.
  std::string slot, at, sprite;
  for (const std::string& line : test::OutputLines(out, "probe items slot ")) {
    const Fields f = test::ProbeWords(line);
    if (f.at("class") != std::to_string(kBoomerang)) continue;
    slot = line.substr(0, line.find(' '));
    at = f.at("at");
    sprite = f.at("sprite");
  }
  ASSERT_FALSE(at.empty()) << "the boomerang is in no slot of the central bag\n" << out;
  const std::vector<std::string> cursor = test::OutputLines(out, "probe items cursor ");
  ASSERT_EQ(cursor.size(), 1u) << out;
  EXPECT_NE(cursor[0], "bag=5 slot=" + slot) << "the cursor hides the slot\n" << out;

  fs::path saved;
  for (const auto& entry : fs::recursive_directory_iterator(home.Path()))
    if (entry.path().filename() == "inventory.png") saved = entry.path();
  ASSERT_FALSE(saved.empty()) << out;
  if (const char* keep = std::getenv("BW_ITEMS_E2E_FRAME")) fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
  CBitmap32 frame;
  ASSERT_TRUE(test::ReadSavedFrame(saved, &frame));
  ASSERT_GE(frame.width, 1000);
  ASSERT_GE(frame.height, 700);
  const test::DungeonFrame view{frame};
  const auto rgb = [&](int gx, int gy) { return view.Game(gx, gy); };
  const int left = std::stoi(at), top = std::stoi(at.substr(at.find(',') + 1));
  // The sprite's entry in the manifest, and every name there (the recipes allot looks over all).
  const int index = std::stoi(sprite);
  json_object* sprites = json_object_from_file((std::string(BW_SOURCE_DIR) + "/game/data/sprites.json").c_str());
  ASSERT_NE(sprites, nullptr);
  json_object* entries = json_object_object_get(sprites, "entries");
  std::vector<std::string> names;
  std::string name = "sprite" + std::to_string(index);
  int w = 16, h = 16, frames = 1;
  for (size_t i = 0; i < json_object_array_length(entries); ++i) {
    json_object* e = json_object_array_get_idx(entries, i);
    json_object* v = nullptr;
    const std::string n = json_object_object_get_ex(e, "name", &v) ? json_object_get_string(v) : "";
    names.push_back(n);
    if (json_object_get_int(json_object_object_get(e, "index")) != index) continue;
    if (!n.empty()) name = n;
    if (json_object_object_get_ex(e, "width", &v)) w = json_object_get_int(v);
    if (json_object_object_get_ex(e, "height", &v)) h = json_object_get_int(v);
    if (json_object_object_get_ex(e, "frames", &v)) frames = json_object_get_int(v);
  }
  json_object_put(sprites);
  const datawin::art::SpriteRecipe recipe = datawin::art::ArtRecipes(names).Choose(name);
  int best = -1, opaque = 0;
  for (int f = 0; f < frames; ++f) {
    CBitmap32 p;
    std::string error;
    ASSERT_TRUE(datawin::art::DrawRecipe(recipe, w, h, index, f, frames, &p, &error)) << error;
    int matched = 0, count = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t c = p.pixels[size_t(y) * w + x];
        if ((c >> 24) != 255) continue;
        ++count;
        matched += rgb(left + x, top + y) == (c & 0xFFFFFFu);
      }
    if (matched > best) best = matched, opaque = count;
  }
  EXPECT_GT(opaque, 20) << name;
  EXPECT_EQ(best, opaque) << name << " at " << left << "," << top;
}

}  // namespace bw::items_e2e_test
