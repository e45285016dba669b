// The mace soldier and its ball and chain, in process: the Create defaults by level, guard, chase
// and swing through the state machine, the swing's timing between soldier and ball, what a
// knock-back does to a swing, the ball held with a held soldier, its layers, the anchor at the
// hand, and the ball destroyed with its soldier.

#include "tests/fixtures/game/enemies/species/soldier_test_world.h"

namespace bw::game::soldier_mace_test {

BW_VAR(Dir);
BW_VAR(HeadIndex);
BW_VAR(ColorIndex);
BW_VAR(EnergyIndex);
BW_VAR(Attack);
BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(SpinAllowed);
BW_VAR(SoldierInst);
BW_VAR(FloorLevelStr);
BW_VAR(IdleLayer);
BW_VAR(Spin);
BW_VAR(SpinDist);
BW_VAR(SpinAngle);
BW_VAR(SpinExtend);
BW_VAR(SpinContract);
BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(StopWatch);
BW_VAR(CanHurtTavinWhenSoldierHurt);
BW_VAR(KnockBackTime);
BW_VAR(InWaterSprW);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);

// Steps the ball separately from its soldier, so a test can run either one alone. MaceStep hands
// back the event's error text, and the tests take an empty string as success.
class MaceSoldier : public test::SoldierWorld {
 protected:
  static constexpr int kUp = 1, kDown = 2, kLeft = 3, kRight = 4;
  // The cape is left as it was, so a test that capes the hero has to take it off again itself.
  void HeroAt(double hx, double hy) {
    Var(hero_, x) = hx;
    Var(hero_, y) = hy;
    Var(hero_, FloorLevel) = 1;
  }
  static std::string MaceStep(CInstance* mace) { return RunEvent("bws_Object_oSoldierWeapon_Mace_Step_0", mace); }
};

TEST_F(MaceSoldier, CreateGivesTheLevelsLookAndTiesTheBallToIt) {
  // This instance goes through the enemy parent's Create alone, and its fields then serve as the
  // expected values wherever a case says -1, so no parent number is written into the table.
  CInstance* plain = Make(kMace, 10, 10, "Objs_Upper");
  Var(plain, FloorLevel) = 1;
  ASSERT_EQ(RunEvent("bws_Object_oEnemy_Create_0", plain), "");
  struct Case {
    int level;
    double color, head, energy, attack;  // -1: the parent's
  } cases[] = {{3, 3, 1, 4, 1}, {12, 4, 2, 9, 3.25}, {1, -1, 0, -1, -1}, {7, -1, 0, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    CInstance* s = Soldier(kMace, 100, 100, c.level);
    // A negative expectation is looked up on `plain`: level 7 compares ColorIndex with the
    // parent's, while level 3 compares it with 3. HeadIndex does not pass through here, because
    // levels 1 and 7 expect a definite 0.
    const auto or_parent = [&](double v, VariableName& name) { return v < 0 ? Var(plain, name).Real() : v; };
    EXPECT_EQ(Var(s, ColorIndex).Real(), or_parent(c.color, ColorIndex));
    EXPECT_EQ(Var(s, HeadIndex).Real(), c.head);
    EXPECT_EQ(Var(s, EnergyIndex).Real(), or_parent(c.energy, EnergyIndex));
    EXPECT_EQ(Var(s, Attack).Real(), or_parent(c.attack, Attack));
    EXPECT_EQ(Var(s, Size).Real(), 3);
    EXPECT_EQ(Var(s, State).Real(), 2);
    EXPECT_EQ(Var(s, Speed).Real(), 0);
    CInstance* mace = WeaponOf(s);
    ASSERT_NE(mace, nullptr);
    EXPECT_EQ(mace->objectIndex, kMaceWeapon);
    EXPECT_EQ(Var(mace, SoldierInst).Int(), s->id);
    // A lower depth draws in front, so the ball at its soldier's depth minus 1 covers the body.
    EXPECT_EQ(Var(mace, depth).Real(), Var(s, depth).Real() - 1);
    EXPECT_EQ(std::string(Var(mace, FloorLevelStr).Get().Text()), "Upper");
    EXPECT_EQ(Var(mace, IdleLayer).Real(), CallScript("layer_get_id", {"ObjsHigher_Upper"}).Real());
    EXPECT_TRUE(Var(mace, CanHurtTavinWhenSoldierHurt).Truthy());
    EXPECT_EQ(Var(mace, SpinDist).Real(), 0);
  }
}

TEST_F(MaceSoldier, ItNoticesTheHeroNearChasesHimAndSwingsWhenClose) {
  struct Case {
    double heroX;
    bool caped;
    int after;
  } cases[] = {{160, false, 3}, {240, false, 2}, {160, true, 2}};
  // The soldier stands at x 100, so the cases put the hero 60 pixels away, 140 away, and 60 away
  // with the cape. The first alone moves it from guard (2) to chase (3).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heroX);
    HeroAt(c.heroX, 100);
    Var(hero_, Cape) = c.caped;
    CInstance* s = Soldier(kMace, 100, 100);
    ASSERT_EQ(SoldierStep(s), "");
    EXPECT_EQ(Var(s, State).Real(), c.after);
    if (c.after == 3) {
      EXPECT_EQ(Var(s, Dir).Real(), kRight);
      EXPECT_EQ(Var(s, Speed).Real(), 0.75);
      EXPECT_TRUE(Var(s, SpinAllowed).Truthy());
      EXPECT_EQ(Var(s, alarm)[1].Real(), 20);
    }
    Var(hero_, Cape) = false;
  }
  // Chasing, a hero within 30 pixels starts a swing: 60 steps of wind-up with the ball at 16.
  HeroAt(160, 100);
  CInstance* s = Soldier(kMace, 100, 100);
  ASSERT_EQ(SoldierStep(s), "");
  // The hero comes close only after the step above has started the chase, since the swing is
  // tested from state 3. At x 130 he is 30 pixels from where the soldier was placed.
  HeroAt(130, 100);
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, State).Real(), 7);
  EXPECT_EQ(Var(s, Speed).Real(), 0);
  EXPECT_EQ(Var(s, alarm)[2].Real(), 60);
  EXPECT_FALSE(Var(s, SpinAllowed).Truthy());
  EXPECT_EQ(Var(WeaponOf(s), SpinDist).Real(), 16);
  // Caped, a chasing soldier guards again.
  HeroAt(160, 100);
  CInstance* chaser = Soldier(kMace, 100, 140);
  // The chase is set directly, so that the caped step starts from state 3 and does not depend on
  // the soldier noticing anyone first.
  ASSERT_EQ(CallAs(chaser, "Enemy_UpdateState", {3}), "");
  Var(hero_, Cape) = true;
  ASSERT_EQ(SoldierStep(chaser), "");
  EXPECT_EQ(Var(chaser, State).Real(), 2);
  Var(hero_, Cape) = false;
}

