// The boomerang: its hand position and throw by facing or held controls, its slowing flight and
// turning point, what turns it (a hit, a wall) and what does not (a pot), the catch, the throw
// lost when the hero is hit first, and a pause.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::boomerang_test {

// The tests run the boomerang's real events by name on instances in a small combat world and read
// the variables back. The controls come from a shared set behind a faked input_check, and the
// hero's image_index decides whether a Step keeps the boomerang in the hand or launches it. Alarms
// do not count down by themselves here, so a test that needs one runs its event.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_VAR(Facing);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(Hidden);
BW_VAR(DestroyedByProjectile);
BW_VAR(HitCrystalSwitch);
BW_VAR(WallCollided);
BW_VAR(Flip);
BW_VAR(Returning);
BW_VAR(Thrown);
BW_VAR(v);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(z);

using test::FakeCallsOf;

// The direction verbs the player holds.
std::set<std::string>& Held() {
  // One set shared by the fake and the tests; SetUp and TearDown empty it so that held controls do
  // not leak into the next test.
  static std::set<std::string> held;
  return held;
}
COMBAT_FAKE(input_check) { Return(Held().count(Arg(0).Text()) > 0); }

constexpr int32_t kBoomerang = 23, kPlainEnemy = 100, kPot = 255;

class Boomerang : public test::CombatWorld {
 protected:
  // State 16 is not the hit state 3, and image_index 0 keeps a new boomerang in the hand until a
  // test raises it.
  void SetUp() override {
    CombatWorld::SetUp();
    Held().clear();
    hero_ = Make(asset::oTavin, 200, 200);
    Var(hero_, FloorLevel) = 1;
    Var(hero_, Facing) = 4;
    Var(hero_, State) = 16;
    Var(hero_, image_index) = 0;
  }
  void TearDown() override {
    Held().clear();
    CombatWorld::TearDown();
  }
  // EXPECT rather than ASSERT matters here: a failed event still reaches the line that resets the
  // event context.
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // Only puts the boomerang in the hand by running Create; it leaves with the first unpaused Step
  // after image_index reaches 1. The variables set beforehand are ones that Create or Step relies
  // on without setting them first.
  CInstance* Throw(double facing) {
    Var(hero_, Facing) = facing;
    CInstance* b = Make(kBoomerang, 200, 200, "ObjsHigher_Upper");
    Var(b, vx) = 0;
    Var(b, vy) = 0;
    Var(b, z) = 0;
    Var(b, WallCollided) = false;
    Var(b, HitCrystalSwitch) = false;
    Var(b, Index) = 0;
    Event(b, "bws_Object_oBoomerang_Create_0", 0, 0);
    return b;
  }
  void Step(CInstance* b) { Event(b, "bws_Object_oBoomerang_Step_0", 3, 0); }
  // Steps until it turns; the steps taken.
  int FlyOut(CInstance* b) {
    // The hero stays on frame 1 afterwards, so a boomerang made later in the same test launches on
    // its first Step. The limit of 100 ends the loop if it never turns.
    Var(hero_, image_index) = 1;
    int steps = 0;
    while (!Value(Var(b, Returning)).Truthy() && steps < 100) {
      Step(b);
      ++steps;
    }
    return steps;
  }
  CInstance* hero_ = nullptr;
};

TEST_F(Boomerang, WaitsInTheHandAndIsThrownTheWayHeldOrFaced) {
  // The diagonal speed 5 + 1.5 split over two axes, about 4.6 each; up is negative y.
  const double d = 6.5 * std::sqrt(0.5);
  const struct {
    double facing;
    std::set<std::string> held;
    double x, yBase;
    bool flip;
    double vx, vy;
  } cases[] = {
      {1, {}, 191, 184, true, 0, -5},           {2, {}, 210, 186, false, 0, 5},
      {3, {}, 207, 185, false, -5, 0},          {4, {}, 193, 185, true, 5, 0},
      {2, {"up", "right"}, 210, 186, false, d, -d}, {3, {"left", "right"}, 207, 185, false, 5, 0},
      {4, {"down"}, 193, 185, true, 0, 5},
  };
  for (const auto& c : cases) {
    // Names the failing case by facing and number of held controls: 32 is facing 3 with two held.
    SCOPED_TRACE(c.facing * 10 + double(c.held.size()));
    Held() = c.held;
    CInstance* b = Throw(c.facing);
    EXPECT_EQ(Var(b, x).Real(), c.x);
    EXPECT_EQ(Var(b, y_base).Real(), c.yBase);
    EXPECT_EQ(Value(Var(b, Flip)).Truthy(), c.flip);
    EXPECT_NEAR(Var(b, vx).Real(), c.vx, 1e-6);
    EXPECT_NEAR(Var(b, vy).Real(), c.vy, 1e-6);
    EXPECT_FALSE(Value(Var(b, Thrown)).Truthy());
    // Removes this case's boomerang so that they do not pile up in the room.
    CallScript("instance_destroy", {Id(b)});
  }
}

