// End to end: the generated art as a person sees it in the game.
// - The dungeon (brasswick_dungeonprobe -walk -art on the game's own data file): in the first
//   floor's entrance room, once the hero has walked in from the door and turned to face down, the
//   picture shows his figure where he stands with his face to us, the floor's slabs around him,
//   and the HUD writing its counters in the sprite font's digits.
// - The title (brasswick_frontendprobe -title on the game's own data file): once the picture has
//   faded in, the game's name in gold letters on its purple panel at the top, and the version in
//   grey at the bottom left, on black; before the fade-in, black all over (its contrast layer).
// - The inventory (the dungeon probe again, the player pressing the inventory key once the hero
//   has walked in): the menu line's labels lie on the central bag's frame, whose fill differs
//   clearly in brightness from the grey the labels are written in while the menu is closed and
//   from the white of the labels the open menu enables.

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/input_frames.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"
#include "tools/datawin/art_recipes.h"
#include "tools/datawin/tile_art.h"

namespace bw::generated_art_e2e_test {

namespace fs = std::filesystem;

constexpr int kDown = 40;    // the default key of "down"
constexpr int kReturn = 13;  // the default key of "inventory"

int Channel(uint32_t c, int k) { return int((c >> (8 * k)) & 0xFF); }

// Whether a frame pixel is the colour drawn, darkened or brightened as a whole by the render
// pass (its channels in the same proportions, scaled by 0.6 to 1.1).
bool ScaledFrom(uint32_t got, uint32_t drawn) {
  const int brightest = std::max({Channel(drawn, 0), Channel(drawn, 1), Channel(drawn, 2)});
  if (brightest == 0) return Channel(got, 0) + Channel(got, 1) + Channel(got, 2) < 30;
  int k = 0;
  for (int c = 1; c < 3; ++c)
    if (Channel(drawn, c) > Channel(drawn, k)) k = c;
  const double scale = double(Channel(got, k)) / Channel(drawn, k);
  if (scale < 0.6 || scale > 1.1) return false;
  for (int c = 0; c < 3; ++c)
    if (std::abs(Channel(got, c) - scale * Channel(drawn, c)) > 6) return false;
  return true;
}

// A run of the dungeon probe on the first floor of the game's own data file: `key` held for three
// frames from frame `press`, the picture saved at frame `art` of a walk of `walk` frames, and
// copied to the file the environment variable `keepAs` names.
struct ProbeRun {
  int exitCode = -1;
  std::string out;
  bool read = false;
  CBitmap32 picture;
};
void RunDungeonPicture(const fs::path& saveHome, const fs::path& folder, int key, int press, int walk, int art,
                       const std::vector<std::string>& extra, const char* keepAs, ProbeRun* run) {
  std::string error;
  const std::string game = test::BuildProgramPath("data.win");
  std::vector<std::vector<int>> held(walk + 1);
  for (int f = press; f < press + 3; ++f) held[f] = {key};
  const fs::path keys = folder / "keys.raw";
  ASSERT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
  std::vector<std::string> options = {"-game", game, "-seed", "7", "-level", "1", "-playback", keys.string(),
                                      "-walk", std::to_string(walk), "-art", std::to_string(art)};
  options.insert(options.end(), extra.begin(), extra.end());
  test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
  test::UnpacedRun unpaced;    // played by frame numbers, not by the clock
  test::ProcessRunner r(test::BuildProgramPath("brasswick_dungeonprobe"), options);
  run->exitCode = r.Finish();
  run->out = r.Output();
  const fs::path saved = test::FindFile(saveHome, "art.png");
  run->read = !saved.empty() && test::ReadSavedFrame(saved, &run->picture);
  if (const char* keep = std::getenv(keepAs); keep != nullptr && !saved.empty())
    fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
}

// One run of the dungeon probe for the entrance room's picture, shared by its tests: the hero
// walks in from the door by himself, then a tap of "down" turns him round; an Eyegore, an enemy
// that stands where it is set, is placed beside him, and the probe sets coins on the floor.
class GeneratedArtInTheDungeon : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    saveHome_ = new test::TemporarySaveHome;
    char tmpl[] = "/tmp/bw_art_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    ProbeRun run;
    RunDungeonPicture(saveHome_->Path(), folder_, kDown, 50, 70, 60, {"-species", "oEnemy_Eyegore", "-count", "1"},
                      "BW_ART_E2E_FRAME", &run);
    exitCode_ = run.exitCode;
    out_ = run.out;
    read_ = run.read;
    picture_ = std::move(run.picture);
  }
  static void TearDownTestSuite() {
    fs::remove_all(folder_);
    delete saveHome_;
    saveHome_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(exitCode_, 0) << out_;
    ASSERT_TRUE(read_) << "no picture saved\n" << out_;
    const std::vector<std::string> lines = test::OutputLines(out_, "probe art hero ");
    ASSERT_EQ(lines.size(), 1u) << out_;
    hero_ = test::ProbeWords(lines[0]);
    const std::string view = hero_.at("view");
    vx_ = std::stoi(view);
    vy_ = std::stoi(view.substr(view.find(',') + 1));
  }
  // The probe's lines of one kind of thing in view ("enemy", "item", "door"), by their words.
  static std::vector<test::ProbeFields> Things(const std::string& kind) {
    std::vector<test::ProbeFields> things;
    for (const std::string& line : test::OutputLines(out_, "probe art " + kind + " ")) things.push_back(test::ProbeWords(line));
    return things;
  }
  // The floor tiles of the first floor (the level build takes one of columns 42 to 49 of its band).
  static std::vector<uint32_t> FloorColours() {
    std::vector<uint32_t> floor;
    for (int c = 42; c < 50; ++c)
      for (int row : {4, 5})
        for (uint32_t colour : datawin::art::TileColours(c, row)) floor.push_back(colour);
    return floor;
  }
  // In game-view pixels: how many pixels inside a room box show `colour` (as the render pass
  // scales it), and how many in the whole view.
  struct Count {
    int inside = 0, view = 0;
  };
  Count ColourIn(uint32_t colour, int left, int top, int right, int bottom) const {
    const test::DungeonFrame frame{picture_};
    Count n;
    for (int y = 0; y < 224; ++y)
      for (int x = 0; x < 256; ++x) {
        if (!ScaledFrom(frame.Game(x, y), colour)) continue;
        ++n.view;
        const int rx = x + vx_, ry = y + vy_;
        n.inside += rx >= left && rx <= right && ry >= top && ry <= bottom;
      }
    return n;
  }

  static test::TemporarySaveHome* saveHome_;
  static fs::path folder_;
  static int exitCode_;
  static std::string out_;
  static bool read_;
  static CBitmap32 picture_;
  test::ProbeFields hero_;
  int vx_ = 0, vy_ = 0;
};
test::TemporarySaveHome* GeneratedArtInTheDungeon::saveHome_ = nullptr;
fs::path GeneratedArtInTheDungeon::folder_;
int GeneratedArtInTheDungeon::exitCode_ = -1;
std::string GeneratedArtInTheDungeon::out_;
bool GeneratedArtInTheDungeon::read_ = false;
CBitmap32 GeneratedArtInTheDungeon::picture_;

