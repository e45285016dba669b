// The cane beam: its start values, flight with the flickering light at its ground position and a
// tail piece every four steps on its own layer, a pause holding beam and tail, the flash on what it
// strikes (flying on through a pot), and two flashes when an enemy and a wall end it in one step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::cane_beam_test {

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
BW_VAR(Dir);
BW_VAR(TailDelay);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(z);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Lights_Pos);

using test::CalledWith;
using test::FakeCalls;
using test::FakeCallsOf;

constexpr int32_t kPlainEnemy = 100;

class CaneBeam : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    hero_ = Make(asset::oTavin, 200, 200);
    Var(hero_, FloorLevel) = 1;
    Value room = Struct();
    Field(room, Lights_Pos) = Zeros(30);
    Value level = Struct();
    Field(level, Rooms) = Array({room});
    Glob(Level) = level;
    Glob(CurrentRoomIndex) = 0;
  }
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // A Hearts beam fired left as the rod's shot leaves it: 16 left of the hero and 5 higher.
  CInstance* Fire(double kind = 4) {
    CInstance* b = Make(asset::oCaneBeam, 200, 200, "ObjsHigher_Upper");
    for (VariableName* v : {&vx, &vy, &z}) Var(b, *v) = 0;
    Var(b, WallCollided) = false;
    Var(b, HitCrystalSwitch) = false;
    Var(b, RoomIndex) = 0;
    Var(b, LastImageSpeed) = 1;
    Event(b, "bws_Object_oCaneBeam_Create_0", 0, 0);
    Var(b, Index) = kind;
    Var(b, LightIndex) = 3;
    Var(b, Dir) = 3;
    Var(b, x) = 184;
    CallScriptAs(b, "ObjSetY", {195});
    Var(b, vx) = -4;
    return b;
  }
  void Step(CInstance* b) { Event(b, "bws_Object_oCaneBeam_Step_0", 3, 0); }
  std::vector<CInstance*> All(int32_t object) {
    std::vector<CInstance*> found;
    for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Alive(i)) found.push_back(i);
    return found;
  }
  double LayerId(const char* name) { return CallScript("layer_get_id", {name}).Real(); }
  CInstance* hero_ = nullptr;
};

TEST_F(CaneBeam, FliesWithAFlickeringLightAndATailPieceEveryFourSteps) {
  CInstance* b = Fire();
  EXPECT_EQ(Var(b, Speed).Real(), 4);
  EXPECT_EQ(Var(b, TailDelay).Real(), 4);
  EXPECT_EQ(Var(b, alarm)[0].Real(), 4);
  EXPECT_EQ(Var(b, FloorLevel).Real(), 1);
  Step(b);
  EXPECT_EQ(Var(b, x).Real(), 180);
  const auto light = [&](int k) { return Field(Field(Glob(Level), Rooms)[0].Get(), Lights_Pos)[9 + k].Real(); };
  EXPECT_EQ(light(0), 180);
  EXPECT_EQ(light(1), 195);
  EXPECT_GE(light(2), 0.55);
  EXPECT_LE(light(2), 0.63);

  Event(b, "bws_Object_oCaneBeam_Alarm_0", 2, 0);
  EXPECT_EQ(Var(b, alarm)[0].Real(), 4);
  const std::vector<CInstance*> tails = All(asset::oCaneBeamTail);
  ASSERT_EQ(tails.size(), 1u);
  CInstance* tail = tails[0];
  EXPECT_EQ(Var(tail, x).Real(), 180);
  EXPECT_EQ(Var(tail, y).Real(), 195);
  EXPECT_EQ(Var(tail, layer).Real(), Var(b, layer).Real());
  EXPECT_EQ(Var(tail, Index).Real(), 4);
  EXPECT_EQ(Var(tail, FloorLevel).Real(), 1);
  Event(tail, "bws_Object_oCaneBeamTail_Create_0", 0, 0);
  EXPECT_TRUE(CalledWith("Lighting_CreateLight(0, 180, 195, 0.55, [0.8, 0.1, 0.2])"));

  // Paused: beam and tail stand still, the trail timer held.
  Glob(Paused) = true;
  Var(b, alarm)[0] = 2;
  Var(tail, LastImageSpeed) = 1;
  Step(b);
  Event(tail, "bws_Object_oCaneBeamTail_Step_0", 3, 0);
  EXPECT_EQ(Var(b, x).Real(), 180);
  EXPECT_EQ(Var(b, alarm)[0].Real(), 3);
  EXPECT_EQ(Var(b, image_speed).Real(), 0);
  EXPECT_EQ(Var(tail, image_speed).Real(), 0);
  Glob(Paused) = false;
  Event(tail, "bws_Object_oCaneBeamTail_Step_0", 3, 0);
  EXPECT_EQ(Var(tail, image_speed).Real(), 1);
}

TEST_F(CaneBeam, FlashesOnWhatItStrikesAndDiesUnlessItWasAPot) {
  CInstance* b = Fire();
  CInstance* pot = Make(asset::oPot, 170, 188);
  Var(pot, FloorLevel) = 1;
  Var(pot, State) = 0;
  Var(pot, Hidden) = false;
  Var(pot, DestroyedByProjectile) = true;
  Var(pot, visible) = true;
  Step(b);
  EXPECT_EQ(Var(pot, State).Real(), 5);
  EXPECT_TRUE(Alive(b));
  std::vector<CInstance*> flashes = All(asset::oCaneBeamHit);
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_EQ(Var(flashes[0], x).Real(), 170);
  EXPECT_EQ(Var(flashes[0], y).Real(), 188);
  EXPECT_EQ(Var(flashes[0], layer).Real(), LayerId("Objs_Upper"));
  EXPECT_EQ(Var(flashes[0], Index).Real(), 4);
  Var(pot, x) = -1000;

  // An enemy struck in the step a wall stops the beam: a flash on each.
  CInstance* enemy = Make(kPlainEnemy, 168, 188);
  Var(enemy, FloorLevel) = 1;
  Var(enemy, State) = 1;
  Var(enemy, Energy) = 4;
  Var(b, WallCollided) = true;
  Step(b);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 1);
  // The cane beams' class, with the rod kind as the weapon index.
  bool classAndKind = false;
  for (const std::string& c : test::FakeCalls())
    if (c.rfind("Enemy_TavinWeaponHit(10, 4, ", 0) == 0) classAndKind = true;
  EXPECT_TRUE(classAndKind);
  EXPECT_FALSE(Alive(b));
  flashes = All(asset::oCaneBeamHit);
  ASSERT_EQ(flashes.size(), 3u);
  EXPECT_EQ(Var(flashes[1], x).Real() + Var(flashes[2], x).Real(), 168 + 176);
}

}  // namespace bw::game::cane_beam_test
