// Switch blocks over a section's marked wall pieces, and vuderedo pedestals with what stands on
// them.

#include "tests/fixtures/game/dungeon/special/spawner_test_world.h"

namespace bw::game::special_switch_blocks_vuderedos_test {

using namespace test::spawner_world;

// Checks two room spawners by placing spots in a small test world, running the script and reading
// back what it made. Switch blocks are judged by the block's box, segment flags and walls;
// vuderedos by tiles, walls, instances, recorded sign calls and used space. Room fields and spots
// are set again after each Restart or NewLevel, because every case has to meet the spawner's
// conditions by itself. Refusals are checked by counting instances or by showing that the random
// sequence did not move.
BW_VAR(SectionWalls);
BW_VAR(X1);
BW_VAR(Y1);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(Corner_TL);
BW_VAR(Corner_TR);
BW_VAR(Corner_BL);
BW_VAR(Corner_BR);
BW_VAR(Segment_L);
BW_VAR(Segment_R);
BW_VAR(Segment_T);
BW_VAR(Segment_B);
BW_VAR(Segment_L_Y);
BW_VAR(Segment_L_H);
BW_VAR(Segment_T_X);
BW_VAR(Segment_T_W);
BW_VAR(Segment_L_Wall);
BW_VAR(Color);
BW_VAR(Raised);
BW_VAR(ImgIndex);
BW_VAR(SwitchBlockInst);
BW_VAR(IsSwitchBlock);
BW_VAR(BlockTavin);
BW_VAR(BlockProjectiles);
BW_VAR(RoomIndex);
// The script variable is called Index; PieceIndex is only its name in this file.
BW_VAR_AS(PieceIndex, "Index");
BW_VAR(SpawnedRollingSpikes);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);

class SwitchBlocks : public test::SpawnerWorld {
 protected:
  // Room 1 moved to (256, 512) already; a switch-block section 1 with these wall pieces.
  void Pieces(std::initializer_list<Value> pieces) {
    // Both fields are needed to get past the spawner's first test, and the section number given to
    // SetSpots has to match Section_ID.
    Field(Room(), Section_ID) = 1;
    Field(Room(), Section_WallType) = 1;
    SetSpots("SectionWalls", pieces, 1, 1);
  }
  // The SB property is set even when no letters are given, which is what makes the piece count; a
  // bare Spot has no such property.
  static Value Marked(double px, double py, double pw, double ph, const char* sb = "") {
    return Spot(px, py, pw, ph, {{"SB", sb}});
  }
  static bool Flag(CInstance* i, VariableName& v) { return Value(Var(i, v)).Truthy(); }
};

TEST_F(SwitchBlocks, OneVerticalBarWidenedUpAndDownIsALeftSegment) {
  Pieces({Marked(40, 32, 16, 64, "UD")});
  Run("SpawnSwitchBlocks", {1});
  const std::vector<CInstance*> blocks = All(kSwitchBlock);
  ASSERT_EQ(blocks.size(), 1u);
  CInstance* b = blocks[0];
  // The piece covers 296 to 311 across and 544 to 607 down in level pixels; U and D move the
  // vertical edges to 536 and 615.
  EXPECT_EQ(std::vector<double>({Real(b, X1), Real(b, Y1), Real(b, X2), Real(b, Y2)}),
            std::vector<double>({296, 536, 311, 615}));
  EXPECT_TRUE(Flag(b, Segment_L));
  for (VariableName* v : {&Segment_R, &Segment_T, &Segment_B, &Corner_TL, &Corner_TR, &Corner_BL, &Corner_BR})
    EXPECT_FALSE(Flag(b, *v));
  EXPECT_EQ(Real(b, Segment_L_Y), 536);
  // No corner cuts the span, so it is the full 615 - 536 + 1.
  EXPECT_EQ(Real(b, Segment_L_H), 80);
  CInstance* wall = Inst(Value(Var(b, Segment_L_Wall)));
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(std::vector<double>({Real(wall, x), Real(wall, y), Real(wall, image_xscale), Real(wall, image_yscale)}),
            std::vector<double>({296, 536, 2, 10}));
  EXPECT_EQ(Real(wall, SwitchBlockInst), b->id);
  EXPECT_TRUE(Flag(wall, IsSwitchBlock));
  EXPECT_FALSE(Flag(wall, BlockProjectiles));
  // Colour 1 is not the active colour 0: the block stays raised and its wall blocks.
  EXPECT_EQ(Real(b, Color), 1);
  EXPECT_TRUE(Flag(b, Raised));
  EXPECT_TRUE(Flag(wall, BlockTavin));
}

