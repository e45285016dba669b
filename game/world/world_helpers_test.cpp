// The world helpers as the game's objects call them: tile blocks under every transformation, the
// tile tests at their ranges' edges, floor levels by argument count and position, wall blockers
// and their cut-outs, the direction and geometry helpers, and the wall object's own events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"

namespace bw::game::world_helpers_test {

BW_VAR(SpikeTileID);
BW_VAR(Map_RoomIndex);
BW_VAR(WaterTileStart1);
BW_VAR(WaterTileStart2);
BW_VAR(WaterTileStart3);
BW_VAR(WaterTileStart4);
BW_VAR(WaterTileStart5);
BW_VAR(WaterTileStart6);
BW_VAR(SandTile);
BW_VAR(WallInst);
BW_VAR(FloorLevel);
BW_VAR(Position);
BW_VAR(GID);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockEnemies);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(IsStairs);
BW_VAR(AllowedDir);
BW_VAR(Raised);
BW_VAR(Segment_L_Wall);
BW_VAR(Segment_R_Wall);
BW_VAR(Segment_T_Wall);
BW_VAR(Segment_B_Wall);
BW_VAR(y_base);
BW_VAR(z);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_VAR(PlaySound);
BW_VAR(LightStrength);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);

using asset::oTavin;
using asset::oWall;

class WorldHelpers : public test::DungeonRoomWorld {
 protected:
  // `__WallObjs` is the global script that stores the wall functions in their globals.
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs"}; }
  void SetUp() override {
    // The base set-up goes first because the hero is spawned on one of the fixture's layers.
    DungeonRoomWorld::SetUp();
    hero_ = Spawn(oTavin, 0, 0, layers_[0]);
  }
  static Value Walls() { return Global("TMID_Walls_Upper"); }
  // Serves as the calling instance: scripts run through `CallScriptAs` read and write their own
  // variables on it, such as `WallInst`.
  CInstance* hero_ = nullptr;
};

TEST_F(WorldHelpers, TileBlocksLandWhereTheirTransformationPutsThem) {
  // A tile's number is row * 156 + column: 1 * 156 + 20 = 176, and 40 * 156 + 42 = 6282.
  EXPECT_EQ(CallScript("GetTileID", {20, 1}).Real(), 176);
  EXPECT_EQ(CallScript("GetTileID", {42, 40}).Real(), 6282);
  // A 3 x 2 block from tile (10, 4): where its top-left tile lands and with which bits.
  const int64_t base = 4 * 156 + 10;
  struct Case {
    bool mirror, flip, rotate;
    // Mirror and flip act first, then the clockwise quarter turn. With mirror and rotate, the tile
    // goes from (0, 0) to (2, 0), and the turn takes it to (1, 2) in the 2 x 3 footprint.
    int cx, cy;      // cell of the block's top-left tile
    // Each transformation has its own bit, 0x10000000 for mirror, 0x20000000 for flip and
    // 0x40000000 for rotate, and combinations are their sum.
    int64_t bits;
    int w, h;        // footprint
  } cases[] = {
      {false, false, false, 0, 0, 0, 3, 2},
      {true, false, false, 2, 0, 0x10000000, 3, 2},
      {false, true, false, 0, 1, 0x20000000, 3, 2},
      {true, true, false, 2, 1, 0x30000000, 3, 2},
      {false, false, true, 1, 0, 0x40000000, 2, 3},
      {true, false, true, 1, 2, 0x50000000, 2, 3},
      {false, true, true, 0, 0, 0x60000000, 2, 3},
      {true, true, true, 0, 2, 0x70000000, 2, 3},
  };
  for (const Case& c : cases) {
    // The cleared 4 x 4 cells hold either footprint plus the column and row just past it, so a
    // tile left by the previous case can't spoil the checks below.
    CallScript("ClearTileBlock", {Walls(), 0, 0, 4, 4});
    CallScript("DrawTileBlock", {Walls(), 0, 0, 10, 4, 3, 2, c.mirror, c.flip, c.rotate});
    EXPECT_EQ(TileAt("TMID_Walls_Upper", 8 * c.cx, 8 * c.cy), base | c.bits) << c.mirror << c.flip << c.rotate;
    EXPECT_NE(TileAt("TMID_Walls_Upper", 8 * (c.w - 1), 8 * (c.h - 1)), 0) << "footprint";
    EXPECT_EQ(TileAt("TMID_Walls_Upper", 8 * c.w, 0), 0) << "nothing beyond the footprint";
    EXPECT_EQ(TileAt("TMID_Walls_Upper", 0, 8 * c.h), 0) << "nothing beyond the footprint";
  }
  // Angle 90 flips, 270 turns a quarter, anything else draws as it stands.
  const struct {
    double angle;
    // The word expected in the top-left cell. At 90 it is the source's bottom-left tile, 634 + 156
    // = 790, with the flip bit. At 180 it is the bottom-right tile, 792, with mirror and flip.
    int64_t topLeft;
  } angles[] = {{90, (base + 156) | 0x20000000}, {180, (base + 156 + 2) | 0x30000000}, {0, base}, {45, base}};
  for (const auto& a : angles) {
    CallScript("DrawTileBlockRotate", {Walls(), 0, 0, 10, 4, 3, 2, a.angle});
    EXPECT_EQ(TileAt("TMID_Walls_Upper", 0, 0), a.topLeft) << a.angle;
  }
  // The target is cell (8, 8), which the draws above did not touch.
  CallScript("DrawTileBlock", {Walls(), 64, 64, 10, 4, 0, 2});
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 64, 64), 0) << "an empty block writes nothing";
  CallScript("ClearTileBlock", {Walls(), 0, 0, 3, 3});
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 16, 16), 0);
  // The optional sixth argument is the word to fill with in place of 0. Later tests use it to
  // plant a single chosen tile.
  CallScript("ClearTileBlock", {Walls(), 0, 0, 1, 1, 0x10000005});
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 0, 0), 0x10000005) << "a whole word, flags included";
}

