// Monuments: which spots take one, the space each records, their tiles and walls, and what the
// cell below hides for each kind of contents.

#include "tests/fixtures/game/dungeon/special/spawner_test_world.h"

namespace bw::game::special_monuments_test {

using namespace test::spawner_world;

BW_VAR(SpawnedMonumentSpecialObj);
BW_VAR(SpawnedStarInst);
BW_VAR(BlockProjectiles);

class Monuments : public test::SpawnerWorld {
 protected:
  // The entrance room of level 1 (room 0 at (0, 512)): no chance of pots and as many monuments
  // as spots, up to four, so what a call does depends on its arguments alone.
  void SetUp() override {
    SpawnerWorld::SetUp();
    NewLevel(1);
  }
  Value Spawn(Value contents = Value(), Value forcePots = Value(), bool inSection = false) {
    return Run("SpawnMonuments", {0, inSection, -1, contents, forcePots});
  }
  static std::vector<test::SpawnerDoubles::Used> Used() { return test::Doubles().used; }
};

TEST_F(Monuments, TheRecordedSpaceCoversTheCellBelowOnlyWhenSomethingMayGoThere) {
  // Spot (100, 200) of room 0 at (0, 512): the monument covers (100, 712)-(131, 743).
  const struct {
    Value contents, forcePots;
    bool wallBelow;
    test::SpawnerDoubles::Used used;
  } cases[] = {
      {Value(), Value(), false, {100, 712, 131, 743, 0, false}},
      {Value(), true, false, {84, 696, 147, 775, 0, false}},
      {11, Value(), false, {84, 696, 147, 775, 0, false}},
      {11, Value(), true, {100, 712, 131, 743, 0, false}},
  };
  for (const auto& c : cases) {
    SetSpots("Monuments", {Spot(100, 200, 32, 32)}, 0);
    if (c.wallBelow) WallAt(100, 760);
    EXPECT_TRUE(Spawn(c.contents, c.forcePots).Truthy());
    ASSERT_EQ(Used().size(), 1u);
    EXPECT_EQ(Used()[0], c.used);
    Restart();
  }
}

TEST_F(Monuments, SpotsNearDoorsOrTooCloseToAnotherMonumentAreLeftAlone) {
  // Five spots; the entrance takes up to four. Spot 2's centre is 127.9 pixels from spot 0's,
  // spot 3's exactly 128 from spot 1's; spot 4 has a door within 24 pixels above it.
  SetSpots("Monuments",
           {Spot(0, 0, 32, 32), Spot(0, 200, 32, 32), Spot(127.9, 0, 32, 32), Spot(128, 200, 32, 32),
            Spot(200, 100, 32, 32)},
           0);
  Door(200, 100 + 512 - 30);
  EXPECT_TRUE(Spawn().Truthy());
  std::set<std::pair<double, double>> corners;
  for (const auto& u : Used()) corners.insert({u.x1, u.y1});
  // Spot 0 or spot 2 (whichever came first in the shuffle), and spots 1 and 3.
  EXPECT_EQ(corners.size(), 3u);
  EXPECT_TRUE(corners.count({0, 712}) && corners.count({128, 712}));
  EXPECT_FALSE(corners.count({200, 612}));
  // Two walls per monument: the top three rows stop projectiles, the bottom row only walking.
  const std::vector<CInstance*> walls = All(asset::oWall);
  ASSERT_EQ(walls.size(), 6u);
  for (CInstance* wall : walls) {
    const bool top = std::fmod(Value(Var(wall, y)).Real() - 512, 200) == 0;
    EXPECT_EQ(Value(Var(wall, BlockProjectiles)).Truthy(), top);
  }
}

TEST_F(Monuments, TheTileBlockIsTheStylesColumnsInTheLevelsBandOfRows) {
  const struct {
    int level;
    double style;
    int column, row;
  } cases[] = {{1, 0, 116, 4}, {2, 1, 120, 10}, {3, 3, 128, 16}};
  for (const auto& c : cases) {
    NewLevel(c.level, 1);
    test::Doubles().style = c.style;
    SetSpots("Monuments", {Spot(64, 64, 32, 32)});
    EXPECT_TRUE(Run("SpawnMonuments", {1, false, -1}).Truthy());
    // Drawn mirrored or not: the corner holds the block's first or last column of its top row.
    const int32_t corner = TileIndex("TMID_Walls_Lower", 256 + 64, 512 + 64);
    EXPECT_TRUE(corner == c.row * 156 + c.column || corner == c.row * 156 + c.column + 3) << c.level;
    EXPECT_EQ(test::DoubleCallsOf("Decor_MonumentItems").size(), 1u);
    Restart();
  }
}

TEST_F(Monuments, TheCellBelowHidesWhatTheContentsAsk) {
  // Spot (100, 200) of room 0: TX = 100, TY = 744 (the first row below the monument).
  const struct {
    int contents;
    const char* call;
  } cases[] = {
      {11, "Crystal_Create(0, 108, 744)"},
      {47, "Warp_Create(0, 108, 744, 0)"},
  };
  for (const auto& c : cases) {
    SetSpots("Monuments", {Spot(100, 200, 32, 32)}, 0);
    EXPECT_TRUE(Spawn(c.contents).Truthy());
    EXPECT_TRUE(Value(Glob(SpawnedMonumentSpecialObj)).Truthy());
    EXPECT_EQ(test::Doubles().calls.back(), "AddUsedSpace(0, 84, 696, 147, 775, 0, false, undefined)");
    EXPECT_EQ(test::Doubles().calls[test::Doubles().calls.size() - 2], c.call);
    Restart();
  }
  // The star stands relative to the monument itself.
  SetSpots("Monuments", {Spot(100, 200, 32, 32)}, 0);
  EXPECT_TRUE(Spawn(42).Truthy());
  CInstance* star = Base_InstanceIdMapFind(Value(Glob(SpawnedStarInst)).Int());
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(Real(star, x), 116);
  EXPECT_EQ(Real(star, y), 760);
  // Random loot below level 4 is a row of one chest (centred) or two.
  Restart();
  SetSpots("Monuments", {Spot(100, 200, 32, 32)}, 0);
  EXPECT_TRUE(Spawn(-99).Truthy());
  const std::vector<std::string> rows = test::DoubleCallsOf("SpawnTreasureRow");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0] == "SpawnTreasureRow(0, 108, 744, false, -99, 1)" ||
              rows[0] == "SpawnTreasureRow(0, 100, 744, false, -99, 2)")
      << rows[0];
}

