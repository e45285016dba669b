// The knights' fight in process: the steering scripts, the controller's tables, its wake-up and
// formation timeline, the knights' death reports, the last knight's jumps and knock-backs, the
// explosion, and the heart crystal left where the last knight fell.

#include <cmath>

#include "tests/fixtures/game/enemies/bosses/boss_test_world.h"

namespace bw::game::zidov_fight_test {

BW_VAR(State);
BW_VAR(ZidovInst);
BW_VAR(ZidovLeft);
BW_VAR(ZidovStatus);
BW_VAR(WaypointsX);
BW_VAR(WaypointsY);
BW_VAR(WaypointScript);
BW_VAR(WaypointScriptIndex);
BW_VAR(WaypointX);
BW_VAR(WaypointY);
BW_VAR(CircleAngle);
BW_VAR(CircleRadius);
BW_VAR(ShakeOffset);
BW_VAR(ShakeAmount);
BW_VAR(LastZidov_Inst);
BW_VAR(LastZidov_Jump);
BW_VAR(LastZidov_Stomp);
BW_VAR(LastZidov_X);
BW_VAR(LastZidov_Y);
BW_VAR(Energy);
BW_VAR(EnergyMax);
BW_VAR(Hit_Allowed);
BW_VAR(CanHurtTavin);
BW_VAR(ID);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(Colors);
BW_VAR(ColorFrame);
BW_VAR(xTL);
BW_VAR(SpawnedHeart);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);

constexpr int kController = 25, kExplosion = 26, kKnight = 27, kHeartCrystal = 40, kCleared = 47;

class ZidovFight : public test::BossWorld {
 protected:
  CInstance* controller_ = nullptr;

  void MakeFight() {
    controller_ = Create(kController, kRoomX + 20, kRoomY + 20, "System", BossVars());
    ASSERT_NE(controller_, nullptr);
  }
  CInstance* Knight(int i) { return Inst(Var(controller_, ZidovInst)[i].Get()); }
  // Steps until the controller is in `state`; the number of steps taken, or -1 past `limit`.
  int StepsUntil(int state, int limit) {
    for (int n = 1; n <= limit; ++n) {
      EXPECT_EQ(GameStep(), "");
      if (Var(controller_, State) == state) return n;
    }
    return -1;
  }
  // Sword strokes on the knight whenever it may be hit, until it has gone; false past `limit` steps.
  bool Defeat(CInstance* knight, int limit = 3000) {
    for (int n = 0; n < limit; ++n) {
      if (!Alive(knight)) return true;
      if (Var(knight, Hit_Allowed).Truthy() && Var(knight, State) != 10) {
        SwordHit(knight);
      }
      const std::string error = GameStep();
      if (!error.empty()) {
        ADD_FAILURE() << error;
        return false;
      }
    }
    return false;
  }
  double Call1(const char* name, double v) { return CallScriptAs(controller_, name, {v}).Real(); }
};