TEST_F(SwitchBlocks, CornersMakeSegmentsThatAreShortenedWhileTheirWallsSpanTheSide) {
  // (pieces) -> segments L R T B; a closed frame, a top bar with a left bar, two bars end to end.
  const struct {
    // Each inner list is x, y, width and height in template pixels.
    std::vector<std::vector<double>> pieces;
    bool l, r, t, b;
  } cases[] = {
      {{{0, 0, 64, 16}, {0, 48, 64, 16}, {0, 0, 16, 64}, {48, 0, 16, 64}}, true, true, true, true},
      {{{0, 0, 64, 16}, {0, 0, 16, 64}}, true, false, true, false},
      {{{0, 0, 32, 16}, {32, 0, 32, 16}}, false, false, false, false},
  };
  for (const auto& c : cases) {
    Field(Room(), Section_ID) = 1;
    Field(Room(), Section_WallType) = 1;
    // The number of pieces differs per case, so the list is built here and stored directly; the
    // Pieces helper takes only a fixed initializer list.
    Value list = Zeros(0);
    int32_t n = 0;
    for (const auto& p : c.pieces) list.Set(n++, Marked(p[0], p[1], p[2], p[3]));
    CallScript("variable_struct_set", {Section(1, 1), "SectionWalls", list});
    Run("SpawnSwitchBlocks", {1});
    // The end-to-end bars still make a block, only one without segments or walls.
    CInstance* b = All(kSwitchBlock).at(0);
    EXPECT_EQ(Flag(b, Segment_L), c.l);
    EXPECT_EQ(Flag(b, Segment_R), c.r);
    EXPECT_EQ(Flag(b, Segment_T), c.t);
    EXPECT_EQ(Flag(b, Segment_B), c.b);
    EXPECT_EQ(Count(asset::oWall), int(c.l) + int(c.r) + int(c.t) + int(c.b));
    if (c.l && c.t) {
      const double shortened = c.b ? 32 : 48;  // 64 less 16 at each end that meets a corner
      EXPECT_EQ(Real(b, Segment_L_H), shortened);
      // The top span starts past the shared top-left corner, 16 pixels into the room's left edge
      // at 256.
      EXPECT_EQ(Real(b, Segment_T_X), 256 + 16);
      EXPECT_EQ(Real(b, Segment_T_W), shortened);
      // The wall ignores the corners: all 64 pixels divided by 8.
      EXPECT_EQ(Real(Inst(Value(Var(b, Segment_L_Wall))), image_yscale), 8);
    }
    Restart();
  }
}

