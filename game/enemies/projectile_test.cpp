// The projectile parent's wall stop, by wall kind, floor and missile, and its leaving rules; the
// red ball's tail and burst and the rock's break, in process.

#include "tests/fixtures/game/enemies/enemy_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::projectile_test {

BW_VAR(FloorLevel);
BW_VAR(GID);
BW_VAR(BlockProjectiles);
BW_VAR(WallCollideDelay);
BW_VAR(WallCollided);
BW_VAR(OutsideDestroyed);
BW_VAR(OutsideRoomDestroy);
BW_VAR(CurrentRoom);
BW_VAR(Paused);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Damage);
BW_VAR_AS(EnemyShot, "Enemy");
BW_VAR(y_base);
BW_VAR(z);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

ENEMY_FAKE(Dungeon_GetRoomIndex) { Return(0); }
// A missile that was given no floor lands on floor 1, which the wall cases below rely on for their
// matching and differing floors.
ENEMY_FAKE(GetFloorLevelID) { Return(1); }
ENEMY_FAKE(Lighting_CreateLight) { Return(-1); }  // the room light table is not under test here

// The room set up here is 256 by 176 at the origin, so the leaving rule allows x 20 to 235 and y
// 20 to 155. Missiles in the other tests must stay within that or they vanish for the wrong
// reason.
class Projectiles : public test::EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    Value room = Struct();
    Field(room, x) = 0;
    Field(room, y) = 0;
    Field(room, width) = 256;
    Field(room, height) = 176;
    Glob(CurrentRoom) = room;
  }
  CInstance* Missile(int object, double px, double py, const char* create = "bws_Object_oProjectile_Create_0") {
    CInstance* m = Make(object, px, py, "ObjsHigher_Upper");
    // The pair 0, 0 is the Create event, as 3, 0 is Step further down. Passing a child's Create
    // gives a missile with that child's values.
    EXPECT_EQ(RunChildEvent(create, m, 0, 0), "");
    return m;
  }
  std::string ParentStep(CInstance* m) { return RunEvent("bws_Object_oProjectile_Step_0", m); }
};

TEST_F(Projectiles, CreateKeepsAGivenFloorAndOverwritesTheRest) {
  CInstance* m = Make(265, 50, 60, "ObjsHigher_Upper");
  // Floor 0 differs from the faked 1 and is also false as a condition, so it shows that Create
  // checks whether the variable exists.
  Var(m, FloorLevel) = 0;
  Var(m, Damage) = 9;
  ASSERT_EQ(RunEvent("bws_Object_oProjectile_Create_0", m), "");
  EXPECT_EQ(Var(m, FloorLevel).Real(), 0);
  EXPECT_EQ(Var(m, Damage).Real(), 1);
  EXPECT_EQ(Var(m, y_base).Real(), 60);
  CInstance* n = Missile(265, 50, 60);
  EXPECT_EQ(Var(n, FloorLevel).Real(), 1);
}

// Each case changes the tile, floor, blocking flag, direction or missile kind and expects either
// no stop or a stop with that kind's delay. Tile 28 ignores level flight and blocks vertical
// flight, while tile 26 ignores purely vertical flight.
TEST_F(Projectiles, WallsStopMissilesFromTheirSolidSide) {
  struct Case {
    double gid, wallFloor;
    bool blocks;
    double mvx, mvy;
    int object;
    bool stops;
    int delay;
  } cases[] = {
      {0, 1, true, 1, 0, 265, true, 2},   {0, 1, true, 1, 0, 15, true, 1},   {0, 1, true, 1, 0, 21, true, 5},
      {28, 1, true, 1, 0, 265, false, 0}, {28, 1, true, 0, 1, 265, true, 2}, {26, 1, true, 0, 1, 265, false, 0},
      {0, 0, true, 1, 0, 265, false, 0},  {0, 2, true, 1, 0, 265, true, 2},  {0, 1, false, 1, 0, 265, false, 0},
  };
  for (const Case& c : cases) {
    CInstance* w = Wall(100, 100, 16, 16);
    Var(w, GID) = c.gid;
    Var(w, FloorLevel) = c.wallFloor;
    Var(w, BlockProjectiles) = c.blocks;
    // The point (104, 104) lies inside the wall, which spans 100 to 116, and well inside the room,
    // so only the wall rule can act.
    CInstance* m = Missile(c.object, 104, 104);
    Var(m, vx) = c.mvx;
    Var(m, vy) = c.mvy;
    ASSERT_EQ(ParentStep(m), "");
    EXPECT_EQ(Var(m, WallCollideDelay).Truthy(), c.stops) << c.gid << "/" << c.object;
    if (c.stops) { EXPECT_EQ(Var(m, alarm)[10].Real(), c.delay) << c.object; }
    // The alarm is run by hand in every case, also where nothing armed it, because it sets the
    // flag without a condition.
    ASSERT_EQ(RunEvent("bws_Object_oProjectile_Alarm_10", m), "");
    EXPECT_TRUE(Var(m, WallCollided).Truthy());
    CallScript("instance_destroy", {w->id});
    CallScript("instance_destroy", {m->id});
    // The wall and missile of this case must be gone before the next one, or its missile could
    // meet the old wall.
    Room_ApplyActivationChanges(room_.get());
  }
}

