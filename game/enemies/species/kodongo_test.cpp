// The Kodongo in process: its two strengths by level and its behaviour script, the walk, stand,
// burst and stand it steps through, the bursts of three or four fireballs, the frozen alarms that
// do nothing, the turn to the hero and full burst after a hit, the deep-floor re-aim while it
// breathes, and its water overlay by facing.

#include "tests/fixtures/game/enemies/species/species_events_test.h"

namespace bw::game::kodongo_test {

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(WalkSpeed);
BW_VAR(EnergyIndex);
BW_VAR(Attack);
BW_VAR(Script);
BW_VAR(ScriptPos);
BW_VAR(FireballCount);
BW_VAR(StopWatch);
BW_VAR(Dir);
BW_VAR(Damage);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);

constexpr int kKodongo = 96, kFireball = 82;

// Each test drives a Kodongo by running its alarm and step events directly, so no test has to wait
// out a walk or a pause.
class Kodongo : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kKodongo, "oEnemy_Kodongo", 130, kBox}}; }
  void SetUp() override {
    SpeciesGkWorld::SetUp();
    BoxSprites({205, 206, 207, 208, 209, 210, 211, 212});
    AddLayer("ObjsHigher_Lower");
  }
  // Column 0 of the script grid holds a row's state and column 1 its length in steps.
  static double Cell(CInstance* k, int col, int row) {
    return CallScript("ds_grid_get", {Var(k, Script).Get(), col, row}).Real();
  }
  // Takes the last index of the instance list as the newest fireball, so at least one must exist
  // when this is called.
  static CInstance* LastFireball() {
    const int n = CallScript("instance_number", {kFireball}).Int();
    return Base_InstanceIdMapFind(CallScript("instance_find", {kFireball, n - 1}).Int());
  }
};

TEST_F(Kodongo, ItsStrengthFollowsTheLevelAndItStartsOnTheWalkRowOfItsScript) {
  // Levels 8 and 9 lie on either side of the `> 8` test in the Create event.
  struct Case {
    int level, type;
    double walkSpeed, energyIndex, attack;
  } cases[] = {{8, 0, 1, 4, 1.75}, {9, 1, 1.25, 6, 2.5}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    CInstance* k = Create(kKodongo, 60, 60);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Var(k, Size).Real(), 1);
    EXPECT_EQ(Var(k, Type).Real(), c.type);
    EXPECT_EQ(Var(k, WalkSpeed).Real(), c.walkSpeed);
    EXPECT_EQ(Var(k, EnergyIndex).Real(), c.energyIndex);
    EXPECT_EQ(Var(k, Attack).Real(), c.attack);
    EXPECT_EQ(Var(k, State).Real(), 3);
    // Create sets the position to 0, but entering a state moves it on, so ScriptPos names the row
    // that comes next, not the one being played.
    EXPECT_EQ(Var(k, ScriptPos).Real(), 1);
    const double walk = AlarmOf(k, 0);
    EXPECT_GE(walk, 90);
    EXPECT_LE(walk, 200);
    // The walk row starts out as -1 and gets its drawn length when it is entered, so the expected
    // table takes that cell from the alarm. The burst row keeps its -1, since the burst ends
    // itself.
    const double rows[4][2] = {{3, walk}, {2, 30}, {7, -1}, {2, 30}};
    for (int r = 0; r < 4; ++r)
      for (int col = 0; col < 2; ++col) EXPECT_EQ(Cell(k, col, r), rows[r][col]) << r << "," << col;
  }
}

TEST_F(Kodongo, ItStandsBreathesABurstStandsAndWalksAgain) {
  for (int level : {1, 9}) {
    SetLevel(level);
    CInstance* k = Create(kKodongo, 60, 60);
    const int type = Var(k, Type).Int();
    ASSERT_EQ(Ev(k, "Alarm", 0), "");
    EXPECT_EQ(Var(k, State).Real(), 2);
    EXPECT_EQ(AlarmOf(k, 0), 30);
    // Fireballs from the first level's pass may still be in the world, so shots are counted from
    // here and not from zero.
    const int before = Count(kFireball);
    ASSERT_EQ(Ev(k, "Alarm", 0), "");
    EXPECT_EQ(Var(k, State).Real(), 7);
    EXPECT_EQ(Count(kFireball), before + 1);  // the first one leaves at once
    // That makes 1.5 for type 0 and 2 for type 1.
    EXPECT_EQ(Var(LastFireball(), Damage).Real(), 1.5 + 0.5 * type);
    // Shot 1 left on entering the state, so the loop starts at 2: type 0 fires twice more for
    // three in all, type 1 three times more for four. The state is checked before each shot
    // because the last one ends the burst and moves to row 3 by itself.
    for (int shot = 2; shot <= 3 + type; ++shot) {
      EXPECT_EQ(AlarmOf(k, 1), 16) << shot;
      EXPECT_EQ(Var(k, State).Real(), 7) << shot;
      ASSERT_EQ(Ev(k, "Alarm", 1), "");
    }
    EXPECT_EQ(Count(kFireball), before + 3 + type) << level;
    EXPECT_EQ(Var(k, State).Real(), 2) << level;  // row 3
    EXPECT_EQ(AlarmOf(k, 0), 30);
    ASSERT_EQ(Ev(k, "Alarm", 0), "");
    EXPECT_EQ(Var(k, State).Real(), 3);
    // After row 3 the script wraps to row 0, and entering that walk leaves the position at 1
    // again, just as after creation.
    EXPECT_EQ(Var(k, ScriptPos).Real(), 1);
  }
}

