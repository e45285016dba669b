// The laser-eye statue in process: its strength by level, the eye's turn and glow, the wall it
// puts over itself once, the sight test (range, walls that block or not, its own wall, the aim,
// the camera, the cape), the flash and the beam: its growth, what it hits, its end, and what goes
// with the statue.

#include <string>

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::beamos_test {

using test::EnemyAnswers;
using test::EnemyCallsOf;
using test::LastEnemyCallOf;

BW_VAR(Index);
BW_VAR(Attack);
BW_VAR(FloorLevelStr);
BW_VAR(EyeA);
BW_VAR(EyeR);
BW_VAR(y_base);
BW_VAR(EyeX);
BW_VAR(EyeY);
BW_VAR(EyeImgIndex);
BW_VAR(EyeMove);
BW_VAR(CanShoot);
BW_VAR(Flashing);
BW_VAR(FlashColorIndex);
BW_VAR(Shooting);
BW_VAR(LaserPoints);
BW_VAR(LaserPointsX);
BW_VAR(LaserLights);
BW_VAR(WallInst);
BW_VAR(WallInit);
BW_VAR(IsEnemy);
BW_VAR(BlockProjectiles);
BW_VAR(IsDoorEntrance);
BW_VAR(Energy);
BW_VAR(EnemyData);
BW_VAR(TavinWeaponEffects);
BW_VAR(AngleToTavin);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(layer);

namespace {
bool& ShieldBlocks() {
  static bool blocks = false;
  return blocks;
}
}  // namespace

ENEMY_FAKE(Shield_Hit) {
  test::RecordEnemyCall("Shield_Hit", *this);
  Return(ShieldBlocks());
}
ENEMY_FAKE(TavinHit) { test::RecordEnemyCall("TavinHit", *this); }

class Beamos : public test::SpeciesAWorld {
 protected:
  void SetUp() override {
    SpeciesAWorld::SetUp();
    ShieldBlocks() = false;
  }
  // A statue at (100, 100) whose wall is placed and which may look now, its eye at `angle`.
  CInstance* Watching(double angle) {
    CInstance* e = Species(kBeamos, 100, 100);
    EXPECT_EQ(StepOf(e), "");
    Var(e, EyeA) = angle;
    Var(e, CanShoot) = true;
    return e;
  }
  // The hero's aim point (his x, y - 6) `d` pixels from the eye along `angle` (0 right, 270 down).
  void HeroAlong(CInstance* e, double angle, double d) {
    const double ex = CallScriptAs(e, "Beamos_EyeX").Real(), ey = CallScriptAs(e, "Beamos_EyeY").Real();
    Var(hero_, x) = ex + (angle == 0 ? d : 0);
    Var(hero_, y) = ey + (angle == 270 ? d : 0) + 6;
  }
};

TEST_F(Beamos, CreateTakesItsStrengthFromTheLevelAndWaitsToLook) {
  struct Case {
    int level;
    double index, attack;
  } cases[] = {{9, 1, 2.75}, {12, 2, 3.5}, {5, 0, 2}, {10, 0, 2}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    CInstance* e = Species(kBeamos, 100, 100);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Var(e, Index).Real(), c.index);
    EXPECT_EQ(Var(e, Attack).Real(), c.attack);
    EXPECT_EQ(Var(e, FloorLevelStr), Value("Upper"));
    EXPECT_EQ(Var(e, EyeX).Real(), 110);
    EXPECT_EQ(Var(e, EyeY).Real(), 81);
    EXPECT_EQ(Var(e, LaserPoints).Real(), 1);
    EXPECT_FALSE(Var(e, CanShoot).Truthy());
    EXPECT_EQ(Var(e, alarm)[0].Real(), 4);
    EXPECT_EQ(Var(e, alarm)[1].Real(), 16);
    ASSERT_EQ(AlarmOf(e, 1), "");
    EXPECT_TRUE(Var(e, CanShoot).Truthy());
  }
}

TEST_F(Beamos, TheEyeTurnsSixDegreesAndGlowsOnlyOnTheNearSide) {
  CInstance* e = Species(kBeamos, 100, 100);
  struct Case {
    double from, to, frame;
    bool glows;
  } cases[] = {{36, 42, 1.9, true},           {42, 48, 2.1, false},  {136, 142, 5.2333333333, false},
               {142, 148, 5.4333333333, true}, {354, 0, 0.5, true}};
  for (const Case& c : cases) {
    Var(e, EyeA) = c.from;
    EnemyAnswers().calls.clear();
    ASSERT_EQ(AlarmOf(e, 0), "");
    EXPECT_EQ(Var(e, EyeA).Real(), c.to);
    EXPECT_NEAR(Var(e, EyeImgIndex).Real(), c.frame, 1e-6) << c.from;
    EXPECT_EQ(LastEnemyCallOf(kShow), std::string("Lighting_UpdateLight_Visible(0, -1, ") + (c.glows ? "1)" : "0)"))
        << c.from;
    EXPECT_EQ(Var(e, alarm)[0].Real(), 4);
  }
  // A stopped eye keeps its angle, and the alarm still runs.
  Var(e, EyeMove) = false;
  ASSERT_EQ(AlarmOf(e, 0), "");
  EXPECT_EQ(Var(e, EyeA).Real(), 0);
  EXPECT_EQ(Var(e, alarm)[0].Real(), 4);
}

