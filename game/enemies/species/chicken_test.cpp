// The chicken in process: its egg by chance and challenge, its hops and rests, the rest that ends
// only for a free and calm chicken, how it faces when carried, by a wall and when running, its
// flight from the hero after a hit or a throw.

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::chicken_test {

using test::EnemyAnswers;

BW_VAR(Egg);
BW_VAR(GoldenEgg);
BW_VAR(SaveVariables);
BW_VAR(CanHurtTavin);
BW_VAR(PickedUp);
BW_VAR(Scared);
BW_VAR(PickupLayer);
BW_VAR(NormalLayer);
BW_VAR(Hops);
BW_VAR(Dir);
BW_VAR(WallCollide_Bounce);
BW_VAR(GravityStatus);
BW_VAR(LastImageSpeed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_speed);

class Chicken : public test::SpeciesAWorld {
 protected:
  static void Land(CInstance* e) {
    Var(e, GravityStatus) = true;
    Var(e, z) = 0.1;
    Var(e, vz) = 0;
  }
};

TEST_F(Chicken, OneInTenCarriesAnEggNoneWithoutFoodAndOnlyAnEggCanBeGolden) {
  struct Case {
    bool draw, noFood, egg, golden;
  } cases[] = {{false, false, false, false}, {true, false, true, true}, {true, true, false, false}};
  for (const Case& c : cases) {
    EnemyAnswers().prob = c.draw;
    Glob(Challenges)[1] = c.noFood;
    CInstance* e = Species(kChicken, 100, 80);
    SCOPED_TRACE(testing::Message() << c.draw << c.noFood);
    EXPECT_EQ(Var(e, Egg).Truthy(), c.egg);
    EXPECT_EQ(Var(e, GoldenEgg).Truthy(), c.golden);
    EXPECT_EQ(Var(e, SaveVariables)[0], Value("Egg"));
    EXPECT_FALSE(Var(e, CanHurtTavin).Truthy());
    EXPECT_EQ(Var(e, PickupLayer), CallScript("layer_get_id", {"ObjsHigher_Upper"}));
    EXPECT_EQ(Var(e, State).Real(), 3);
    EXPECT_GE(Var(e, Hops).Real(), 2);
    EXPECT_LE(Var(e, Hops).Real(), 8);
    CallScriptAs(e, "instance_destroy");
  }
}

TEST_F(Chicken, ItsLastHopLandsInARestThatEndsOnlyForAFreeCalmChicken) {
  CInstance* e = Species(kChicken, 100, 80);
  Var(e, Hops) = 2;
  Land(e);
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, Hops).Real(), 1);
  EXPECT_EQ(Var(e, vz).Real(), 1.5);
  Land(e);
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 2);
  EXPECT_EQ(Var(e, alarm)[0].Real(), 60);
  EXPECT_EQ(Var(e, LastImageSpeed).Real(), 0);
  struct Case {
    bool picked, scared;
    int state;
    bool walks;
  } cases[] = {{false, false, 2, true}, {true, false, 2, false}, {false, true, 2, false}, {false, false, 5, false}};
  for (const Case& c : cases) {
    Var(e, State) = c.state;
    Var(e, PickedUp) = c.picked;
    Var(e, Scared) = c.scared;
    ASSERT_EQ(AlarmOf(e, 0), "");
    EXPECT_EQ(Var(e, State).Real(), c.walks ? 3 : c.state) << c.picked << c.scared << c.state;
  }
}

TEST_F(Chicken, ItFacesWithTheHeroWhileCarriedAndTurnsAtASideWall) {
  CInstance* e = Species(kChicken, 100, 80);
  Var(e, PickedUp) = true;
  Var(e, Dir) = 1;
  struct Case {
    int facing;
    double dir;
  } cases[] = {{3, -1}, {1, -1}, {2, -1}, {4, 1}};
  for (const Case& c : cases) {
    Var(hero_, Facing) = c.facing;
    Var(e, vx) = 0;
    Var(e, vy) = 0;
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, Dir).Real(), c.dir) << c.facing;
    EXPECT_EQ(Var(e, layer), Var(e, PickupLayer).Get());
  }
  Var(e, PickedUp) = false;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, layer), Var(e, NormalLayer).Get());
  // Hopping sideways into a wall it faces the other way.
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {2}), "");
  Var(e, Dir) = 1;
  Var(e, vx) = 0.75;
  Wall(108, 40, 8, 80);
  for (int s = 0; s < 20 && Var(e, Dir) == 1; ++s) ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, Dir).Real(), -1);
}

TEST_F(Chicken, AfterAHitOrAThrowItRunsFromTheHero) {
  for (int held : {10, 13}) {
    CInstance* e = Species(kChicken, 100, 80);
    Var(hero_, x) = 60;
    Var(hero_, y) = 80;
    EndsNextStep(e, held);
    ASSERT_EQ(StepOf(e), "");
    SCOPED_TRACE(held);
    EXPECT_EQ(Var(e, State).Real(), 4);
    EXPECT_TRUE(Var(e, Scared).Truthy());
    EXPECT_FALSE(Var(e, WallCollide_Bounce).Truthy());
    EXPECT_EQ(Var(e, LastImageSpeed).Real(), 1);
    ASSERT_EQ(StepOf(e), "");
    EXPECT_NEAR(Var(e, vx).Real(), 1.25, 0.01);  // away from the hero on its left (it may be in the air)
    EXPECT_EQ(Var(e, Dir).Real(), 1);
    // A scared chicken's rest alarm does nothing.
    ASSERT_EQ(AlarmOf(e, 0), "");
    EXPECT_EQ(Var(e, State).Real(), 4);
    CallScriptAs(e, "instance_destroy");
  }
  // Thrown, it flies from the hero's hands and runs on landing; vx 0 faces right.
  CInstance* e = Species(kChicken, 100, 80);
  Var(hero_, x) = 100;
  Var(hero_, y) = 120;
  Var(hero_, Facing) = 1;
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {5}), "");
  EXPECT_EQ(Var(e, z).Real(), 18);
  EXPECT_EQ(Var(e, vy).Real(), -4);
  Land(e);
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 4);
  Var(hero_, x) = Var(e, x).Real();
  Var(hero_, y) = Var(e, y).Real() - 30;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_NEAR(Var(e, vx).Real(), 0, 1e-3);
  EXPECT_EQ(Var(e, Dir).Real(), 1);
}

}  // namespace bw::game::chicken_test