TEST_F(Monuments, TheSpecialItemIsReportedHiddenOnlyWhenItsPotsWereMade) {
  // The coin that decides the pots may come up false; the monument must then not claim the
  // item, or the room would be left without it.
  for (int seed = 1; seed <= 12; ++seed) {
    SetSpots("Monuments", {Spot(100, 200, 32, 32)}, 0);
    Seed(seed);
    EXPECT_TRUE(Spawn(20).Truthy());
    const std::vector<std::string> pots = test::DoubleCallsOf("Pot_Create");
    const bool claimed = Value(Glob(SpawnedMonumentSpecialObj)).Truthy();
    EXPECT_EQ(claimed, pots.size() == 2u) << seed;
    if (claimed) {
      // One pot holds the special item, the other the drawn class (7 from the double).
      EXPECT_TRUE((pots[0] == "Pot_Create(0, 100, 744, 20, false)" && pots[1] == "Pot_Create(0, 116, 744, 7, false)") ||
                  (pots[0] == "Pot_Create(0, 100, 744, 7, false)" && pots[1] == "Pot_Create(0, 116, 744, 20, false)"));
    }
    Restart();
  }
}

TEST_F(Monuments, NothingIsHiddenOnTheWrongSideOfTheSectionAndSomeRoomsTakeNone) {
  SetSpots("Monuments", {Spot(100, 200, 32, 32)}, 0);
  EXPECT_TRUE(Spawn(11, Value(), true).Truthy());
  EXPECT_FALSE(Value(Glob(SpawnedMonumentSpecialObj)).Truthy());
  EXPECT_TRUE(test::DoubleCallsOf("Crystal_Create").empty());
  // A small trap room with lower doors, and a section without spots: false, nothing drawn.
  Restart();
  Field(Room(0), SpecialObject) = 10;
  Field(Room(0), LowerDoors) = true;
  SetSpots("Monuments", {Spot(100, 200, 32, 32)}, 0);
  Seed(5);
  const double next = CallScript("random", {1}).Real();
  Seed(5);
  EXPECT_FALSE(Spawn().Truthy());
  Field(Room(0), SpecialObject) = 0;
  SetSpots("Monuments", {}, 0);
  EXPECT_FALSE(Spawn().Truthy());
  EXPECT_EQ(CallScript("random", {1}).Real(), next);
  EXPECT_TRUE(Used().empty());
}

}  // namespace bw::game::special_monuments_test