// An object's size in tiles is its pixel size / 8, unrounded: a part tile gets a whole column or
// row of its own.
TEST_F(WorldHelpers, TileBlocksOfPartTileSizesCoverTheirLastPartTile) {
  const struct {
    double w, h;
    // The part tiles rounded up, so 2.5 columns count as 3.
    int columns, rows;
  } cases[] = {{2.5, 1, 3, 1}, {1, 1.5, 1, 2}, {0.5, 0.5, 1, 1}, {2.25, 2.75, 3, 3}, {3, 2, 3, 2}};
  const int64_t base = 4 * 156 + 10;
  for (const auto& c : cases) {
    CallScript("ClearTileBlock", {Walls(), 0, 0, 5, 5});
    CallScript("DrawTileBlock", {Walls(), 8, 8, 10, 4, c.w, c.h});
    // Both loops run one past the footprint, so the same check proves that the cells beyond stay
    // 0. For 2.25 x 2.75 the last cell inside holds 634 + 2 * 156 + 2 = 948.
    for (int row = 0; row <= c.rows; ++row)
      for (int col = 0; col <= c.columns; ++col)
        EXPECT_EQ(TileAt("TMID_Walls_Upper", 8 + 8 * col, 8 + 8 * row),
                  col < c.columns && row < c.rows ? base + row * 156 + col : 0)
            << c.w << " x " << c.h << " at column " << col << ", row " << row;
  }
}

