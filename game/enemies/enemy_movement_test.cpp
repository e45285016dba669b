// Facing to velocity, the turn away from a wall, the sight band, the red-ball shot and the room
// reset, in process.

#include <map>

#include "tests/fixtures/game/enemies/enemy_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::enemy_movement_test {

using test::EnemyAnswers;

BW_VAR(Dir);
BW_VAR(Sprite_Left);
BW_VAR(Sprite_Right);
BW_VAR(Sprite_Up);
BW_VAR(Sprite_Down);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Sight);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(InView);
BW_VAR(Reset_StartX);
BW_VAR(Reset_StartY);
BW_VAR(SaveVariables);
BW_VAR(Type);
BW_VAR(HeadDir);
BW_VAR(DirTime);
BW_VAR(RunSpeed);
BW_VAR(WalkSpeed);
BW_VAR(ChangeDirDelayMax);
BW_VAR(ChangeDirDelayMin);
BW_VAR(NormalSpeed);
BW_VAR(ChargeAngle);
BW_VAR(Energy);
BW_VAR(ItemHolding);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(Scared);
BW_VAR(JumpSpeed);
BW_VAR(Speed);
BW_VAR(Angle);
BW_VAR(Cape);
BW_VAR(GurusDestroyed);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_FUNCTION(EnemyTest_InView);

ENEMY_FAKE(EnemyTest_InView) { Return(true); }

class EnemyMoves : public test::EnemyWorld {};

TEST_F(EnemyMoves, FacingGivesTheVelocity) {
  CInstance* e = Enemy(kWalker, 100, 80);
  struct Case {
    double dir, vx, vy;
  } cases[] = {{3, -1.5, 0}, {4, 1.5, 0}, {1, 0, -1.5}, {2, 0, 1.5}, {7, 0, 0}};
  for (const Case& c : cases) {
    Var(e, Dir) = c.dir;
    Var(e, vx) = 9;
    Var(e, vy) = 9;
    ASSERT_EQ(CallAs(e, "Enemy_UpdateV", {1.5}), "");
    EXPECT_EQ(Var(e, vx).Real(), c.vx) << c.dir;
    EXPECT_EQ(Var(e, vy).Real(), c.vy) << c.dir;
  }
}

TEST_F(EnemyMoves, AWallTurnsTheEnemyWhereThereIsRoom) {
  CInstance* e = Enemy(kWalker, 100, 80);
  Var(e, FloorLevel) = 1;
  // Walls above and below: only the way back.
  CInstance* above = Wall(92, 60, 16, 8);
  CInstance* below = Wall(92, 92, 16, 8);
  struct Case {
    int axis;
    double dir;
    int back;
  } cases[] = {{1, 4, 3}, {1, 3, 4}, {1, 1, 3}};
  for (const Case& c : cases) {
    Var(e, Dir) = c.dir;
    EXPECT_EQ(CallScriptAs(e, "Enemy_WallCollisionNewDir", {c.axis}).Real(), c.back) << c.dir;
  }
  CallScript("instance_destroy", {above->id});
  CallScript("instance_destroy", {below->id});
  Room_ApplyActivationChanges(room_.get());
  // A wall on the left, room on the right: right or back, never left.
  Wall(84, 72, 8, 16);
  Var(e, Dir) = 1;
  std::map<int, int> seen;
  for (int i = 0; i < 60; ++i) ++seen[CallScriptAs(e, "Enemy_WallCollisionNewDir", {2}).Int()];
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen[4], 0);
  EXPECT_GT(seen[2], 0);
}

