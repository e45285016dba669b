// The effects parent: what every effect is given, its end with its animation, and its light
// freed whatever ends it.

#include <gtest/gtest.h>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "runner/instance/with_iteration.h"

namespace bw::game::o_effects_test {

constexpr int oEffects = 68;

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Map_RoomIndex);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(FloorLevel);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(LastImageSpeed);
BW_VAR(AnimationEndDestroy);

class Effects : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    AddObject(oEffects, "oEffects");
    // The smallest level the light scripts can work on here: one room at index 0 and a one-cell
    // map that points to it. Lights_LastIndex is -1 while no light is taken.
    Value room = Struct();
    Field(room, Lights_Pos) = Zeros(144);
    Field(room, Lights_RGB) = Zeros(144);
    Field(room, Lights_RGBOld) = Zeros(144);
    Field(room, Lights_UnusedIndexes) = Array({});
    Field(room, Lights_LastIndex) = -1;
    Value level = Struct();
    Field(level, Rooms) = Array({room});
    Field(level, Map_RoomIndex) = Array({Array({0})});
    Glob(Level) = level;
  }
  // The order matters. Create copies the image speed into LastImageSpeed, so 0.5 is set before it,
  // and it works out FloorLevel only when the instance does not have one yet.
  CInstance* Effect(bool presetFloor) {
    CInstance* e = Spawn(oEffects, 20, 30);
    e->imageSpeed = 0.5f;
    if (presetFloor) Var(e, FloorLevel) = 1;
    EXPECT_EQ(RunEvent("bws_Object_oEffects_Create_0", e), "");
    return e;
  }
  static double LastIndex() { return Field(Value(Field(Glob(Level), Rooms))[0], Lights_LastIndex).Real(); }
};

TEST_F(Effects, CreateKeepsAGivenFloorLevelAndStartsWithoutALight) {
  CInstance* e = Effect(true);
  EXPECT_EQ(Var(e, FloorLevel).Real(), 1);
  EXPECT_EQ(Var(e, LightIndex).Real(), -1);
  EXPECT_EQ(Var(e, LastImageSpeed).Real(), 0.5);
  EXPECT_TRUE(Var(e, AnimationEndDestroy).Truthy());
}

TEST_F(Effects, TheAnimationEndRemovesOnlyEffectsThatAskForIt) {
  CInstance* looping = Effect(true);
  // Cleared after Create, which sets it to true, just as a looping child has to do it.
  Var(looping, AnimationEndDestroy) = false;
  EXPECT_EQ(RunEvent("bws_Object_oEffects_Other_7", looping), "");
  EXPECT_TRUE(Instance_CountsForWith(looping));
  CInstance* once = Effect(true);
  EXPECT_EQ(RunEvent("bws_Object_oEffects_Other_7", once), "");
  EXPECT_FALSE(Instance_CountsForWith(once));
}

TEST_F(Effects, CleanUpFreesTheEffectsLightAndLeavesTheTableAloneWithoutOne) {
  CInstance* plain = Effect(true);
  // Replaces the room Create worked out, so that Clean Up addresses the room in which the light
  // below is made.
  Var(plain, RoomIndex) = 0;
  // This light takes index 0, but no effect holds it. The plain effect still has LightIndex -1, so
  // its Clean Up must leave the last index at 0.
  CallScript("Lighting_CreateLight", {0, 1, 2, 3, Array({1, 1, 1})});
  EXPECT_EQ(RunEvent("bws_Object_oEffects_CleanUp_0", plain), "");
  EXPECT_EQ(LastIndex(), 0) << "a light it never took stays";
  CInstance* lit = Effect(true);
  Var(lit, RoomIndex) = 0;
  // The second light takes index 1 beside the unowned one at 0. Freeing it brings the last index
  // back from 1 to 0, which shows that the right light went.
  Var(lit, LightIndex) = CallScript("Lighting_CreateLight", {0, 1, 2, 3, Array({1, 1, 1})});
  EXPECT_EQ(LastIndex(), 1);
  EXPECT_EQ(RunEvent("bws_Object_oEffects_CleanUp_0", lit), "");
  EXPECT_EQ(LastIndex(), 0);
  // Clean Up stores what Lighting_DestroyLight returns, so the effect ends up holding no light
  // again.
  EXPECT_EQ(Var(lit, LightIndex).Real(), -1);
}

}  // namespace bw::game::o_effects_test