TEST_F(GeneratedArtInTheDungeon, TheEntranceRoomShowsTheHeroFacingUsOnTheFloorSlabsAndTheHudWritesItsCounters) {
  const int hx = std::stoi(hero_.at("x")), hy = std::stoi(hero_.at("y"));
  EXPECT_EQ(hero_.at("facing"), "2") << "turned to face down";
  const test::DungeonFrame frame{picture_};
  const int gx = hx - vx_, gy = hy - vy_;  // his origin in the game view: the middle of his feet
  ASSERT_GE(gx, 64);
  ASSERT_LT(gx, 192);
  ASSERT_GE(gy, 48);
  ASSERT_LT(gy, 224);

  const std::vector<uint32_t> floor = FloorColours();
  auto isFloor = [&](uint32_t c) {
    return std::any_of(floor.begin(), floor.end(), [&](uint32_t f) { return ScaledFrom(c, f); });
  };
  // The floor left of him, clear of the room's torches and walls: every pixel one of the
  // floor's colours, the slabs' joints among them, so the pattern shows.
  int matched = 0, sampled = 0;
  std::vector<uint32_t> kinds;
  for (int y = gy - 30; y < gy - 14; ++y)
    for (int x = gx - 44; x < gx - 14; ++x) {
      const uint32_t c = frame.Game(x, y);
      ++sampled;
      for (uint32_t f : floor)
        if (ScaledFrom(c, f)) {
          ++matched;
          if (std::find(kinds.begin(), kinds.end(), f) == kinds.end()) kinds.push_back(f);
          break;
        }
    }
  EXPECT_GE(matched, sampled * 9 / 10) << "the floor at " << gx << "," << gy;
  EXPECT_GE(kinds.size(), 2u) << "slabs and their joints";

  // His figure: the 16 x 24 box above his feet is mostly not floor, his head (its top rows)
  // narrower than his box; facing us, two eyes: dark pixels inside his head with brighter
  // figure pixels on both sides.
  int figure = 0, eyes = 0;
  for (int y = gy - 21; y < gy + 2; ++y)
    for (int x = gx - 8; x < gx + 8; ++x) {
      const uint32_t c = frame.Game(x, y);
      figure += !isFloor(c);
      if (y >= gy - 18 && y < gy - 10) {
        const uint32_t l = frame.Game(x - 1, y), rr = frame.Game(x + 1, y);
        auto lum = [](uint32_t p) { return Channel(p, 0) + Channel(p, 1) + Channel(p, 2); };
        eyes += !isFloor(l) && !isFloor(rr) && lum(l) > lum(c) + 60 && lum(rr) > lum(c) + 60;
      }
    }
  EXPECT_GE(figure, 150) << "his figure at " << gx << "," << gy;
  EXPECT_EQ(eyes, 2) << "his face, turned to us";

  // The HUD's counters: white digit strokes in the strip left of the game, in several glyphs
  // side by side (columns with ink parted by columns without).
  int ink = 0, glyphs = 0;
  bool inGlyph = false;
  for (int x = -399; x < -300; ++x) {
    bool column = false;
    for (int y = 40; y < 100; ++y) {
      const uint32_t c = frame.Hud(x, y);
      const bool white = Channel(c, 0) > 200 && Channel(c, 1) > 200 && Channel(c, 2) > 200;
      ink += white;
      column = column || white;
    }
    if (column && !inGlyph) ++glyphs;
    inGlyph = column;
  }
  EXPECT_GE(ink, 40) << "the counters' digits";
  EXPECT_GE(glyphs, 4) << "digits side by side";
}

