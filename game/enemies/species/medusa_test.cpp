// The Medusa in process: its Create defaults, the wall it puts in its block on its first active
// step (passable for shots and items), the wall's removal by a hit and by its destruction, the
// shot rhythm with the cape, the stop watch and the stone, and the pause as its only hold.

#include "tests/fixtures/game/enemies/species/species_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::species_medusa_test {

BW_VAR(ShootX);
BW_VAR(ShootY);
BW_VAR(ShootDelay);
BW_VAR(FloorLevelStr);
BW_VAR(WallInit);
BW_VAR(WallInst);
BW_VAR(StopWatch);
BW_VAR(Hit_Started);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(IsEnemy);
BW_VAR(KnockBackTime);
BW_VAR(Hit_Allowed);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);

constexpr int kMedusa = 103, kRedBall = 265;

class Medusa : public test::SpeciesWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kMedusa, "oEnemy_Medusa", 130, kBox}}; }
  int Walls() { return Count(asset::oWall); }
  // The wall object's own defaults, which its Create (not in this world) gives it.
  static void WallDefaults(CInstance* e) {
    const Value wall = Var(e, WallInst).Get();
    Field(wall, FloorLevel) = 1;
    for (VariableName* f : {&BlockTavin, &BlockTavinCarry, &BlockEnemies}) Field(wall, *f) = true;
    for (VariableName* f : {&IsHiddenObj, &IsHole, &Move_Start, &Moved, &IsStairs}) Field(wall, *f) = false;
  }
};

TEST_F(Medusa, CreateMakesItVisibleAndArmsItsShot) {
  CInstance* e = Create(kMedusa, 100, 80);
  EXPECT_TRUE(Var(e, visible).Truthy());
  EXPECT_EQ(Var(e, ShootX).Real(), 100);
  EXPECT_EQ(Var(e, ShootY).Real(), 82);
  EXPECT_EQ(Var(e, ShootDelay).Real(), 120);
  EXPECT_EQ(Var(e, alarm)[0].Real(), 120);
  EXPECT_STREQ(Var(e, FloorLevelStr).Get().Text(), "Upper");
  EXPECT_TRUE(Var(e, WallInit).Truthy());
  EXPECT_EQ(Var(e, WallInst).Real(), -4);
  EXPECT_EQ(Var(e, State).Real(), 0);
}

TEST_F(Medusa, ItsFirstActiveStepTakesItsBlockWithAPassableWall) {
  CInstance* e = Create(kMedusa, 100, 80);
  Glob(Paused) = true;
  Steps(e, 1);
  EXPECT_EQ(Walls(), 0);  // not while paused
  EXPECT_EQ(Var(e, alarm)[0].Real(), 121);
  Glob(Paused) = false;
  Steps(e, 1);
  ASSERT_EQ(Walls(), 1);
  WallDefaults(e);
  Steps(e, 1);
  ASSERT_EQ(Walls(), 1);  // once only
  const Value wall = Var(e, WallInst).Get();
  EXPECT_EQ(Field(wall, x).Real(), 92);
  EXPECT_EQ(Field(wall, y).Real(), 72);
  EXPECT_EQ(Field(wall, image_xscale).Real(), 2);
  EXPECT_EQ(Field(wall, image_yscale).Real(), 2);
  EXPECT_EQ(Field(wall, layer).Real(), CallScript("layer_get_id", {"Objs_Upper"}).Real());
  EXPECT_FALSE(Field(wall, BlockProjectiles).Truthy());
  EXPECT_FALSE(Field(wall, BlockItems).Truthy());
  EXPECT_TRUE(Field(wall, IsEnemy).Truthy());
  EXPECT_FALSE(Var(e, WallInit).Truthy());
  // Its held states do not hold it: the shot timer runs on while it is knocked back.
  CallAs(e, "Enemy_UpdateState", {10});
  Var(e, KnockBackTime) = 50;
  Var(e, alarm)[0] = 30;
  Steps(e, 1);
  EXPECT_EQ(Var(e, alarm)[0].Real(), 30);
  EXPECT_NE(Var(e, image_speed).Real(), 0);
}

TEST_F(Medusa, AHitRemovesItsWallForGoodAndItsDestructionAnyLeft) {
  // A hit on the step before the wall exists removes nothing; the wall comes the step after.
  CInstance* e = Create(kMedusa, 100, 80);
  SwordHit(e);
  Steps(e, 1);
  ASSERT_TRUE(Var(e, Hit_Started).Truthy());
  EXPECT_EQ(Walls(), 0);
  CallAs(e, "Enemy_UpdateState", {0});
  Steps(e, 1);
  EXPECT_EQ(Walls(), 1);
  WallDefaults(e);
  // A hit now takes it away, and it does not come back.
  Var(e, Hit_Allowed) = true;
  SwordHit(e);
  Steps(e, 1);
  ASSERT_TRUE(Var(e, Hit_Started).Truthy());
  Room_ApplyActivationChanges(room_.get());
  EXPECT_EQ(Walls(), 0);
  CallAs(e, "Enemy_UpdateState", {0});
  Steps(e, 3);
  EXPECT_EQ(Walls(), 0);
  // Destroyed with its wall standing, it takes the wall with it.
  CInstance* other = Create(kMedusa, 40, 80);
  Steps(other, 1);
  ASSERT_EQ(Walls(), 1);
  CallScript("instance_destroy", {other->id});
  Room_ApplyActivationChanges(room_.get());
  EXPECT_EQ(Walls(), 0);
}

TEST_F(Medusa, ShootsEvery120StepsUnlessCapedFrozenOrStone) {
  struct Case {
    bool cape, stopWatch;
    int state;
    bool shoots, rearms;
  } cases[] = {{false, false, 0, true, true},
               {true, false, 0, false, true},
               {false, true, 0, false, false},
               {false, false, 15, false, false},
               {false, false, 17, false, false}};
  for (const Case& c : cases) {
    CInstance* e = Create(kMedusa, 100, 80);
    Var(hero_, Cape) = c.cape;
    Var(e, StopWatch) = c.stopWatch;
    Var(e, State) = c.state;
    Var(e, alarm)[0] = 0;
    const int before = Count(kRedBall);
    ASSERT_EQ(Run(e, "Alarm_0"), "");
    SCOPED_TRACE(testing::Message() << "cape=" << c.cape << " watch=" << c.stopWatch << " state=" << c.state);
    EXPECT_EQ(Count(kRedBall) - before, c.shoots ? 1 : 0);
    EXPECT_EQ(Var(e, alarm)[0].Real(), c.rearms ? 120 : 0);
    if (c.shoots) {
      const Value ball = CallScript("instance_find", {kRedBall, Count(kRedBall) - 1});
      EXPECT_EQ(Field(ball, x).Real(), 100);
      EXPECT_EQ(Field(ball, y).Real(), 82);
    }
    CallScript("instance_destroy", {e->id});
  }
  Var(hero_, Cape) = false;
}

}  // namespace bw::game::species_medusa_test