TEST_F(Boomerang, FliesOutSlowingAndTurnsWhenItsSpeedChangesSign) {
  CInstance* b = Throw(4);
  Step(b);  // still in the hand
  EXPECT_EQ(Var(b, x).Real(), 193);
  // The launch puts x back to 200, and 40 steps of 4.875, 4.75 and so on down to 0 add 97.5.
  EXPECT_EQ(FlyOut(b), 40);
  EXPECT_DOUBLE_EQ(Var(b, x).Real(), 297.5);
  EXPECT_EQ(Var(b, v).Real(), 0);

  Held() = {"down", "left"};
  CInstance* diagonal = Throw(4);
  // About 4.6 / 0.125 = 36.8, so the sign changes on step 37. The held controls also override
  // facing 4.
  EXPECT_EQ(FlyOut(diagonal), 37);
}

TEST_F(Boomerang, HomesInOnTheHeroWhoCatchesIt) {
  CInstance* b = Throw(4);
  FlyOut(b);
  int steps = 0;
  // The catch shows as alarm 1 being set; the instance lives on until the Alarm event below.
  while (Var(b, alarm)[1].Real() != 1 && steps < 200) {
    Step(b);
    ++steps;
  }
  EXPECT_LT(steps, 200);
  EXPECT_LT(Var(b, x).Real(), 216);
  Event(b, "bws_Object_oBoomerang_Alarm_1", 2, 1);
  EXPECT_FALSE(Alive(b));
}

TEST_F(Boomerang, AHitTurnsItSlowlyAWallWithThreeQuartersOfItsSpeedAPotNot) {
  CInstance* b = Throw(4);
  Var(hero_, image_index) = 1;
  Step(b);  // at x 204.875, y 194
  // In the path and on the boomerang's floor. State 5 afterwards proves the pot was struck
  // although the flight goes on.
  CInstance* pot = Make(kPot, 206, 188);
  Var(pot, FloorLevel) = 1;
  Var(pot, State) = 0;
  Var(pot, Hidden) = false;
  Var(pot, DestroyedByProjectile) = true;
  Var(pot, visible) = true;
  Step(b);
  EXPECT_EQ(Var(pot, State).Real(), 5);
  EXPECT_FALSE(Value(Var(b, Returning)).Truthy());
  // Moved far off so that the next steps cannot strike it again; the enemy below is moved for the
  // same reason, as a hit would end the Step before the wall check.
  Var(pot, x) = -1000;

  CInstance* enemy = Make(kPlainEnemy, 212, 188);
  Var(enemy, FloorLevel) = 1;
  Var(enemy, State) = 1;
  Var(enemy, Energy) = 4;
  Step(b);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 1);
  EXPECT_TRUE(Value(Var(b, Returning)).Truthy());
  EXPECT_EQ(Var(b, v).Real(), 0);
  Var(enemy, x) = -1000;

  CInstance* walled = Throw(4);
  // Back to frame 0, so the next Step leaves it waiting and the wall flag is raised just before
  // the launching Step.
  Var(hero_, image_index) = 0;
  Step(walled);
  Var(walled, WallCollided) = true;
  Var(hero_, image_index) = 1;
  Step(walled);  // launched: 4.875 this step
  EXPECT_TRUE(Value(Var(walled, Returning)).Truthy());
  EXPECT_DOUBLE_EQ(Var(walled, v).Real(), 4.875 * 0.75);
  EXPECT_FALSE(Value(Var(walled, WallCollided)).Truthy());
  int sparks = 0;
  for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
    if (i->objectIndex == asset::oWallHit && Alive(i)) ++sparks;
  EXPECT_EQ(sparks, 1);
}

TEST_F(Boomerang, IsLostWhenTheHeroIsHitBeforeTheThrowAndHoldsForAPause) {
  CInstance* b = Throw(4);
  // On this frame the next unpaused Step would launch it, so an unset Thrown shows that the pause
  // came first.
  Var(hero_, image_index) = 1;
  Glob(Paused) = true;
  Step(b);
  EXPECT_FALSE(Value(Var(b, Thrown)).Truthy());
  EXPECT_EQ(Var(b, image_speed).Real(), 0);
  Glob(Paused) = false;
  // Frame 1 still allows the launch, so this also checks that being hit wins over it.
  Var(hero_, State) = 3;
  Step(b);
  EXPECT_FALSE(Alive(b));
}

}  // namespace bw::game::boomerang_test