TEST_F(WorldHelpers, TileTestsMatchTheirRangesAndNoTransformedTile) {
  // Each entry starts a run of five tiles, here 20-24 and 176-180. The cases below probe both
  // sides of those ends.
  Glob(SpikeTileID) = Array({20, 176});
  VariableName* water[] = {&WaterTileStart1, &WaterTileStart2, &WaterTileStart3,
                           &WaterTileStart4, &WaterTileStart5, &WaterTileStart6};
  // Each water run is six tiles long. The starts come in pairs one tileset row (156) apart, so
  // together they cover 86-103 and 242-259 without a gap.
  const int starts[] = {86, 242, 92, 248, 98, 254};
  for (int i = 0; i < 6; ++i) Glob(*water[i]) = starts[i];
  // Sand tiles are listed one by one rather than as run starts, so 6286 fails although it follows
  // 6285.
  Glob(SandTile) = Array({6282, 6283, 6284, 6285, 6438, 6439, 6440, 6441});
  struct Case {
    const char* test;
    int64_t word;
    bool expected;
  } cases[] = {
      {"OnSpikeTile", 20, true},    {"OnSpikeTile", 24, true},     {"OnSpikeTile", 180, true},
      {"OnSpikeTile", 25, false},   {"OnSpikeTile", 175, false},   {"OnWaterTile", 86, true},
      {"OnWaterTile", 103, true},   {"OnWaterTile", 259, true},    {"OnWaterTile", 85, false},
      {"OnWaterTile", 104, false},  {"OnWaterTile", 241, false},   {"OnWaterTile", 260, false},
      {"OnSandTile", 6285, true},   {"OnSandTile", 6438, true},    {"OnSandTile", 6286, false},
      {"OnSpikeTile", 20 | 0x10000000, false},
  };
  for (const Case& c : cases) {
    // Writes the word under test into the top-left cell. The probe at pixel (4, 4) falls inside
    // that cell.
    CallScript("ClearTileBlock", {Walls(), 0, 0, 1, 1, double(c.word)});
    EXPECT_EQ(CallScript(c.test, {Walls(), 4, 4}).Truthy(), c.expected) << c.test << " " << c.word;
  }
  for (const char* test : {"OnSpikeTile", "OnWaterTile", "OnSandTile"})
    EXPECT_FALSE(CallScript(test, {Walls(), -8, -8}).Truthy()) << test << " outside the map";
  // The runs compare as values do: a start within the epsilon of a whole tile reaches that tile's
  // run end, and a start of another kind (a 64-bit integer, a boolean), before or after the
  // plain ones, counts as its number.
  struct StartCase {
    // Which of the six starts is replaced. A start of 86.5 covers 86.5 to 91.5, so tile 86 is out
    // and 91 is in. The boolean true counts as 1 and covers 1-6.
    int run;
    Value start;
    int64_t word;
    bool expected;
  } startCases[] = {
      {0, Value(86 - 1e-6), 91, true},  {0, Value(86 + 1e-6), 86, true},   {0, Value(86.5), 86, false},
      {0, Value(86.5), 91, true},       {2, Value(int64_t{92}), 97, true}, {2, Value(int64_t{92}), 91, true},
      {5, Value(int64_t{300}), 301, true}, {5, Value(int64_t{300}), 299, false}, {4, Value(true), 1, true},
      {4, Value(true), 7, false},
  };
  for (const StartCase& c : startCases) {
    // The plain starts are put back for every case, so just one run differs. That is why tile 91
    // still matches when run 2 is replaced: run 0 covers it.
    for (int i = 0; i < 6; ++i) Glob(*water[i]) = starts[i];
    Glob(*water[c.run]) = c.start;
    CallScript("ClearTileBlock", {Walls(), 0, 0, 1, 1, double(c.word)});
    EXPECT_EQ(CallScript("OnWaterTile", {Walls(), 4, 4}).Truthy(), c.expected) << "run " << c.run << " tile " << c.word;
  }
  for (int i = 0; i < 6; ++i) Glob(*water[i]) = starts[i];
  // The cell holds the right tile number but also the mirror bit, and the comparison takes the
  // whole word.
  CallScript("DrawTileBlock", {Walls(), 0, 0, 5, 8, 1, 1, true});
  EXPECT_FALSE(CallScript("CollideTileBlock", {Walls(), 2, 2, 5, 8, 1, 1}).Truthy()) << "drawn mirrored";
  // Tile (6, 9) is the bottom-right tile of the 2 x 2 block from (5, 8), so a match anywhere in
  // the block counts.
  CallScript("DrawTileBlock", {Walls(), 0, 0, 6, 9, 1, 1});
  EXPECT_TRUE(CallScript("CollideTileBlock", {Walls(), 2, 2, 5, 8, 2, 2}).Truthy());
}

