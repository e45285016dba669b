// Hand-placed shops, ponds and coin patterns: the shop's two forms and what each counts, the
// pond's rim, water, blocker and sign, and the coin layouts by size and value.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/fixtures/game/dungeon/handlers/hand_placed_test_world.h"

namespace bw::game::shops_ponds_coins_test {

BW_VAR(TileW);
BW_VAR(TileH);
BW_VAR(ShopW);
BW_VAR(ShopH);
BW_VAR(RupeePatterns);

// Texts passed to the replaced Error script, in order of the calls. Shared by the whole file, so
// it is emptied in SetUp and again before a step that counts its reports.
std::vector<std::string> g_errors;

// The shop's own Create event as far as its creator relies on it: its size in tiles.
void ShopCreateForTests(CInstance* self, CInstance*) {
  RoutineFrame f(self, self, "test");
  f.Self(TileW) = f.Self(ShopW).Get() / 8;
  f.Self(TileH) = f.Self(ShopH).Get() / 8;
}
// Records the message and hands back the result untouched, so the calling code runs on and the
// test can look at the report afterwards.
RValue& ErrorForTests(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  g_errors.push_back(Value(*args[0]).Text());
  return result;
}

class ShopsPondsCoins : public test::HandPlacedWorld {
 protected:
  void SetUp() override {
    // The replacements go in before the base world is set up and come out after it is torn down,
    // so they cover its whole life and none is left for a later test.
    test::TestReplacements() = {
        {"bws_Object_oShop_Create_0", reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&ShopCreateForTests)), nullptr},
        {"bws_Script_Error", &ErrorForTests, nullptr}};
    g_errors.clear();
    HandPlacedWorld::SetUp();
    // The coin tests read the layouts from the global this fills. Running it for each test also
    // undoes the layout that the last test overwrites.
    CallScript("RupeePatterns_Init", {});
    CallScript("random_set_seed", {4});
  }
  void TearDown() override {
    HandPlacedWorld::TearDown();
    test::TestReplacements().clear();
  }
  static int MapItems() { return CallScript("ds_list_size", {Global("LargeMapItems")}).Int(); }
};

// The sizes cover the edge cases of the wall stamps: 24 is too low for a separate side row, and 16
// is too narrow for a middle column.
TEST_F(ShopsPondsCoins, ASpecialisedShopGetsAWalledCounterAndIsNeitherCountedNorMarked) {
  const struct {
    const char* type;
    double w, h;
    double shopType;
  } cases[] = {{"Potions", 48, 24, 3}, {"Foods", 16, 32, 2}, {"Bombs", 40, 48, 6}};
  for (const auto& c : cases) {
    RoomWithObjs(5, Obj(85, 0, 0, c.w, c.h, "", std::string(R"("type":")") + c.type + "\""));
    ASSERT_EQ(RunPassReporting(), "") << c.type;
    const std::vector<Value> shops = All(278);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(LayerOf(shops[0]), "ObjsFloor_Lower");
    EXPECT_EQ(Var(shops[0], "ShopType"), c.shopType) << c.type;
    EXPECT_EQ(Var(shops[0], "RoomIndex"), 0);
    const std::vector<Value> counters = All(280);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(X(counters[0]), 256);
    EXPECT_EQ(Y(counters[0]), 256);
    EXPECT_EQ(Var(counters[0], "image_xscale"), c.w / 8) << c.type;
    // The counter is as wide as the shop but one tile shorter: a 48 by 24 shop gets 6 by 2 tiles.
    EXPECT_EQ(Var(counters[0], "image_yscale"), c.h / 8 - 1) << c.type;
    EXPECT_EQ(Var(counters[0], "ShopInst"), shops[0]);
    EXPECT_EQ(Var(counters[0], "BlockProjectiles"), false);
    EXPECT_EQ(Var(Global("Level"), "ShopCount"), 0);
    EXPECT_EQ(MapItems(), 0);
    // Left edge of the last column and top edge of the last row: for 48 by 24 they are 296 and
    // 272.
    const double right = 256 + c.w - 8, bottom = 256 + c.h - 8;
    EXPECT_EQ(Lower("Walls", 256, 256), T(82, 80));
    EXPECT_EQ(Lower("Walls", right, 256), T(84, 80));
    // The bottom pieces are two tiles high and begin a row above the bottom at tileset row 81, so
    // the bottom row itself shows row 82.
    EXPECT_EQ(Lower("Walls", 256, bottom), T(82, 82)) << c.type;
    EXPECT_EQ(Lower("Walls", right, bottom), T(84, 82));
    // In a shop 24 high, y 264 is also the upper half of the bottom pieces, so the side tile is
    // looked for only in taller shops.
    if (c.h > 24) { EXPECT_EQ(Lower("Walls", 256, 264), T(81, 81)) << c.type; }
    if (c.w > 16) { EXPECT_EQ(Lower("Walls", 264, bottom), T(83, 82)) << c.type; }
    // At width 16 the second column is already the right one, so its corner tile stands where
    // wider shops have a middle piece.
    EXPECT_EQ(Lower("Walls", 264, 256), c.w > 16 ? T(83, 80) : T(84, 80)) << c.type;
    // All() has to find exactly one shop and one counter in each case, so the instances go before
    // the next room is built.
    for (int32_t o : {278, 280}) CallScript("instance_destroy", {o});
  }
}

