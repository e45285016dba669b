// The Gibdo in process: its two strengths by level, the bursts at the hero and the halts between,
// the return to walking after a knock-back or stun, the hold rule and the turn at a wall.

#include "tests/fixtures/game/enemies/species/species_events_test.h"

namespace bw::game::gibdo_test {

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Attack);
BW_VAR(WalkSpeed);
BW_VAR(EnergyIndex);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(LastImageSpeed);
BW_BUILTIN_VAR(image_speed);

constexpr int kGibdo = 86;

class Gibdo : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kGibdo, "oEnemy_Gibdo", 130, kBox}}; }
  void SetUp() override {
    SpeciesGkWorld::SetUp();
    BoxSprites({171, 172, 174, 175});
  }
};

TEST_F(Gibdo, ItsStrengthFollowsTheLevelAndItStartsWalkingAtTheHero) {
  struct Case {
    int level, type;
    double energyIndex, attack, speed;
  } cases[] = {{6, 0, 4, 1.25, 0.75}, {7, 1, 6, 2.25, 1}, {12, 1, 6, 2.25, 1}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    CInstance* g = Create(kGibdo, 100, 150);  // the hero stands to its right
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Var(g, Size).Real(), 3);
    EXPECT_EQ(Var(g, Type).Real(), c.type);
    EXPECT_EQ(Var(g, EnergyIndex).Real(), c.energyIndex);
    EXPECT_EQ(Var(g, Attack).Real(), c.attack);
    EXPECT_EQ(Var(g, State).Real(), 3);
    EXPECT_EQ(Var(g, Dir).Real(), 4);
    EXPECT_EQ(Var(g, vx).Real(), c.speed);
    EXPECT_EQ(Var(g, vy).Real(), 0);
    EXPECT_GE(AlarmOf(g, 0), 60);
    EXPECT_LE(AlarmOf(g, 0), 150);
  }
}

TEST_F(Gibdo, ABurstEndsInAThirtyStepHaltAndTheNextAimsAtTheHeroUnlessTheCapeHidesHim) {
  CInstance* g = Create(kGibdo, 200, 60);  // the hero is below it
  ASSERT_EQ(Ev(g, "Alarm", 0), "");
  EXPECT_EQ(Var(g, vx).Real(), 0);
  EXPECT_EQ(Var(g, vy).Real(), 0);
  EXPECT_EQ(Var(g, LastImageSpeed).Real(), 0);
  EXPECT_EQ(AlarmOf(g, 1), 30);
  EXPECT_EQ(Var(g, State).Real(), 3);
  ASSERT_EQ(Ev(g, "Alarm", 1), "");
  EXPECT_EQ(Var(g, Dir).Real(), 2);
  EXPECT_EQ(Var(g, vy).Real(), 0.75);
  EXPECT_EQ(Var(g, LastImageSpeed).Real(), 1);
  EXPECT_GE(AlarmOf(g, 0), 60);
  EXPECT_LE(AlarmOf(g, 0), 150);
  // Under the cape the direction is drawn at random: over many bursts every one turns up.
  Var(hero_, Cape) = true;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Ev(g, "Alarm", 1), "");
    seen.insert(Var(g, Dir).Int());
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(Gibdo, AKnockBackOrStunThatEndsSetsItWalkingAtTheHeroAPushBackDoesNot) {
  struct Case {
    Ending ending;
    int state;
  } cases[] = {{Ending::KnockBack, 3}, {Ending::Stun, 3}, {Ending::PushBack, 11}};
  for (const Case& c : cases) {
    CInstance* g = Create(kGibdo, 100, 150);
    Var(g, Dir) = 1;
    Var(g, alarm)[0] = -1;
    EndsNextStep(g, c.ending);
    ASSERT_EQ(StepOf(g), "");
    SCOPED_TRACE(int(c.ending));
    EXPECT_EQ(Var(g, State).Real(), c.state);
    if (c.state == 3) {
      EXPECT_EQ(Var(g, Dir).Real(), 4);
      EXPECT_GE(AlarmOf(g, 0), 60);
    } else {
      EXPECT_EQ(Var(g, image_speed).Real(), 0);  // still held in its push-back
    }
  }
}

TEST_F(Gibdo, WhilePausedOrHeldItsAlarmsKeepTheirCounts) {
  CInstance* g = Create(kGibdo, 100, 150);
  for (bool paused : {true, false}) {
    Glob(Paused) = paused;
    Var(g, State) = paused ? 3 : 15;
    Var(g, alarm)[1] = 12;
    ASSERT_EQ(StepOf(g), "");
    EXPECT_EQ(AlarmOf(g, 1), 13) << paused;  // one more, so the runner's count-down leaves 12
    EXPECT_EQ(Var(g, image_speed).Real(), 0);
  }
}

TEST_F(Gibdo, AWallAheadTurnsItWithoutRestartingTheBurst) {
  CInstance* g = Create(kGibdo, 100, 150);  // walking right, at the hero
  Wall(108, 120, 8, 60);
  Var(g, alarm)[0] = 77;
  for (int s = 0; s < 20 && Var(g, Dir) == 4; ++s) ASSERT_EQ(StepOf(g), "");
  EXPECT_NE(Var(g, Dir).Real(), 4);
  EXPECT_EQ(AlarmOf(g, 0), 77);
}

}  // namespace bw::game::gibdo_test