// The things of the room as a person tells them apart: the enemy by its species' colour where it
// stands, the coins by their icon's colour where they lie, and the doorway at the top of the view
// in the door tiles' wood.
// The room's outline walls stand in the band from 16 to 40 pixels inside its edge, where they stop
// the hero and where its doors stand, and beyond them lies the ceiling the level build fills from
// the room's corner cell: along the room's left edge the two columns of cells outside the wall
// show the one ceiling tile all the way down, and the wall begins in the third. The outline once
// reached out to the edge and was drawn on its outer 24 pixels: the walls stood 16 pixels off
// where they stop the hero, and the ceiling's fill, which starts in the corner cell, left a lone
// dark square there.
TEST_F(GeneratedArtInTheDungeon, TheOutlineStandsInsideTheRoomsEdgeWithTheCeilingBeyondIt) {
  const test::DungeonFrame frame{picture_};
  const int left = vx_ / 256 * 256 - vx_;  // the room's left edge in the view
  ASSERT_GE(left, 0) << "the room's left edge is in view";
  const auto cellLike = [&](int x, int y, int ox, int oy) {
    for (int dy = 0; dy < 8; ++dy)
      for (int dx = 0; dx < 8; ++dx) {
        const uint32_t a = frame.Game(x + dx, y + dy), b = frame.Game(ox + dx, oy + dy);
        for (int k = 0; k < 3; ++k)
          if (std::abs(Channel(a, k) - Channel(b, k)) > 12) return false;
      }
    return true;
  };
  int unlike = 0;
  for (int y = 0; y + 8 <= 224; y += 8)
    for (int x = left; x < left + 16; x += 8) unlike += !cellLike(x, y, left, 0);
  EXPECT_EQ(unlike, 0) << "cells of the two columns outside the left wall that are not the ceiling";
  EXPECT_FALSE(cellLike(left + 16, 112, left, 0)) << "the wall begins 16 pixels in";
}

