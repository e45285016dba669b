// Rolling spikes, guru bars and moving spike blocks: the rooms that may have them, where each
// stands, the space it takes and the order of the random draws.

#include "tests/fixtures/game/dungeon/special/spawner_test_world.h"

namespace bw::game::special_moving_hazards_test {

using namespace test::spawner_world;

BW_VAR(SpawnedShop);
BW_VAR(SpawnedVuderedo);
BW_VAR(SpawnedRollingSpikes);
BW_VAR(SpawnedMovingSpikeBlocks);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(Angle);
BW_VAR(GurusDestroyed);
BW_VAR(InitialVX);
BW_VAR(InitialVY);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(sprite_index);

class MovingHazards : public test::SpawnerWorld {
 protected:
  void SetUp() override {
    SpawnerWorld::SetUp();
    Field(Room(), x) = 0;
    Field(Room(), y) = 0;
  }
  // The first `random(1)` after `seed`, to show a routine drew nothing.
  static double FirstDraw(int seed) {
    Seed(seed);
    const double r = CallScript("random", {1}).Real();
    Seed(seed);
    return r;
  }
  static void NoKind(int kind) {
    Value enemies = Glob(EnemyData);
    enemies.Set(kind, EnemyRecord(0));
    Glob(EnemyData) = enemies;
  }
};

TEST_F(MovingHazards, ARollingBarsTrackRunsToTheNearestWallOnEachSide) {
  // A vertical bar 16 x 32 at (100, 40), walls at x 40..47 and 200..207 across its rows: the
  // left end stops at 52 (the strip 44..52 meets the wall), the right at 195.
  const struct {
    double tile, sw, sh;
    std::vector<std::vector<double>> walls;  // x, y, scale x, scale y
    test::SpawnerDoubles::Used track;
  } cases[] = {
      {219, 16, 32, {{40, 0, 1, 20}, {200, 0, 1, 20}}, {52, 40, 195, 71, 1, false}},
      {219, 16, 32, {}, {100 - 472, 40, 115 + 472, 71, 1, false}},
      {218, 48, 16, {{60, 0, 20, 1}}, {100, 8, 147, 40 + 15 + 472, 1, false}},
  };
  for (const auto& c : cases) {
    SetSpots("RollingSpikes", {Spot(100, 40, c.sw, c.sh, {}, 0, c.tile)});
    for (const auto& w : c.walls) WallAt(w[0], w[1], w[2], w[3]);
    SeedPassing(0.3);
    EXPECT_TRUE(Run("SpawnRollingSpikes", {1}).Truthy());
    ASSERT_EQ(test::Doubles().used.size(), 1u);
    EXPECT_EQ(test::Doubles().used[0], c.track) << c.tile;
    CInstance* block = All(kRollingSpike).at(0);
    EXPECT_EQ(Real(block, x), 100);
    EXPECT_EQ(Real(block, y), 40);
    const bool vertical = c.tile == 219;
    EXPECT_EQ(Real(block, sprite_index), vertical ? 260 : 261);
    EXPECT_EQ(Real(block, Dir), vertical ? 1 : 2);
    EXPECT_EQ(Real(block, vertical ? vx : vy), 1);
    EXPECT_EQ(Real(block, vertical ? InitialVX : InitialVY), 1);
    EXPECT_EQ(Real(block, W), vertical ? 12 : 48);
    EXPECT_EQ(Real(block, H), vertical ? 32 : 12);
    EXPECT_EQ(Real(block, ItemHolding), -4);
    EXPECT_EQ(test::DoubleCallsOf("RollingSpikes_SetMaskSprite").size(), 1u);
    EXPECT_EQ(test::DoubleCallsOf("AddUsedSpace").back().substr(0, 16), "AddUsedSpace(1, ");
    EXPECT_EQ(Value(Field(LevelRecord(), MaxRollingSpikes)).Real(), 1);
    Restart();
  }
}

TEST_F(MovingHazards, RollingSpikesSkipConflictingTracksAndRefuseRoomsWithoutADraw) {
  // The first spot's track is taken: the block stands at the second whichever order is drawn.
  SetSpots("RollingSpikes", {Spot(0, 0, 16, 16, {}, 0, 219), Spot(0, 100, 16, 16, {}, 0, 219)});
  test::Doubles().used.push_back({0, 0, 8, 8, 1, false});
  SeedPassing(0.3);
  EXPECT_TRUE(Run("SpawnRollingSpikes", {1}).Truthy());
  EXPECT_EQ(Real(All(kRollingSpike).at(0), y), 100);
  EXPECT_EQ(test::Doubles().used.size(), 2u);
  // Every track taken, or a spot of another kind: nothing, and the allowance stays.
  Restart();
  SetSpots("RollingSpikes", {Spot(0, 0, 16, 16, {}, 0, 219), Spot(0, 100, 16, 16, {}, 0, 217)});
  test::Doubles().used.push_back({0, 0, 8, 8, 0, false});
  SeedPassing(0.3);
  EXPECT_FALSE(Run("SpawnRollingSpikes", {1}).Truthy());
  EXPECT_EQ(Count(kRollingSpike), 0);
  EXPECT_EQ(Value(Field(LevelRecord(), MaxRollingSpikes)).Real(), 2);
  // The gate: entrance, section, kind absent from the level, allowance spent; none draws.
  const char* gates[] = {"entrance", "section", "kind", "allowance"};
  for (const char* gate : gates) {
    Restart();
    SetSpots("RollingSpikes", {Spot(0, 0, 16, 16, {}, 0, 219)}, 0);
    SetSpots("RollingSpikes", {Spot(0, 0, 16, 16, {}, 0, 219)}, 1, 1);
    const std::string g = gate;
    int room = 1;
    if (g == "entrance") room = 0;
    if (g == "section") Field(Room(), Section_ID) = 1;
    if (g == "kind") NoKind(kRollingSpike);
    if (g == "allowance") Field(LevelRecord(), MaxRollingSpikes) = 0;
    const double first = FirstDraw(SeedPassing(0.3));
    EXPECT_FALSE(Run("SpawnRollingSpikes", {room}).Truthy()) << gate;
    EXPECT_EQ(CallScript("random", {1}).Real(), first) << gate;
  }
}

TEST_F(MovingHazards, AGuruBarIsKeptWhereItsPivotSquareIsFree) {
  // A horizontal bar at (40, 80): pivot (96, 80), square (80, 64)-(127, 111). The angle comes from
  // the third draw: the chance, the order, then irandom(360).
  SetSpots("GuruBars", {Spot(40, 80, 128, 16)});
  const int seed = SeedPassing(0.45);
  CallScript("random", {1});
  CallScript("ds_list_destroy", {CallScript("ds_list_create_sequence_shuffled", {0, 0})});
  const double angle = std::fmod(CallScript("irandom", {360}).Real(), 360);
  Seed(seed);
  EXPECT_TRUE(Run("SpawnGuruBars", {1}).Truthy());
  CInstance* bar = All(kGuruBar).at(0);
  EXPECT_EQ(std::vector<double>({Real(bar, x), Real(bar, y), Real(bar, Angle), Real(bar, RoomIndex)}),
            std::vector<double>({96, 80, angle, 1}));
  EXPECT_FALSE(Value(Var(bar, GurusDestroyed)).Truthy());
  EXPECT_EQ(test::Doubles().used, (std::vector<test::SpawnerDoubles::Used>{{80, 64, 127, 111, 0, false}}));
  EXPECT_EQ(Value(Field(LevelRecord(), MaxGuruBars)).Real(), 1);

  // A vertical bar's pivot lies 56 below; when its square is taken, the bar made there is gone
  // again and the allowance still drops.
  Restart();
  SetSpots("GuruBars", {Spot(40, 80, 16, 128)});
  test::Doubles().used.push_back({40, 136, 40, 136, 0, false});
  SeedPassing(0.45);
  EXPECT_TRUE(Run("SpawnGuruBars", {1}).Truthy());
  EXPECT_EQ(Count(kGuruBar), 0);
  EXPECT_EQ(Value(Field(LevelRecord(), MaxGuruBars)).Real(), 1);
}

TEST_F(MovingHazards, GuruBarsStayOutOfBusyRoomsWithoutADraw) {
  const char* gates[] = {"entrance", "allowance", "kind",    "section", "shop",
                         "vuderedo", "obstacle",  "rolling", "moving",  "trap"};
  for (const char* gate : gates) {
    SetSpots("GuruBars", {Spot(40, 80, 128, 16)}, 0);
    SetSpots("GuruBars", {Spot(40, 80, 128, 16)});
    SetSpots("GuruBars", {Spot(40, 80, 128, 16)}, 1, 1);
    const std::string g = gate;
    int room = 1;
    if (g == "entrance") room = 0;
    if (g == "allowance") Field(LevelRecord(), MaxGuruBars) = 0;
    if (g == "kind") NoKind(kGuruBar);
    if (g == "section") Field(Room(), Section_ID) = 1;
    if (g == "shop") Glob(SpawnedShop) = true;
    if (g == "vuderedo") Glob(SpawnedVuderedo) = true;
    if (g == "obstacle") Field(Room(), Obstacle) = 4;
    if (g == "rolling") Glob(SpawnedRollingSpikes) = true;
    if (g == "moving") Glob(SpawnedMovingSpikeBlocks) = true;
    if (g == "trap") {
      Field(Room(), SpecialObject) = 10;
      Field(Room(), LowerDoors) = true;
    }
    const double first = FirstDraw(SeedPassing(0.45));
    EXPECT_FALSE(Run("SpawnGuruBars", {room}).Truthy()) << gate;
    EXPECT_EQ(CallScript("random", {1}).Real(), first) << gate;
    EXPECT_EQ(Count(kGuruBar), 0) << gate;
    Restart();
  }
  // A small trap room without lower doors stays eligible.
  SetSpots("GuruBars", {Spot(40, 80, 128, 16)});
  Field(Room(), SpecialObject) = 10;
  SeedPassing(0.45);
  EXPECT_TRUE(Run("SpawnGuruBars", {1}).Truthy());
  EXPECT_EQ(Count(kGuruBar), 1);
}

TEST_F(MovingHazards, MovingSpikeBlocksFillTheDrawnNumberOfFreeSpots) {
  // A 32 x 16 spot at (64, 48): the block at (72, 56) with the spot's size, its rectangle recorded.
  SetSpots("MovingSpikeBlocks", {Spot(64, 48, 32, 16)});
  SeedPassing(0.35);
  EXPECT_TRUE(Run("SpawnMovingSpikeBlocks", {1}).Truthy());
  CInstance* block = All(kMovingSpikeBlock).at(0);
  EXPECT_EQ(std::vector<double>({Real(block, x), Real(block, y), Real(block, W), Real(block, H)}),
            std::vector<double>({72, 56, 32, 16}));
  EXPECT_EQ(test::Doubles().used, (std::vector<test::SpawnerDoubles::Used>{{64, 48, 95, 63, 1, false}}));

  // Four spots, two of them overlapping: the blocks made are as many as the drawn tries allow,
  // never both overlapping ones, and tries come before the order.
  int runs = 0;
  for (int seed = 1; runs < 6; ++seed) {
    Seed(seed);
    if (CallScript("random", {1}).Real() >= 0.34) continue;
    ++runs;
    const int tries = CallScript("irandom_range", {1, 4}).Int();
    Restart();
    SetSpots("MovingSpikeBlocks",
             {Spot(0, 0, 32, 32), Spot(16, 16, 32, 32), Spot(100, 0, 32, 32), Spot(0, 100, 32, 32)});
    Seed(seed);
    EXPECT_TRUE(Run("SpawnMovingSpikeBlocks", {1}).Truthy());
    EXPECT_LE(Count(kMovingSpikeBlock), tries);
    EXPECT_GE(Count(kMovingSpikeBlock), tries - 1);
    EXPECT_EQ(test::DoubleCallsOf("UsedSpaceConflict").size(), size_t(tries));
  }
  // The entrance and a level without the kind draw nothing.
  Restart();
  SetSpots("MovingSpikeBlocks", {Spot(64, 48, 32, 16)}, 0);
  double first = FirstDraw(SeedPassing(0.35));
  EXPECT_FALSE(Run("SpawnMovingSpikeBlocks", {0}).Truthy());
  NoKind(kMovingSpikeBlock);
  SetSpots("MovingSpikeBlocks", {Spot(64, 48, 32, 16)});
  EXPECT_FALSE(Run("SpawnMovingSpikeBlocks", {1}).Truthy());
  EXPECT_EQ(CallScript("random", {1}).Real(), first);
}

}  // namespace bw::game::special_moving_hazards_test