TEST_F(WorldHelpers, FloorLevelsByArgumentCountAndPosition) {
  // With one argument the scripts convert between number and name. Any non-zero number tried gives
  // "Upper", and the name lookup is case-sensitive.
  EXPECT_EQ(std::string(CallScript("GetFloorLevelString", {1}).Text()), "Upper");
  EXPECT_EQ(std::string(CallScript("GetFloorLevelString", {-1}).Text()), "Upper");
  EXPECT_EQ(std::string(CallScript("GetFloorLevelString", {0}).Text()), "Lower");
  EXPECT_EQ(CallScript("GetFloorLevelID", {"Upper"}).Real(), 1);
  EXPECT_EQ(CallScript("GetFloorLevelID", {"upper"}).Real(), 0);
  // Argument counts without a meaning, here none and three, give undefined.
  EXPECT_TRUE(CallScript("GetFloorLevelString").IsUndefined());
  EXPECT_TRUE(CallScript("GetFloorLevelID", {1, 2, 3}).IsUndefined());
  const Value floorUpper = Global("TMID_Floor_Upper");
  // Fills the cell at x 8-15 of the upper floor with a word whose tile number is 0. Position (12,
  // 4) then counts as upper, while (4, 4) beside it stays lower.
  CallScript("ClearTileBlock", {floorUpper, 8, 0, 1, 1, 0x10000000});  // flags alone count
  EXPECT_EQ(std::string(CallScript("GetFloorLevelString", {4, 4}).Text()), "Lower");
  EXPECT_EQ(CallScript("GetFloorLevelID", {12, 4}).Real(), 1);
  EXPECT_EQ(CallScript("GetFloorLevelID", {-20, -20}).Real(), 1) << "outside the map is upper";
  // The floor found at the position picks the tile map, so the same name yields the lower water at
  // x 4 and the upper water at x 12.
  const Value lower = CallScript("GetFloorLevelTMID", {"Tiles_Water", 4, 4});
  const Value upper = CallScript("GetFloorLevelTMID", {"Tiles_Water", 12, 4});
  EXPECT_EQ(lower.Raw()->i64, Global("TMID_Water_Lower").Raw()->i64);
  EXPECT_EQ(upper.Raw()->i64, Global("TMID_Water_Upper").Raw()->i64);
}

TEST_F(WorldHelpers, WallBlockersAndTheirCutOuts) {
  const Value wall = CallScriptAs(hero_, "WallObj_Create", {"Objs_Upper", 96, 40, 8, 1});
  EXPECT_EQ(Value(Var(hero_, WallInst)).Int(), wall.Int());
  CInstance* w = Inst(wall);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->objectIndex, oWall);
  // The layer name lacks "Lower", so the level 1 set by the wall's Create event stands.
  EXPECT_EQ(Value(Var(w, FloorLevel)).Real(), 1);
  EXPECT_EQ(Value(Var(w, Position)).Real(), 0);
  EXPECT_EQ(Value(Var(w, AllowedDir)).Real(), 5) << "the wall object's own defaults";
  EXPECT_TRUE(Value(Var(w, BlockItems)).Truthy());
  // Position 3 and GID 29 fill the optional arguments, and "Lower" in the layer name sets the
  // floor level to 0.
  const Value lowerWall = CallScriptAs(hero_, "WallObj_Create", {"ObjsFloor_Lower", 0, 0, 1, 1, 3, 29});
  EXPECT_EQ(Value(Var(Inst(lowerWall), FloorLevel)).Real(), 0);
  EXPECT_EQ(Value(Var(Inst(lowerWall), GID)).Real(), 29);

  // The door cut of a 64-pixel wall at x 96: it keeps 96-103, a new piece takes 120-159.
  Var(w, BlockTavin) = false;
  // Both flags must change before the cut, because the piece takes its copies at that moment.
  Var(w, IsStairs) = true;
  // The wall spans 96 to 159. What stays is (104 - 96) / 8 = 1 unit wide, and the piece starts at
  // 120 with (159 - 120 + 1) / 8 = 5 units.
  CallScriptAs(hero_, "WallObj_Cutout_H", {wall, 104, 119});
  EXPECT_EQ(Value(Var(w, image_xscale)).Real(), 1);
  // The cut makes its piece through `WallObj_Create`, which overwrites the caller's `WallInst`.
  // The first wall is therefore reachable through `wall` alone from here on.
  CInstance* piece = Inst(Var(hero_, WallInst));
  ASSERT_NE(piece, w);
  EXPECT_EQ(Value(Var(piece, x)).Real(), 120);
  EXPECT_EQ(Value(Var(piece, image_xscale)).Real(), 5);
  EXPECT_FALSE(Value(Var(piece, BlockTavin)).Truthy()) << "blocking flags carry over";
  EXPECT_FALSE(Value(Var(piece, IsStairs)).Truthy()) << "role flags do not";

  const Value column = CallScriptAs(hero_, "WallObj_Create", {"Objs_Lower", 200, 0, 1, 8});
  // A cut from the wall's first row leaves it with scale 0, though the instance still exists. The
  // piece takes rows 16 to 63, which is 48 / 8 = 6 units.
  CallScriptAs(hero_, "WallObj_Cutout_V", {column, 0, 15});
  EXPECT_EQ(Value(Var(Inst(column), image_yscale)).Real(), 0) << "cut from its own edge";
  CInstance* below = Inst(Var(hero_, WallInst));
  EXPECT_EQ(Value(Var(below, y)).Real(), 16);
  EXPECT_EQ(Value(Var(below, image_yscale)).Real(), 6);
  // The piece's level is the one copied from the cut wall after creation.
  EXPECT_EQ(Value(Var(below, FloorLevel)).Real(), 0);
}