// The first two cases sit on either side of the inclusive edge at 20. Pausing spares a missile
// that is already out, and so does switching the rule off, even at x 5.
TEST_F(Projectiles, LeavingTheRoomEndsTheMissileButNotWhilePaused) {
  struct Case {
    double px;
    bool paused, outsideRule, gone;
  } cases[] = {{20, false, true, false}, {19.5, false, true, true}, {19.5, true, true, false}, {5, false, false, false}};
  for (const Case& c : cases) {
    CInstance* m = Missile(265, c.px, 80);
    // This has to follow Create, which turns the rule on.
    Var(m, OutsideRoomDestroy) = c.outsideRule;
    Glob(Paused) = c.paused;
    ASSERT_EQ(ParentStep(m), "");
    EXPECT_EQ(Var(m, OutsideDestroyed).Truthy(), c.gone) << c.px;
    EXPECT_EQ(!Alive(m), c.gone) << c.px;
    Glob(Paused) = false;
  }
}

TEST_F(Projectiles, TheRedBallDropsItsTailAndBurstsOnAWall) {
  CInstance* ball = Missile(265, 60, 80, "bws_Object_oRedBall_Create_0");
  EXPECT_TRUE(Var(ball, EnemyShot).Truthy());
  EXPECT_EQ(Var(ball, Damage).Real(), 1.75);
  EXPECT_EQ(Var(ball, alarm)[0].Real(), 4);
  // The tail alarm leaves one piece and arms itself again with 4, so the tail goes on for the
  // whole flight.
  ASSERT_EQ(RunEvent("bws_Object_oRedBall_Alarm_0", ball), "");
  EXPECT_EQ(Count(266), 1);
  EXPECT_EQ(Var(ball, alarm)[0].Real(), 4);
  Wall(100, 72, 16, 16);
  Var(ball, vx) = 2;
  bool burst = false;
  // From x 60 at 2 a step the ball reaches 94 on step 17 and arms alarm 10 with 2. Steps 18 and 19
  // take it to 96 and 98, and the alarm runs out just before the last, which bursts it. The bound
  // of 40 only stops a ball that never bursts.
  for (int s = 0; s < 40 && !burst; ++s) {
    // The alarms run before the step, as in the runner's frame.
    if (Var(ball, alarm)[10].Real() > 0) {
      Var(ball, alarm)[10] = Var(ball, alarm)[10].Real() - 1;
      if (Var(ball, alarm)[10].Real() == 0) { ASSERT_EQ(RunEvent("bws_Object_oProjectile_Alarm_10", ball), ""); }
    }
    ASSERT_EQ(RunChildEvent("bws_Object_oRedBall_Step_0", ball, 3, 0), "");
    burst = !Alive(ball);
  }
  EXPECT_TRUE(burst);
  EXPECT_EQ(Count(338), 1);
  EXPECT_EQ(Var(ball, x).Real(), 98);  // two steps after its box first met the wall at 94
}

TEST_F(Projectiles, TheRockFliesAboveItsShadowAndBreaksOnTheGroundLine) {
  CInstance* rock = Missile(269, 60, 80, "bws_Object_oRock_Create_0");
  EXPECT_EQ(Var(rock, z).Real(), 6);
  Var(rock, vx) = 2.5;
  ASSERT_EQ(RunChildEvent("bws_Object_oRock_Step_0", rock, 3, 0), "");
  // The drawn y is the ground line less the height, 80 - 6 = 74, while y_base stays at 80.
  EXPECT_EQ(Var(rock, y).Real(), 74);
  EXPECT_EQ(Var(rock, y_base).Real(), 80);
  // Setting the flag directly stands for a finished wall delay, so no wall is needed.
  Var(rock, WallCollided) = true;
  ASSERT_EQ(RunChildEvent("bws_Object_oRock_Step_0", rock, 3, 0), "");
  EXPECT_FALSE(Alive(rock));
  ASSERT_EQ(Count(268), 1);
  CInstance* fx = Base_InstanceIdMapFind(CallScript("instance_find", {268, 0}).Int());
  // The break effect appears at the ground line, 80, not at the height of 74 where the rock was
  // drawn.
  EXPECT_EQ(Var(fx, y).Real(), 80);
}

}  // namespace bw::game::projectile_test
