// The Goriya in process: its first values, the drift away from or towards the hero, the shooting
// pose of kind 1 and its timers, the turn after a knock-back or stun by kind, the walk timer, the
// hold rule.

#include "tests/fixtures/game/enemies/species/species_events_test.h"

namespace bw::game::goriya_test {

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Speed);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(OpenMouth);
BW_VAR(CanShoot);
BW_VAR(SightDist);
BW_VAR(SightOffset);
BW_VAR(SaveVariables);
BW_BUILTIN_VAR(image_speed);

constexpr int kGoriya = 87, kShot = 83;

class Goriya : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kGoriya, "oEnemy_Goriya", 130, kBox}}; }
  void SetUp() override {
    SpeciesGkWorld::SetUp();
    BoxSprites({176, 177, 180, 181, 182});
    AddLayer("ObjsHigher_Lower");
  }
  // A Goriya of the kind at (x, y), walking in `dir`, mouth shut.
  CInstance* Walker(int type, double px, double py, int dir) {
    CInstance* g = Create(kGoriya, px, py);
    Var(g, Type) = type;
    CallScriptAs(g, "Enemy_UpdateState", {3});
    CallScriptAs(g, "Goriya_UpdateDir", {dir});
    return g;
  }
};

TEST_F(Goriya, ItStartsStandingOrWalkingOfEitherKindWithItsSightStrip) {
  std::set<int> types, states;
  for (int i = 0; i < 60; ++i) {
    CInstance* g = Create(kGoriya, 40, 40);
    types.insert(Var(g, Type).Int());
    states.insert(Var(g, State).Int());
    EXPECT_EQ(Var(g, Size).Real(), 3);
    EXPECT_EQ(Var(g, Speed).Real(), 1);
    EXPECT_TRUE(Var(g, CanShoot).Truthy());
    EXPECT_FALSE(Var(g, OpenMouth).Truthy());
    EXPECT_EQ(Var(g, SightDist).Real(), 196);
    EXPECT_EQ(Var(g, SightOffset).Real(), 2);
    EXPECT_EQ(CallScript("array_length", {Var(g, SaveVariables).Get()}).Real(), 1);
    const double walkTimer = AlarmOf(g, 3);
    if (Var(g, State) == 2) {
      EXPECT_GE(walkTimer, 60);
      EXPECT_LE(walkTimer, 100);
    } else {
      EXPECT_GE(walkTimer, 30);
      EXPECT_LE(walkTimer, 120);
    }
  }
  EXPECT_EQ(types, (std::set<int>{0, 1}));
  EXPECT_EQ(states, (std::set<int>{2, 3}));
}

TEST_F(Goriya, ItDriftsAwayFromOrTowardsTheHeroUnlessHeIsHiddenOrFalling) {
  // The hero is straight to the right; the walk is up, so only the drift moves it sideways.
  struct Case {
    int type;
    bool cape;
    int heroState;
    double vx;
  } cases[] = {{0, false, 0, -0.25}, {1, false, 0, 0.25}, {0, true, 0, 0}, {1, false, 22, 0}};
  for (const Case& c : cases) {
    CInstance* g = Walker(c.type, 100, 150, 1);
    Var(hero_, Cape) = c.cape;
    Var(hero_, State) = c.heroState;
    ASSERT_EQ(StepOf(g), "");
    SCOPED_TRACE(testing::Message() << c.type << c.cape << c.heroState);
    EXPECT_NEAR(Var(g, vx).Real(), c.vx, 0.01);  // aimed from where the step left it
    EXPECT_NEAR(Var(g, vy).Real(), -1, 0.01);
    EXPECT_EQ(Var(g, State).Real(), 3);
  }
}