TEST_F(SwitchBlocks, TheActiveColourLowersTheBlockAndUnmarkedOrPlainRoomsGetNone) {
  Pieces({Marked(40, 32, 16, 64)});
  Value plan = Field(LevelRecord(), DungeonTemplate);
  // The spawner takes the colour from the level's plan, so changing the room record would not
  // affect it.
  Field(Value(Field(plan, Rooms))[1], Section_Color) = 0;
  Run("SpawnSwitchBlocks", {1});
  CInstance* b = All(kSwitchBlock).at(0);
  EXPECT_FALSE(Flag(b, Raised));
  EXPECT_EQ(Real(b, ImgIndex), 0);
  EXPECT_FALSE(Flag(Inst(Value(Var(b, Segment_L_Wall))), BlockTavin));
  // The lowered block has to go first, since the zero counts at the end cover the whole world.
  Restart();
  // Pieces without a mark, walls that are not switch blocks, a room without a section.
  Field(Room(), Section_ID) = 1;
  Field(Room(), Section_WallType) = 1;
  SetSpots("SectionWalls", {Spot(40, 32, 16, 64)}, 1, 1);
  Run("SpawnSwitchBlocks", {1});
  // The pieces are marked again here, so that the wall type is the only reason left to refuse.
  Field(Room(), Section_WallType) = 0;
  SetSpots("SectionWalls", {Marked(40, 32, 16, 64)}, 1, 1);
  Run("SpawnSwitchBlocks", {1});
  // The wall type goes back to 1 and the pieces move to section 0, which leaves the missing
  // section as the only reason.
  Field(Room(), Section_ID) = 0;
  Field(Room(), Section_WallType) = 1;
  SetSpots("SectionWalls", {Marked(40, 32, 16, 64)}, 1, 0);
  Run("SpawnSwitchBlocks", {1});
  // One count serves all three runs, as nothing is cleared between them.
  EXPECT_EQ(Count(kSwitchBlock), 0);
  EXPECT_EQ(Count(asset::oWall), 0);
}

class Vuderedos : public test::SpawnerWorld {
 protected:
  void SetUp() override {
    SpawnerWorld::SetUp();
    // Room 1 at the level's corner, so the template spot is the level position.
    Field(Room(), x) = 0;
    Field(Room(), y) = 0;
    // The two texts differ so that the recorded SignCreate call tells which object was placed.
    CallScript("variable_global_set", {"VuderedoSignText", "the piece's sign"});
    CallScript("variable_global_set", {"RodChargerSignText", "the charger's sign"});
  }
  struct Wall {
    double x, y, sx, sy;
    bool blocksHero;
    // Lets whole lists of walls be compared at once, so their order matters as well as their
    // values.
    bool operator==(const Wall&) const = default;
  };
  std::vector<Wall> Walls() {
    std::vector<Wall> out;
    for (CInstance* i : All(asset::oWall))
      out.push_back(
          {Real(i, x), Real(i, y), Real(i, image_xscale), Real(i, image_yscale), Value(Var(i, BlockTavin)).Truthy()});
    return out;
  }
};

TEST_F(Vuderedos, APieceStandsOnItsPedestalWithWallsSignAndSpace) {
  SetSpots("Vuderedos", {Spot(400, 300, 16, 16)});
  Field(LevelRecord(), RodCharger) = true;  // no rod charger is drawn for
  SeedPassing(0.125);
  EXPECT_TRUE(Run("SpawnVuderedo", {1, -1}).Truthy());
  EXPECT_EQ(TileIndex("TMID_Walls_Lower", 400, 300), 32);
  EXPECT_EQ(TileIndex("TMID_Walls_Lower", 424, 324), 3 * 156 + 35);
  // At 8 pixels per unit of scale the four walls fill a 32 by 32 square at (400, 300). Only the
  // last, 16 by 8 in the middle of the top edge, does not block the hero.
  EXPECT_EQ(Walls(),
            (std::vector<Wall>{
                {400, 300, 1, 4, true}, {408, 308, 2, 3, true}, {424, 300, 1, 4, true}, {408, 300, 2, 1, false}}));
  const std::vector<CInstance*> pieces = All(kVuderedoPiece);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(std::vector<double>(
                {Real(pieces[0], x), Real(pieces[0], y), Real(pieces[0], PieceIndex), Real(pieces[0], RoomIndex)}),
            std::vector<double>({416, 314, 2, 1}));
  EXPECT_EQ(test::DoubleCallsOf("SignCreate"),
            std::vector<std::string>{"SignCreate(416, 332, the piece's sign, true)"});
  // The space reaches 16 pixels beyond the 32-pixel pedestal on the left, right and top, and down
  // to 300 + 63.
  EXPECT_EQ(test::Doubles().used, (std::vector<test::SpawnerDoubles::Used>{{384, 284, 447, 363, 0, false}}));
  EXPECT_EQ(CallScript("ds_list_find_value", {Glob(LargeMapItems), 0}).Real(), pieces[0]->id);
}

