// The simple soldier and the foot soldier, in process: the Create defaults by level (and on a
// level the table leaves out), the patrol, glance, alert and run through the state machine, the
// walls it turns from, the hold rule, its reaction to the end of a hit, and the foot soldier that
// only stands.

#include "tests/fixtures/game/enemies/species/soldier_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::soldier_simple_test {

BW_VAR(Dir);
BW_VAR(HeadDir);
BW_VAR(HeadSpr);
BW_VAR(HeadIndex);
BW_VAR(ColorIndex);
BW_VAR(EnergyIndex);
BW_VAR(Attack);
BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(WalkSpeed);
BW_VAR(RunSpeed);
BW_VAR(KnockBackTime);
BW_VAR(KnockBackDone);
BW_VAR(StunCounter);
BW_VAR(PushbackTime);
BW_VAR(CanHurtTavin);
BW_VAR(KnockBackEnabled);
BW_VAR(LastImageSpeed);
BW_VAR(WallCollide_X);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);

class SimpleSoldier : public test::SoldierWorld {
 protected:
  static constexpr int kLeft = 3, kRight = 4, kUp = 1, kDown = 2;
  // The soldier facing `dir` in the patrol, its head and body the same way.
  CInstance* Patrolling(double px, double py, int dir) {
    CInstance* s = Soldier(kSimple, px, py);
    Var(s, HeadDir) = dir;
    EXPECT_EQ(CallAs(s, "Enemy_UpdateState", {3}), "");
    return s;
  }
  void HeroAt(double hx, double hy) {
    Var(hero_, x) = hx;
    Var(hero_, y) = hy;
    Var(hero_, FloorLevel) = 1;
  }
};

TEST_F(SimpleSoldier, CreateGivesTheLevelsLookAndStrengthAndTheParentsElsewhere) {
  CInstance* plain = Make(kSimple, 10, 10, "Objs_Upper");
  Var(plain, FloorLevel) = 1;
  ASSERT_EQ(RunEvent("bws_Object_oEnemy_Create_0", plain), "");
  struct Case {
    int level;
    double color, energy, attack;  // -1: the parent's
  } cases[] = {{1, 1, 1, 0.5}, {2, 0, 1, 0.5}, {3, 3, 2, 0.5}, {5, -1, -1, -1}, {12, -1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    CInstance* s = Soldier(kSimple, 100, 100, c.level);
    EXPECT_EQ(Var(s, ColorIndex).Real(), c.color < 0 ? Var(plain, ColorIndex).Real() : c.color);
    EXPECT_EQ(Var(s, EnergyIndex).Real(), c.energy < 0 ? Var(plain, EnergyIndex).Real() : c.energy);
    EXPECT_EQ(Var(s, Attack).Real(), c.attack < 0 ? Var(plain, Attack).Real() : c.attack);
    EXPECT_EQ(Var(s, Size).Real(), 2);
    EXPECT_EQ(Var(s, HeadIndex).Real(), 0);
    EXPECT_EQ(Var(s, WalkSpeed).Real(), 0.5);
    EXPECT_EQ(Var(s, RunSpeed).Real(), 1);
    // It starts on patrol, walking where its head looks, with a head sprite already.
    EXPECT_EQ(Var(s, State).Real(), 3);
    EXPECT_EQ(Var(s, Speed).Real(), 0.5);
    EXPECT_EQ(Var(s, HeadDir).Real(), Var(s, Dir).Real());
    EXPECT_NE(Var(s, HeadSpr).Real(), -4);
    EXPECT_GE(Var(s, alarm)[1].Real(), 60);
    EXPECT_LE(Var(s, alarm)[1].Real(), 200);
  }
}

TEST_F(SimpleSoldier, PatrolGlanceAlertAndRunGoThroughTheStateMachine) {
  HeroAt(400, 400);  // out of sight
  CInstance* s = Patrolling(100, 100, kLeft);
  // The patrol's end: it stops and glances to one side for 20 steps.
  ASSERT_EQ(SoldierAlarm(s, 1), "");
  EXPECT_EQ(Var(s, State).Real(), 2);
  EXPECT_EQ(Var(s, vx).Real(), 0);
  EXPECT_EQ(Var(s, alarm)[0].Real(), 20);
  EXPECT_TRUE(Var(s, HeadDir).Real() == kUp || Var(s, HeadDir).Real() == kDown);
  EXPECT_EQ(Var(s, Dir).Real(), kLeft);
  // The glance ends with nobody there: the body turns to the head and patrols on that way.
  const double looked = Var(s, HeadDir).Real();
  ASSERT_EQ(SoldierAlarm(s, 0), "");
  EXPECT_EQ(Var(s, Dir).Real(), looked);
  EXPECT_EQ(Var(s, State).Real(), 3);
  // Another glance, this time with the hero where it looks: it runs at once.
  ASSERT_EQ(SoldierAlarm(s, 1), "");
  const double side = Var(s, HeadDir).Real();
  HeroAt(100, side == kUp ? 60 : side == kDown ? 140 : 100);
  if (side == kLeft) HeroAt(60, 100);
  if (side == kRight) HeroAt(140, 100);
  ASSERT_EQ(SoldierAlarm(s, 0), "");
  EXPECT_EQ(Var(s, State).Real(), 4);
  EXPECT_EQ(Var(s, Speed).Real(), 1);
  EXPECT_GE(Var(s, alarm)[1].Real(), 60);
  EXPECT_LE(Var(s, alarm)[1].Real(), 120);
}

TEST_F(SimpleSoldier, TheHeroAheadOfItsHeadAlertsItAndItRunsHalfASecondLater) {
  // The body walks down, the head looks left at the hero: the head's view counts.
  HeroAt(60, 100);
  CInstance* s = Patrolling(100, 100, kDown);
  Var(s, HeadDir) = kLeft;
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, State).Real(), 9);
  EXPECT_EQ(Var(s, vx).Real(), 0);
  EXPECT_EQ(Var(s, vy).Real(), 0);
  EXPECT_EQ(Var(s, alarm)[2].Real(), 30);
  EXPECT_EQ(Var(s, alarm)[1].Real(), -1);
  // Alerted, its own Step does nothing; the alarm sends it running where the head looks.
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, State).Real(), 9);
  ASSERT_EQ(SoldierAlarm(s, 2), "");
  EXPECT_EQ(Var(s, State).Real(), 4);
  EXPECT_EQ(Var(s, Dir).Real(), kLeft);
  EXPECT_EQ(Var(s, vx).Real(), -1);
}