TEST_F(ShopsPondsCoins, AShopOfVariousGoodsLaysACarpetOverClearedWaterAndIsCountedAndMarked) {
  const struct {
    // Extra JSON for the object. A lower-case type and no type at all must both give shop type 0,
    // the form with the carpet.
    std::string more;
    double w, h;
  } cases[] = {{R"("type":"Various")", 32, 32}, {R"("type":"various")", 32, 24}, {"", 16, 16}};
  int shops = 0;
  for (const auto& c : cases) {
    RoomWithObjs(5, Obj(85, 0, 0, c.w, c.h, "", c.more));
    // The count starts from the number of cases already run, so the check shows that the handler
    // adds one to it (0 to 1, 1 to 2, 2 to 3) and does not just set it to 1.
    CallScript("variable_struct_set", {Global("Level"), "ShopCount", shops});
    // The tile at (264, 264) lies inside even the smallest, 16 by 16 shop, so the clearing has
    // something to remove in every case.
    for (const char* water : {"TMID_Water_Upper", "TMID_Water_Lower"})
      CallScript("tilemap_set_at_pixel", {Global(water), 7, 256 + 8, 256 + 8});
    ASSERT_EQ(RunPassReporting(), "") << c.more;
    ++shops;
    EXPECT_EQ(Var(All(278).at(0), "ShopType"), 0) << c.more;
    const std::vector<Value> counters = All(280);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(X(counters[0]), 264);
    EXPECT_EQ(Y(counters[0]), 264);
    // The counter leaves one tile of carpet free on each side: 32 by 24 gives 2 by 1 tiles, and 16
    // by 16 gives a counter of scale 0 that must still exist.
    EXPECT_EQ(Var(counters[0], "image_xscale"), c.w / 8 - 2) << c.more;
    EXPECT_EQ(Var(counters[0], "image_yscale"), c.h / 8 - 2) << c.more;
    EXPECT_EQ(Var(Global("Level"), "ShopCount"), shops);
    EXPECT_EQ(MapItems(), 1);
    CallScript("ds_list_clear", {Global("LargeMapItems")});
    for (const char* water : {"TMID_Water_Upper", "TMID_Water_Lower"}) EXPECT_EQ(TileAt(water, 264, 264), 0);
    const double right = 256 + c.w - 8, bottom = 256 + c.h - 8;
    EXPECT_EQ(Lower("Floor", 256, 256), T(15, 0));
    EXPECT_EQ(Lower("Floor", right, bottom), T(17, 2));
    // A shop two tiles wide or high is all corners in that direction, so edge and middle tiles are
    // checked only above 16.
    if (c.w > 16) { EXPECT_EQ(Lower("Floor", 264, 256), T(16, 0)); }
    if (c.h > 16) { EXPECT_EQ(Lower("Floor", right, 264), T(17, 1)); }
    if (c.w > 16 && c.h > 16) { EXPECT_EQ(Lower("Floor", 264, 264), T(16, 1)); }
    for (int32_t o : {278, 280}) CallScript("instance_destroy", {o});
  }
}