TEST_F(Vuderedos, TheLevelsOneRodChargerEndsItsSpaceHigherAndIsNotDrawnForAgain) {
  SetSpots("Vuderedos", {Spot(400, 300, 16, 16)});
  bool found = false;
  // Whether a charger comes up is random, so seeds are tried until one gives it. The loop leaves
  // that world standing for the checks below; a miss is wiped and its spots are set again.
  for (int seed = 1; seed < 400 && !found; ++seed) {
    Seed(seed);
    Run("SpawnVuderedo", {1, -1});
    found = Count(kRodCharger) == 1;
    if (!found) Restart(), SetSpots("Vuderedos", {Spot(400, 300, 16, 16)});
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(test::DoubleCallsOf("SignCreate"),
            std::vector<std::string>{"SignCreate(416, 332, the charger's sign, true)"});
  // The same corner tile is 36 here and 32 under a piece, so the tile shows which pedestal was
  // drawn.
  EXPECT_EQ(TileIndex("TMID_Walls_Lower", 400, 300), 36);
  // The bottom is 347 instead of the piece's 363, 16 pixels higher; the other edges are the same.
  EXPECT_EQ(test::Doubles().used, (std::vector<test::SpawnerDoubles::Used>{{384, 284, 447, 347, 0, false}}));
  // The spawner sets this flag itself; other tests set it by hand to rule the charger out.
  EXPECT_TRUE(Value(Field(LevelRecord(), RodCharger)).Truthy());
}

TEST_F(Vuderedos, RefusedRoomsDrawNothingAndNearbyWallsOrDoorsRejectASpot) {
  SetSpots("Vuderedos", {Spot(400, 300, 16, 16)});
  // Level 1, rolling spikes in the room: no draw.
  const int seed = SeedPassing(0.125);
  // This is the number that follows the seed. Getting it again after both refusals proves that
  // neither used up a draw.
  const double first = CallScript("random", {1}).Real();
  NewLevel(1);
  Field(Room(), x) = 0;
  Field(Room(), y) = 0;
  SetSpots("Vuderedos", {Spot(400, 300, 16, 16)});
  Seed(seed);
  EXPECT_FALSE(Run("SpawnVuderedo", {1, -1}).Truthy());
  NewLevel(4);
  Field(Room(), x) = 0;
  Field(Room(), y) = 0;
  SetSpots("Vuderedos", {Spot(400, 300, 16, 16)});
  Glob(SpawnedRollingSpikes) = true;
  EXPECT_FALSE(Run("SpawnVuderedo", {1, -1}).Truthy());
  EXPECT_EQ(CallScript("random", {1}).Real(), first);
  // The flag would otherwise refuse the cases below before their obstacles are looked at.
  Glob(SpawnedRollingSpikes) = false;
  // (obstacle at) -> accepted: a wall far in the fence box, a door in a strip, a door off a corner.
  const struct {
    // True places a wall at (ox, oy), false a door.
    bool wall;
    double ox, oy;
    bool accepted;
  } cases[] = {{true, 440, 360, false}, {false, 400, 300 - 30, false}, {false, 400 - 40, 300 - 30, true}};
  for (const auto& c : cases) {
    Field(Room(), x) = 0;
    Field(Room(), y) = 0;
    // The zone equals the second argument passed to the spawner below, so the test can see whether
    // it gets used up.
    Field(Room(), UnusedZone) = 2;
    SetSpots("Vuderedos", {Spot(400, 300, 16, 16)});
    Field(LevelRecord(), RodCharger) = true;
    if (c.wall)
      WallAt(c.ox, c.oy);
    else
      Door(c.ox, c.oy);
    SeedPassing(0.125);
    EXPECT_EQ(Run("SpawnVuderedo", {1, 2}).Truthy(), c.accepted) << c.ox << "," << c.oy;
    // An accepted spot resets the zone to -1; a rejected one must leave it at 2.
    EXPECT_EQ(Value(Field(Room(), UnusedZone)).Real(), c.accepted ? -1 : 2);
    Restart();
  }
}

}  // namespace bw::game::special_switch_blocks_vuderedos_test