TEST_F(ZidovFight, WaypointsStayInTheArenaAndAKnightStopsOnItsWaypoint) {
  MakeFight();
  struct Clamp {
    const char* script;
    double in, out;
  } clamps[] = {{"Zidov_ClampWaypointX", kRoomX + 53, kRoomX + 56},  {"Zidov_ClampWaypointX", kRoomX + 203, kRoomX + 200},
                {"Zidov_ClampWaypointX", kRoomX + 120, kRoomX + 120}, {"Zidov_ClampWaypointY", kRoomY + 216, kRoomY + 208},
                {"Zidov_ClampWaypointY", kRoomY + 10, kRoomY + 64},   {"Zidov_ClampWaypointY", kRoomY + 208, kRoomY + 208}};
  for (const Clamp& c : clamps) EXPECT_EQ(Call1(c.script, c.in), c.out) << c.script << " " << c.in;

  CInstance* k = Knight(0);
  struct Move {
    double x, wx, vx, yb, wy, vy;
    double xAfter, vxAfter, ybAfter, vyAfter;
    bool stopped;
  } moves[] = {
      {100, 101, 1.25, 50, 50, 0, 101, 0, 50, 0, true},        // the next step reaches it: put on it
      {100, 110, 1.25, 50, 50, 0, 100, 1.25, 50, 0, false},    // still on the way
      {100, 100, 1, 50, 50, 0, 100, 1, 50, 0, false},          // on it with speed left: kept for a step
      {100, 140, 0, 50, 90, 0, 100, 0, 50, 0, true},           // no speed on either axis: never corrected
      {101, 100, -1.25, 60, 58, -2.5, 100, 0, 58, 0, true},    // both axes, moving back
      {100, 100.5, 0.25, 40, 45, 1, 100, 0.25, 40, 1, false},  // neither axis reaches it this step
  };
  for (const Move& m : moves) {
    Var(k, x) = m.x;
    Var(k, WaypointX) = m.wx;
    Var(k, vx) = m.vx;
    CallScriptAs(k, "ObjSetY", {m.yb});
    Var(k, WaypointY) = m.wy;
    Var(k, vy) = m.vy;
    const Value stopped = CallScript("Zidov_MoveToWaypoint", {double(k->id)});
    SCOPED_TRACE(testing::Message() << "x=" << m.x << " wx=" << m.wx << " vx=" << m.vx << " y=" << m.yb);
    EXPECT_EQ(stopped.Truthy(), m.stopped);
    EXPECT_EQ(Var(k, x).Real(), m.xAfter);
    EXPECT_EQ(Var(k, vx).Real(), m.vxAfter);
    EXPECT_EQ(Var(k, y_base).Real(), m.ybAfter);
    EXPECT_EQ(Var(k, vy).Real(), m.vyAfter);
  }
  EXPECT_TRUE(CallScript("Zidov_MoveToWaypoint", {123456789}).IsUndefined());

  // The jump aims at the hero inside the arena and covers the ground in 22 steps.
  Var(hero_, x) = kRoomX + 250;
  Var(hero_, y) = kRoomY + 10;
  Var(k, x) = kRoomX + 100;
  CallScriptAs(k, "ObjSetY", {kRoomY + 160});
  ASSERT_EQ(CallAs(controller_, "Zidov_Last_JumpInit", {double(k->id)}), "");
  EXPECT_EQ(Var(k, WaypointX).Real(), kRoomX + 200);
  EXPECT_EQ(Var(k, WaypointY).Real(), kRoomY + 64);
  EXPECT_NEAR(Var(k, vx).Real(), 100.0 / 22, 1e-5);  // single-precision directions
  EXPECT_NEAR(Var(k, vy).Real(), -96.0 / 22, 1e-5);
  EXPECT_NEAR(Var(controller_, vz).Real(), 30.0 / 22, 1e-12);
  EXPECT_TRUE(Var(controller_, LastZidov_Jump).Truthy());
}

TEST_F(ZidovFight, TheControllerMakesSixKnightsAndItsFormationTables) {
  MakeFight();
  for (int i = 0; i < 6; ++i) {
    CInstance* k = Knight(i);
    ASSERT_NE(k, nullptr) << i;
    EXPECT_EQ(Var(k, x).Real(), kRoomX + 80 + (i % 3) * 48) << i;
    EXPECT_EQ(Var(k, y_base).Real(), kRoomY + 100 + (i / 3) * 48) << i;
    EXPECT_EQ(Var(k, ID).Real(), i);
    EXPECT_EQ(Var(k, State).Real(), 0);
    EXPECT_EQ(Var(k, image_speed).Real(), 0);
    EXPECT_TRUE(Var(controller_, ZidovStatus)[i].Truthy());
    EXPECT_EQ(Var(controller_, WaypointsX)[2][i].Real(), kRoomX + 53 + 30 * i);
    EXPECT_EQ(Var(controller_, WaypointsY)[3][i].Real(), kRoomY + 216);
  }
  // Slot 2 starts at angle 0, right of the centre; slot 3 at -180, left of it; both circles alike.
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(Var(controller_, WaypointsX)[p][2].Real(), kRoomX + 203);
    EXPECT_EQ(Var(controller_, WaypointsY)[p][2].Real(), kRoomY + 128);
    EXPECT_EQ(Var(controller_, WaypointsX)[p][3].Real(), kRoomX + 53);
    EXPECT_EQ(Var(controller_, WaypointsY)[p][3].Real(), kRoomY + 128);
  }
  const double durations[] = {130, 460, 170, 120};
  for (int row = 0; row < 4; ++row) {
    const Value grid = Var(controller_, WaypointScript).Get();
    EXPECT_EQ(CallScript("ds_grid_get", {grid, 0, row}).Real(), row);
    EXPECT_EQ(CallScript("ds_grid_get", {grid, 1, row}).Real(), durations[row]);
  }
  EXPECT_EQ(Var(controller_, alarm)[1].Real(), 160);
  EXPECT_EQ(Var(controller_, ZidovLeft).Real(), 6);
}

