// Altars and shops on the platform the platform search found: their tiles, walls, the treasure
// row on an altar and the shop object with its counter.

#include "tests/fixtures/game/dungeon/special/spawner_test_world.h"

namespace bw::game::special_platforms_test {

using namespace test::spawner_world;

BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(FloorLevel);
BW_VAR(ShopW);
BW_VAR(ShopH);
BW_VAR(ShopType);
BW_VAR(ShopInst);
BW_VAR(RoomIndex);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);

class Platforms : public test::SpawnerWorld {
 protected:
  // Makes the doubled PlatformVerify succeed with this rectangle, in pixels. A case for a failed
  // search calls Restart and then leaves this out.
  void Platform(double px, double py, double pw, double ph) {
    test::Doubles().platform = true;
    test::Doubles().platformRect = {px, py, pw, ph};
  }
  static int32_t Tile(const char* tilemap, double px, double py) { return TileIndex(tilemap, px, py); }
  // Tile index from a column and row of a tileset 156 tiles wide: Id(16, 1) is 156 + 16 = 172.
  static int32_t Id(int column, int row) { return row * 156 + column; }
  // Position and scale of one wall, ordered by x, then y, then the scales. The comparison is
  // exact, which suits the whole numbers used here.
  struct Wall {
    double x, y, sx, sy;
    bool operator<(const Wall& o) const { return std::tie(x, y, sx, sy) < std::tie(o.x, o.y, o.sx, o.sy); }
    bool operator==(const Wall&) const = default;
  };
  // Sorted so that a comparison does not depend on the order in which the walls were made; an
  // expected list must therefore be written in that same sorted order.
  std::vector<Wall> Walls(int object = asset::oWall) {
    std::vector<Wall> out;
    for (CInstance* i : All(object))
      out.push_back({Real(i, x), Real(i, y), Real(i, image_xscale), Real(i, image_yscale)});
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(Platforms, AnAltarIsFramedWithAnOpeningBelowAndCarriesItsTreasureRow) {
  // A 12 x 6-tile altar at (296, 560) on level 2: rows 10 to 13 of the tileset.
  NewLevel(2);
  Platform(296, 560, 96, 48);
  // A water tile inside the altar's rectangle, planted to show that building the altar clears it:
  // the last entry of the table expects 0 there.
  CallScript("tilemap_set_at_pixel", {Global("TMID_Water_Upper"), 5, 300, 570});
  EXPECT_TRUE(Run("SpawnAltar", {1, true, -1, 20}).Truthy());
  // The fourth argument is left undefined, so the real search would fall back to its default of 14
  // tiles; the shop asks for 20 instead.
  EXPECT_EQ(test::DoubleCallsOf("PlatformVerify"), std::vector<std::string>{"PlatformVerify(1, true, -1, undefined)"});
  // The row starts 24 pixels right of and 8 below the altar's corner, (296 + 24, 560 + 8), and
  // holds three treasures for a width of 12 tiles.
  EXPECT_EQ(test::DoubleCallsOf("SpawnTreasureRow"),
            std::vector<std::string>{"SpawnTreasureRow(1, 320, 568, true, 20, 3)"});
  const int b = 10;
  const struct {
    const char* tilemap;
    double px, py;
    int32_t tile;
  } tiles[] = {
      {"TMID_Floor_Lower", 304, 568, Id(111, b + 2)},  // altar floor
      {"TMID_Floor_Lower", 320, 592, Id(111, b)},      // the opening's floor, IX = AX + 24
      {"TMID_Walls_Lower", 296, 560, Id(110, b + 1)},  // corners
      {"TMID_Walls_Lower", 384, 560, Id(112, b + 1)},
      {"TMID_Walls_Lower", 296, 600, Id(110, b + 3)},
      {"TMID_Walls_Lower", 384, 600, Id(112, b + 3)},
      {"TMID_Walls_Lower", 304, 560, Id(111, b + 1)},  // top edge
      {"TMID_Walls_Lower", 296, 568, Id(110, b + 2)},  // sides
      {"TMID_Walls_Lower", 384, 568, Id(112, b + 2)},
      {"TMID_Walls_Lower", 312, 592, Id(112, b)},  // the opening's frame
      {"TMID_Walls_Lower", 368, 592, Id(110, b)},
      {"TMID_Walls_Lower", 312, 600, Id(112, b + 3)},
      {"TMID_Walls_Lower", 368, 600, Id(110, b + 3)},
      {"TMID_Walls_Lower", 304, 600, Id(111, b + 3)},  // bottom edge beside the opening
      {"TMID_Walls_Lower", 376, 600, Id(111, b + 3)},
      {"TMID_Water_Upper", 300, 570, 0},
  };
  for (const auto& t : tiles) EXPECT_EQ(Tile(t.tilemap, t.px, t.py), t.tile) << t.tilemap << " " << t.px << "," << t.py;
  // One unit of scale covers 8 pixels, so the top wall of scale 12 spans all 96. The opening, 48
  // pixels wide from 320, ends exactly where the right frame piece begins at 368.
  const std::vector<Wall> expected = {{296, 560, 1, 6}, {296, 560, 12, 1}, {304, 600, 2, 1}, {312, 592, 1, 2},
                                      {320, 592, 6, 2}, {368, 592, 1, 2},  {368, 600, 2, 1}, {384, 560, 1, 6}};
  EXPECT_EQ(Walls(), expected);
  for (CInstance* wall : All(asset::oWall)) {
    EXPECT_FALSE(Value(Var(wall, BlockProjectiles)).Truthy());
    EXPECT_FALSE(Value(Var(wall, BlockItems)).Truthy());
    // Just one expected wall starts at x 320, so x alone picks out the piece filling the opening.
    // It is the one that must let Tavin through, and it sits on floor level 0.
    const bool opening = Real(wall, x) == 320;
    EXPECT_EQ(Value(Var(wall, BlockTavin)).Truthy(), !opening);
    if (opening) { EXPECT_EQ(Real(wall, FloorLevel), 0); }
  }
}

// The expected x offsets centre a row of 16-pixel places: 12 tiles are 96 pixels, three places
// take 48, and half the rest is 24. The odd width of 9 tiles gives (72 - 16) / 2 = 28.
TEST_F(Platforms, TheTreasureRowIsSizedByTheAltarsWidthAndRaisedByItsHeight) {
  // (tiles wide, tiles tall) -> (row length, row x from AX, row y from AY).
  const struct {
    int tw, th;
    int length, dx, dy;
  } cases[] = {{8, 8, 1, 24, 8}, {10, 9, 2, 24, 16}, {12, 10, 3, 24, 16}, {14, 11, 4, 24, 24}, {9, 6, 1, 28, 8}};
  for (const auto& c : cases) {
    Platform(296, 560, c.tw * 8, c.th * 8);
    EXPECT_TRUE(Run("SpawnAltar", {1, false, 3, -99}).Truthy());
    char want[96];
    std::snprintf(want, sizeof want, "SpawnTreasureRow(1, %d, %d, false, -99, %d)", 296 + c.dx, 560 + c.dy, c.length);
    EXPECT_EQ(test::DoubleCallsOf("SpawnTreasureRow"), std::vector<std::string>{want}) << c.tw << "x" << c.th;
    EXPECT_EQ(Value(Field(Room(), UnusedZone)).Real(), -1);
    // Needed between cases, because each one expects exactly one recorded SpawnTreasureRow call.
    Restart();
  }
  // No platform: nothing is drawn and the zone stays.
  Field(Room(), UnusedZone) = 3;
  // The last Restart left no platform set, so the search fails here. The zone is given the value 3
  // first to tell an untouched field from the -1 that a success writes.
  EXPECT_FALSE(Run("SpawnAltar", {1, false, 3, -99}).Truthy());
  EXPECT_TRUE(All(asset::oWall).empty());
  EXPECT_EQ(Value(Field(Room(), UnusedZone)).Real(), 3);
}

TEST_F(Platforms, AShopPavesItsFrameAndTiesItsCounterToTheShop) {
  // A 10-tile platform at (296, 560); the shop is 64 pixels tall whatever the platform's height.
  Platform(296, 560, 80, 40);
  Field(Room(), UnusedZone) = 1;
  CallScript("tilemap_set_at_pixel", {Global("TMID_Water_Lower"), 5, 350, 610});
  // The shop covers x 296 to 375 and y 560 to 623, so the first water tile lies under it and this
  // one beside it.
  CallScript("tilemap_set_at_pixel", {Global("TMID_Water_Lower"), 5, 400, 610});
  EXPECT_TRUE(Run("SpawnShop", {1, false, 1}).Truthy());
  EXPECT_EQ(test::DoubleCallsOf("PlatformVerify"), std::vector<std::string>{"PlatformVerify(1, false, 1, 20)"});
  const struct {
    double px, py;
    int32_t tile;
  } tiles[] = {{296, 560, Id(15, 0)}, {304, 560, Id(16, 0)}, {368, 560, Id(17, 0)}, {296, 568, Id(15, 1)},
               {304, 568, Id(16, 1)}, {368, 608, Id(17, 1)}, {296, 616, Id(15, 2)}, {360, 616, Id(16, 2)},
               {368, 616, Id(17, 2)}, {376, 560, 0},         {296, 624, 0}};
  // Columns 15 to 17 hold left, middle and right, and rows 0 to 2 top, middle and bottom. The
  // points at x 376 and y 624 are the first past the shop and must stay empty.
  for (const auto& t : tiles) EXPECT_EQ(Tile("TMID_Floor_Lower", t.px, t.py), t.tile) << t.px << "," << t.py;
  EXPECT_EQ(Tile("TMID_Water_Lower", 350, 610), 0);
  EXPECT_EQ(Tile("TMID_Water_Lower", 400, 610), 5);  // outside the shop

  const std::vector<CInstance*> shops = All(kShop);
  ASSERT_EQ(shops.size(), 1u);
  CInstance* shop = shops[0];
  EXPECT_EQ(Real(shop, x), 296);
  EXPECT_EQ(Real(shop, ShopW), 80);
  EXPECT_EQ(Real(shop, ShopH), 64);
  EXPECT_EQ(Real(shop, ShopType), 0);
  EXPECT_EQ(Real(shop, RoomIndex), 1);
  EXPECT_EQ(CallScript("ds_list_find_value", {Glob(LargeMapItems), 0}).Real(), shop->id);
  // The counter is inset by one tile on every side: 80 - 16 = 64 pixels is scale 8, and 64 - 16 =
  // 48 is scale 6.
  EXPECT_EQ(Walls(asset::oShopCounter), (std::vector<Wall>{{304, 568, 8, 6}}));
  CInstance* counter = All(asset::oShopCounter)[0];
  EXPECT_EQ(Real(counter, ShopInst), shop->id);
  EXPECT_FALSE(Value(Var(counter, BlockProjectiles)).Truthy());
  EXPECT_EQ(Value(Field(Room(), UnusedZone)).Real(), -1);

  // No platform: nothing.
  Restart();
  // Set again after Restart so that a failed search can be seen to leave the zone alone.
  Field(Room(), UnusedZone) = 1;
  EXPECT_FALSE(Run("SpawnShop", {1, true, 1}).Truthy());
  EXPECT_EQ(Count(kShop), 0);
  EXPECT_EQ(Value(Field(Room(), UnusedZone)).Real(), 1);
}

}  // namespace bw::game::special_platforms_test