TEST_F(EnemyMoves, TheSightBandInFront) {
  CInstance* e = Enemy(kWalker, 100, 100);
  Var(e, FloorLevel) = 1;
  Var(hero_, FloorLevel) = 1;
  struct Case {
    double hx, hy;
    int dir;
    bool sight, cape;
    double heroFloor;
    bool seen;
  } cases[] = {
      {150, 94, 4, true, false, 1, true},   {150, 94, 4, true, false, 0, false}, {150, 94, 4, true, true, 1, false},
      {150, 94, 4, false, false, 1, false}, {150, 94, 3, true, false, 1, false}, {100, 30, 1, true, false, 1, true},
      {100, 130, 1, true, false, 1, false}, {100, 170, 2, true, false, 1, true}, {100, 30, 2, true, false, 1, false},
      {50, 94, 3, true, false, 1, true},
      // A value that is no facing has no band: the hero straight ahead of every facing is unseen.
      {100, 30, 0, true, false, 1, false},  {100, 170, 5, true, false, 1, false},
  };
  for (const Case& c : cases) {
    Var(hero_, x) = c.hx;
    Var(hero_, y) = c.hy;
    Var(hero_, FloorLevel) = c.heroFloor;
    Var(hero_, Cape) = c.cape;
    Var(e, Sight) = c.sight;
    EXPECT_EQ(CallScriptAs(e, "Enemy_TavinInSight", {c.dir, 8, 96}).Truthy(), c.seen) << c.hx << "," << c.hy;
  }
  // A facing is compared as values are: within the epsilon of a facing it is that facing, and one
  // of another kind (a boolean, a 64-bit integer) is the facing its number names.
  Var(hero_, FloorLevel) = 1;
  Var(hero_, Cape) = false;
  Var(e, Sight) = true;
  struct Facing {
    double hx, hy;
    Value dir;
    bool seen;
  } facings[] = {
      {150, 94, Value(4.000001), true},  {150, 94, Value(3.999999), true}, {150, 94, Value(3.5), false},
      {100, 30, Value(true), true},      {100, 170, Value(true), false},   {100, 170, Value(int64_t{2}), true},
      {50, 94, Value(int64_t{3}), true}, {50, 94, Value(int64_t{4}), false},
  };
  for (const Facing& c : facings) {
    Var(hero_, x) = c.hx;
    Var(hero_, y) = c.hy;
    EXPECT_EQ(CallScriptAs(e, "Enemy_TavinInSight", {c.dir, 8, 96}).Truthy(), c.seen) << c.hx << "," << c.hy;
  }
}

// With no hero in the room the band finds nobody: the answer is false, not an error for the
// hero's floor read.
TEST_F(EnemyMoves, NoHeroInTheRoomIsNeverSeen) {
  CInstance* e = Enemy(kWalker, 100, 100);
  Var(e, FloorLevel) = 1;
  CallScript("instance_destroy", {double(hero_->id)});
  Room_ApplyActivationChanges(room_.get());
  for (int dir : {1, 2, 3, 4}) {
    EXPECT_EQ(CallAs(e, "Enemy_TavinInSight", {dir, 8, 96}), "") << dir;
    EXPECT_FALSE(CallScriptAs(e, "Enemy_TavinInSight", {dir, 8, 96}).Truthy()) << dir;
  }
}

TEST_F(EnemyMoves, TheRedBallFliesAtTheHero) {
  CInstance* e = Enemy(kWalker, 100, 80);
  Var(e, FloorLevelStr) = "Upper";
  Var(camera_, InView) = RoutineFrame::FunctionValue(EnemyTest_InView);
  Var(hero_, x) = 160;
  Var(hero_, y) = 86;  // six pixels lower: straight across
  ASSERT_EQ(CallAs(e, "Enemy_ShootRedBall", {100, 80}), "");
  ASSERT_EQ(Count(265), 1);
  CInstance* ball = Base_InstanceIdMapFind(CallScript("instance_find", {265, 0}).Int());
  EXPECT_NEAR(Var(ball, vx).Real(), 2, 1e-6);
  EXPECT_NEAR(Var(ball, vy).Real(), 0, 1e-6);
}