TEST_F(ZidovFight, TheKnightsWakeThenHopThroughTheFormationCycle) {
  MakeFight();
  EXPECT_EQ(StepsUntil(1, 400), 160);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Var(Knight(i), State).Real(), 1);
  // Alarm 2 runs in the same alarm pass as alarm 1 did 89 passes later.
  for (int n = 0; n < 88; ++n) {
    ASSERT_EQ(GameStep(), "");
    EXPECT_LE(std::fabs(Var(controller_, ShakeOffset).Real()), 1);
    EXPECT_EQ(Var(controller_, State).Real(), 1);
  }
  ASSERT_EQ(GameStep(), "");
  ASSERT_EQ(Var(controller_, State).Real(), 5);
  EXPECT_EQ(Var(controller_, ShakeOffset).Real(), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Var(Knight(i), State).Real(), 5);
  EXPECT_EQ(Var(controller_, alarm)[0].Real(), 130);
  // Formation 0 hands out clamped waypoints: slot 2's circle point lies past the arena's edge.
  EXPECT_EQ(Var(Knight(2), WaypointX).Real(), kRoomX + 200);

  // The first formation step is a landing: shake, and the next hop.
  ASSERT_EQ(GameStep(), "");
  EXPECT_EQ(Var(controller_, vz).Real(), 3);
  EXPECT_EQ(Var(controller_, z).Real(), 0);
  EXPECT_EQ(Var(camera_, ShakeAmount).Real(), 0.8);
  ASSERT_EQ(GameStep(), "");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Var(Knight(i), z).Real(), Var(controller_, z).Real());

  // Through formations 0, 1, 2 and 3: the circle turns 130 steps in, shrinks from 90 steps after
  // that down to 40 and grows back to 75; the radius changes only while the circle turns.
  double least = 75;
  int index = 0, changesOutsideTurning = 0, turnAt = -1, shrinkAt = -1;
  double radius = 75, angle = 0;
  for (int n = 3; n < 900 && index != 3; ++n) {
    ASSERT_EQ(GameStep(), "");
    index = Var(controller_, WaypointScriptIndex).Int();
    const double r = Var(controller_, CircleRadius).Real();
    if (index == 1 && turnAt < 0) turnAt = n;
    if (r < 75 && shrinkAt < 0) shrinkAt = n;
    if (index != 1 && r != radius) ++changesOutsideTurning;
    radius = r;
    least = std::min(least, r);
    if (index == 1) angle = Var(Knight(2), CircleAngle).Real();
  }
  EXPECT_EQ(turnAt, 130);
  EXPECT_EQ(shrinkAt, 220);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(least, 40);
  EXPECT_EQ(radius, 75);
  EXPECT_EQ(changesOutsideTurning, 0);
  EXPECT_LT(angle, 0);  // turning clockwise, kept within one turn by the remainder
  EXPECT_GT(angle, -360);
  // Formation 3: the lower row stands at the arena's bottom edge.
  EXPECT_EQ(Var(Knight(4), WaypointY).Real(), kRoomY + 208);
}