TEST_F(SimpleSoldier, AWallAheadTurnsTheWalkOrTheRunAway) {
  HeroAt(400, 400);
  for (int state : {3, 4}) {
    SCOPED_TRACE(state);
    CInstance* s = Patrolling(100, 100, kLeft);
    if (state == 4) {
      ASSERT_EQ(CallAs(s, "Enemy_UpdateState", {4}), "");
    }
    CInstance* wall = Wall(80, 60, 8, 80);  // a few pixels left of its box
    Room_ApplyActivationChanges(room_.get());
    bool met = false;
    for (int n = 0; n < 30 && !met; ++n) {
      ASSERT_EQ(SoldierStep(s), "");
      met = Var(s, WallCollide_X).Truthy();
    }
    ASSERT_TRUE(met);
    EXPECT_NE(Var(s, Dir).Real(), kLeft);
    EXPECT_EQ(Var(s, State).Real(), state);
    CallScript("instance_destroy", {double(wall->id)});
    Room_ApplyActivationChanges(room_.get());
  }
}

TEST_F(SimpleSoldier, HeldStatesAndThePauseHoldItsAlarmsAndItsOwnStep) {
  HeroAt(60, 100);  // in sight to the left
  struct Case {
    bool paused;
    int state;
  } cases[] = {{true, 3}, {false, 11}, {false, 13}, {false, 15}, {false, 16}, {false, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    CInstance* s = Patrolling(100, 100, kLeft);
    Var(s, State) = c.state;
    Var(s, StunCounter) = 100;
    Var(s, PushbackTime) = 100;
    Var(s, alarm)[1] = 50;
    Glob(Paused) = c.paused;
    ASSERT_EQ(SoldierStep(s), "");
    Glob(Paused) = false;
    EXPECT_EQ(Var(s, State).Real(), c.state) << "no sight test";
    EXPECT_EQ(Var(s, image_speed).Real(), 0);
    EXPECT_EQ(Var(s, alarm)[1].Real(), 51) << "the alarm is held";
  }
  // Free again, the animation runs at its state's speed.
  CInstance* s = Patrolling(100, 140, kRight);
  Var(s, image_speed) = 0;
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, image_speed).Real(), Var(s, LastImageSpeed).Real());
  EXPECT_EQ(Var(s, LastImageSpeed).Real(), 0.5);
}

TEST_F(SimpleSoldier, TheEndOfAKnockBackOrAStunSendsItRunningAtTheHeroOrAnywhereWhileHeIsCaped) {
  struct Case {
    const char* ending;
    bool caped;
  } cases[] = {{"knockback", false}, {"stun", false}, {"knockback", true}, {"pushback", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ending) + (c.caped ? " caped" : ""));
    HeroAt(100, 160);  // below it
    Var(hero_, Cape) = c.caped;
    CInstance* s = Patrolling(100, 100, kLeft);
    const std::string ending = c.ending;
    if (ending == "knockback") {
      Var(s, State) = 10;
      Var(s, KnockBackTime) = 1;
    } else if (ending == "stun") {
      Var(s, State) = 13;
      Var(s, StunCounter) = 1;
    } else {
      Var(s, State) = 11;
      Var(s, PushbackTime) = 1;
    }
    ASSERT_EQ(SoldierStep(s), "");
    Var(hero_, Cape) = false;
    if (ending == "pushback") {
      EXPECT_EQ(Var(s, State).Real(), 11) << "the simple soldier does not react to the end of a push-back";
      continue;
    }
    EXPECT_EQ(Var(s, State).Real(), 4);
    EXPECT_EQ(Var(s, Speed).Real(), 1);
    if (!c.caped) {
      EXPECT_EQ(Var(s, Dir).Real(), kDown);
    }
  }
}

class FootSoldier : public test::SoldierWorld {};

TEST_F(FootSoldier, ItStandsHurtsNobodyAndStandsAgainAfterAKnockBack) {
  CInstance* s = Soldier(kFoot, 100, 100);
  EXPECT_EQ(Var(s, State).Real(), 2);
  EXPECT_FALSE(Var(s, CanHurtTavin).Truthy());
  EXPECT_FALSE(Var(s, KnockBackEnabled).Truthy());
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, State).Real(), 2);
  EXPECT_EQ(Var(s, x).Real(), 100);
  Var(s, State) = 10;
  Var(s, KnockBackTime) = 1;
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_TRUE(Var(s, KnockBackDone).Truthy());
  EXPECT_EQ(Var(s, State).Real(), 2);
  EXPECT_EQ(Var(s, vx).Real(), 0);
  EXPECT_EQ(Var(s, vy).Real(), 0);
}

}  // namespace bw::game::soldier_simple_test
