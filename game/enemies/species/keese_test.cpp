// The Keese in process: the Keese or Chasupa by level, the take-off when the hero comes near (not
// under the cape, not in the 60 steps after a landing), the arcs at its flying height, the turn
// back at the room's edge, the glide down and landing, the hole it will not rest on, and the
// flight it takes up again after a knock-back or stun.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_events_test.h"

namespace bw::game::keese_test {

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Attack);
BW_VAR(IgnoreWalls);
BW_VAR(ContainInRoom);
BW_VAR(Speed);
BW_VAR(AngleDir);
BW_VAR(MaxZ);
BW_VAR(Land);
BW_VAR(CanFly);
BW_VAR(Dir);
BW_VAR(z);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(IsHole);
BW_VAR(TMID_Tiles_Ceiling);
BW_VAR(TMID_Tiles_Highest);
BW_VAR(TMID_Tiles_Higher);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_StairMonumentsDecor);
BW_VAR(TMID_StairMonuments);
BW_VAR(TMID_Decor_Lower);
BW_VAR(TMID_Walls_Lower);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);

constexpr int kKeese = 95;

class Keese : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kKeese, "oEnemy_Keese", 130, kBox}}; }
  void SetUp() override {
    SpeciesGkWorld::SetUp();
    // No scenery anywhere: a landing bat rests on the upper floor.
    const Value empty = CallScript("layer_tilemap_create", {CallScript("layer_create", {94, "Tiles_Scenery"}), 0, 0, 0, 32, 32});
    for (VariableName* map : {&TMID_Tiles_Ceiling, &TMID_Tiles_Highest, &TMID_Tiles_Higher, &TMID_Decor_Upper,
                              &TMID_Walls_Upper, &TMID_StairMonumentsDecor, &TMID_StairMonuments, &TMID_Decor_Lower,
                              &TMID_Walls_Lower})
      Glob(*map) = empty;
  }
  static double Layer(const char* name) { return CallScript("layer_get_id", {name}).Real(); }
  CInstance* Flying(double px, double py) {
    CInstance* k = Create(kKeese, px, py);
    CallScriptAs(k, "Enemy_UpdateState", {3});
    return k;
  }
};

TEST_F(Keese, ItIsAKeeseUpToLevelEightAndAChasupaBelowRestingOnTheFloor) {
  struct Case {
    int level, type;
    double attack;
  } cases[] = {{8, 0, 0.25}, {9, 1, 1.5}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    CInstance* k = Create(kKeese, 40, 40);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Var(k, Size).Real(), 0);
    EXPECT_EQ(Var(k, Type).Real(), c.type);
    EXPECT_EQ(Var(k, Attack).Real(), c.attack);
    EXPECT_TRUE(Var(k, IgnoreWalls).Truthy());
    EXPECT_TRUE(Var(k, ContainInRoom).Truthy());
    EXPECT_EQ(Var(k, Speed).Real(), 1);
    EXPECT_EQ(Var(k, MaxZ).Real(), 20);
    EXPECT_FALSE(Var(k, Land).Truthy());
    EXPECT_TRUE(Var(k, CanFly).Truthy());  // may take off at once
    EXPECT_EQ(Var(k, State).Real(), 2);
    EXPECT_EQ(Var(k, FloorLevel).Real(), 1);
    EXPECT_EQ(Var(k, layer).Real(), Layer("Objs_Upper"));
  }
}

TEST_F(Keese, ItTakesOffWhenTheHeroComesWithin32Pixels) {
  struct Case {
    double px;
    bool cape, canFly, flies;
  } cases[] = {{170, false, true, true}, {120, false, true, false}, {170, true, true, false}, {170, false, false, false}};
  for (const Case& c : cases) {
    Var(hero_, Cape) = c.cape;
    CInstance* k = Create(kKeese, c.px, 150);
    Var(k, CanFly) = c.canFly;
    ASSERT_EQ(StepOf(k), "");
    SCOPED_TRACE(testing::Message() << c.px << c.cape << c.canFly);
    EXPECT_EQ(Var(k, State).Real(), c.flies ? 3 : 2);
    if (!c.flies) continue;
    EXPECT_GE(Var(k, Dir).Real(), -30);  // at the hero, to the right, give or take 30 degrees
    EXPECT_LE(Var(k, Dir).Real(), 30);
    EXPECT_EQ(Var(k, FloorLevel).Real(), 2);
    EXPECT_EQ(Var(k, layer).Real(), Layer("ObjsHighest"));
    EXPECT_GE(AlarmOf(k, 1), 60);
    EXPECT_LE(AlarmOf(k, 1), 120);
    EXPECT_GE(AlarmOf(k, 2), 5);
    EXPECT_LE(AlarmOf(k, 2), 45);
    EXPECT_EQ(std::abs(Var(k, AngleDir).Real()), 1);
  }
}