TEST_F(ZidovFight, KnightsReportTheirDeathsAndTheLastOneJumpsAtTheHero) {
  MakeFight();
  CInstance* cape = Create(kCleared, 10, 10, "Instances");
  ASSERT_EQ(StepsUntil(5, 400), 249);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Defeat(Knight(i))) << "knight " << i;
    EXPECT_FALSE(Var(controller_, ZidovStatus)[i].Truthy());
    EXPECT_EQ(Var(controller_, ZidovLeft).Real(), 5 - i);
  }
  CInstance* last = Knight(5);
  EXPECT_EQ(Var(controller_, LastZidov_Inst).Real(), last->id);
  EXPECT_EQ(Var(last, Energy).Real(), Var(last, EnergyMax).Real());
  EXPECT_EQ(Var(last, image_index).Real(), 1);
  EXPECT_TRUE(Alive(cape));

  // The last knight takes over at a landing, and jumps 15 steps later.
  ASSERT_GT(StepsUntil(7, 60), 0);
  EXPECT_EQ(Var(last, State).Real(), 7);
  EXPECT_EQ(Var(controller_, alarm)[6].Real(), 14);  // 15 from the begin step, counted once since
  bool jumped = false, hovered = false, landed = false;
  for (int n = 0; n < 120 && !landed; ++n) {
    ASSERT_EQ(GameStep(), "");
    jumped |= Var(controller_, LastZidov_Jump).Truthy();
    if (Var(controller_, alarm)[5].Real() > 0) hovered = true;
    EXPECT_EQ(Var(last, CanHurtTavin).Truthy(), Var(controller_, z).Real() < 10);
    if (hovered && Var(controller_, z).Real() == 0 && Var(last, Hit_Allowed).Truthy()) landed = true;
  }
  EXPECT_TRUE(jumped && hovered && landed);
  EXPECT_EQ(Var(last, z).Real(), 0);
  EXPECT_EQ(Var(controller_, alarm)[6].Real(), 14);

  // A stroke knocks it back: the pending jump is called off; after the knock-back it stands in
  // state 7 again, unhittable, and jumps 8 steps later.
  ASSERT_TRUE(SwordHit(last));
  ASSERT_EQ(GameStep(), "");
  ASSERT_EQ(Var(last, State).Real(), 10);
  ASSERT_EQ(GameStep(), "");
  EXPECT_EQ(Var(controller_, alarm)[6].Real(), -1);
  EXPECT_EQ(Var(controller_, alarm)[5].Real(), -1);
  EXPECT_FALSE(Var(controller_, LastZidov_Stomp).Truthy());
  for (int n = 0; n < 40 && Var(last, State) == 10; ++n) ASSERT_EQ(GameStep(), "");
  EXPECT_EQ(Var(last, State).Real(), 7);
  EXPECT_FALSE(Var(last, Hit_Allowed).Truthy());
  EXPECT_EQ(Var(last, vx).Real(), 0);
  EXPECT_EQ(Var(controller_, alarm)[6].Real(), 8);

  // Its death ends the fight: the crystal comes where it fell, once its explosion has gone.
  ASSERT_TRUE(Defeat(last, 6000));
  EXPECT_FALSE(Alive(cape));
  const double fellX = Var(controller_, LastZidov_X).Real(), fellY = Var(controller_, LastZidov_Y).Real();
  for (int n = 0; n < 60 && Alive(controller_); ++n) {
    EXPECT_EQ(Count(kHeartCrystal) > 0, Count(kExplosion) == 0 && !Alive(controller_));
    ASSERT_EQ(GameStep(), "");
  }
  EXPECT_FALSE(Alive(controller_));
  EXPECT_EQ(Count(kKnight), 0);
  CInstance* crystal = Find(kHeartCrystal);
  ASSERT_NE(crystal, nullptr);
  EXPECT_EQ(Var(crystal, x).Real(), fellX);
  EXPECT_EQ(Var(crystal, y).Real(), fellY);
}

TEST_F(ZidovFight, WhilePausedTheFightStandsStill) {
  MakeFight();
  ASSERT_EQ(GameSteps(10), "");
  Glob(Paused) = true;
  ASSERT_EQ(GameSteps(300), "");
  EXPECT_EQ(Var(controller_, alarm)[1].Real(), 150);
  EXPECT_EQ(Var(controller_, State).Real(), 0);
  Glob(Paused) = false;
  EXPECT_EQ(StepsUntil(1, 400), 150);
}