TEST_F(WorldHelpers, SwitchBlockWallsFollowRaisedExceptForProjectilesAndItems) {
  const Value a = CallScriptAs(hero_, "WallObj_Create", {"Objs_Upper", 0, 0, 1, 1});
  const Value b = CallScriptAs(hero_, "WallObj_Create", {"Objs_Upper", 8, 0, 1, 1});
  // The hero stands in for the switch block, since the script reads just these four segments and
  // `Raised`. A segment of -4 means no wall and is skipped.
  Var(hero_, Segment_L_Wall) = -4;
  Var(hero_, Segment_R_Wall) = a;
  Var(hero_, Segment_T_Wall) = b;
  Var(hero_, Segment_B_Wall) = -4;
  Var(hero_, Raised) = false;
  CallScript("SwitchBlock_SetWalls", {Value(int(hero_->id))});
  for (const Value& wall : {a, b}) {
    EXPECT_FALSE(Value(Var(Inst(wall), BlockTavin)).Truthy());
    EXPECT_FALSE(Value(Var(Inst(wall), BlockTavinCarry)).Truthy());
    EXPECT_FALSE(Value(Var(Inst(wall), BlockEnemies)).Truthy());
    // New walls block everything, so these two flags are still true because the script leaves them
    // alone.
    EXPECT_TRUE(Value(Var(Inst(wall), BlockProjectiles)).Truthy());
    EXPECT_TRUE(Value(Var(Inst(wall), BlockItems)).Truthy());
  }
}