TEST_F(MaceSoldier, ASwingLetsTheChainOutAndInThenTheSoldierDecides) {
  HeroAt(125, 100);
  CInstance* s = Soldier(kMace, 100, 100);
  ASSERT_EQ(CallAs(s, "Enemy_UpdateState", {7}), "");
  CInstance* mace = WeaponOf(s);
  // Alarm 2 ends the wind-up. Firing it by hand skips the 60 steps and leaves SpinDist at its
  // starting 16.
  ASSERT_EQ(SoldierAlarm(s, 2), "");
  EXPECT_TRUE(Var(mace, SpinExtend).Truthy());
  int steps = 0;
  // The chain grows by 1 a step, from 16 to 52, which makes 36 steps. The limit of 100 ends the
  // loop if SpinContract never comes on.
  for (; !Var(mace, SpinContract).Truthy() && steps < 100; ++steps) ASSERT_EQ(MaceStep(mace), "");
  EXPECT_EQ(steps, 36);
  EXPECT_EQ(Var(mace, SpinDist).Real(), 52);
  EXPECT_FALSE(Var(mace, SpinExtend).Truthy());
  EXPECT_EQ(Var(mace, layer).Real(), CallScript("layer_get_id", {"ObjsHighest"}).Real());
  steps = 0;
  // The way in is also 1 a step but runs right down to 0, hence 52 steps and not 36. At the end
  // the ball returns to its idle layer and sets the soldier's alarm 3, which makes the decision
  // tested below.
  for (; Var(mace, SpinContract).Truthy() && steps < 100; ++steps) ASSERT_EQ(MaceStep(mace), "");
  EXPECT_EQ(steps, 52);
  EXPECT_EQ(Var(mace, SpinDist).Real(), 0);
  EXPECT_FALSE(Var(mace, Spin).Truthy());
  EXPECT_EQ(Var(s, alarm)[3].Real(), 24);
  EXPECT_EQ(Var(mace, layer).Real(), Var(mace, IdleLayer).Real());
  // The decision: close again swings again, farther chases, caped guards.
  struct Case {
    double heroX;
    bool caped;
    int next;
  } cases[] = {{125, false, 7}, {200, false, 3}, {125, true, 2}};
  for (const Case& c : cases) {
    HeroAt(c.heroX, 100);
    Var(hero_, Cape) = c.caped;
    // Each case enters the swing afresh, because the decision before it may have left the soldier
    // chasing or on guard.
    ASSERT_EQ(CallAs(s, "Enemy_UpdateState", {7}), "");
    ASSERT_EQ(SoldierAlarm(s, 3), "");
    EXPECT_EQ(Var(s, State).Real(), c.next) << c.heroX;
  }
  Var(hero_, Cape) = false;
}