TEST_F(ZidovFight, TheExplosionDriftsApartCyclingItsTints) {
  CInstance* e = Create(kExplosion, 100, 100, "ObjsHighest");
  const double tints[][3] = {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {-3, -3, -3}, {-3, -3, -3}, {0, 0, 1},
                             {0, 0, 1}, {-1, -1, -1}, {-1, -1, -1}};
  ASSERT_EQ(CallScript("array_length", {Var(e, Colors).Get()}).Real(), 20);
  for (int k = 0; k < 20; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Var(e, Colors)[k][c].Real(), tints[k % 10][c]) << k << "," << c;
  for (int n = 0; n < 19; ++n) ASSERT_EQ(RunEvent("bws_Object_oBoss_Zidov_Explosion_Step_0", e), "");
  EXPECT_EQ(Var(e, ColorFrame).Real(), 19);
  EXPECT_NEAR(Var(e, xTL).Real(), 92 - 19.0 / 3, 1e-9);
  ASSERT_EQ(RunEvent("bws_Object_oBoss_Zidov_Explosion_Step_0", e), "");
  EXPECT_EQ(Var(e, ColorFrame).Real(), 0);
  Glob(Paused) = true;
  ASSERT_EQ(RunEvent("bws_Object_oBoss_Zidov_Explosion_Step_0", e), "");
  EXPECT_EQ(Var(e, ColorFrame).Real(), 0);
  EXPECT_EQ(Var(e, image_speed).Real(), 0);
}

// The heart crystal: container first, inside the room's band; the crystal 70 steps after the
// hero has taken it; only the crystal when no container may come; both countdowns held by a pause.
class HeartCrystal : public test::BossWorld {};

TEST_F(HeartCrystal, DropsTheContainerFirstAndTheCrystalAfterTheHeroTookIt) {
  CInstance* hc = Create(kHeartCrystal, kRoomX + 20, kRoomY + 240, "System");
  EXPECT_EQ(Var(hc, alarm)[0].Real(), 10);
  Glob(Paused) = true;
  ASSERT_EQ(GameSteps(25), "");
  EXPECT_TRUE(test::BossRewards().spawns.empty());
  Glob(Paused) = false;
  ASSERT_EQ(GameSteps(10), "");
  ASSERT_EQ(test::BossRewards().spawns.size(), 1u);
  EXPECT_EQ(test::BossRewards().spawns[0], "ItemSpawn(18, " + std::to_string(kRoomX + 48) + ", " +
                                               std::to_string(kRoomY + 208) + ", 15, 3, 1, undefined)");
  EXPECT_TRUE(Var(hc, SpawnedHeart).Truthy());
  ASSERT_EQ(GameSteps(200), "");
  EXPECT_EQ(test::BossRewards().spawns.size(), 1u) << "no crystal while the container lies there";
  CallScript("instance_destroy", {double(Find(kHeartContainerItem)->id)});  // the hero takes it
  // The next step starts the 70-step countdown.
  ASSERT_EQ(GameSteps(70), "");
  EXPECT_EQ(test::BossRewards().spawns.size(), 1u);
  ASSERT_EQ(GameStep(), "");
  ASSERT_EQ(test::BossRewards().spawns.size(), 2u);
  EXPECT_EQ(test::BossRewards().spawns[1], "ItemSpawn(11, -100, -100, 15, 5, 1, undefined)");
  EXPECT_FALSE(Alive(hc));
}

TEST_F(HeartCrystal, WithNoContainerAllowedOnlyTheCrystalComes) {
  test::BossRewards().heartAllowed = false;
  CInstance* hc = Create(kHeartCrystal, kRoomX + 120, kRoomY + 120, "System");
  EXPECT_EQ(Var(hc, alarm)[1].Real(), 70);
  ASSERT_EQ(GameSteps(69), "");
  EXPECT_TRUE(test::BossRewards().spawns.empty());
  ASSERT_EQ(GameStep(), "");
  ASSERT_EQ(test::BossRewards().spawns.size(), 1u);
  EXPECT_EQ(test::BossRewards().spawns[0], "ItemSpawn(11, -100, -100, 15, 5, 1, undefined)");
  EXPECT_FALSE(Alive(hc));
}

}  // namespace bw::game::zidov_fight_test
