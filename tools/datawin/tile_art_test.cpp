// The tileset by kind: where the level build takes each kind, one pattern per kind, one palette
// per level band, and the empty tile clear.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/datawin/art_canvas.h"
#include "tools/datawin/tile_art.h"

namespace bw::datawin::art {
namespace {

std::vector<uint32_t> TilePixels(const CBitmap32& sheet, int column, int row) {
  std::vector<uint32_t> out;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) out.push_back(At(sheet, column * 8 + x, row * 8 + y));
  return out;
}

TEST(TileArt, KindsLieWhereTheLevelBuildTakesThem) {
  struct Case {
    int column, row;
    TileKind kind;
  } cases[] = {
      {0, 0, TileKind::Empty},   {1, 0, TileKind::Block},   {86, 0, TileKind::Water},    {90, 1, TileKind::WaterEdge},
      {104, 0, TileKind::Decor}, {0, 4, TileKind::WallTop}, {0, 8, TileKind::Wall},      {8, 6, TileKind::Ceiling},
      {34, 10, TileKind::Hole},  {38, 10, TileKind::Pit},   {46, 4, TileKind::Floor},    {42, 70, TileKind::Floor},
      {54, 16, TileKind::Stairs}, {60, 4, TileKind::Door},  {80, 22, TileKind::Carpet},  {113, 7, TileKind::Trim},
      {94, 86, TileKind::Floor}, {118, 94, TileKind::Lava}, {84, 95, TileKind::Lava},
  };
  for (const Case& c : cases) EXPECT_EQ(int(KindOfTile(c.column, c.row)), int(c.kind)) << c.column << "," << c.row;
  EXPECT_EQ(BandOfRow(3), -1);
  EXPECT_EQ(BandOfRow(4), 0);
  EXPECT_EQ(BandOfRow(9), 0);
  EXPECT_EQ(BandOfRow(10), 1);
}

TEST(TileArt, EachKindHasItsPatternAndEachBandItsPalette) {
  const CBitmap32 sheet = TilesetArt(156, 100, 8, 8);
  ASSERT_EQ(sheet.width, 1248);
  ASSERT_EQ(sheet.height, 800);
  EXPECT_EQ(TilePixels(sheet, 0, 0), std::vector<uint32_t>(64, 0u)) << "the empty tile";
  // Floor, wall, wall top, door, stairs, water, pit and carpet of one band: all different.
  std::set<std::vector<uint32_t>> kinds;
  for (int column : {46, 0, 18, 60, 54, 86, 38, 80}) {
    const int row = column == 0 ? 8 : 4;
    EXPECT_TRUE(kinds.insert(TilePixels(sheet, column, row)).second) << column;
  }
  // The same floor tile in the bands of levels 1 to 13: no two alike.
  std::set<std::vector<uint32_t>> bands;
  for (int band = 0; band < 13; ++band) EXPECT_TRUE(bands.insert(TilePixels(sheet, 46, 4 + 6 * band)).second) << band;
  // Every pixel of a tile is one of the colours TileColours lists for it, and opaque.
  for (const auto& [column, row] : {std::pair{46, 4}, std::pair{94, 86}, std::pair{3, 13}, std::pair{88, 2}}) {
    const std::vector<uint32_t> colours = TileColours(column, row);
    for (uint32_t px : TilePixels(sheet, column, row)) {
      EXPECT_EQ(px >> 24, 255u);
      EXPECT_NE(std::find(colours.begin(), colours.end(), px | 0xFF000000u), colours.end()) << column << "," << row;
    }
  }
}

// The store's counter reads as furniture, not as floor the hero could walk on: its top and its
// front have colours no floor tile of its rows has, the front the darker of the two.
TEST(TileArt, TheStoreCounterIsDrawnAsACounterWithAFront) {
  const std::vector<uint32_t> floor = TileColours(56, 80), top = TileColours(83, 80), front = TileColours(83, 82);
  for (uint32_t c : top) EXPECT_EQ(std::count(floor.begin(), floor.end(), c), 0) << std::hex << c;
  for (uint32_t c : front) EXPECT_EQ(std::count(floor.begin(), floor.end(), c), 0) << std::hex << c;
  const auto brightness = [](uint32_t c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
  EXPECT_LT(brightness(front[0]), brightness(top[0]));
  for (int column : {80, 81, 82, 83, 84, 85}) EXPECT_EQ(int(KindOfTile(column, 80)), int(TileKind::Counter)) << column;
  for (int column : {80, 81, 82, 83, 84}) EXPECT_EQ(int(KindOfTile(column, 81)), int(TileKind::Counter)) << column;
  // The open shop, whose customer walks on its floor, lies on a rug that no floor slab resembles.
  for (int column : {15, 16, 17})
    for (int row : {0, 1, 2}) EXPECT_EQ(int(KindOfTile(column, row)), int(TileKind::Carpet)) << column << "," << row;
}

// Every piece the game stamps where a player must see something (a solid, a hazard, a door part)
// has a kind of its own, never the floor's: the monuments of every style and level band and the
// things laid on them, the fairy and final-hall statues, the rod pedestals, the spike floor, the
// curtain rails, the altar's frame, the murals, wide panels and fountains set into walls, the
// wall cracks, and the walls and blocked scenery that placed objects stamp from the single-room
// rows.
TEST(TileArt, PiecesAPlayerMustSeeAreNeverFloor) {
  struct Case {
    int column, row;
    TileKind kind;
    const char* what;
  } cases[] = {
      {116, 4, TileKind::Monument, "level 1 style 0 monument, top left"},
      {119, 7, TileKind::Monument, "level 1 style 0 monument, bottom right"},
      {120, 10, TileKind::Monument, "level 2 style 1 monument"},
      {125, 71, TileKind::Monument, "level 12 style 2 monument"},
      {131, 73, TileKind::Monument, "level 12 style 3 monument, bottom right"},
      {116, 8, TileKind::MonumentItem, "level 1 item row"},
      {126, 27, TileKind::MonumentItem, "level 4 grave heading overlay"},
      {131, 21, TileKind::MonumentItem, "level 3 item row, last column"},
      {28, 0, TileKind::Monument, "fairy statue"},
      {137, 87, TileKind::Monument, "final hall statue"},
      {32, 0, TileKind::Monument, "rod piece pedestal"},
      {39, 3, TileKind::Monument, "rod charger pedestal"},
      {20, 0, TileKind::Spikes, "spike floor"},
      {20, 1, TileKind::Spikes, "spike floor, second tile"},
      {121, 0, TileKind::Door, "curtain rail"},
      {128, 1, TileKind::Door, "curtain rail, last"},
      {110, 5, TileKind::Trim, "altar frame corner"},
      {112, 6, TileKind::Trim, "altar frame side"},
      {111, 7, TileKind::Trim, "altar frame bottom"},
      {132, 4, TileKind::Mural, "top wall mural"},
      {151, 13, TileKind::Mural, "right wall mural, variant 1"},
      {152, 4, TileKind::Mural, "fountain on a top wall"},
      {152, 7, TileKind::Water, "fountain water below a top wall"},
      {148, 8, TileKind::Water, "fountain water beside a right wall"},
      {125, 85, TileKind::Mural, "wide panel"},
      {94, 8, TileKind::Wall, "wall crack"},
      {32, 83, TileKind::Wall, "plain wall block"},
      {37, 78, TileKind::Wall, "random wall texture"},
      {90, 76, TileKind::Wall, "town wall edge"},
      {44, 89, TileKind::Wall, "square wall block"},
      {126, 78, TileKind::Wall, "square wall block, far set"},
      {119, 77, TileKind::Wall, "hot-coal enclosure"},
      {43, 84, TileKind::Block, "a walled scenery piece"},
      {53, 79, TileKind::Block, "a decor scenery piece with its blocker"},
      {77, 84, TileKind::Block, "a scenery piece's foot under its higher part"},
      {42, 80, TileKind::Block, "a placed wall piece"},
      {31, 90, TileKind::Block, "a pillar of a pillared span"},
      {32, 87, TileKind::Door, "the beam over a pillared span"},
      {96, 83, TileKind::Wall, "a structure spanning both floor levels"},
      {90, 92, TileKind::Wall, "a two-level wall's foot"},
      {34, 82, TileKind::Block, "a pink crate grid"},
      {41, 85, TileKind::Block, "a plain crate grid, bottom right"},
      {48, 77, TileKind::Block, "a barrel grid"},
      {45, 76, TileKind::Block, "a small crate grid"},
      {46, 81, TileKind::Block, "a small crate grid, second look"},
      {26, 85, TileKind::Door, "a low fence's post"},
      {27, 84, TileKind::Door, "a low fence's rail"},
      {29, 84, TileKind::Door, "a low fence's upright post"},
      {27, 76, TileKind::Door, "a walkway's top rail"},
      {28, 80, TileKind::Door, "a walkway's bottom rail"},
      {26, 78, TileKind::Door, "a walkway's end piece"},
      {31, 78, TileKind::Door, "an upright walkway's left rail"},
      {34, 79, TileKind::Door, "an upright walkway's right rail"},
      {28, 78, TileKind::Deck, "a walkway's deck"},
      {32, 77, TileKind::Deck, "an upright walkway's deck"},
      {134, 95, TileKind::Deck, "a bridge's deck"},
      {131, 98, TileKind::Deck, "an upright bridge's deck"},
      {111, 58, TileKind::Stairs, "a raised platform's stairs"},
      {110, 64, TileKind::Trim, "a raised platform's rim beside its stairs"},
      {112, 4, TileKind::Trim, "a raised platform's rim, other side"},
      {11, 96, TileKind::Wall, "a lower level's solid piece"},
      {15, 98, TileKind::Wall, "a lower level's solid block"},
      {14, 93, TileKind::Block, "a lower level's blocked decor piece"},
      {7, 94, TileKind::Water, "a lower level's water under its enemy"},
      {20, 95, TileKind::Wall, "a climbing structure's upper top"},
      {21, 97, TileKind::Wall, "a climbing structure's walls"},
      {18, 98, TileKind::Water, "a climbing structure's water"},
      {118, 88, TileKind::WallTop, "the final halls' wall corner"},
      {125, 90, TileKind::WallTop, "the final halls' top wall"},
      {127, 92, TileKind::Wall, "the final halls' bottom wall"},
      {134, 93, TileKind::Wall, "the final halls' jutting corner"},
      {74, 0, TileKind::Banner, "a final hall's hanging"},
      {85, 3, TileKind::Banner, "a final hall's hanging, last"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TileKindName(KindOfTile(c.column, c.row)), std::string(TileKindName(c.kind))) << c.what;
  // What these pieces stand beside stays as it was: the altar floor, the band's plain trim.
  EXPECT_EQ(int(KindOfTile(111, 6)), int(TileKind::Decor));
  EXPECT_EQ(int(KindOfTile(114, 7)), int(TileKind::Trim));
  EXPECT_EQ(int(KindOfTile(35, 79)), int(TileKind::Floor)) << "the beam's strip is not a floor object's wall";
  EXPECT_EQ(int(KindOfTile(94, 86)), int(TileKind::Floor)) << "the start level's floor block";
  EXPECT_EQ(int(KindOfTile(111, 6)), int(TileKind::Decor)) << "the raised platform's floor";
  EXPECT_EQ(int(KindOfTile(135, 88)), int(TileKind::Floor)) << "the final halls' floor block";
  EXPECT_EQ(int(KindOfTile(12, 94)), int(TileKind::Floor)) << "the free last column of a lower level's piece";
}

// What is walked on between rails or over a hole shows its edge: a deck's long sides are drawn
// in rail colours no middle plank has, on the side the deck's rail runs.
TEST(TileArt, DecksShowTheirRails) {
  const CBitmap32 sheet = TilesetArt(156, 100, 8, 8);
  struct Case {
    int column, row;
    bool rows;  // the rail runs along pixel rows (top or bottom) rather than columns
    bool first;
    const char* what;
  } cases[] = {
      {134, 94, true, true, "a bridge's top edge"},
      {134, 97, true, false, "a bridge's bottom edge"},
      {130, 98, false, true, "an upright bridge's left edge"},
      {133, 98, false, false, "an upright bridge's right edge"},
  };
  for (const Case& c : cases) {
    std::set<uint32_t> rail, middle;
    for (int i = 0; i < 8; ++i) {
      const int edge = c.first ? 0 : 7;
      rail.insert(At(sheet, c.column * 8 + (c.rows ? i : edge), c.row * 8 + (c.rows ? edge : i)));
      middle.insert(At(sheet, c.column * 8 + (c.rows ? i : 4), c.row * 8 + (c.rows ? 4 : i)));
    }
    for (uint32_t px : rail) EXPECT_EQ(middle.count(px), 0u) << c.what << " has no rail " << std::hex << px;
  }
}

// A monument reads as a solid block on any floor, in the band of every level that raises them
// (mirrored it keeps every count below): most of its 32 x 32 pixels are opaque and none of them
// has the band floor's colours; it stands on a closed foot; the four styles of a band look
// different from one another and from every other band's; the things laid on it leave a third
// of the stone showing.
TEST(TileArt, MonumentsStandOutOfTheFloorInEveryBand) {
  const CBitmap32 sheet = TilesetArt(156, 100, 8, 8);
  std::set<std::vector<uint32_t>> looks;
  for (int band = 0; band < 12; ++band) {
    const int row = 4 + 6 * band;
    const std::vector<uint32_t> floor = TileColours(46, row);
    for (int style = 0; style < 4; ++style) {
      std::vector<uint32_t> block;
      int opaque = 0, onFloor = 0, bottom = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          const uint32_t px = At(sheet, (116 + 4 * style) * 8 + x, row * 8 + y);
          block.push_back(px);
          if (px >> 24 == 0) continue;
          ++opaque;
          onFloor += std::count(floor.begin(), floor.end(), px) > 0;
          bottom += y == 31;
        }
      EXPECT_GE(opaque, 32 * 32 / 2) << "band " << band << " style " << style << " is mostly floor showing through";
      EXPECT_EQ(onFloor, 0) << "band " << band << " style " << style;
      EXPECT_GE(bottom, 24) << "band " << band << " style " << style << " stands on nothing";
      EXPECT_TRUE(looks.insert(block).second) << "band " << band << " style " << style << " repeats another look";
    }
    // The hero is stopped over the whole 4 x 4 tiles of a monument, so each of its tiles shows stone.
    for (int style = 0; style < 4; ++style)
      for (int ty = 0; ty < 4; ++ty)
        for (int tx = 0; tx < 4; ++tx) {
          int opaque = 0;
          for (uint32_t px : TilePixels(sheet, 116 + 4 * style + tx, row + ty)) opaque += px >> 24 != 0;
          EXPECT_GE(opaque, 16) << "band " << band << " style " << style << " tile " << tx << "," << ty
                                << " is solid with nothing drawn";
        }
    int clear = 0, shown = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 128; ++x) (At(sheet, 116 * 8 + x, (row + 4) * 8 + y) >> 24 ? shown : clear)++;
    EXPECT_GT(shown, 0) << "band " << band << " has no monument items";
    EXPECT_GE(clear * 3, clear + shown) << "band " << band << "'s monument items hide the stone under them";
  }
}

}  // namespace
// The houses of the village read as houses from outside: every roof the house builders stamp is
// a roof in a colour no floor of the village or of the single rooms has (the grass least of all),
// the roofs differ from one another, the fronts are walls with windows and door frames; and the
// arcade's floor block is a quiet carpet, nearly all one colour.
TEST(TileArt, HousesHaveRoofsAndFrontsAndTheArcadeAQuietCarpet) {
  const CBitmap32 sheet = TilesetArt(156, 100, 8, 8);
  std::set<uint32_t> floors;
  for (const auto& [column, row] : {std::pair{42, 16}, std::pair{44, 16}, std::pair{94, 86}, std::pair{56, 80},
                                    std::pair{56, 88}, std::pair{19, 93}})
    for (uint32_t c : TileColours(column, row)) floors.insert(c);
  struct Roof {
    int column, row;  // a tile of the roof the builders stamp
    const char* which;
  } roofs[] = {{3, 77, "roof 0"},    {10, 77, "roof 1"},       {3, 85, "roof 2"},
               {21, 80, "roof 6"},   {8, 85, "roof 3"},        {12, 83, "roof 4"},
               {19, 90, "the stone house's roof"}};
  std::set<std::vector<uint32_t>> looks;
  for (const Roof& r : roofs) {
    EXPECT_EQ(int(KindOfTile(r.column, r.row)), int(TileKind::Roof)) << r.which;
    const std::vector<uint32_t> colours = TileColours(r.column, r.row);
    for (uint32_t c : colours) EXPECT_EQ(floors.count(c), 0u) << r.which << " shares a floor's colour " << std::hex << c;
    EXPECT_TRUE(looks.insert(colours).second) << r.which << " looks like another roof";
  }
  for (const auto& [column, row] : {std::pair{1, 82}, std::pair{1, 90}, std::pair{12, 85}, std::pair{15, 89}})
    EXPECT_EQ(int(KindOfTile(column, row)), int(TileKind::HouseWall)) << column << "," << row;
  for (const auto& [column, row] : {std::pair{9, 82}, std::pair{9, 90}})
    EXPECT_EQ(int(KindOfTile(column, row)), int(TileKind::Window)) << column << "," << row;
  for (int row : {76, 80, 84, 88}) EXPECT_EQ(int(KindOfTile(14, row)), int(TileKind::DoorFrame)) << row;

  std::map<uint32_t, int> carpet;
  for (int column : {85, 86})
    for (int row : {81, 82}) {
      EXPECT_EQ(int(KindOfTile(column, row)), int(TileKind::ArcadeCarpet)) << column << "," << row;
      for (uint32_t px : TilePixels(sheet, column, row)) ++carpet[px];
    }
  int most = 0;
  for (const auto& [colour, count] : carpet) most = std::max(most, count);
  EXPECT_GE(most, 256 * 3 / 4) << "the arcade's carpet is a busy pattern";
}

}  // namespace bw::datawin::art