TEST_F(Kodongo, WhileFrozenItsAlarmsRunOutWithoutEffect) {
  CInstance* k = Create(kKodongo, 60, 60);
  // Both alarm handlers look at StopWatch before they act, so the walk entered at creation, its
  // script position and the fireball count must all stay as they were.
  Var(k, StopWatch) = true;
  const int before = Count(kFireball);
  ASSERT_EQ(Ev(k, "Alarm", 0), "");
  ASSERT_EQ(Ev(k, "Alarm", 1), "");
  EXPECT_EQ(Var(k, State).Real(), 3);
  EXPECT_EQ(Var(k, ScriptPos).Real(), 1);
  EXPECT_EQ(Count(kFireball), before);
}

TEST_F(Kodongo, AfterAHitItFacesTheHeroStandsAndThenBreathesAFullBurst) {
  for (Ending ending : {Ending::KnockBack, Ending::Stun, Ending::Shock}) {
    CInstance* k = Create(kKodongo, 100, 150);  // the hero to the right
    // The position and facing start at values the hit must replace. The Step event sets the
    // position to 1, the standing row, and entering that row moves it on to 2; the facing goes
    // from 1 to 4, towards the hero.
    Var(k, ScriptPos) = 3;
    Var(k, Dir) = 1;
    Var(k, alarm)[1] = 7;  // a burst in progress
    EndsNextStep(k, ending);
    ASSERT_EQ(StepOf(k), "");
    SCOPED_TRACE(int(ending));
    EXPECT_EQ(AlarmOf(k, 1), -1);
    EXPECT_EQ(Var(k, State).Real(), 2);
    EXPECT_EQ(Var(k, Dir).Real(), 4);
    EXPECT_EQ(AlarmOf(k, 0), 30);
    EXPECT_EQ(Var(k, ScriptPos).Real(), 2);  // the burst is next
  }
}

TEST_F(Kodongo, TheDeepFloorKindReaimsWhileItBreathesUnlessTheCapeHidesTheHero) {
  SetLevel(9);
  for (bool cape : {false, true}) {
    CInstance* k = Create(kKodongo, 200, 60);  // the hero is below
    // Row 2 is the burst, so the position agrees with the state forced below.
    Var(k, ScriptPos) = 2;
    // The cape is on while the state is entered, so that the entry itself does not turn the
    // Kodongo and Dir is still 3 when the step begins. The case's own cape value is set only
    // afterwards, which leaves any turn to the Step event.
    Var(hero_, Cape) = true;
    Var(k, Dir) = 3;
    CallScriptAs(k, "Enemy_UpdateState", {7});
    Var(hero_, Cape) = cape;
    ASSERT_EQ(StepOf(k), "");
    EXPECT_EQ(Var(k, Dir).Real(), cape ? 3 : 2) << cape;
    // The overlay is worked out after the re-aim in the same step, so it already fits the new
    // facing: 18 and -2 for facing 3, 16 and -3 for facing 2.
    EXPECT_EQ(Var(k, InWaterSprW).Real(), cape ? 18 : 16) << cape;
    EXPECT_EQ(Var(k, InWaterSprYOffset).Real(), cape ? -2 : -3) << cape;
  }
  SetLevel(1);
  CInstance* k = Create(kKodongo, 200, 60);
  Var(k, ScriptPos) = 2;
  Var(k, Dir) = 3;
  CallScriptAs(k, "Enemy_UpdateState", {7});
  ASSERT_EQ(StepOf(k), "");
  EXPECT_EQ(Var(k, Dir).Real(), 3);
}

}  // namespace bw::game::kodongo_test
