// An ice shard: its start (ground position, upward speed, a direction in steps of 8 degrees, a slow
// speed, one of three pictures), its fall back, and the sparkle where it lands.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::ice_shard_test {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(FloorLevelStr);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(g);
BW_VAR(z);
BW_VAR(y_base);

class IceShard : public test::CombatWorld {
 protected:
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // As the knock-back of a frozen enemy throws it: the enemy's floor and height given.
  CInstance* Throw(double height) {
    CInstance* s = Make(asset::oIceShard, 80, 120, "ObjsHigher_Lower");
    Var(s, FloorLevel) = 0;
    Var(s, z) = height;
    Event(s, "bws_Object_oIceShard_Create_0", 0, 0);
    return s;
  }
};

TEST_F(IceShard, LeapsInAStepOfEightDegreesAtASlowSpeedAsOneOfThreePictures) {
  for (int n = 0; n < 40; ++n) {
    CInstance* s = Throw(2);
    EXPECT_EQ(Var(s, y_base).Real(), 120);
    EXPECT_EQ(Var(s, y).Real(), 118);
    EXPECT_EQ(std::string(Var(s, FloorLevelStr).Get().Text()), "Lower");
    EXPECT_EQ(Var(s, vz).Real(), 3.5);
    EXPECT_EQ(Var(s, g).Real(), -0.2);
    const double svx = Var(s, vx).Real(), svy = Var(s, vy).Real();
    const double speed = std::hypot(svx, svy);
    EXPECT_GE(speed, 0.2 - 1e-9);
    EXPECT_LE(speed, 0.7 + 1e-9);
    const double degrees = std::atan2(-svy, svx) * 180 / M_PI;
    const double steps = degrees / 8;
    EXPECT_NEAR(steps, std::round(steps), 1e-3) << degrees;
    const double sprite = Var(s, sprite_index).Real();
    EXPECT_TRUE(sprite == 406 || sprite == 407 || sprite == 408) << sprite;
    CallScript("instance_destroy", {Id(s)});
  }
}

TEST_F(IceShard, FallsBackAndLeavesASparkleWhereItLands) {
  CInstance* s = Throw(0);
  const double svx = Var(s, vx).Real(), svy = Var(s, vy).Real();
  int steps = 0;
  while (Alive(s) && steps < 100) {
    Event(s, "bws_Object_oIceShard_Step_0", 3, 0);
    ++steps;
  }
  // From the ground it is up for 34 steps, give or take the rounding of the fall.
  EXPECT_GE(steps, 34);
  EXPECT_LE(steps, 35);
  CInstance* sparkle = nullptr;
  for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
    if (i->objectIndex == asset::oSparkle) sparkle = i;
  ASSERT_NE(sparkle, nullptr);
  EXPECT_NEAR(Var(sparkle, x).Real(), 80 + steps * svx, 1e-3);
  EXPECT_NEAR(Var(sparkle, y).Real(), 120 + steps * svy, 1e-3);
  EXPECT_EQ(Var(sparkle, layer).Real(), CallScript("layer_get_id", {"ObjsDoors_Lower"}).Real());
}

}  // namespace bw::game::ice_shard_test