TEST_F(Goriya, KindOneSeeingTheHeroStandsAndShootsOnItsTimers) {
  struct Case {
    int type;
    bool openMouth, canShoot, cape;
    bool poses;
  } cases[] = {{1, false, true, false, true},  {0, false, true, false, false}, {1, true, true, false, false},
               {1, false, false, false, false}, {1, false, true, true, false}};
  for (const Case& c : cases) {
    CInstance* g = Walker(c.type, 100, 150, 4);  // facing the hero, on his line
    Var(g, OpenMouth) = c.openMouth;
    Var(g, CanShoot) = c.canShoot;
    Var(hero_, Cape) = c.cape;
    Var(g, alarm)[1] = -1;
    ASSERT_EQ(StepOf(g), "");
    SCOPED_TRACE(testing::Message() << c.type << c.openMouth << c.canShoot << c.cape);
    EXPECT_EQ(Var(g, State).Real(), c.poses ? 2 : 3);
    if (c.poses) {
      EXPECT_TRUE(Var(g, OpenMouth).Truthy());
      EXPECT_EQ(AlarmOf(g, 0), 30);
      EXPECT_EQ(AlarmOf(g, 1), 20);
      EXPECT_EQ(AlarmOf(g, 3), -1);
    } else {
      EXPECT_EQ(AlarmOf(g, 1), -1);
    }
  }
  // The pose also starts from a stand; then the shot, the cool-down and the walk.
  Var(hero_, Cape) = false;
  CInstance* g = Walker(1, 100, 150, 4);
  CallScriptAs(g, "Enemy_UpdateState", {2});
  ASSERT_EQ(StepOf(g), "");
  EXPECT_TRUE(Var(g, OpenMouth).Truthy());
  const int before = Count(kShot);
  ASSERT_EQ(Ev(g, "Alarm", 1), "");
  EXPECT_EQ(Count(kShot), before + 1);
  EXPECT_FALSE(Var(g, CanShoot).Truthy());
  EXPECT_EQ(AlarmOf(g, 2), 45);
  ASSERT_EQ(Ev(g, "Alarm", 0), "");
  EXPECT_FALSE(Var(g, OpenMouth).Truthy());
  ASSERT_EQ(Ev(g, "Alarm", 2), "");
  EXPECT_TRUE(Var(g, CanShoot).Truthy());
  EXPECT_EQ(Var(g, State).Real(), 3);
}

TEST_F(Goriya, AfterAKnockBackOrStunKindZeroWalksAwayAndKindOneTurnsToShoot) {
  for (Ending ending : {Ending::KnockBack, Ending::Stun}) {
    for (int type : {0, 1}) {
      CInstance* g = Walker(type, 100, 150, 1);  // the hero is to the right
      Var(g, CanShoot) = false;                  // hit during its cool-down
      EndsNextStep(g, ending);
      ASSERT_EQ(StepOf(g), "");
      SCOPED_TRACE(testing::Message() << int(ending) << "/" << type);
      if (type == 0) {
        EXPECT_EQ(Var(g, State).Real(), 3);
        EXPECT_EQ(Var(g, Dir).Real(), 3);
      } else {
        EXPECT_EQ(Var(g, State).Real(), 2);
        EXPECT_EQ(Var(g, Dir).Real(), 4);
        EXPECT_TRUE(Var(g, OpenMouth).Truthy());
        EXPECT_EQ(AlarmOf(g, 0), -1);
        EXPECT_EQ(AlarmOf(g, 1), 10);
        EXPECT_EQ(AlarmOf(g, 3), -1);
      }
    }
  }
}

TEST_F(Goriya, TheWalkTimerFromAStandAlwaysWalksAndWhilePausedNothingRunsDown) {
  for (int i = 0; i < 20; ++i) {
    CInstance* g = Walker(0, 60, 60, 2);
    CallScriptAs(g, "Enemy_UpdateState", {2});
    ASSERT_EQ(Ev(g, "Alarm", 3), "");
    EXPECT_EQ(Var(g, State).Real(), 3);
  }
  CInstance* g = Walker(1, 100, 150, 4);
  Glob(Paused) = true;
  Var(g, alarm)[3] = 9;
  ASSERT_EQ(StepOf(g), "");
  EXPECT_EQ(AlarmOf(g, 3), 10);
  EXPECT_EQ(Var(g, State).Real(), 3);  // no pose while paused
  EXPECT_EQ(Var(g, image_speed).Real(), 0);
}

}  // namespace bw::game::goriya_test
