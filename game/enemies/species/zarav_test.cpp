// The Zarav in process: its first walk, the decision after a stand by the hero's floor, distance,
// cape, the walls and the bombs in play, the throw and the stand after it, the wind-up that keeps
// facing the hero, and the throw that answers a hit.

#include "tests/fixtures/game/enemies/species/species_events_test.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::zarav_test {

BW_VAR(Size);
BW_VAR(WalkSpeed);
BW_VAR(RunSpeed);
BW_VAR(Speed);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(StopWatch);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

// Object 19 is the one the Zarav's decision counts with `instance_number`, so bombs made by a test
// count towards its limit of five.
constexpr int kZarav = 92, kBomb = 19;

class Zarav : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kZarav, "oEnemy_Zarav", 130, kBox}}; }
  void SetUp() override {
    SpeciesGkWorld::SetUp();
    BoxSprites({191, 192, 193, 194, 195, 196, 197, 198});
  }
};

TEST_F(Zarav, ItStartsWalkingSlowlyInAFreeDirection) {
  CInstance* z = Create(kZarav, 100, 100);
  EXPECT_EQ(Var(z, Size).Real(), 3);
  EXPECT_EQ(Var(z, WalkSpeed).Real(), 0.5);
  EXPECT_EQ(Var(z, RunSpeed).Real(), 1);
  // Create takes 8 from the sprite's width, so the 8 expected here means a sprite 16 wide: 16 - 8
  // = 8.
  EXPECT_EQ(Var(z, InWaterSprW).Real(), 8);
  EXPECT_EQ(Var(z, InWaterSprYOffset).Real(), -4);
  EXPECT_EQ(Var(z, State).Real(), 3);
  // Create writes WalkSpeed but not Speed; the 0.5 arrives through the change to walking, so
  // WalkSpeed has to be set before that call.
  EXPECT_EQ(Var(z, Speed).Real(), 0.5);
  EXPECT_GE(AlarmOf(z, 0), 40);
  EXPECT_LE(AlarmOf(z, 0), 100);
  ASSERT_EQ(Ev(z, "Alarm", 0), "");
  EXPECT_EQ(Var(z, State).Real(), 2);
  EXPECT_EQ(AlarmOf(z, 1), 40);
}

TEST_F(Zarav, TheDecisionAfterAStandDependsOnTheHeroTheWallsAndTheBombs) {
  struct Case {
    const char* what;
    double zx, zy;
    int heroFloor;
    bool cape, wall, bombs;
    // The outcomes are compared as a whole set: 3 walks, 4 runs, 7 winds up. Each row changes one
    // condition of the first. The cape or five bombs only take the throw out of the choice, while
    // distance, floor or a wall rule out the run as well.
    std::set<int> states;
  } cases[] = {
      {"near", 170, 150, 1, false, false, false, {3, 4, 7}},
      {"cape", 170, 150, 1, true, false, false, {3, 4}},
      {"five bombs", 170, 150, 1, false, false, true, {3, 4}},
      {"far", 40, 40, 1, false, false, false, {3}},
      {"other floor", 170, 150, 0, false, false, false, {3}},
      {"by a wall", 170, 150, 1, false, true, false, {3}},
  };
  for (const Case& c : cases) {
    Var(hero_, FloorLevel) = c.heroFloor;
    Var(hero_, Cape) = c.cape;
    CInstance* wall = c.wall ? Wall(150, 120, 8, 60) : nullptr;  // 4 pixels left of its body
    std::vector<CInstance*> bombs;
    // The throw needs fewer than five bombs in play, so five is the lowest count that stops it.
    if (c.bombs)
      for (int i = 0; i < 5; ++i) bombs.push_back(Make(kBomb, 20 + 10 * i, 20));
    std::set<int> seen;
    // With six equal entries in `choose`, walking comes up once in six. Missing it in 120 tries
    // has a chance of (5/6)^120, about 3 in ten billion, so a missing state means a changed rule
    // and not bad luck.
    for (int i = 0; i < 120; ++i) {
      CInstance* z = Create(kZarav, c.zx, c.zy);
      ASSERT_EQ(Ev(z, "Alarm", 1), "") << c.what;
      seen.insert(Var(z, State).Int());
      CallScript("instance_destroy", {z->id});
    }
    EXPECT_EQ(seen, c.states) << c.what;
    if (wall) CallScript("instance_destroy", {wall->id});
    for (CInstance* b : bombs) CallScript("instance_destroy", {b->id});
    Room_ApplyActivationChanges(room_.get());
  }
}

