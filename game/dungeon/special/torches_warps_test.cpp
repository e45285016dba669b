// Torches and warps through the common spawner: the torch group's attempts and
// number, and which spawner type and section side each warp end asks for.

#include "tests/fixtures/game/dungeon/special/spawner_test_world.h"

namespace bw::game::special_torches_warps_test {

using namespace test::spawner_world;

BW_VAR(Switch_Add);
BW_VAR(TorchGroupIndex);

class TorchesAndWarps : public test::SpawnerWorld {};

TEST_F(TorchesAndWarps, TorchAttemptsAreDrawnFromTheSwitchFloorToFour) {
  // (spots, switch being added) -> the low end of the attempts' draw,
  // irandom_range(low, 4).
  const struct {
    int spots;
    bool switchAdd;
    int low;
  } cases[] = {{1, false, 1}, {2, true, 2}, {5, true, 3}};
  for (const auto &c : cases) {
    for (int seed = 1; seed <= 4; ++seed) {
      Value list = Zeros(0);
      for (int i = 0; i < c.spots; ++i) list.Set(i, Spot(16 * i, 0, 16, 16));
      CallScript("variable_struct_set", {Section(), "Torches", list});
      Glob(Switch_Add) = c.switchAdd;
      Glob(TorchGroupIndex) = 0;
      Seed(seed);
      const int expected = CallScript("irandom_range", {c.low, 4}).Int();
      Seed(seed);
      test::Doubles().calls.clear();
      test::Doubles().spawnObj = {true};
      EXPECT_TRUE(Run("SpawnTorches", {1}).Truthy());
      const std::vector<std::string> calls = test::DoubleCallsOf("SpawnObj");
      EXPECT_EQ(int(calls.size()), expected) << c.spots << " " << seed;
      for (const std::string &call : calls) EXPECT_EQ(call, "SpawnObj(1, 3, false, -1, -1, undefined)");
      EXPECT_EQ(Value(Glob(TorchGroupIndex)).Real(), 1);
    }
  }
}

TEST_F(TorchesAndWarps, NoTorchInTheDarkOrWithoutSpotsAndTheGroupNumberMovesOnlyAfterATorch) {
  Glob(TorchGroupIndex) = 4;
  // No spots.
  EXPECT_FALSE(Run("SpawnTorches", {1}).Truthy());
  SetSpots("Torches", {Spot(0, 0, 16, 16)});
  // Every attempt fails.
  EXPECT_FALSE(Run("SpawnTorches", {1}).Truthy());
  EXPECT_EQ(Value(Glob(TorchGroupIndex)).Real(), 4);
  // Darkness at its third level: no draw at all.
  Value options = Zeros(9);
  options.Set(3, 3);
  Glob(ChallengeOptions) = options;
  Seed(3);
  const double before = CallScript("random", {1}).Real();
  Seed(3);
  test::Doubles().calls.clear();
  EXPECT_FALSE(Run("SpawnTorches", {1}).Truthy());
  EXPECT_TRUE(test::DoubleCallsOf("SpawnObj").empty());
  EXPECT_EQ(CallScript("random", {1}).Real(), before);
  // Two calls that place torches: consecutive groups.
  Glob(ChallengeOptions) = Zeros(9);
  for (int n = 0; n < 2; ++n) {
    test::Doubles().spawnObj = {true};
    EXPECT_TRUE(Run("SpawnTorches", {1}).Truthy());
  }
  EXPECT_EQ(Value(Glob(TorchGroupIndex)).Real(), 6);
}

TEST_F(TorchesAndWarps, TheWarpAsksForItsSideOfTheSectionAndTheArrivalIsRemembered) {
  // A room without a warp asks nothing.
  EXPECT_FALSE(Run("SpawnWarp", {1}).Truthy());
  EXPECT_TRUE(test::DoubleCallsOf("SpawnObj").empty());
  Field(Room(), Warp_DestRoomIndex) = 0;
  Field(Room(), SpecialObject_InSection) = true;
  test::Doubles().spawnObj = {true};
  EXPECT_TRUE(Run("SpawnWarp", {1}).Truthy());
  EXPECT_EQ(test::DoubleCallsOf("SpawnObj").back(), "SpawnObj(1, 6, true, -1, -1, undefined)");

  // The destination: outside the section, and a second call overwrites the
  // first answer.
  test::Doubles().spawnObj = {true, false};
  EXPECT_TRUE(Run("SpawnWarpDest", {1}).Truthy());
  EXPECT_TRUE(Value(Field(Room(), WarpDest_Created)).Truthy());
  EXPECT_EQ(test::DoubleCallsOf("SpawnObj").back(), "SpawnObj(1, 7, false, -1, -1, undefined)");
  EXPECT_FALSE(Run("SpawnWarpDest", {1}).Truthy());
  EXPECT_FALSE(Value(Field(Room(), WarpDest_Created)).Truthy());
}

}  // namespace bw::game::special_torches_warps_test
