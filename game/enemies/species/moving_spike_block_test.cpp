// The moving spike block in process: its Create defaults, the random start cell and axis of its
// track, the bounce off a wall with a spark on the edge that met it, and the pause.

#include <set>

#include "tests/fixtures/game/enemies/species/species_test_world.h"

namespace bw::game::species_moving_spike_block_test {

BW_VAR(FloorLevelStr);
BW_VAR(Speed);
BW_VAR(WallCollide_Bounce);
BW_VAR(Setup);
BW_VAR(SaveVariables);
BW_VAR(W);
BW_VAR(H);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(PlaySound);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(layer);

constexpr int kBlock = 105;

class MovingSpikeBlock : public test::SpeciesWorld {
 protected:
  std::vector<SpeciesObject> Species() const override {
    return {{kBlock, "oEnemy_MovingSpikeBlock", 130, kBox}};
  }
  // A block placed at the top-left corner of a w x h track.
  CInstance* Block(double bx, double by, double w, double h) {
    CInstance* e = Make(kBlock, bx, by, "Objs_Upper");
    Var(e, W) = w;
    Var(e, H) = h;
    Var(e, FloorLevel) = 1;
    Var(e, ItemHolding) = -1;
    Var(e, RoomIndex) = 0;
    Var(e, SectionID) = 0;
    EXPECT_EQ(Run(e, "Create_0"), "");
    Var(e, mask_index) = Value::Asset(ASSET_SPRITE, kBox);
    return e;
  }
};

TEST_F(MovingSpikeBlock, CreateSetsItsSpeedBounceAndWhatTheResetCarries) {
  CInstance* e = Block(100, 100, 64, 16);
  EXPECT_STREQ(Var(e, FloorLevelStr).Get().Text(), "Upper");
  EXPECT_EQ(Var(e, Speed).Real(), 2.5);
  EXPECT_TRUE(Var(e, WallCollide_Bounce).Truthy());
  EXPECT_EQ(Var(e, State).Real(), 3);
  EXPECT_TRUE(Var(e, species_moving_spike_block_test::Setup).Truthy());
  const Value saved = Var(e, SaveVariables).Get();
  ASSERT_EQ(CallScript("array_length", {saved}).Real(), 2);
  EXPECT_STREQ(CallScript("array_get", {saved, 0}).Text(), "W");
  EXPECT_STREQ(CallScript("array_get", {saved, 1}).Text(), "H");
}

TEST_F(MovingSpikeBlock, StartsOnARandomCellOfItsTrackMovingRightOrDown) {
  struct Case {
    double w, h;
    bool horizontal;
    std::set<double> offsets;
  } cases[] = {
      {16, 16, false, {0}},            // a single block: vertical, kept at the corner
      {24, 16, true, {0, 8}},          // three cells
      {48, 16, true, {0, 8, 16, 24, 32}},
      {16, 40, false, {0, 8, 16, 24}},
  };
  for (const Case& c : cases) {
    std::set<double> seen;
    for (int seed = 1; seed <= 40; ++seed) {
      Seed(seed);
      CInstance* e = Block(100, 60, c.w, c.h);
      ASSERT_EQ(Run(e, "Step_1"), "");
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
      EXPECT_FALSE(Var(e, species_moving_spike_block_test::Setup).Truthy());
      if (c.horizontal) {
        seen.insert(Var(e, x).Real() - 100);
        EXPECT_EQ(Var(e, y).Real(), 60);
        EXPECT_EQ(Var(e, vx).Real(), 2.5);
        EXPECT_EQ(Var(e, vy).Real(), 0);
      } else {
        seen.insert(Var(e, y_base).Real() - 60);
        EXPECT_EQ(Var(e, y).Real(), Var(e, y_base).Real());
        EXPECT_EQ(Var(e, x).Real(), 100);
        EXPECT_EQ(Var(e, vy).Real(), 2.5);
        EXPECT_EQ(Var(e, vx).Real(), 0);
      }
      // Only its first Begin Step chooses.
      const double x0 = Var(e, x).Real(), y0 = Var(e, y).Real();
      ASSERT_EQ(Run(e, "Step_1"), "");
      EXPECT_EQ(Var(e, x).Real(), x0);
      EXPECT_EQ(Var(e, y).Real(), y0);
      CallScript("instance_destroy", {e->id});
    }
    EXPECT_EQ(seen, c.offsets) << c.w << "x" << c.h;
  }
}

TEST_F(MovingSpikeBlock, BouncesOffAWallWithASparkOnTheEdgeThatMetIt) {
  Wall(130, 40, 8, 80);
  CInstance* e = Block(100, 80, 64, 16);
  Var(e, species_moving_spike_block_test::Setup) = false;
  Var(e, vx) = 2.5;
  int steps = 0;
  while (Count(asset::oWallHit) == 0 && steps < 20) {
    Steps(e, 1);
    ++steps;
  }
  ASSERT_EQ(Count(asset::oWallHit), 1);
  EXPECT_EQ(Var(e, vx).Real(), -2.5);  // the same speed back
  const Value spark = CallScript("instance_find", {asset::oWallHit, 0});
  EXPECT_EQ(Field(spark, x).Real(), Var(e, bbox_right).Real());
  EXPECT_EQ(Field(spark, y).Real(), 80);
  EXPECT_TRUE(Field(spark, PlaySound).Truthy());
  EXPECT_EQ(Field(spark, layer).Real(), CallScript("layer_get_id", {"ObjsHigher_Upper"}).Real());
  // Paused, it neither moves nor makes sparks; then it goes on unchanged.
  Glob(Paused) = true;
  const double x0 = Var(e, x).Real();
  Steps(e, 3);
  EXPECT_EQ(Var(e, x).Real(), x0);
  Glob(Paused) = false;
  Steps(e, 1);
  EXPECT_EQ(Var(e, x).Real(), x0 - 2.5);
  EXPECT_EQ(Count(asset::oWallHit), 1);
}

}  // namespace bw::game::species_moving_spike_block_test