TEST_F(EnemyMoves, TheRoomResetRecreatesItsEnemiesAtTheirStart) {
  CInstance* a = Enemy(kWalker, 40, 50);
  CInstance* b = Enemy(kWalker, 60, 50);
  CInstance* other = Enemy(kWalker, 80, 50);
  CInstance* boss = Enemy(kBoss, 90, 90);
  CInstance* chicken = Enemy(77, 30, 30);
  CInstance* bar = Enemy(88, 120, 60);
  for (CInstance* e : {a, b, boss, bar}) Var(e, RoomIndex) = 4;
  Var(other, RoomIndex) = 5;
  Var(chicken, RoomIndex) = 5;
  Var(chicken, Scared) = true;
  Var(chicken, JumpSpeed) = 1;
  Var(chicken, Speed) = 0.5;
  Var(hero_, ItemHolding) = -4;
  Var(a, ItemHolding) = 40;
  Var(a, SectionID) = 2;
  Var(a, SaveVariables) = Array({"Type", "Missing"});
  Var(a, Type) = 2;
  Var(bar, Angle) = 45;
  Var(bar, GurusDestroyed) = true;
  for (CInstance* e : {a, b, other, boss}) {
    Var(e, x) = Var(e, x).Real() + 30;
    Var(e, Energy) = 0.5;
  }
  ASSERT_EQ(CallReporting("Enemy_Reset", {4}), "");
  Room_ApplyActivationChanges(room_.get());
  EXPECT_FALSE(Alive(a));
  EXPECT_FALSE(Alive(b));
  EXPECT_FALSE(Alive(bar));
  EXPECT_TRUE(Alive(other));
  EXPECT_TRUE(Alive(boss));
  EXPECT_EQ(Var(boss, x).Real(), 120);
  EXPECT_EQ(Var(other, x).Real(), 110);
  // The walkers come back at their starts with their creation values and what they asked to keep.
  std::map<double, CInstance*> walkers;
  for (int i = 0; i < Count(kWalker); ++i) {
    CInstance* w = Base_InstanceIdMapFind(CallScript("instance_find", {kWalker, i}).Int());
    if (w != other) walkers[Var(w, x).Real()] = w;
  }
  ASSERT_EQ(walkers.size(), 2u);
  CInstance* na = walkers[40];
  ASSERT_NE(na, nullptr);
  EXPECT_EQ(Var(na, y).Real(), 50);
  EXPECT_EQ(Var(na, ItemHolding).Real(), 40);
  EXPECT_EQ(Var(na, SectionID).Real(), 2);
  EXPECT_EQ(Var(na, RoomIndex).Real(), 4);
  EXPECT_EQ(Var(na, Type).Real(), 2);
  EXPECT_TRUE(CallScript("variable_instance_exists", {na->id, "Missing"}).Truthy());
  ASSERT_NE(walkers[60], nullptr);
  // The chicken in another room is calmed; the guru bar comes back with its angle and loss.
  EXPECT_TRUE(Alive(chicken));
  EXPECT_EQ(Var(chicken, test::EnemyWorld::State).Real(), 3);
  EXPECT_FALSE(Var(chicken, Scared).Truthy());
  ASSERT_EQ(Count(88), 1);
  CInstance* nb = Base_InstanceIdMapFind(CallScript("instance_find", {88, 0}).Int());
  EXPECT_EQ(Var(nb, Angle).Real(), 45);
  EXPECT_TRUE(Var(nb, GurusDestroyed).Truthy());
  EXPECT_EQ(Var(nb, x).Real(), 120);
  // The chicken the hero carries stays scared.
  Var(chicken, Scared) = true;
  Var(chicken, test::EnemyWorld::State) = 5;
  Var(hero_, ItemHolding) = chicken->id;
  ASSERT_EQ(CallReporting("Enemy_Reset", {9}), "");
  EXPECT_TRUE(Var(chicken, Scared).Truthy());
  EXPECT_EQ(Var(chicken, test::EnemyWorld::State).Real(), 5);
}