TEST_F(GeneratedArtInTheDungeon, TheEntranceRoomShowsAnEnemyInItsSpeciesColourAnItemsIconAndADoor) {
  std::vector<std::string> names;
  {
    json_object* root = json_object_from_file((std::string(BW_SOURCE_DIR) + "/game/data/sprites.json").c_str());
    json_object* entries = nullptr;
    ASSERT_TRUE(root != nullptr && json_object_object_get_ex(root, "entries", &entries));
    for (size_t i = 0; i < json_object_array_length(entries); ++i) {
      json_object* name = nullptr;
      if (json_object_object_get_ex(json_object_array_get_idx(entries, i), "name", &name))
        names.push_back(json_object_get_string(name));
    }
    json_object_put(root);
  }
  const datawin::art::ArtRecipes recipes(names);
  const std::vector<uint32_t> floor = FloorColours();
  struct Thing {
    const char* kind;
    std::string sprite;  // what the probe must name
    datawin::art::RecipeKind recipe;
    int least;  // pixels of its colour on it
  };
  for (const Thing& t : {Thing{"enemy", "sEnemy_Eyegore", datawin::art::RecipeKind::Creature, 40},
                         Thing{"item", "sItem_Rupee", datawin::art::RecipeKind::Icon, 20}}) {
    const std::vector<test::ProbeFields> things = Things(t.kind);
    ASSERT_EQ(things.size(), 1u) << t.kind << "\n" << out_;
    const test::ProbeFields& thing = things[0];
    ASSERT_EQ(thing.at("sprite").rfind(t.sprite, 0), 0u) << thing.at("sprite");
    const datawin::art::SpriteRecipe r = recipes.Choose(thing.at("sprite"));
    ASSERT_EQ(int(r.kind), int(t.recipe)) << thing.at("sprite");
    ASSERT_FALSE(std::any_of(floor.begin(), floor.end(), [&](uint32_t f) { return ScaledFrom(f, r.colour); }))
        << t.kind << ": a colour the floor has would prove nothing";
    int box[4];
    std::string words = thing.at("box");
    for (int& v : box) {
      v = std::stoi(words);
      words = words.substr(std::min(words.size(), words.find(',') + 1));
    }
    const Count n = ColourIn(r.colour, box[0], box[1], box[2], box[3]);
    EXPECT_GE(n.inside, t.least) << t.kind << " " << r.family << " at " << thing.at("box");
    EXPECT_GE(n.inside, n.view * 9 / 10) << t.kind << ": its colour is where it stands";
  }

  // The doorway in the top wall: the door tiles' wood across it.
  std::vector<uint32_t> wood;
  for (int c = 0; c < 156; ++c)
    for (int row = 4; row < 10; ++row)
      if (datawin::art::KindOfTile(c, row) == datawin::art::TileKind::Door)
        for (uint32_t colour : datawin::art::TileColours(c, row))
          if (std::find(wood.begin(), wood.end(), colour) == wood.end()) wood.push_back(colour);
  ASSERT_FALSE(wood.empty());
  const test::DungeonFrame frame{picture_};
  int doors = 0;
  for (const test::ProbeFields& door : Things("door")) {
    if (door.at("location") != "Top") continue;
    ++doors;
    const int dx = std::stoi(door.at("x")) - vx_, dy = std::stoi(door.at("y")) - vy_;
    int matched = 0, sampled = 0;
    for (int y = std::max(0, dy); y < dy + 24; ++y)
      for (int x = dx; x < dx + 32; ++x) {
        ++sampled;
        const uint32_t c = frame.Game(x, y);
        matched += std::any_of(wood.begin(), wood.end(), [&](uint32_t w) { return ScaledFrom(c, w); });
      }
    EXPECT_GE(matched, sampled / 4) << "the door's wood at " << dx << "," << dy;
  }
  EXPECT_EQ(doors, 1) << out_;
}

