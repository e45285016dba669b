// The cannon in process: its block placed on its first free step and lost to a hit, one red ball
// per sword swing along the nearest axis, the sound only in view, no shot while frozen, stoned or
// stopped (the swing is answered once it is free), and its block gone with it.

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::cannon_test {

using test::EnemyAnswers;
using test::EnemyCallsOf;

BW_VAR(ShootReady);
BW_VAR(FloorLevelStr);
BW_VAR(WallInit);
BW_VAR(WallInst);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(IsEnemy);
BW_VAR(StopWatch);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(layer);

class Cannon : public test::SpeciesAWorld {
 protected:
  static constexpr int kBall = 265, kBlock = 337;
  CInstance* Ball(int k = 0) { return Base_InstanceIdMapFind(CallScript("instance_find", {kBall, k}).Int()); }
};

TEST_F(Cannon, ItIsDrawnAndPlacesItsBlockOnItsFirstStep) {
  CInstance* e = Species(kCannon, 100, 80);
  EXPECT_TRUE(Var(e, visible).Truthy());
  EXPECT_TRUE(Var(e, ShootReady).Truthy());
  EXPECT_EQ(Var(e, FloorLevelStr), Value("Upper"));
  EXPECT_EQ(Var(e, WallInst).Real(), -4);
  ASSERT_EQ(StepOf(e), "");
  ASSERT_EQ(StepOf(e), "");
  ASSERT_EQ(Count(kBlock), 1);
  CInstance* block = Base_InstanceIdMapFind(Var(e, WallInst).Get().Int());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Var(block, x).Real(), 92);
  EXPECT_EQ(Var(block, y).Real(), 72);
  EXPECT_FALSE(Var(block, BlockProjectiles).Truthy());
  EXPECT_FALSE(Var(block, BlockItems).Truthy());
  EXPECT_TRUE(Var(block, IsEnemy).Truthy());
  EXPECT_EQ(Var(block, layer), CallScript("layer_get_id", {"Objs_Upper"}));
  // A hit that begins takes the block for good; the cannon goes on answering swings.
  HitResolvesNextStep(e);
  Var(hero_, State) = 12;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Count(kBlock), 0);
  EXPECT_EQ(Count(kBall), 0);  // nor a shot in that step
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Count(kBlock), 0);
  EXPECT_EQ(Count(kBall), 1);
}

TEST_F(Cannon, OneSwingFiresOneBallAlongTheNearestAxis) {
  struct Case {
    double hx, hy, bx, by, vx, vy;
  } cases[] = {{160, 80, 108, 80, 2, 0},  {40, 80, 92, 80, -2, 0},  {100, 20, 100, 72, 0, -2},
               {100, 140, 100, 88, 0, 2}, {150, 60, 108, 80, 2, 0}, {110, 140, 100, 88, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hx << "," << c.hy);
    CInstance* e = Species(kCannon, 100, 80);
    Var(hero_, x) = c.hx;
    Var(hero_, y) = c.hy;
    Var(hero_, State) = 12;
    EnemyAnswers().calls.clear();
    for (int s = 0; s < 4; ++s) ASSERT_EQ(StepOf(e), "");  // a swing held over several steps
    ASSERT_EQ(Count(kBall), 1);
    CInstance* ball = Ball();
    EXPECT_EQ(Var(ball, x).Real(), c.bx);
    EXPECT_EQ(Var(ball, y).Real(), c.by);
    EXPECT_NEAR(Var(ball, vx).Real(), c.vx, 1e-9);
    EXPECT_NEAR(Var(ball, vy).Real(), c.vy, 1e-9);
    EXPECT_EQ(Var(ball, layer), CallScript("layer_get_id", {"ObjsHigher_Upper"}));
    EXPECT_EQ(EnemyCallsOf("audio_play_sound_stopall"), 1);
    // The swing ends, a new one fires again.
    Var(hero_, State) = 0;
    ASSERT_EQ(StepOf(e), "");
    Var(hero_, State) = 12;
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Count(kBall), 2);
    for (int k = Count(kBall) - 1; k >= 0; --k) CallScriptAs(Ball(k), "instance_destroy");
    CallScriptAs(e, "instance_destroy");
  }
}

TEST_F(Cannon, OffScreenShotsAreSilentAndAHeldCannonAnswersTheSwingOnceFree) {
  CInstance* e = Species(kCannon, 100, 80);
  Var(hero_, x) = 160;
  Var(hero_, y) = 80;
  Var(hero_, State) = 12;
  test::SpeciesACameraSeesAll() = false;
  Glob(Paused) = true;  // the pause does not stop it
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Count(kBall), 1);
  EXPECT_EQ(EnemyCallsOf("audio_play_sound_stopall"), 0);
  Glob(Paused) = false;
  struct Case {
    int state;
    bool stopWatch;
  } held[] = {{15, false}, {17, false}, {0, true}};
  for (const Case& c : held) {
    CInstance* h = Species(kCannon, 100, 80);
    Var(h, State) = c.state;
    Var(h, StopWatch) = c.stopWatch;
    const int before = Count(kBall);
    ASSERT_EQ(StepOf(h), "");
    EXPECT_EQ(Count(kBall), before) << c.state;
    EXPECT_TRUE(Var(h, ShootReady).Truthy()) << c.state;
    Var(h, State) = 0;
    Var(h, StopWatch) = false;
    ASSERT_EQ(StepOf(h), "");
    EXPECT_EQ(Count(kBall), before + 1) << c.state;
    CallScriptAs(h, "instance_destroy");
  }
}

TEST_F(Cannon, ItsBlockGoesWithIt) {
  CInstance* e = Species(kCannon, 100, 80);
  ASSERT_EQ(StepOf(e), "");
  ASSERT_EQ(Count(kBlock), 1);
  CallScriptAs(e, "instance_destroy");
  EXPECT_EQ(Count(kBlock), 0);
  // One that lost its block to a hit is destroyed without a second removal.
  CInstance* hit = Species(kCannon, 100, 80);
  HitResolvesNextStep(hit);
  ASSERT_EQ(StepOf(hit), "");
  EXPECT_EQ(CallAs(hit, "instance_destroy"), "");
}

}  // namespace bw::game::cannon_test