TEST_F(MaceSoldier, TheEndOfAKnockBackCutsTheWindUpOrLetsTheChainOutAtOnce) {
  HeroAt(125, 100);
  // A wind-up with 50 steps left is cut by 20 to 30. With 21 or 15 left the alarm is stopped at -1
  // and the chain goes out at once. A chain already going out carries on, and a ball that was not
  // spinning gets a full wind-up of 60.
  struct Case {
    double left, spinning, extending;
    double alarmAfter;
    bool extendAfter;
  } cases[] = {{50, 1, 0, 30, false}, {21, 1, 0, -1, true}, {15, 1, 0, -1, true}, {-1, 1, 1, -1, true},
               {0, 0, 0, 60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    CInstance* s = Soldier(kMace, 100, 100);
    CInstance* mace = WeaponOf(s);
    ASSERT_EQ(CallAs(s, "Enemy_UpdateState", {7}), "");
    // These fields are written after the change to state 7, which sets alarm 2 and SpinDist itself
    // and would overwrite them.
    Var(mace, Spin) = c.spinning != 0;
    Var(mace, SpinDist) = c.spinning != 0 ? 20 : 0;
    Var(mace, SpinExtend) = c.extending != 0;
    Var(s, alarm)[2] = c.left;
    // State 10 with one step of KnockBackTime left makes the knock-back end within the next
    // SoldierStep. Writing the state directly keeps the swing values set above.
    Var(s, State) = 10;
    Var(s, KnockBackTime) = 1;
    ASSERT_EQ(SoldierStep(s), "");
    EXPECT_EQ(Var(s, State).Real(), 7);
    EXPECT_EQ(Var(s, alarm)[2].Real(), c.alarmAfter);
    EXPECT_EQ(Var(mace, SpinExtend).Truthy(), c.extendAfter);
  }
}

TEST_F(MaceSoldier, TheBallStandsStillWithAHeldSoldierOrThePauseAndTurnsOtherwise) {
  CInstance* s = Soldier(kMace, 100, 100);
  CInstance* mace = WeaponOf(s);
  Var(mace, SpinAngle) = 340;
  Var(mace, SpinDist) = 30;
  Var(mace, SpinExtend) = true;
  Glob(Paused) = true;
  ASSERT_EQ(MaceStep(mace), "");
  Glob(Paused) = false;
  EXPECT_EQ(Var(mace, SpinAngle).Real(), 340);
  EXPECT_TRUE(Var(mace, CanHurtTavinWhenSoldierHurt).Truthy());
  ASSERT_EQ(MaceStep(mace), "");
  EXPECT_EQ(Var(mace, SpinAngle).Real(), 0) << "340 + 20 wraps to 0";
  EXPECT_EQ(Var(mace, SpinDist).Real(), 31);
  // State 0 stands for the StopWatch case, the only one that sets that flag; the others hold the
  // soldier by state alone. Angle and distance must stay at the 0 and 31 reached above through all
  // four.
  for (int state : {15, 16, 17, 0}) {
    Var(s, State) = state;
    Var(s, StopWatch) = state == 0;
    ASSERT_EQ(MaceStep(mace), "");
    EXPECT_EQ(Var(mace, SpinAngle).Real(), 0) << state;
    EXPECT_EQ(Var(mace, SpinDist).Real(), 31) << state;
    // The pause left this flag on, but a held soldier clears it.
    EXPECT_FALSE(Var(mace, CanHurtTavinWhenSoldierHurt).Truthy()) << "for good";
  }
}

TEST_F(MaceSoldier, TheAnchorFollowsTheHandAndTheBallGoesWithItsSoldier) {
  CInstance* s = Soldier(kMace, 100, 100);
  CInstance* mace = WeaponOf(s);
  // With the soldier at (100, 100) the hand lies at (-10, -14) facing up, (8, -16) facing down and
  // (0, -11) facing either side.
  struct Case {
    int dir;
    double sx, sy;
  } cases[] = {{kUp, 90, 86}, {kDown, 108, 84}, {kLeft, 100, 89}, {kRight, 100, 89}};
  Var(mace, SpinDist) = 10;
  Var(mace, SpinAngle) = 90;  // straight up
  for (const Case& c : cases) {
    Var(s, Dir) = c.dir;
    // The soldier's end step places both anchor and ball; the ball's own step is not run here.
    // Facing up, the anchor is (90, 86) and the ball, 10 pixels above it, is at (90, 76).
    ASSERT_EQ(SoldierEndStep(s), "");
    EXPECT_EQ(Var(mace, StartX).Real(), c.sx) << c.dir;
    EXPECT_EQ(Var(mace, StartY).Real(), c.sy) << c.dir;
    EXPECT_NEAR(Var(mace, x).Real(), c.sx, 1e-6) << c.dir;
    EXPECT_NEAR(Var(mace, y).Real(), c.sy - 10, 1e-6) << c.dir;
  }
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, InWaterSprW).Real(), 20);
  ASSERT_EQ(RunChildEvent(Name(kMace, "Destroy_0").c_str(), s, 1, 0), "");
  EXPECT_FALSE(Alive(mace));
}

}  // namespace bw::game::soldier_mace_test