TEST_F(Beamos, EachStepPutsTheEyeWhereTheStatueAndTheEyesAngleNowPlaceIt) {
  struct Case {
    const char* what;
    double dx, dy, angle, orbit;
    double ex, ey;  // the eye's place after the step
  } cases[] = {
      {"nothing changed", 0, 0, 0, 5, 110, 81},
      {"the statue moved across", 7, 0, 0, 5, 117, 81},
      {"the statue moved down", 0, 3, 0, 5, 110, 84},
      {"the eye turned down", 0, 0, 270, 5, 100, 86},
      {"the eye turned left", 0, 0, 180, 5, 90, 81},
      {"a wider orbit", 0, 0, 0, 8, 116, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInstance* e = Species(kBeamos, 100, 100);
    ASSERT_EQ(StepOf(e), "");
    Var(e, x) = 100 + c.dx;
    Var(e, y_base) = 100 + c.dy;  // where the enemy parent's step keeps its y
    Var(e, y) = 100 + c.dy;
    Var(e, EyeA) = c.angle;
    Var(e, EyeR) = c.orbit;
    ASSERT_EQ(StepOf(e), "");
    EXPECT_NEAR(Var(e, EyeX).Real(), c.ex, 1e-9);
    EXPECT_NEAR(Var(e, EyeY).Real(), c.ey, 1e-9);
    // A step more with nothing changed leaves it there, as the scripts that place it say.
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, EyeX).Real(), CallScriptAs(e, "Beamos_EyeX").Real());
    EXPECT_EQ(Var(e, EyeY).Real(), CallScriptAs(e, "Beamos_EyeY").Real());
    CallScriptAs(e, "instance_destroy");
  }
}

TEST_F(Beamos, ItsWallIsPlacedOnceAndAKnockBackTakesItAway) {
  CInstance* e = Species(kBeamos, 100, 100);
  EXPECT_EQ(Count(337), 0);
  ASSERT_EQ(StepOf(e), "");
  ASSERT_EQ(StepOf(e), "");
  ASSERT_EQ(Count(337), 1);
  CInstance* wall = Base_InstanceIdMapFind(Var(e, WallInst).Get().Int());
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(Var(wall, x).Real(), 92);
  EXPECT_EQ(Var(wall, y).Real(), 84);
  EXPECT_EQ(Var(wall, image_xscale).Real(), 2);
  EXPECT_TRUE(Var(wall, IsEnemy).Truthy());
  EXPECT_EQ(Var(wall, layer), CallScript("layer_get_id", {"ObjsHigher_Upper"}));
  // A sword hit that knocks it back: the wall goes, and is not made again.
  Var(e, Energy) = 10;
  Value effects = Field(Glob(EnemyData)[kBeamos].Get(), TavinWeaponEffects).Get();
  effects.Set(0, -10);  // the sword hurts and knocks back
  Field(Glob(EnemyData)[kBeamos].Get(), TavinWeaponEffects) = effects;
  ASSERT_EQ(CallAs(e, "Enemy_TavinWeaponHit", {0, 0, e->id, 100, 100, 0}), "");
  Var(e, alarm)[2] = 5;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 10);
  EXPECT_EQ(Count(337), 0);
}

TEST_F(Beamos, ItSeesTheHeroInRangeInFrontOfTheEyeWithNoBlockingWallBetween) {
  struct Case {
    const char* what;
    double angle, d;
    int wall;  // 0 none, 1 blocking, 2 passable, 3 a door entrance
    double aimOff;
    bool inView, cape, seen;
  } cases[] = {
      {"in range", 0, 100, 0, 0, true, false, true},
      {"just in range", 0, 139, 0, 0, true, false, true},
      {"at the range", 0, 140, 0, 0, true, false, false},
      {"behind a blocking wall", 0, 100, 1, 0, true, false, false},
      {"behind a passable wall", 0, 100, 2, 0, true, false, true},
      {"behind a door entrance", 0, 100, 3, 0, true, false, false},
      {"past its own wall", 270, 60, 0, 0, true, false, true},
      {"four degrees off", 0, 100, 0, 4, true, false, true},
      {"five degrees off", 0, 100, 0, 5, true, false, false},
      {"eye outside the view", 0, 100, 0, 0, false, false, false},
      {"under the cape", 0, 100, 0, 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInstance* e = Watching(c.angle + c.aimOff);
    HeroAlong(e, c.angle, c.d);
    Var(hero_, Cape) = c.cape;
    test::SpeciesACameraSeesAll() = c.inView;
    CInstance* wall = nullptr;
    if (c.wall != 0) {
      wall = Wall(150, 70, 8, 24);
      Var(wall, BlockProjectiles) = c.wall == 1;
      Var(wall, IsDoorEntrance) = c.wall == 3;
    }
    EnemyAnswers().calls.clear();
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, Flashing).Truthy(), c.seen);
    EXPECT_EQ(Var(e, EyeMove).Truthy(), !c.seen);
    EXPECT_EQ(Var(e, CanShoot).Truthy(), !c.seen);
    EXPECT_EQ(Var(e, alarm)[2].Real(), c.seen ? 2 : -1);
    CallScriptAs(e, "instance_destroy");
    if (wall != nullptr) CallScriptAs(wall, "instance_destroy");
    Var(hero_, Cape) = false;
  }
}