TEST_F(Keese, InFlightItTurnsThreeDegreesAStepClimbsToItsHeightAndTurnsBackAtTheRoomsEdge) {
  CInstance* k = Flying(100, 100);
  Var(k, Dir) = 1;
  Var(k, AngleDir) = -1;
  Var(k, z) = 19.5;
  ASSERT_EQ(StepOf(k), "");
  EXPECT_EQ(Var(k, Dir).Real(), -2);  // the remainder keeps the sign
  EXPECT_NEAR(Var(k, vx).Real(), std::cos(-2 * M_PI / 180), 1e-4);
  EXPECT_EQ(Var(k, z).Real(), 20);
  ASSERT_EQ(StepOf(k), "");
  EXPECT_EQ(Var(k, z).Real(), 20);  // no higher
  // At the room's edge (16 pixels in) it reverses before it turns.
  CInstance* edge = Flying(17, 100);
  Var(edge, Dir) = 180;
  Var(edge, AngleDir) = 1;
  Var(edge, vx) = -1;
  Var(edge, vy) = 0;
  for (int s = 0; s < 5 && std::abs(Var(edge, Dir).Real() - 180) < 90; ++s) ASSERT_EQ(StepOf(edge), "");
  EXPECT_LT(std::abs(std::fmod(Var(edge, Dir).Real(), 360.0)), 30);
}

TEST_F(Keese, ItGlidesDownAndLandsForSixtyStepsButNotOnAHole) {
  CInstance* k = Flying(100, 100);
  Var(k, Land) = true;
  Var(k, z) = 0.5;
  ASSERT_EQ(StepOf(k), "");
  EXPECT_EQ(Var(k, State).Real(), 2);
  EXPECT_EQ(Var(k, z).Real(), 0);
  EXPECT_FALSE(Var(k, Land).Truthy());
  EXPECT_FALSE(Var(k, CanFly).Truthy());
  EXPECT_EQ(AlarmOf(k, 0), 60);
  EXPECT_EQ(AlarmOf(k, 2), -1);
  EXPECT_EQ(Var(k, FloorLevel).Real(), 1);
  // With the hero beside it, it waits out its 60 steps.
  Var(hero_, x) = 116;
  Var(hero_, y) = 100;
  ASSERT_EQ(StepOf(k), "");
  EXPECT_EQ(Var(k, State).Real(), 2);
  ASSERT_EQ(Ev(k, "Alarm", 0), "");
  ASSERT_EQ(StepOf(k), "");
  EXPECT_EQ(Var(k, State).Real(), 3);
  // Over a hole it takes off again at once.
  CInstance* hole = Wall(40, 40, 16, 16);
  Var(hole, IsHole) = true;
  CInstance* h = Flying(48, 48);
  Var(h, Land) = true;
  Var(h, z) = 0.5;
  ASSERT_EQ(StepOf(h), "");
  EXPECT_EQ(Var(h, State).Real(), 3);
  EXPECT_EQ(Var(h, FloorLevel).Real(), 2);
}

TEST_F(Keese, AfterAKnockBackOrStunItFliesOnStillSinkingIfItWasLanding) {
  for (Ending ending : {Ending::KnockBack, Ending::Stun}) {
    CInstance* k = Flying(100, 100);
    Var(k, Land) = true;
    Var(k, z) = 10;
    EndsNextStep(k, ending);
    ASSERT_EQ(StepOf(k), "");
    EXPECT_EQ(Var(k, State).Real(), 3) << int(ending);
    EXPECT_TRUE(Var(k, Land).Truthy()) << int(ending);
    EXPECT_EQ(Var(k, z).Real(), 9.5) << int(ending);
  }
  CInstance* k = Flying(100, 100);
  Glob(Paused) = true;
  Var(k, z) = 4;
  Var(k, Dir) = 50;
  Var(k, alarm)[2] = 6;
  ASSERT_EQ(StepOf(k), "");
  EXPECT_EQ(Var(k, z).Real(), 4);
  EXPECT_EQ(Var(k, Dir).Real(), 50);
  EXPECT_EQ(AlarmOf(k, 2), 7);
}

}  // namespace bw::game::keese_test