TEST_F(Zarav, TheWindUpFacesTheHeroAndEndsInAThrowUnlessHeTookTheCape) {
  for (bool cape : {false, true}) {
    Var(hero_, Cape) = false;
    CInstance* z = Create(kZarav, 200, 60);  // the hero is below
    CallScriptAs(z, "Enemy_UpdateState", {7});
    EXPECT_EQ(AlarmOf(z, 2), 40);
    // The walk begun by Create must lose its alarm here, or it would end the wind-up early by
    // making the Zarav stand.
    EXPECT_EQ(AlarmOf(z, 0), -1);
    Var(z, Dir) = 1;
    ASSERT_EQ(StepOf(z), "");
    EXPECT_EQ(Var(z, Dir).Real(), 2);
    // The cape goes on only after the wind-up has begun, because alarm 2 looks at it at the moment
    // of the throw.
    Var(hero_, Cape) = cape;
    const int before = Count(kBomb);
    ASSERT_EQ(Ev(z, "Alarm", 2), "");
    EXPECT_EQ(Count(kBomb), before + (cape ? 0 : 1)) << cape;
    EXPECT_EQ(Var(z, State).Real(), 2) << cape;
  }
}

TEST_F(Zarav, AHitAnsweredByAThrowFifteenStepsLaterUnlessItFroze) {
  for (Ending ending : {Ending::KnockBack, Ending::Stun, Ending::PushBack}) {
    CInstance* z = Create(kZarav, 100, 150);
    EndsNextStep(z, ending);
    ASSERT_EQ(StepOf(z), "");
    EXPECT_EQ(Var(z, State).Real(), 7) << int(ending);
    // Entering the attack sets 40; Step then overwrites it with 15, so the order of those two
    // matters.
    EXPECT_EQ(AlarmOf(z, 2), 15) << int(ending);
  }
  CInstance* z = Create(kZarav, 100, 150);
  EndsNextStep(z, Ending::KnockBack);
  // The state ends as 15 and not 7, so Step's check of State after the change leaves alarm 2
  // unset. Without that check a frozen Zarav would still get a throw timer.
  Var(z, StopWatch) = true;  // the knock-back ends in a freeze
  ASSERT_EQ(StepOf(z), "");
  EXPECT_EQ(Var(z, State).Real(), 15);
  EXPECT_EQ(AlarmOf(z, 2), -1);
}

TEST_F(Zarav, ARunAtTheHeroKeepsItsSpeedAfterAWall) {
  CInstance* z = Create(kZarav, 100, 150);  // the hero is to the right
  CallScriptAs(z, "Enemy_UpdateState", {4});
  EXPECT_EQ(Var(z, Dir).Real(), 4);
  EXPECT_EQ(Var(z, Speed).Real(), 1);
  Wall(110, 100, 8, 100);
  // A planted 3 lets the last check tell a fresh timer, at least 40, from the old one.
  Var(z, alarm)[0] = 3;
  for (int s = 0; s < 20 && Var(z, Dir) == 4; ++s) ASSERT_EQ(StepOf(z), "");
  EXPECT_NE(Var(z, Dir).Real(), 4);
  // Step hands the current Speed to `Zarav_UpdateDir`, which is why a run stays at 1 and does not
  // drop to the walking 0.5.
  EXPECT_EQ(Var(z, Speed).Real(), 1);
  EXPECT_GE(AlarmOf(z, 0), 40);  // the new direction starts a new run
}

}  // namespace bw::game::zarav_test