// The runs of columns of [x0, x1) that hold a pixel `ink` accepts in rows [y0, y1): the glyphs of
// a line of text, side by side.
template <class Ink>
int GlyphRuns(const CBitmap32& p, int x0, int x1, int y0, int y1, Ink ink) {
  int runs = 0;
  bool inRun = false;
  for (int x = x0; x < x1; ++x) {
    bool column = false;
    for (int y = y0; y < y1 && !column; ++y) column = ink(p.pixels[size_t(y) * p.width + x]);
    runs += column && !inRun;
    inRun = column;
  }
  return runs;
}

// The title's picture as the last draw of the given step left it on the application surface
// (brasswick_frontendprobe -title), in *p; kept in $BW_ART_E2E_TITLE when that is set.
void TitleAtStep(int step, CBitmap32* p) {
  test::TemporarySaveHome saveHome;
  fs::create_directories(saveHome.Path() / "Brasswick");
  // The headless window never has the focus; the game must not pause for it.
  std::ofstream(saveHome.Path() / "Brasswick" / "options.ini") << "[Preferences]\nAltTabPause=0\n";
  // The picture is the one the last draw left on the application surface.
  test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner r(test::BuildProgramPath("brasswick_frontendprobe"),
                        {"-game", test::BuildProgramPath("data.win"), "-title", std::to_string(step), "-end",
                         std::to_string(step + 20)});
  ASSERT_EQ(r.Finish(), 0) << r.Output();
  ASSERT_EQ(test::OutputLines(r.Output(), "probe title saved").size(), 1u) << r.Output();
  const fs::path saved = test::FindFile(saveHome.Path(), "title.png");
  ASSERT_FALSE(saved.empty()) << r.Output();
  ASSERT_TRUE(test::ReadSavedFrame(saved, p));
  if (const char* keep = std::getenv("BW_ART_E2E_TITLE")) fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
  ASSERT_GE(p->width, 400);
  ASSERT_GE(p->height, 225);
}

// The title's picture is drawn under its contrast layer, whose brightness starts at 0: before the
// fade-in (some 600 steps after the room starts, the name's sequence playing since step 45) the
// screen is black, though the panel and its name are drawn under it.
TEST(GeneratedArt, TheTitleStaysBlackUnderItsContrastLayerUntilItFadesIn) {
  CBitmap32 p;
  ASSERT_NO_FATAL_FAILURE(TitleAtStep(450, &p));
  int lit = 0;
  for (uint32_t c : p.pixels) lit += Channel(c, 0) + Channel(c, 1) + Channel(c, 2) >= 30;
  EXPECT_EQ(lit, 0) << "pixels shown through the contrast layer before the fade-in";
}

