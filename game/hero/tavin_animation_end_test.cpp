// The hero's Animation End: the one-shot states end in Standing (a held sword starting its charge,
// the bow firing once, powder pausing the game for a transforming villager), and a fall puts him
// back at his spawn point with a damage of 1 and the hit flashing, unless it was fatal.

#include "tests/fixtures/game/hero/hero_object_test_world.h"

namespace bw::game::tavin_animation_end_test {
namespace {

using namespace hero_test;

BW_VAR(SwordCharge);
BW_VAR(SwordChargeAllowed);
BW_VAR(FloorLevel);
BW_VAR(Invincible);
BW_VAR(TransformInit);
BW_VAR(FallSpawnX);
BW_VAR(FallSpawnY);
BW_VAR(FallSpawnFloorLevel);
BW_VAR(FallSpawnFacing);
BW_VAR(Facing);
BW_VAR(LampDim);
BW_VAR(BounceBack);
BW_BUILTIN_VAR(image_speed);

class AnimationEnd : public HeroWorld {
 protected:
  // The fall branch reads the Amount of item 17 after HealthAdd to tell a fatal fall from another,
  // so the replacement has to change it for real.
  std::vector<CompiledRoutineEntry> Replacements() override { return {{"bws_Script_HealthAdd", &AddHealth, nullptr}}; }
};

TEST_F(AnimationEnd, EndsTheOneShotStates) {
  struct Case {
    const char* what;
    int state;
    std::set<std::string> held;
    bool transforming;
    double stateAfter;
    int swords, arrows;
    double charge;
    bool paused;
  };
  // A held sword verb adds one SwordChargeSpeed to 0, giving 0.02. The transforming villager sets
  // state 0 after the usual 1, so 0 is what remains. State 2 matches no branch, and holding the
  // verb there must start nothing.
  const Case cases[] = {
      {"sword released", 12, {}, false, 1, 0, 0, 0, false},
      {"sword held: the charge starts", 12, {"sword"}, false, 1, 1, 0, 0.02, false},
      {"bow", 15, {}, false, 1, 0, 1, 0, false},
      {"boomerang", 16, {}, false, 1, 0, 0, 0, false},
      {"rod", 18, {}, false, 1, 0, 0, 0, false},
      {"powder", 19, {}, false, 1, 0, 0, 0, false},
      {"powder on a transforming villager", 19, {}, true, 0, 0, 0, 0, true},
      {"spin", 13, {}, false, 1, 0, 0, 0, false},
      {"poke", 14, {}, false, 1, 0, 0, 0, false},
      {"walking goes on", 2, {"sword"}, false, 2, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calls().clear();
    CallArgs().clear();
    // A new hero for each case starts with SwordCharge at 0, so the 0.02 of one case does not
    // reach the next.
    CInstance* hero = MakeHero();
    Var(hero, State) = c.state;
    // Starts true so that the clearing done by states 13 and 14 can be seen.
    Var(hero, Invincible) = true;
    Var(hero, FloorLevel) = 1;
    // The villager is present in every case; with TransformInit false the powder branch passes
    // over it and the game is not paused.
    CInstance* villager = Spawn(oVillager_Treeman, 0, 0, upper_);
    Var(villager, TransformInit) = c.transforming;
    Held() = c.held;
    ASSERT_EQ(RunEvent("bws_Object_oTavin_Other_7", hero), "");
    EXPECT_EQ(Var(hero, State).Real(), c.stateAfter);
    EXPECT_EQ(Count(oSword), c.swords);
    // The sword object takes over the hero's floor, set to 1 above.
    if (c.swords > 0) { EXPECT_EQ(Var(First(oSword), FloorLevel).Real(), 1); }
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Arrow_Create"), c.arrows);
    EXPECT_DOUBLE_EQ(Var(hero, SwordCharge).Real(), c.charge);
    EXPECT_EQ(Value(Glob(Paused)).Truthy(), c.paused);
    if (c.state == 13 || c.state == 14) { EXPECT_FALSE(Var(hero, Invincible).Truthy()); }
    if (c.state == 15) { EXPECT_EQ(Var(hero, image_speed).Real(), 1); }
    // The transforming case leaves the game paused, and the cases after it expect it running.
    Glob(Paused) = false;
    CallScript("instance_destroy", {oSword});
    CallScript("instance_destroy", {oVillager_Treeman});
  }
}

TEST_F(AnimationEnd, AFallPutsHimBackHurtUnlessItWasFatal) {
  struct Case {
    double health, after;
    double state;
    int flashing;
  };
  // From 3 the fall leaves 2, so he stands up and flashes. From 1 it leaves 0, which fails the
  // test for more than 0, so he stays in state 22 without flashing.
  for (const Case& c : {Case{3, 2, 1, 1}, Case{1, 0, 22, 0}}) {
    SCOPED_TRACE(c.health);
    Calls().clear();
    CInstance* hero = MakeHero(50, 60);
    Field(Item(17), Amount) = c.health;
    Var(hero, State) = 22;
    Var(hero, BounceBack) = true;
    Var(hero, FallSpawnX) = 140;
    Var(hero, FallSpawnY) = 150;
    // Floor 0 differs from the 1 he is created with, so both the floor and the LampDim copied from
    // it show a change.
    Var(hero, FallSpawnFloorLevel) = 0;
    Var(hero, FallSpawnFacing) = 3;
    ASSERT_EQ(RunEvent("bws_Object_oTavin_Other_7", hero), "");
    EXPECT_EQ(Var(hero, x).Real(), 140);
    EXPECT_EQ(Var(hero, y).Real(), 150);
    EXPECT_EQ(Var(hero, FloorLevel).Real(), 0);
    EXPECT_EQ(Var(hero, Facing).Real(), 3);
    EXPECT_EQ(Var(hero, LampDim).Real(), 0);
    EXPECT_FALSE(Var(hero, BounceBack).Truthy());
    EXPECT_EQ(Field(Item(17), Amount).Real(), c.after);
    // A fatal fall is the item scripts' to turn into death; he is not stood up.
    EXPECT_EQ(Var(hero, State).Real(), c.state);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "TavinEnableFlashing"), c.flashing);
  }
}

}  // namespace
}  // namespace bw::game::tavin_animation_end_test