// A shop of various goods sets its goods in a row 42 pixels below its top (the shop's own
// layout); the templates' shops of that kind are tall enough for the row to lie within the counter,
// so the hero, who cannot walk into the counter, buys from in front of the goods, not among them;
// and the counter is seen: the pieces of the shop's counter furniture, under the row, span it.
TEST_F(ShopsPondsCoins, EveryTemplateShopOfVariousGoodsHasItsRowOfGoodsOnItsCounter) {
  constexpr double kGoodsRow = 42;
  // If the file cannot be opened the text stays empty, no shop is found, and the check on the seen
  // count at the end fails instead of the test passing with nothing looked at.
  std::ifstream in(std::string(BW_SOURCE_DIR) + "/tools/dungeondata/rooms.json");
  const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Groups 1 to 4 are x, y, width and height. The patterns depend on the exact key order and
  // spacing of the JSON, so a change in how it is written must be followed here. The "re"
  // delimiter is needed because the shop pattern itself contains a parenthesis followed by a
  // quote.
  const std::string rect = R"re(\{"x": (\d+), "y": (\d+), "width": (\d+), "height": (\d+), "gid": )re";
  const std::regex shop(rect + R"re(85(, "type": "(\w+)")?)re");
  const std::regex piece(rect + R"re(209, "name": "Furniture_ShopCounter")re");
  int seen = 0;
  // Template by template: each begins with its class.
  for (size_t at = json.find("{\"class\""); at != std::string::npos;) {
    const size_t next = json.find("{\"class\"", at + 1);
    // Cutting the text at each template keeps a shop from being matched with counter pieces of
    // another one; the last template runs to the end of the text.
    const std::string room = json.substr(at, next == std::string::npos ? std::string::npos : next - at);
    at = next;
    for (auto it = std::sregex_iterator(room.begin(), room.end(), shop); it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      // A shop without a type counts as one of various goods, as the handler treats it.
      if (m[6].matched && m[6] != "Various") continue;
      ++seen;
      const double x = std::stod(m[1]), y = std::stod(m[2]), w = std::stod(m[3]), h = std::stod(m[4]);
      RoomWithObjs(5, Obj(85, x, y, w, h, "", m[6].matched ? R"("type":"Various")" : ""));
      ASSERT_EQ(RunPassReporting(), "") << m.str();
      const std::vector<Value> counters = All(280);
      ASSERT_EQ(counters.size(), 1u) << m.str();
      // The counter runs from 8 below the shop's top to 8 above its bottom, so the row at 42 fits
      // only if the shop is higher than 50: at 56 the counter covers 8 to 48.
      const double top = Y(counters[0]), bottom = top + 8 * Var(counters[0], "image_yscale").Real();
      const double row = Y(All(278).at(0)) + kGoodsRow;
      EXPECT_GE(row, top) << m.str();
      EXPECT_LT(row, bottom) << m.str() << ": the goods lie where the hero stands to buy them";
      for (int32_t o : {278, 280}) CallScript("instance_destroy", {o});
      // The counter's pieces: under the row (their tops above it, their fronts below it), side by
      // side from one end of the counter to the other.
      double reach = x + 8;
      for (auto p = std::sregex_iterator(room.begin(), room.end(), piece); p != std::sregex_iterator(); ++p) {
        const double px = std::stod((*p)[1]), py = std::stod((*p)[2]), pw = std::stod((*p)[3]), ph = std::stod((*p)[4]);
        EXPECT_LT(py, y + kGoodsRow) << p->str();
        EXPECT_GT(py + ph, y + kGoodsRow) << p->str();
        EXPECT_LE(py + ph, y + h - 8) << p->str() << ": within the counter, clear of where the hero stands";
        // Pieces are taken in file order and move the reach only when they start exactly where the
        // last one ended. With x 0 and width 64, pieces 24 wide at 8 and 32 take it from 8 to 32
        // to 56, the counter's end. A gap, an overlap or another order leaves it short.
        if (px == reach) reach += pw;
      }
      EXPECT_EQ(reach, x + w - 8) << m.str() << ": the counter's pieces span it";
    }
  }
  EXPECT_GT(seen, 0) << "no shop of various goods among the templates";
}

