// The level-styled hand-placed pieces: monuments and their shared style, the rod charger and
// vuderedo pedestal, the raised platform and the tall piece, and the fairy room's centrepiece.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/dungeon/handlers/hand_placed_test_world.h"

namespace bw::game::level_scenery_test {

// The decoration subsystem's monument calls, recorded: its style picker answers a fixed style.
int g_styleCalls = 0;
// The answer StyleForTests gives until a test changes it. SetUp puts it back to 1, so a value left
// by one test can't reach the next.
double g_style = 1;
std::vector<std::vector<double>> g_dressings;  // (x, y, style, mirror)
std::vector<double> g_colors;                  // VuderedoMain_SetIndex's arguments

// Counting the calls lets a test tell a style chosen once and shared from one chosen again for
// each monument, which the fixed answer alone would hide.
RValue& StyleForTests(CInstance*, CInstance*, RValue& result, int, RValue**) {
  ++g_styleCalls;
  RValue_InitReal(&result, g_style);
  return result;
}
// Keeps arguments 1 to 4 and passes over argument 0. The mirror flag is flattened to 1.0 or 0.0 so
// that a whole dressing compares as one vector of doubles.
RValue& DressingForTests(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  g_dressings.push_back({Value(*args[1]).Real(), Value(*args[2]).Real(), Value(*args[3]).Real(),
                         Value(*args[4]).Truthy() ? 1.0 : 0.0});
  return result;
}
// Records nothing unless the script is called, so an empty g_colors means that no colour was set
// explicitly.
RValue& ColorForTests(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  g_colors.push_back(Value(*args[0]).Real());
  return result;
}

// The mirror flag in a tile word. It lies above the low 19 bits that hold the tile index, so the
// two can be masked apart.
constexpr int64_t kMirror = 0x10000000;

class LevelScenery : public test::HandPlacedWorld {
 protected:
  // The replacements go in before the world is set up and come out after it is torn down. The
  // recorders are globals shared by the tests, so they are emptied here. The seed gives each test
  // the same random start.
  void SetUp() override {
    test::TestReplacements() = {{"bws_Script_Decor_Monuments_AllowedStyle", &StyleForTests, nullptr},
                                {"bws_Script_Decor_MonumentItems", &DressingForTests, nullptr},
                                {"bws_Script_VuderedoMain_SetIndex", &ColorForTests, nullptr}};
    g_styleCalls = 0;
    g_style = 1;
    g_dressings.clear();
    g_colors.clear();
    HandPlacedWorld::SetUp();
    CallScript("random_set_seed", {5});
  }
  void TearDown() override {
    HandPlacedWorld::TearDown();
    test::TestReplacements().clear();
  }
  // The statue's top-left tile as (column, row), and whether it is mirrored.
  static std::tuple<int64_t, bool> Statue(double x, double y) {
    // A mirrored piece four tiles wide shows its last column at its left edge, so its index there
    // is 3 too high. Column 123 read from a mirrored statue gives back column 120, and one
    // expected tile serves both ways round.
    const int64_t word = Lower("Walls", x, y);
    const bool mirrored = (word & kMirror) != 0;
    return {(word & 0x7FFFF) - (mirrored ? 3 : 0), mirrored};
  }
  static int MapItems() { return CallScript("ds_list_size", {Global("LargeMapItems")}).Int(); }
};

// Most rows follow the level's band, 4 + 6 * (level - 1): level 5 gives 28 and level 10 gives 58.
// Level 13 has row 84 instead, and the "Fairy" statue sits at (28, 0) whatever the level. For the
// dressed statues of levels 4 to 6 the column is 120 + 4 * (style - 1), so style 3 gives 128.
TEST_F(LevelScenery, AMonumentsStatueAndDressingFollowItsLevelCellAndName) {
  const struct {
    int level;
    int gridX, gridY;
    std::string more;
    double style;
    int column, row;
    bool dressed;
    bool neverMirrored;
  } cases[] = {
      {5, 0, 0, "", 1, 120, 28, true, false},
      {4, 0, 0, "", 3, 128, 22, true, false},  // the chosen style 2 becomes 3 on level 4
      {4, 0, 0, R"("type":"2")", 2, 124, 22, true, false},
      {3, 0, 0, "", 1, 120, 16, false, false},
      {6, 6, 6, "", 0, 120, 34, false, false},
      {6, 7, 1, "", 2, 120, 34, false, false},
      {6, 1, 1, "", 2, 124, 34, true, false},
      {10, 7, 4, "", 0, 124, 58, false, false},
      {13, 0, 0, "", 1, 134, 84, true, true},
      {13, 0, 0, R"("name":"Fairy")", 1, 28, 0, false, true},
      {5, 0, 0, R"("name":"Fairy","type":"3")", 3, 28, 0, false, true},
  };
  for (const auto& c : cases) {
    // On level 4 the picker answers 2 in both cases. The untyped monument must turn that into 3,
    // while the one with "type":"2" must keep 2, so the change applies to the chosen style and not
    // to a given type.
    g_style = c.level == 4 && c.more.empty() ? 2 : c.style;
    g_dressings.clear();
    // The room's corner is at (256, 256), so an object at (40, 24) lands at (296, 280), the place
    // the checks below use.
    RoomWithObjs(c.level, Obj(41, 40, 24, 32, 32, "", c.more));
    CallScript("variable_struct_set", {Global("Level"), "DungeonTemplate",
                                       Parse(R"({"Rooms":[{"GridX":)" + std::to_string(c.gridX) + R"(,"GridY":)" +
                                             std::to_string(c.gridY) + "}]}")});
    RunPass();
    const std::string what = std::to_string(c.level) + " " + c.more;
    const auto [tile, mirrored] = Statue(296, 280);
    EXPECT_EQ(tile, T(c.column, c.row)) << what;
    // The other cases accept either way round. The check that follows then requires the dressing
    // to be mirrored exactly when the statue is.
    if (c.neverMirrored) { EXPECT_FALSE(mirrored) << what; }
    ASSERT_EQ(g_dressings.size(), c.dressed ? 1u : 0u) << what;
    if (c.dressed) { EXPECT_EQ(g_dressings[0], (std::vector<double>{296, 280, c.style, mirrored ? 1.0 : 0.0})) << what; }
    // Wall sizes count 8-pixel tiles: the outer wall covers the whole 32-pixel object and the
    // inner one its middle 16 pixels. Only the inner one stops projectiles, so shots can cross the
    // statue's edge but not its centre.
    EXPECT_EQ(Walls(), (std::vector<Wall>{{296, 280, 4, 4}, {304, 288, 2, 2}})) << what;
    const std::vector<Value> walls = All(asset::oWall);
    EXPECT_EQ(Var(walls[0], "BlockProjectiles"), false);
    EXPECT_EQ(Var(walls[1], "BlockProjectiles"), true);
    // Walls() is compared as a whole list, so walls left from this case would fail the next one.
    CallScript("instance_destroy", {asset::oWall});
  }
}

// The picker answers 1 here, so any other style comes from a "type". An empty type counts as none.
// A type on the first monument passes to the second, and a type on the second replaces the shared
// style for it.
TEST_F(LevelScenery, TheMonumentsOfARoomShareOneStyleChosenAtTheFirstAndATypeCarriesOver) {
  const struct {
    std::string first, second;
    std::vector<double> styles;
  } cases[] = {{"", "", {1, 1}}, {R"("type":"")", R"("type":"")", {1, 1}}, {R"("type":"2")", "", {2, 2}},
               {"", R"("type":"0")", {1, 0}}};
  for (const auto& c : cases) {
    g_styleCalls = 0;
    g_dressings.clear();
    RoomWithObjs(5, Obj(41, 0, 0, 32, 32, "", c.first) + "," + Obj(41, 64, 0, 32, 32, "", c.second));
    RunPass();
    // One call is expected even where the first monument brings its own type: the style is picked
    // anyway and then overridden.
    EXPECT_EQ(g_styleCalls, 1) << c.first << c.second;
    ASSERT_EQ(g_dressings.size(), 2u);
    EXPECT_EQ(g_dressings[0][2], c.styles[0]) << c.first << c.second;
    EXPECT_EQ(g_dressings[1][2], c.styles[1]) << c.first << c.second;
  }
  // The next room chooses afresh.
  g_styleCalls = 0;
  // The same two monuments are placed again. A style remembered from the previous pass would leave
  // the count at 0.
  RunPass();
  EXPECT_EQ(g_styleCalls, 1);
}

// "RodCharger" yields a charger even with the value false, and even if the level already has one.
// Of the colours, "B" sets index 1 and "Y" sets 3, while "g" and "Purple" set none and leave the
// piece with an index of its own, checked only to be 0 or more.
TEST_F(LevelScenery, APedestalHoldsTheChargerWhenAskedOrDrawnOnceElseAPieceOfItsColour) {
  const struct {
    std::string props;
    bool levelHasCharger;
    int seed;
    bool charger;
    std::vector<double> colors;
  } cases[] = {
      {Prop("RodCharger", "1"), true, 1, true, {}},
      {Prop("RodCharger", "false"), false, 1, true, {}},
      {Prop("NoCharger", "1"), false, 1, false, {}},
      {Prop("Color", R"("B")"), true, 1, false, {1}},
      {Prop("Color", R"("Y")"), true, 1, false, {3}},
      {Prop("Color", R"("g")"), true, 1, false, {}},
      {Prop("Color", R"("Purple")"), true, 1, false, {}},
  };
  for (const auto& c : cases) {
    g_colors.clear();
    RoomWithObjs(5, Obj(83, 40, 24, 32, 32, c.props));
    // Marking the level as having a charger rules out the random draw, so the colour cases are
    // certain to give a piece.
    CallScript("variable_struct_set", {Global("Level"), "RodCharger", c.levelHasCharger});
    RunPass();
    const std::string what = c.props;
    const std::vector<Value> made = All(c.charger ? 273 : 185);
    ASSERT_EQ(made.size(), 1u) << what;
    EXPECT_EQ(All(c.charger ? 185 : 273).size(), 0u) << what;
    // The object's corner is (296, 280), so what the pedestal holds stands at the middle of its
    // width, 296 + 16, and 14 pixels down.
    EXPECT_EQ(X(made[0]), 312) << what;
    EXPECT_EQ(Y(made[0]), 294) << what;
    EXPECT_EQ(LayerOf(made[0]), "ObjsHigher_Lower") << what;
    EXPECT_EQ(Var(made[0], "RoomIndex"), 0) << what;
    if (!c.charger) { EXPECT_GE(Var(made[0], "Index").Real(), 0) << what; }
    EXPECT_EQ(g_colors, c.colors) << what;
    // Placing a charger sets the level's flag. A pedestal with a piece must leave the flag as it
    // was.
    EXPECT_EQ(Var(Global("Level"), "RodCharger").Truthy(), c.charger || c.levelHasCharger) << what;
    EXPECT_EQ(Lower("Walls", 296, 280), T(c.charger ? 36 : 32, 0)) << what;
    EXPECT_EQ(MapItems(), 1) << what;
    CallScript("ds_list_clear", {Global("LargeMapItems")});
    const std::vector<Value> signs = All(281);
    ASSERT_EQ(signs.size(), 1u) << what;
    EXPECT_EQ(X(signs[0]), 312);
    EXPECT_EQ(Y(signs[0]), 312);
    EXPECT_TRUE(Var(signs[0], "Hidden").Truthy());
    const std::vector<Wall> walls = Walls();
    // The four walls tile the 4 by 4 square without overlap: two side columns, the middle below
    // the top row, and the top middle strip. The comparison is ordered, and the next check relies
    // on the strip being fourth, as it alone is tested for letting Tavin through.
    EXPECT_EQ(walls, (std::vector<Wall>{{296, 280, 1, 4}, {304, 288, 2, 3}, {320, 280, 1, 4}, {304, 280, 2, 1}})) << what;
    EXPECT_EQ(Var(All(asset::oWall)[3], "BlockTavin"), false);
    for (int32_t object : {273, 185, 281, int32_t(asset::oWall)}) CallScript("instance_destroy", {object});
  }
}

TEST_F(LevelScenery, TheRandomChargerIsDrawnOnlyWithoutOneAndBeforeNoChargerIsRead) {
  // Three plain pedestals: once one draws the charger, the later ones hold pieces.
  int chargers = 0, rounds = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    CallScript("random_set_seed", {seed});
    RoomWithObjs(5, Obj(83, 0, 0, 32, 32) + "," + Obj(83, 64, 0, 32, 32) + "," + Obj(83, 128, 0, 32, 32));
    ASSERT_EQ(RunPassReporting(), "");
    const int n = Count(273);
    EXPECT_LE(n, 1) << seed;
    chargers += n;
    rounds += 1;
    EXPECT_EQ(Count(185), 3 - n);
    for (int32_t object : {273, 185, 281, int32_t(asset::oWall)}) CallScript("instance_destroy", {object});
  }
  // The draw is random, so both outcomes must turn up over the forty seeds: some rounds with a
  // charger and some without.
  EXPECT_GT(chargers, 0);
  EXPECT_LT(chargers, rounds);
  // "NoCharger" does not spare the draw: the pass's coin, the chance, then the piece's colour.
  CallScript("random_set_seed", {9});
  CallScript("irandom", {1});
  CallScript("Prob", {0.25});
  CallScript("Vuderedo_PickIndex", {});
  // A number drawn after the replayed calls marks the generator's position. If the pass makes one
  // draw more or fewer than the replay, the number drawn after it will almost surely differ.
  const double expected = CallScript("irandom", {1000000}).Real();
  CallScript("random_set_seed", {9});
  RoomWithObjs(5, Obj(83, 0, 0, 32, 32, Prop("NoCharger", "1")));
  RunPass();
  EXPECT_EQ(Count(185), 1);
  EXPECT_EQ(CallScript("irandom", {1000000}).Real(), expected);
}