TEST_F(WorldHelpers, DirectionsGeometryAndPausing) {
  const struct {
    double angle;
    // Each range includes its lower end: 45 up to 135 is 1 (up), up to 225 is 3 (left), up to 315
    // is 2 (down), and the rest of 0 to 360 is 4 (right). Angles outside are not wrapped round.
    double code;  // 0: undefined
  } angles[] = {{45, 1}, {134.9, 1}, {135, 3}, {225, 2}, {315, 4}, {360, 4}, {0, 4}, {-1, 0}, {400, 0}};
  for (const auto& a : angles) {
    const Value d = CallScript("DirFaceAngle", {a.angle});
    if (a.code == 0) {
      EXPECT_TRUE(d.IsUndefined()) << a.angle;
    } else {
      EXPECT_EQ(d.Real(), a.code) << a.angle;
    }
  }
  EXPECT_TRUE(CallScript("OppositeDir", {0}).IsUndefined());
  EXPECT_EQ(CallScript("OppositeDir", {3}).Real(), 4);
  EXPECT_TRUE(CallScript("DirAngle", {5}).IsUndefined());
  EXPECT_EQ(CallScript("DirAngle", {2}).Real(), 270);
  EXPECT_EQ(std::string(CallScript("EffectLayer", {2}).Text()), "ObjsHighest");
  EXPECT_EQ(std::string(CallScript("EffectLayer", {0}).Text()), "ObjsHigher_Lower");
  Var(hero_, x) = 50;
  Var(hero_, y) = 50;
  // The y axis points down, so a target with a smaller y lies upwards. A target on the hero's own
  // spot gives 4, the same as angle 0.
  EXPECT_EQ(CallScriptAs(hero_, "DirFacePos", {50, 10}).Real(), 1);
  EXPECT_EQ(CallScriptAs(hero_, "DirFacePos", {50, 90}).Real(), 2);
  EXPECT_EQ(CallScriptAs(hero_, "DirFacePos", {50, 50}).Real(), 4);
  Var(hero_, z) = 12;
  // The height z is taken off the ground position to get the drawn one: 100 - 12 = 88.
  CallScriptAs(hero_, "ObjSetY", {100});
  EXPECT_EQ(Value(Var(hero_, y_base)).Real(), 100);
  EXPECT_EQ(Value(Var(hero_, y)).Real(), 88);
  // A running alarm loses one each step, so adding one holds it still. Alarms at 0 or -1 are not
  // running and must stay as they are.
  Var(hero_, alarm)[0] = 5;
  Var(hero_, alarm)[1] = 0;
  Var(hero_, alarm)[2] = -1;
  CallScriptAs(hero_, "ObjIncAlarms");
  EXPECT_EQ(Value(Var(hero_, alarm)[0]).Real(), 6);
  EXPECT_EQ(Value(Var(hero_, alarm)[1]).Real(), 0);
  EXPECT_EQ(Value(Var(hero_, alarm)[2]).Real(), -1);
  EXPECT_FALSE(CallScript("ObjPauseSound", {-4, true}).Truthy()) << "no sound: false, nothing paused";
}

// The spark's light shrinks with its animation; without a room it has no light and still runs.
TEST_F(WorldHelpers, WallHitLightShrinksOverItsFrames) {
  // The spark makes its light in the level's room as it is created.
  Value room = Struct();
  // The room needs its light arrays before the spark exists, because the spark's Create event asks
  // for a light at once.
  Field(room, Lights_Pos) = Zeros(144);
  Field(room, Lights_RGB) = Zeros(144);
  Field(room, Lights_RGBOld) = Zeros(144);
  Field(room, Lights_UnusedIndexes) = Array({});
  Field(room, Lights_LastIndex) = 0;
  Value level = Struct();
  Field(level, Rooms) = Array({room});
  Field(level, Map_RoomIndex) = Array({Array({0})});  // the spark's grid cell holds room 0
  Glob(Level) = level;
  Value init = Struct();
  // With the sound off, the Create event's condition stops at its first half and never asks the
  // camera whether the spark is in view.
  Field(init, PlaySound) = false;
  const Value spark = CallScript("instance_create_layer", {40, 40, "Objs_Upper", asset::oWallHit, init});
  CInstance* s = Inst(spark);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Value(Var(s, LightStrength)).Real(), 0.75);
  EXPECT_EQ(RunEvent("bws_Object_oWallHit_Step_0", s), "");
  // Pins the spark to room 0 and light 0, so the loop knows which entry of `Lights_Pos` to read.
  Var(s, RoomIndex) = 0;
  Var(s, LightIndex) = 0;
  // Strength 0.75 less the played share of four frames: frame 1 gives 0.75 - 1/4 * 0.75 = 0.5625.
  // The last frame still has a quarter of the radius.
  const double radii[] = {0.75, 0.5625, 0.375, 0.1875};
  for (int frame = 0; frame < 4; ++frame) {
    Var(s, image_index) = frame;
    ASSERT_EQ(RunEvent("bws_Object_oWallHit_Step_0", s), "");
    // Entry 2 of the position array holds the radius of light 0.
    EXPECT_EQ(Value(Field(room, Lights_Pos)[2]).Real(), radii[frame]) << frame;
  }
}

}  // namespace bw::game::world_helpers_test