// The object stands at (16, 8) in a room whose origin is (256, 256), so the rim starts at (272,
// 264) and the water one tile further in. A 16 by 16 pond is all rim and its water has size 0.
TEST_F(ShopsPondsCoins, APondHasWaterInsideALevelRimABlockerForWalkersAndItsSign) {
  const struct {
    int gid, level;
    double w, h;
    const char* text;
    int marks;
  } cases[] = {
      {262, 3, 24, 24, "-Razi's Gem Pond-^Throw in 2 gems to receive an item. No refunds!", 1},
      {314, 1, 40, 32, "-Wishing Pond-^Throw in a wishing stone and make a wish.", 0},
      {262, 1, 16, 16, "-Razi's Gem Pond-^Throw in 2 gems to receive an item. No refunds!", 1},
  };
  for (const auto& c : cases) {
    CallScript("ds_list_clear", {Global("LargeMapItems")});
    RoomWithObjs(c.level, Obj(c.gid, 16, 8, c.w, c.h));
    ASSERT_EQ(RunPassReporting(), "");
    const std::string what = std::to_string(c.gid) + " " + std::to_string(c.w);
    const std::vector<Value> water = All(145);
    ASSERT_EQ(water.size(), 1u);
    EXPECT_EQ(X(water[0]), 280);
    EXPECT_EQ(Y(water[0]), 272);
    EXPECT_EQ(LayerOf(water[0]), "ObjsFloor_Lower");
    EXPECT_EQ(Var(water[0], "W"), c.w - 16) << what;
    EXPECT_EQ(Var(water[0], "H"), c.h - 16) << what;
    EXPECT_EQ(Var(water[0], "GID"), c.gid);
    EXPECT_EQ(MapItems(), c.marks) << what;
    // First tileset row of the level's band, six rows to a level from row 4: level 3 starts at 16,
    // so its top left rim tile is in row 17.
    const int band = 4 + 6 * (c.level - 1);
    const double right = 272 + c.w - 8, bottom = 264 + c.h - 8;
    EXPECT_EQ(Lower("Walls", 272, 264), T(110, band + 1)) << what;
    EXPECT_EQ(Lower("Walls", right, bottom), T(112, band + 3)) << what;
    // At height 16 the second row is already the bottom one, hence the other expected tile; the
    // next check does the same for width.
    EXPECT_EQ(Lower("Walls", 272, 264 + 8), c.h > 16 ? T(110, band + 2) : T(110, band + 3)) << what;
    EXPECT_EQ(Lower("Walls", 280, bottom), c.w > 16 ? T(111, band + 3) : T(112, band + 3)) << what;
    // The first wall covers the whole pond, rim included. The second, two tiles square, starts at
    // the pond's lower edge and always at x 288, whatever the width; the sign stands at the middle
    // of its bottom edge.
    EXPECT_EQ(Walls(), (std::vector<Wall>{{272, 264, c.w / 8, c.h / 8}, {288, 264 + c.h + 16 - 16, 2, 2}})) << what;
    const Value wall = All(asset::oWall).at(0);
    EXPECT_EQ(Var(wall, "BlockProjectiles"), false);
    EXPECT_EQ(Var(wall, "BlockItems"), false);
    const std::vector<Value> signs = All(281);
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(X(signs[0]), 296);
    EXPECT_EQ(Y(signs[0]), 264 + c.h + 16);
    EXPECT_EQ(Var(signs[0], "Dialogue"), c.text) << what;
    EXPECT_FALSE(Var(signs[0], "Hidden").Truthy());
    for (int32_t o : {145, 281, int32_t(asset::oWall)}) CallScript("instance_destroy", {o});
  }
}