// The fourth wall spans the stairs and is w / 8 - 6 tiles wide: 4 for a width of 80 and 0 for 48.
// The empty one is still created, so the list keeps eight entries and the stairs stay at index 3.
TEST_F(LevelScenery, ARaisedPlatformWallsItsRimAroundAFloorAndOpenStairs) {
  const struct {
    double w, h;
    bool upper;
    std::vector<Wall> walls;  // room-relative
  } cases[] = {
      {80, 48, false,
       {{0, 0, 10, 1}, {0, 0, 1, 6}, {72, 0, 1, 6}, {24, 32, 4, 2}, {16, 32, 1, 2}, {56, 32, 1, 2}, {8, 40, 2, 1},
        {56, 40, 2, 1}}},
      {48, 24, true,
       {{0, 0, 6, 1}, {0, 0, 1, 3}, {40, 0, 1, 3}, {24, 8, 0, 2}, {16, 8, 1, 2}, {24, 8, 1, 2}, {8, 16, 2, 1},
        {24, 16, 2, 1}}},
  };
  for (const auto& c : cases) {
    RoomWithObjs(2, Obj(42, 0, 0, c.w, c.h));
    // Water is laid under the platform on both levels first, so that the later check for 0 proves
    // the platform clears it.
    for (const char* water : {"TMID_Water_Upper", "TMID_Water_Lower"})
      CallScript("tilemap_set_at_pixel", {Global(water), 9, 256 + 8, 256 + 8});
    // A floor tile on the upper level at the platform's corner is what moves its tiles, and the
    // floor level of its stairs wall, to the upper level.
    if (c.upper) CallScript("tilemap_set_at_pixel", {Global("TMID_Floor_Upper"), 5, 256, 256});
    RunPass();
    const std::string what = std::to_string(c.w);
    std::vector<Wall> walls;
    for (Wall w : c.walls) walls.push_back({w.x + 256, w.y + 256, w.w, w.h});
    EXPECT_EQ(Walls(), walls) << what;
    const std::vector<Value> made = All(asset::oWall);
    for (size_t k = 0; k < made.size(); ++k) {
      EXPECT_EQ(Var(made[k], "BlockProjectiles"), false) << what << " " << k;
      EXPECT_EQ(Var(made[k], "BlockItems"), false) << what << " " << k;
    }
    // The stairs wall blocks neither Tavin nor what is carried, which keeps the way up open.
    EXPECT_EQ(Var(made[3], "BlockTavin"), false);
    EXPECT_EQ(Var(made[3], "BlockTavinCarry"), false);
    EXPECT_EQ(Var(made[3], "FloorLevel"), c.upper ? 1 : 0);
    for (const char* water : {"TMID_Water_Upper", "TMID_Water_Lower"}) EXPECT_EQ(TileAt(water, 264, 264), 0);
    const char* walls2 = c.upper ? "TMID_Walls_Upper" : "TMID_Walls_Lower";
    const char* floor = c.upper ? "TMID_Floor_Upper" : "TMID_Floor_Lower";
    const int band = 4 + 6 * (2 - 1);
    EXPECT_EQ(TileAt(walls2, 256, 256), T(110, band + 1));
    EXPECT_EQ(TileAt(walls2, 256 + c.w - 8, 256 + c.h - 8), T(112, band + 3));
    EXPECT_EQ(TileAt(walls2, 256 + 16, 256 + c.h - 16), T(112, band));
    EXPECT_EQ(TileAt(walls2, 256 + 8, 256 + c.h - 8), T(111, band + 3));
    // At width 48 the bottom walls meet at x = 24, so there is no stair opening to look at.
    if (c.w > 48) { EXPECT_EQ(TileAt(floor, 256 + 24, 256 + c.h - 8), T(111, band)); }
    EXPECT_EQ(TileAt(floor, 256 + 8, 256 + 8), T(111, band + 2));
    CallScript("instance_destroy", {asset::oWall});
  }
}