TEST_F(Beamos, TheFlashRunsSevenColoursThenTheBeamGrowsAndEndsOnTheHeroUnlessHisShieldHoldsIt) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    ShieldBlocks() = blocked;
    CInstance* e = Watching(0);
    HeroAlong(e, 0, 60);
    ASSERT_EQ(StepOf(e), "");
    ASSERT_TRUE(Var(e, Flashing).Truthy());
    for (int k = 1; k < 7; ++k) {
      ASSERT_EQ(AlarmOf(e, 2), "");
      EXPECT_EQ(Var(e, FlashColorIndex).Real(), k);
      EXPECT_EQ(Var(e, alarm)[2].Real(), 2);
    }
    EnemyAnswers().calls.clear();
    ASSERT_EQ(AlarmOf(e, 2), "");
    EXPECT_FALSE(Var(e, Flashing).Truthy());
    EXPECT_TRUE(Var(e, Shooting).Truthy());
    EXPECT_EQ(Var(e, alarm)[3].Real(), 60);
    // Nine pixels a step, a light for each new point; the head reaches the hero's box.
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, LaserPoints).Real(), 4);
    EXPECT_NEAR(Var(e, LaserPointsX)[3].Real(), 119, 1e-4);
    EXPECT_EQ(CallScript("array_length", {Var(e, LaserLights).Get()}).Real(), 3);
    int steps = 1;
    while (Var(e, Shooting).Truthy() && steps < 20) {
      ASSERT_EQ(StepOf(e), "");
      ++steps;
    }
    EXPECT_EQ(steps, 6);  // the head at 54 pixels touches the hero's box
    EXPECT_EQ(EnemyCallsOf("TavinHit"), blocked ? 0 : 1);
    if (!blocked) { EXPECT_NE(LastEnemyCallOf("TavinHit").find("0, 4, 16, 2)"), std::string::npos); }
    EXPECT_EQ(Count(18), blocked ? 2 : 1);  // the hit effect, blocked or not
    EXPECT_EQ(Var(e, LaserPoints).Real(), 1);
    EXPECT_FALSE(Var(e, EyeMove).Truthy());  // still waiting for the end of the shot
    ASSERT_EQ(AlarmOf(e, 3), "");
    EXPECT_TRUE(Var(e, EyeMove).Truthy());
    EXPECT_EQ(Var(e, alarm)[1].Real(), 16);
    CallScriptAs(e, "instance_destroy");
  }
}

TEST_F(Beamos, ABeamEndsOnABlockingWallOrGrowsUntilTheShotEnds) {
  CInstance* e = Watching(0);
  Var(e, Shooting) = true;
  Var(e, AngleToTavin) = 0;
  Var(hero_, x) = 20;
  CallScriptAs(e, "Beamos_Laser_Reset");
  Var(e, Shooting) = true;
  // Through a passable wall and on: 25 points drawn at most, the older lights hidden.
  CInstance* passable = Wall(130, 70, 8, 24);
  Var(passable, BlockProjectiles) = false;
  Var(passable, IsDoorEntrance) = false;
  EnemyAnswers().calls.clear();
  for (int s = 0; s < 10; ++s) ASSERT_EQ(StepOf(e), "");
  EXPECT_TRUE(Var(e, Shooting).Truthy());
  EXPECT_EQ(Var(e, LaserPoints).Real(), 31);
  EXPECT_EQ(CallScriptAs(e, "Beamos_Laser_MinPoint").Real(), 6);
  EXPECT_EQ(EnemyCallsOf(kShow), 3 + 6);  // entries 0 to m - 1: m is 3 after nine steps, 6 after ten
  // A blocking wall ends it at the head with the hit effect.
  Var(Wall(Var(e, LaserPointsX)[30].Real() + 10, 70, 8, 24), IsDoorEntrance) = false;
  for (int s = 0; s < 3 && Var(e, Shooting).Truthy(); ++s) ASSERT_EQ(StepOf(e), "");
  EXPECT_FALSE(Var(e, Shooting).Truthy());
  EXPECT_EQ(Count(18), 1);
}

TEST_F(Beamos, ItsLightsAndWallGoWithIt) {
  CInstance* e = Watching(0);
  Var(e, LaserLights) = Array({-1, -1});
  EnemyAnswers().calls.clear();
  CallScriptAs(e, "instance_destroy");
  EXPECT_EQ(Count(337), 0);
  EXPECT_EQ(EnemyCallsOf("Lighting_DestroyLight"), 4);  // its own (the parent's), two beam lights, the eye
}

}  // namespace bw::game::beamos_test
