// End to end: the generated art as a person sees it in the game.
// - The dungeon (brasswick_dungeonprobe -walk -art on a variant of the game's data file that
//   starts there): in the first floor's entrance room, once the hero has walked in from the door
//   and turned to face down, the picture shows his figure where he stands with his face to us,
//   the floor's slabs around him, and the HUD writing its counters in the sprite font's digits.
// - The title (brasswick_frontendprobe -title on the game's own data file): once the picture has
//   faded in, the game's name in gold letters on its purple panel at the top, and the version in
//   grey at the bottom left, on black.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/game_data_variant.h"
#include "tests/support/input_frames.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/temporary_save_home.h"
#include "tools/datawin/tile_art.h"

namespace bw::generated_art_e2e_test {

namespace fs = std::filesystem;

constexpr int kDown = 40;  // the default key of "down"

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

TEST(GeneratedArt, TheEntranceRoomShowsTheHeroFacingUsOnTheFloorSlabsAndTheHudWritesItsCounters) {
  test::TemporarySaveHome saveHome;
  char tmpl[] = "/tmp/bw_art_e2e_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  std::string error;
  const std::string game = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder.string(), &error);
  ASSERT_FALSE(game.empty()) << error;
  // He walks in from the door by himself, then a tap of "down" turns him round.
  std::vector<std::vector<int>> held(71);
  for (int f = 50; f < 53; ++f) held[f] = {kDown};
  const fs::path keys = folder / "keys.raw";
  ASSERT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
  test::ProcessRunner r(test::BuildProgramPath("brasswick_dungeonprobe"),
                        {"-game", game, "-seed", "7", "-level", "1", "-playback", keys.string(), "-walk", "70", "-art", "60"});
  ASSERT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  const std::vector<std::string> lines = test::OutputLines(out, "probe art ");
  ASSERT_EQ(lines.size(), 1u) << out;
  const test::ProbeFields at = test::ProbeWords(lines[0]);
  const int hx = std::stoi(at.at("x")), hy = std::stoi(at.at("y"));
  const std::string view = at.at("view");
  const int vx = std::stoi(view), vy = std::stoi(view.substr(view.find(',') + 1));
  EXPECT_EQ(at.at("facing"), "2") << "turned to face down";

  const fs::path saved = test::FindFile(saveHome.Path(), "art.png");
  ASSERT_FALSE(saved.empty()) << out;
  CBitmap32 picture;
  ASSERT_TRUE(test::ReadSavedFrame(saved, &picture));
  if (const char* keep = std::getenv("BW_ART_E2E_FRAME")) fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
  const test::DungeonFrame frame{picture};
  const int gx = hx - vx, gy = hy - vy;  // his origin in the game view: the middle of his feet
  ASSERT_GE(gx, 64);
  ASSERT_LT(gx, 192);
  ASSERT_GE(gy, 48);
  ASSERT_LT(gy, 224);

  // The first floor's floor tiles (the level build takes one of columns 42 to 49 of its band).
  std::vector<uint32_t> floor;
  for (int c = 42; c < 50; ++c)
    for (int row : {4, 5})
      for (uint32_t colour : datawin::art::TileColours(c, row)) floor.push_back(colour);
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
  fs::remove_all(folder);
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

TEST(GeneratedArt, TheTitleShowsTheGamesNameOnItsPanelAndTheVersionOnceItHasFadedIn) {
  test::TemporarySaveHome saveHome;
  fs::create_directories(saveHome.Path() / "Brasswick");
  // The headless window never has the focus; the game must not pause for it.
  std::ofstream(saveHome.Path() / "Brasswick" / "options.ini") << "[Preferences]\nAltTabPause=0\n";
  // The title fades in some 640 steps after its room starts; the picture is the one the last
  // draw left on the application surface.
  test::ProcessRunner r(test::BuildProgramPath("brasswick_frontendprobe"),
                        {"-game", test::BuildProgramPath("data.win"), "-title", "700", "-end", "720"});
  ASSERT_EQ(r.Finish(), 0) << r.Output();
  ASSERT_EQ(test::OutputLines(r.Output(), "probe title saved").size(), 1u) << r.Output();
  const fs::path saved = test::FindFile(saveHome.Path(), "title.png");
  ASSERT_FALSE(saved.empty()) << r.Output();
  CBitmap32 p;
  ASSERT_TRUE(test::ReadSavedFrame(saved, &p));
  if (const char* keep = std::getenv("BW_ART_E2E_TITLE")) fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
  ASSERT_GE(p.width, 400);
  ASSERT_GE(p.height, 225);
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
