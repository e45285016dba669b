// The rod beam: its start, its flight with the trail piece every four steps and the flickering
// light, flying on through pots, gone without a burst on an enemy and with one on a wall, a pause
// holding it; the trail and the burst take the kind's light.

#include <gtest/gtest.h>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::rod_beams_test {

// Drives the beam's events by hand in a small combat world and checks positions, alarms, recorded
// calls and the light table. Making an instance here runs no Create, so Fire and the tests call it
// through Event, in the order a real shot would. Alarms don't count down by themselves either,
// which lets a test read exactly what a Step did to them. The beam's light is a fixed slot in the
// room's table, written by the real lighting update.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_speed);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(Hidden);
BW_VAR(DestroyedByProjectile);
BW_VAR(HitCrystalSwitch);
BW_VAR(WallCollided);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(LastImageSpeed);
BW_VAR(Speed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(z);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Lights_Pos);

using test::CalledWith;
using test::FakeCallsOf;

constexpr int32_t kPlainEnemy = 100, kPot = 255;

class RodBeam : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    hero_ = Make(asset::oTavin, 200, 200);
    Var(hero_, FloorLevel) = 1;
    Value room = Struct();
    // Three numbers a light, x, y and radius, so 30 zeros make room for ten lights.
    Field(room, Lights_Pos) = Zeros(30);
    Value level = Struct();
    Field(level, Rooms) = Array({room});
    Glob(Level) = level;
    Glob(CurrentRoomIndex) = 0;
  }
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    // event_inherited looks up the parent's event from this context, so it has to name the event
    // being run. It is cleared afterwards so later script calls don't appear to be inside an
    // event.
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // An Ice beam fired left as the shot leaves it: 16 left of the hero and 5 higher.
  CInstance* Fire(double kind = 1) {
    CInstance* b = Make(asset::oRodBeam, 200, 200, "ObjsHigher_Upper");
    for (VariableName* v : {&vx, &vy, &z}) Var(b, *v) = 0;
    Var(b, WallCollided) = false;
    Var(b, HitCrystalSwitch) = false;
    Var(b, RoomIndex) = 0;
    Var(b, LastImageSpeed) = 1;
    Event(b, "bws_Object_oRodBeam_Create_0", 0, 0);
    Var(b, Index) = kind;
    // The slot is set directly instead of through Rod_SetLightIndex, so the beam itself records no
    // Lighting_CreateLight call that the trail or burst checks could match.
    Var(b, LightIndex) = 3;
    Var(b, x) = 184;
    CallScriptAs(b, "ObjSetY", {195});
    Var(b, vx) = -4;
    return b;
  }
  void Step(CInstance* b) { Event(b, "bws_Object_oRodBeam_Step_0", 3, 0); }
  // Gives null for none and for several alike, so a result that isn't null proves there is exactly
  // one.
  CInstance* Only(int32_t object) {
    CInstance* found = nullptr;
    int n = 0;
    for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Alive(i)) {
        found = i;
        ++n;
      }
    return n == 1 ? found : nullptr;
  }
  CInstance* hero_ = nullptr;
};

TEST_F(RodBeam, FliesLeavingATrailPieceEveryFourStepsWithAFlickeringLight) {
  CInstance* b = Fire();
  EXPECT_EQ(Var(b, Speed).Real(), 4);
  EXPECT_EQ(Var(b, alarm)[0].Real(), 4);
  EXPECT_EQ(Var(b, FloorLevel).Real(), 1);
  Step(b);
  EXPECT_EQ(Var(b, x).Real(), 180);
  // Light 3 starts at 3 * 3 = 9: x at 9, y at 10, radius at 11.
  const auto light = [&](int k) { return Field(Field(Glob(Level), Rooms)[0].Get(), Lights_Pos)[9 + k].Real(); };
  EXPECT_EQ(light(0), 180);
  EXPECT_EQ(light(1), 195);
  EXPECT_GE(light(2), 0.55);
  EXPECT_LE(light(2), 0.63);

  Event(b, "bws_Object_oRodBeam_Alarm_0", 2, 0);
  EXPECT_EQ(Var(b, alarm)[0].Real(), 4);
  CInstance* tail = Only(asset::oRodBeamTail);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(Var(tail, x).Real(), 180);
  EXPECT_EQ(Var(tail, y).Real(), 195);
  EXPECT_EQ(Var(tail, layer).Real(), Var(b, layer).Real());
  EXPECT_EQ(Var(tail, Index).Real(), 1);
  EXPECT_EQ(Var(tail, FloorLevel).Real(), 1);
  Event(tail, "bws_Object_oRodBeamTail_Create_0", 0, 0);
  EXPECT_TRUE(CalledWith("Lighting_CreateLight(0, 180, 195, 0.55, [0.1, 0.3, 0.8])"));

  Glob(Paused) = true;
  // Nothing counts down here, so the pause's raise shows as 2 becoming 3.
  Var(b, alarm)[0] = 2;
  Step(b);
  EXPECT_EQ(Var(b, x).Real(), 180);
  EXPECT_EQ(Var(b, alarm)[0].Real(), 3);
  EXPECT_EQ(Var(b, image_speed).Real(), 0);
}

TEST_F(RodBeam, FliesThroughPotsDiesOnAnEnemyWithoutABurstAndOnAWallWithOne) {
  CInstance* b = Fire();
  CInstance* pot = Make(kPot, 170, 188);
  Var(pot, FloorLevel) = 1;
  Var(pot, State) = 0;
  Var(pot, Hidden) = false;
  Var(pot, DestroyedByProjectile) = true;
  Var(pot, visible) = true;
  Step(b);
  EXPECT_EQ(Var(pot, State).Real(), 5);
  EXPECT_TRUE(Alive(b));
  // Moved far off so the next step can meet only the enemy.
  Var(pot, x) = -1000;

  CInstance* enemy = Make(kPlainEnemy, 168, 188);
  Var(enemy, FloorLevel) = 1;
  Var(enemy, State) = 1;
  Var(enemy, Energy) = 4;
  // The second step takes the beam from 180 to 176, within reach of the enemy at 168.
  Step(b);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 1);
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(Only(asset::oRodFireEffect), nullptr);
  // A hit is tested before the wall, so an enemy left in place could end the next beam without its
  // burst.
  Var(enemy, x) = -1000;

  CInstance* walled = Fire(2);
  // Setting the flag stands for a wall. The Step still moves first, so the burst appears at 184 -
  // 4 = 180.
  Var(walled, WallCollided) = true;
  Step(walled);
  EXPECT_FALSE(Alive(walled));
  CInstance* burst = Only(asset::oRodFireEffect);
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(Var(burst, x).Real(), 180);
  EXPECT_EQ(Var(burst, Index).Real(), 2);
  EXPECT_EQ(Var(burst, layer).Real(), CallScript("layer_get_id", {"ObjsHigher_Upper"}).Real());
  Event(burst, "bws_Object_oRodFireEffect_Create_0", 0, 0);
  EXPECT_TRUE(CalledWith("Lighting_CreateLight(0, 180, 195, 0.55, [0.8, 0.3, 0.1])"));
}

}  // namespace bw::game::rod_beams_test