// The expected coins come from repeating the pass's random draws by hand. The case of 84 by 88
// shows that a size near 80 by 80 uses the same layouts.
TEST_F(ShopsPondsCoins, ACoinPatternPutsACoinOfTheGidsValueInEveryMarkedCellOfADrawnLayout) {
  const struct {
    int gid;
    double w, h;
    int sizeId, layouts;
    double amount;
  } cases[] = {{86, 16, 16, 0, 1, 5}, {87, 80, 80, 1, 25, 10}, {88, 48, 112, 2, 19, 20}, {88, 84, 88, 1, 25, 20}};
  for (const auto& c : cases) {
    for (int seed : {1, 2}) {
      CallScript("random_set_seed", {seed});
      // The pass makes one other draw before it picks the layout, so this one is thrown away to
      // keep the sequence in step. A new draw in the handler ahead of the pick has to be repeated
      // here.
      CallScript("irandom", {1});
      const int pick = CallScript("irandom", {c.layouts - 1}).Int();
      const Value layout = Global("RupeePatterns")[c.sizeId][pick];
      std::vector<std::pair<double, double>> expected;
      for (int r = 0; r < CallScript("array_length", {layout}).Int(); ++r) {
        const std::string row = layout[r].Text();
        // Cells are 16 pixels square and a coin sits at (8, 14) in its cell: column 1 of row 2
        // gives (280, 302). Only "0" is collected, so the layouts drawn here must not use the
        // other coin mark, "T".
        for (size_t j = 0; j < row.size(); ++j)
          if (row[j] == '0') expected.push_back({256 + 16.0 * j + 8, 256 + 16.0 * r + 14});
      }
      RoomWithObjs(5, Obj(c.gid, 0, 0, c.w, c.h));
      // Seeded again after the room is built, so the pass starts from the same state as the draws
      // above, whatever building the room used up.
      CallScript("random_set_seed", {seed});
      ASSERT_EQ(RunPassReporting(), "");
      std::vector<std::pair<double, double>> placed;
      for (const Value& coin : All(204)) {
        placed.push_back({X(coin), Y(coin)});
        EXPECT_EQ(Var(coin, "Amount"), c.amount);
        EXPECT_EQ(Var(coin, "Setup"), false);
        EXPECT_EQ(Var(coin, "From"), 0);
        EXPECT_EQ(LayerOf(coin), "Objs_Lower");
      }
      // Compares the order as well as the places: coins are expected row by row, left to right.
      EXPECT_EQ(placed, expected) << c.gid << " " << c.w << " " << seed;
      CallScript("instance_destroy", {204});
    }
  }
}

TEST_F(ShopsPondsCoins, OnlyTheCoinMarksOfALayoutGiveCoinsAndASizeWithoutLayoutsGivesAReport) {
  const struct {
    const char* cell;
    int coins;
  } marks[] = {{"0", 1}, {"T", 1}, {"t", 0}, {".", 0}, {"", 0}};
  for (const auto& m : marks) {
    // The 16 by 16 size has a single layout, so replacing it with one cell fixes the result
    // whatever is drawn.
    Glob(RupeePatterns)[0][0] = RoutineFrame::Array({m.cell});
    RoomWithObjs(5, Obj(86, 0, 0, 16, 16));
    ASSERT_EQ(RunPassReporting(), "");
    EXPECT_EQ(Count(204), m.coins) << m.cell;
    CallScript("instance_destroy", {204});
  }
  // None of these sizes has layouts; 112 by 48 is the known 48 by 112 turned on its side, so width
  // and height are not interchangeable.
  for (const auto& [w, h] : std::vector<std::pair<double, double>>{{48, 48}, {32, 16}, {112, 48}}) {
    g_errors.clear();
    RoomWithObjs(5, Obj(87, 0, 0, w, h));
    ASSERT_EQ(RunPassReporting(), "");
    EXPECT_EQ(Count(204), 0) << w << "x" << h;
    ASSERT_EQ(g_errors.size(), 1u) << w << "x" << h;
    // The report gives the object's place in the world, with the room's origin added, not its (0,
    // 0) within the room.
    EXPECT_NE(g_errors[0].find("object at (256, 256)"), std::string::npos) << g_errors[0];
  }
}

}  // namespace bw::game::shops_ponds_coins_test