TEST_F(EnemyMoves, SpeciesTurnsSetDirectionVelocityAndTheirAlarm) {
  CInstance* e = Enemy(kWalker, 100, 80);
  ASSERT_EQ(CallAs(e, "Zarav_UpdateDir", {3, 1}), "");
  EXPECT_EQ(Var(e, Dir).Real(), 3);
  EXPECT_EQ(Var(e, vx).Real(), -1);
  EXPECT_EQ(Var(e, vy).Real(), 0);
  const double a0 = Var(e, alarm)[0].Real();
  EXPECT_TRUE(a0 >= 40 && a0 <= 100) << a0;
  Var(e, alarm)[0] = -1;
  Var(e, Speed) = 0.5;
  ASSERT_EQ(CallAs(e, "Octorok_UpdateDir", {2}), "");
  EXPECT_EQ(Var(e, vy).Real(), 0.5);
  EXPECT_EQ(Var(e, alarm)[0].Real(), -1);
  // The hoarder heads at a near hero and wanders from a far one (boxes 56 and 57 pixels apart).
  struct Case {
    double heroX;
    bool cape, atHero;
  } cases[] = {{100 + 16 + 56, false, true}, {100 + 16 + 57, false, false}, {100 + 16 + 56, true, false}};
  for (const Case& c : cases) {
    Var(hero_, x) = c.heroX;
    Var(hero_, y) = 80;
    Var(hero_, Cape) = c.cape;
    Var(e, Angle) = 180;
    Var(e, Speed) = 3;
    Var(e, NormalSpeed) = 1;
    Var(e, ChangeDirDelayMin) = 10;
    Var(e, ChangeDirDelayMax) = 20;
    ASSERT_EQ(CallAs(e, "Hoarder_UpdateDir"), "");
    if (c.atHero) {
      EXPECT_EQ(Var(e, ChargeAngle).Real(), 0) << c.heroX;
      EXPECT_EQ(Var(e, Speed).Real(), 3);
    } else {
      EXPECT_TRUE(Var(e, ChargeAngle).Real() >= 90 && Var(e, ChargeAngle).Real() <= 270) << c.heroX;
      EXPECT_EQ(Var(e, Speed).Real(), 1);
    }
  }
  // The chicken faces the way it runs, right when it stands still across.
  for (double v : {0.0, -0.5, 0.5}) {
    Var(e, vx) = v;
    EXPECT_EQ(CallScriptAs(e, "Chicken_GetDir").Real(), v < 0 ? -1 : 1) << v;
  }
}

TEST_F(EnemyMoves, WalkersTurnAtTheirKindSSpeedWithTheirAlarm) {
  struct Case {
    const char* script;
    double state, dir, vx, vy;
    int alarmIndex;
    double alarmMin, alarmMax;
  } cases[] = {
      {"Rope_UpdateDir", 3, 4, 1, 0, 0, 30, 120},   {"Rope_UpdateDir", 2, 4, 2, 0, 0, 30, 120},
      {"Rat_UpdateDir", 0, 1, 0, -1, 0, 30, 120},   {"Eyegore_UpdateDir", 0, 2, 0, 1, 0, 60, 60},
      {"Goriya_UpdateDir", 0, 3, -3, 0, 3, 30, 120}, {"Buzz_UpdateDir", 0, 9, 0, 0, -1, 0, 0},
      {"Gibdo_UpdateDir", 0, 3, -1, 0, -1, 0, 0},   {"Skeleton_UpdateDir", 0, 4, 1, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    CInstance* e = Enemy(kWalker, 100, 80);
    // This object shows its own four sprites when it turns.
    for (VariableName* own : {&Sprite_Left, &Sprite_Right, &Sprite_Up, &Sprite_Down}) Var(e, *own) = kBox;
    Var(e, test::EnemyWorld::State) = c.state;
    Var(e, WalkSpeed) = 1;
    Var(e, RunSpeed) = 2;
    Var(e, Speed) = 3;
    Var(e, DirTime) = 60;
    ASSERT_EQ(CallAs(e, c.script, {c.dir}), "") << c.script;
    EXPECT_EQ(Var(e, Dir).Real(), c.dir) << c.script;
    EXPECT_EQ(Var(e, vx).Real(), c.vx) << c.script << " " << c.state;
    EXPECT_EQ(Var(e, vy).Real(), c.vy) << c.script;
    if (c.alarmIndex >= 0) {
      const double a = Var(e, alarm)[c.alarmIndex].Real();
      EXPECT_TRUE(a >= c.alarmMin && a <= c.alarmMax) << c.script << " " << a;
    }
  }
  CInstance* s = Enemy(kWalker, 100, 80);
  Var(s, WalkSpeed) = 1;
  ASSERT_EQ(CallAs(s, "Skeleton_UpdateDir", {4}), "");
  EXPECT_EQ(Var(s, HeadDir).Real(), 4);
}

}  // namespace bw::game::enemy_movement_test
