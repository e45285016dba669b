// Spike floors: which rooms and rectangles get them, and the checkerboard they are drawn in.

#include "tests/fixtures/game/dungeon/special/spawner_test_world.h"

namespace bw::game::special_spike_floors_test {

using namespace test::spawner_world;

BW_VAR(Spikes);
BW_VAR(SpikeTileID);
BW_VAR(SpawnedWater);

class SpikeFloors : public test::SpawnerWorld {
 protected:
  void SetUp() override {
    SpawnerWorld::SetUp();
    Glob(SpikeTileID) = Array({1000, 1001});
  }
  void SetSpikes(std::initializer_list<Value> rects) {
    Field(Value(Field(Room(), test::spawner_world::Template)), Spikes) = Array(rects);
  }
  static int32_t Floor(double px, double py) { return TileIndex("TMID_Floor_Lower", px, py); }
};

TEST_F(SpikeFloors, EarlyLevelsAndBusyRoomsGetNoneWithoutADrawOnTheLevelTest) {
  SetSpikes({Spot(0, 0, 16, 16)});
  // (level, room change) -> result; levels 1, 2, 3, 5 and 9 never draw, level 20 always passes
  // its chances, so a false there comes from the room tests.
  const struct {
    int level;
    const char* change;
    bool result;
  } cases[] = {{1, "", false},          {2, "", false},          {5, "", false},        {9, "", false},
               {20, "", true},          {20, "section", false},  {20, "secret", false}, {20, "water", false},
               {20, "special1", false}, {20, "special3", false}, {20, "switch2", false}};
  for (const auto& c : cases) {
    NewLevel(c.level);
    SetSpikes({Spot(0, 0, 16, 16)});
    Glob(SpikeTileID) = Array({1000, 1001});
    const std::string change = c.change;
    if (change == "section") Field(Room(), Section_ID) = 1;
    if (change == "secret") Field(Room(), Secret) = 0;
    if (change == "water") Glob(SpawnedWater) = true;
    if (change == "special1") Field(Room(), SpecialObject) = 1;
    if (change == "special3") Field(Room(), SpecialObject) = 3;
    if (change == "switch2") Field(Value(Field(Room(), Switch)), Action) = 2;
    Seed(2);
    const double first = CallScript("random", {1}).Real();
    Seed(2);
    EXPECT_EQ(Run("SpawnSpikes", {1}).Truthy(), c.result) << c.level << " " << c.change;
    if (c.level < 10) { EXPECT_EQ(CallScript("random", {1}).Real(), first) << c.level; }
    Glob(SpawnedWater) = false;
  }
}

TEST_F(SpikeFloors, TheCheckerboardFollowsLevelCoordinatesAndClearsTheWater) {
  // A class-6 room whose obstacles include spikes fills every rectangle, here on level 1.
  NewLevel(1);
  Glob(SpikeTileID) = Array({1000, 1001});
  Field(Room(), TemplateClass) = 6;
  Field(Room(), Obstacle) = 2;
  SetSpikes({Spot(0, 0, 16, 16), Spot(16, 0, 8, 8)});
  CallScript("tilemap_set_at_pixel", {Global("TMID_Water_Lower"), 5, 256 + 8, 512 + 8});
  Door(256, 512 - 20);  // a door above does not matter when every rectangle is filled
  EXPECT_TRUE(Run("SpawnSpikes", {1}).Truthy());
  // Room 1 at (256, 512): 256 / 8 and 512 / 8 are even, so the corner tile is entry 0.
  const struct {
    double px, py;
    int32_t tile;
  } cells[] = {{256, 512, 1000}, {264, 512, 1001}, {256, 520, 1001}, {264, 520, 1000}, {272, 512, 1000}};
  for (const auto& c : cells) EXPECT_EQ(Floor(c.px, c.py), c.tile) << c.px << "," << c.py;
  EXPECT_EQ(TileIndex("TMID_Water_Lower", 264, 520), 0);
  EXPECT_EQ(Floor(280, 512), 0);
}

TEST_F(SpikeFloors, DoorStripsAndExclusiveSpaceKeepARectangleBare) {
  // On level 20 every chance passes: only the door strips and the used space decide.
  const struct {
    double doorX, doorY;  // level pixels of a door's corner (32 x 24); -1 for none
    bool exclusiveSpace;
    bool drawn;
  } cases[] = {
      {-1, -1, false, true},
      {256 + 64, 512 + 64 - 20, false, false},      // reaches the strip above
      {256 + 64, 512 + 64 + 16, false, false},      // the strip below
      {256 + 64 - 40, 512 + 64 - 30, false, true},  // only off a corner
      {-1, -1, true, false},
  };
  for (const auto& c : cases) {
    NewLevel(20);
    Glob(SpikeTileID) = Array({1000, 1001});
    SetSpikes({Spot(64, 64, 16, 16)});
    if (c.doorX >= 0) Door(c.doorX, c.doorY);
    if (c.exclusiveSpace) test::Doubles().used.push_back({256 + 70, 512 + 70, 256 + 71, 512 + 71, 0, false});
    EXPECT_TRUE(Run("SpawnSpikes", {1}).Truthy());
    EXPECT_EQ(Floor(256 + 64, 512 + 64) == 1000, c.drawn) << c.doorX << "," << c.doorY;
    Restart();
  }
  // Kind-1 space does not keep spikes away, and no list at all gives false.
  NewLevel(20);
  Glob(SpikeTileID) = Array({1000, 1001});
  SetSpikes({});
  EXPECT_FALSE(Run("SpawnSpikes", {1}).Truthy());
  SetSpikes({Spot(64, 64, 16, 16)});
  test::Doubles().used.push_back({256 + 70, 512 + 70, 256 + 71, 512 + 71, 1, false});
  EXPECT_TRUE(Run("SpawnSpikes", {1}).Truthy());
  EXPECT_EQ(Floor(256 + 64, 512 + 64), 1000);
  // A class-6 template without a spike list has nothing to fill.
  Field(Room(), TemplateClass) = 6;
  Field(Room(), Obstacle) = 4;
  Field(Room(), test::spawner_world::Template) = Struct();
  EXPECT_FALSE(Run("SpawnSpikes", {1}).Truthy());
}

}  // namespace bw::game::special_spike_floors_test