TEST(GeneratedArt, TheTitleShowsTheGamesNameOnItsPanelAndTheVersionOnceItHasFadedIn) {
  // The title fades in some 640 steps after its room starts.
  CBitmap32 p;
  ASSERT_NO_FATAL_FAILURE(TitleAtStep(700, &p));
  auto at = [&](int x, int y) { return p.pixels[size_t(y) * p.width + x]; };
  auto purple = [](uint32_t c) {
    const int r = Channel(c, 0), g = Channel(c, 1), b = Channel(c, 2);
    return b >= 60 && b > r && r > 2 * g;
  };
  auto gold = [](uint32_t c) { return Channel(c, 0) > 200 && Channel(c, 1) > 180 && Channel(c, 2) < 160; };
  auto grey = [](uint32_t c) {
    const int r = Channel(c, 0), g = Channel(c, 1), b = Channel(c, 2);
    return r > 90 && r == g && g == b;
  };
  auto black = [](uint32_t c) { return Channel(c, 0) + Channel(c, 1) + Channel(c, 2) < 30; };

  // The panel: the purple pixels' box, wide, in the middle of the top half.
  int left = p.width, right = -1, top = p.height, bottom = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (purple(at(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no panel";
  EXPECT_GE(right - left, p.width / 3) << "a wide panel";
  EXPECT_LT(std::abs((left + right) / 2 - p.width / 2), p.width / 20) << "in the middle";
  EXPECT_LT(bottom, p.height / 2) << "in the top half";
  EXPECT_GE(bottom - top, p.height / 10);

  // The name on it: gold letters filling the panel's middle rows, nine of them side by side.
  int goldInPanel = 0, goldOutside = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (!gold(at(x, y))) continue;
      (x >= left && x <= right && y >= top && y <= bottom ? goldInPanel : goldOutside) += 1;
    }
  EXPECT_GE(goldInPanel, (right - left) * (bottom - top) / 10) << "the name's letters";
  EXPECT_EQ(goldOutside, 0);
  const int middle = (top + bottom) / 2;
  EXPECT_GE(GlyphRuns(p, left, right, middle - (bottom - top) / 4, middle + (bottom - top) / 4, gold), 8)
      << "a word of nine letters";

  // The version, faded in with the picture: grey figures in the bottom-left corner.
  int versionInk = 0;
  for (int y = p.height * 9 / 10; y < p.height; ++y)
    for (int x = 0; x < p.width / 8; ++x) versionInk += grey(at(x, y));
  EXPECT_GE(versionInk, 20) << "the version";
  EXPECT_GE(GlyphRuns(p, 0, p.width / 8, p.height * 9 / 10, p.height, grey), 3) << "1.2.1";

  // Nothing else: the band between the panel and the version is black.
  int lit = 0;
  for (int y = bottom + p.height / 20; y < p.height * 8 / 10; ++y)
    for (int x = 0; x < p.width; x += 4) lit += !black(at(x, y));
  EXPECT_EQ(lit, 0) << "the title's black ground";
}

}  // namespace bw::generated_art_e2e_test

namespace bw::generated_art_e2e_test {

// Luminance of a pixel, 0 to 255.
double Luminance(uint32_t c) { return 0.299 * Channel(c, 0) + 0.587 * Channel(c, 1) + 0.114 * Channel(c, 2); }

// The open inventory on the first floor: the inventory key pressed once the hero's walk in has
// ended, the picture taken when the screen has long finished opening (it opens in ten steps).
TEST(GeneratedArtOfTheInventory, TheMenuLabelsLieOnTheBagFrameInAToneClearOfTheirGreyAndTheirWhite) {
  test::TemporarySaveHome saveHome;
  char tmpl[] = "/tmp/bw_art_inv_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  ProbeRun run;
  RunDungeonPicture(saveHome.Path(), folder, kReturn, 55, 90, 85, {}, "BW_ART_E2E_INVENTORY", &run);
  fs::remove_all(folder);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  ASSERT_TRUE(run.read) << "no picture saved\n" << run.out;
  const std::string& out = run.out;
  const CBitmap32& picture = run.picture;

  const std::vector<std::string> heroLines = test::OutputLines(out, "probe art hero ");
  ASSERT_EQ(heroLines.size(), 1u) << out;
  const std::string view = test::ProbeWords(heroLines[0]).at("view");
  const int vx = std::stoi(view), vy = std::stoi(view.substr(view.find(',') + 1));
  test::ProbeFields inventory;
  for (const std::string& line : test::OutputLines(out, "probe art inventory ")) inventory.merge(test::ProbeWords(line));
  ASSERT_EQ(inventory["status"], "2") << "the screen is open\n" << out;
  ASSERT_TRUE(inventory.count("menu")) << out;
  const std::string menu = inventory["menu"];
  const size_t c1 = menu.find(','), c2 = menu.find(',', c1 + 1);
  const int mx = std::stoi(menu) - vx, my = std::stoi(menu.substr(c1 + 1)) - vy, mw = std::stoi(menu.substr(c2 + 1));
  ASSERT_GT(mw, 40) << "four labels";

  // The label row: the small font's six rows of ink, with a pixel round it. Its grey ink is the
  // achromatic dark it is written in; every other pixel of the row is what the label stands on.
  const test::DungeonFrame frame{picture};
  std::vector<double> ink, ground;
  for (int y = my - 1; y < my + 7; ++y)
    for (int x = mx - 1; x < mx + mw + 1; ++x) {
      const uint32_t c = frame.Game(x, y);
      const int hi = std::max({Channel(c, 0), Channel(c, 1), Channel(c, 2)});
      const int lo = std::min({Channel(c, 0), Channel(c, 1), Channel(c, 2)});
      (hi - lo <= 4 && Luminance(c) > 40 && Luminance(c) < 90 ? ink : ground).push_back(Luminance(c));
    }
  ASSERT_GE(ink.size(), 40u) << "the grey labels";
  std::sort(ink.begin(), ink.end());
  const double grey = ink[ink.size() / 2];
  // White comes out of the same pass as the grey: 255 scaled as 64 was.
  const double white = std::min(255.0, grey * 255.0 / 64.0);
  constexpr double kMargin = 70;  // of 255: a difference anyone reads at a glance
  int faint = 0;
  double darkest = 255, lightest = 0;
  for (double l : ground) {
    faint += std::abs(l - grey) < kMargin || std::abs(white - l) < kMargin;
    darkest = std::min(darkest, l), lightest = std::max(lightest, l);
  }
  EXPECT_EQ(faint, 0) << "of " << ground.size() << " pixels under the labels, the ground from " << darkest << " to "
                      << lightest << " against grey " << grey << " and white " << white;
}

// The open inventory again: the central bag's icon row shows a small mark for each bag not had
// yet (all four at the start), drawn at the middle of that icon's place, two pixels above its
// bottom; the mark stands on that point, inside the icon's place. It once hung from the point
// instead, over the two rows of the bag's frame between the icon row and the second row and over
// the top of the second row's slots.
TEST(GeneratedArtOfTheInventory, TheMarksOfMissingBagsStayInTheIconRow) {
  test::TemporarySaveHome saveHome;
  char tmpl[] = "/tmp/bw_art_inv_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  ProbeRun run;
  RunDungeonPicture(saveHome.Path(), folder, kReturn, 55, 90, 85, {}, "BW_ART_E2E_INVENTORY_ICONS", &run);
  fs::remove_all(folder);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  ASSERT_TRUE(run.read) << "no picture saved\n" << run.out;
  test::ProbeFields inventory;
  for (const std::string& line : test::OutputLines(run.out, "probe art inventory ")) inventory.merge(test::ProbeWords(line));
  ASSERT_EQ(inventory["status"], "2") << "the screen is open\n" << run.out;
  // In view pixels (the central bag at (67, 50)): the slots' columns run from 74 to 182, the icon
  // row's places end at 77 and the second row begins at 79; between them the bag's frame shows,
  // as it does above the first slot, over which no mark stands.
  constexpr int kLeft = 74, kRight = 182, kGapTop = 77, kGapBottom = 79;
  const test::DungeonFrame frame{run.picture};
  const uint32_t fill = frame.Game(kLeft + 4, kGapTop);
  int marked = 0;
  for (int y = kGapTop; y < kGapBottom; ++y)
    for (int x = kLeft; x < kRight; ++x) {
      const uint32_t c = frame.Game(x, y);
      for (int k = 0; k < 3; ++k)
        if (std::abs(Channel(c, k) - Channel(fill, k)) > 12) {
          ++marked;
          break;
        }
    }
  EXPECT_EQ(marked, 0) << "pixels between the icon row and the second row that are not the bag's frame";
}

}  // namespace bw::generated_art_e2e_test