TEST_F(LevelScenery, TallPiecesOfOneRoomShowOneVariantTheirTopAboveEverything) {
  for (int seed : {1, 2, 3, 4}) {
    CallScript("random_set_seed", {seed});
    // The variant is the pass's first draw, so the same seed foretells it: 0 gives floor column
    // 138 and 1 gives 146. Seeding again puts the generator back before the pass runs.
    const double coin = CallScript("irandom", {1}).Real();
    CallScript("random_set_seed", {seed});
    RoomWithObjs(2, Obj(60, 0, 0, 16, 32) + "," + Obj(60, 64, 0, 16, 32));
    RunPass();
    for (double x : {256.0, 320.0}) {
      EXPECT_EQ(Lower("Floor", x, 272), T(138 + 8 * int(coin), 14)) << seed;
      EXPECT_EQ(TileAt("TMID_Tiles_Highest", x + 8, 264), T(136 + 4 * int(coin) + 1, 15)) << seed;
    }
    EXPECT_EQ(Walls(), (std::vector<Wall>{{256, 272, 2, 2}, {320, 272, 2, 2}}));
    CallScript("instance_destroy", {asset::oWall});
  }
}

// The object's corner is (352, 320). The statues stand 48 pixels to either side of it and 48
// below, in both outcomes.
TEST_F(LevelScenery, AFairyRoomHasTheQueenOrTwoOrThreeBoxedFairiesAndTwoStatues) {
  int queens = 0, rooms = 0;
  for (int seed = 1; seed <= 30; ++seed) {
    CallScript("random_set_seed", {seed});
    // The number of map items is compared exactly, so entries from the previous seed have to go
    // first.
    CallScript("ds_list_clear", {Global("LargeMapItems")});
    RoomWithObjs(5, Obj(92, 96, 64, 32, 32));
    RunPass();
    ++rooms;
    const std::vector<Value> queen = All(134), fairies = All(173);
    if (!queen.empty()) {
      ++queens;
      ASSERT_EQ(queen.size(), 1u);
      EXPECT_TRUE(fairies.empty()) << seed;
      EXPECT_EQ(X(queen[0]), 352 + 16);
      EXPECT_EQ(Y(queen[0]), 320 + 14);
      EXPECT_EQ(Var(queen[0], "RoomIndex"), 0);
      EXPECT_EQ(MapItems(), 1);
    } else {
      ASSERT_TRUE(fairies.size() == 2 || fairies.size() == 3) << seed;
      EXPECT_EQ(MapItems(), int(fairies.size()));
      for (const Value& f : fairies) {
        // These inclusive limits are the same box as the ContainX and ContainY values below, 344
        // to 392 and 336 to 384, so each fairy starts inside its own bounds.
        EXPECT_GE(X(f), 352 - 8);
        EXPECT_LE(X(f), 352 + 40);
        EXPECT_GE(Y(f), 320 + 16);
        EXPECT_LE(Y(f), 320 + 64);
        EXPECT_EQ(Var(f, "Setup"), false);
        EXPECT_EQ(Var(f, "From"), 0);
        EXPECT_EQ(Var(f, "ContainX1"), 344);
        EXPECT_EQ(Var(f, "ContainX2"), 392);
        EXPECT_EQ(Var(f, "ContainY1"), 336);
        EXPECT_EQ(Var(f, "ContainY2"), 384);
      }
    }
    EXPECT_EQ(Walls(), (std::vector<Wall>{{304, 368, 4, 4}, {400, 368, 4, 4}})) << seed;
    EXPECT_EQ(Lower("Walls", 304, 368), T(28, 0));
    // The far corner of the second statue, three tiles right and down from its first tile (28, 0),
    // shows that the whole 4 by 4 piece was stamped unmirrored.
    EXPECT_EQ(Lower("Walls", 400 + 24, 368 + 24), T(31, 3));
    for (int32_t object : {134, 173, int32_t(asset::oWall)}) CallScript("instance_destroy", {object});
  }
  EXPECT_GT(queens, 0);
  EXPECT_LT(queens, rooms);
}

}  // namespace bw::game::level_scenery_test
