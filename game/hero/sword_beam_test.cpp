// The sword beam: its launch by facing with the arc that shows it, the four steps before it may
// hit, flying on through pots and dying on an enemy or a wall, a pause; the arc's turning sense,
// frame positions, colours and light, and the flash it leaves.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::sword_beam_test {

// Runs the beam's events by hand, one at a time, and looks at the beam, its arc and the room's
// light arrays after each. No engine loop counts alarms down here, so a test that needs collision
// open runs the alarm event itself. Launch runs both Create events in the order the game needs,
// the beam's first and then the arc's. Things that would come from the parent object or from a
// wall are written straight into variables.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_VAR(Facing);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(Hidden);
BW_VAR(DestroyedByProjectile);
BW_VAR(HitCrystalSwitch);
BW_VAR(WallCollided);
BW_VAR(RoomIndex);
BW_VAR(Speed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(z);
BW_VAR(AllowCollision);
BW_VAR(BeamEffectInst);
BW_VAR(RotAngle);
BW_VAR(RotDir);
BW_VAR(BeamPosX);
BW_VAR(BeamPosY);
BW_VAR(BeamColor);
BW_VAR(BeamSprite);
BW_VAR(BeamSound);
BW_VAR(LightIndex);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);

using test::FakeCallsOf;

constexpr int32_t kPlainEnemy = 100, kPot = 255;

// Holds the hero and a level of one room, whose light arrays are there for the lighting calls to
// write into.
class SwordBeam : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    hero_ = Make(asset::oTavin, 200, 200);
    Var(hero_, FloorLevel) = 1;
    Var(hero_, Facing) = 4;
    Value room = Struct();
    Field(room, Lights_Pos) = Zeros(30);
    Field(room, Lights_RGB) = Zeros(30);
    Field(room, Lights_RGBOld) = Zeros(30);
    Value level = Struct();
    Field(level, Rooms) = Array({room});
    Glob(Level) = level;
  }
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    // The event context names the event being run and is put back to -1 afterwards, so later
    // script calls do not run inside it. An error reported by the event fails the test.
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // A beam as the hero's swing launches it, its parent's start values given, and its arc.
  CInstance* Launch(double facing) {
    // Set before the beam's Create, which reads the facing from the hero, as does the arc's.
    Var(hero_, Facing) = facing;
    CInstance* b = Make(asset::oSwordBeam, 200, 200, "ObjsHigher_Upper");
    Var(b, FloorLevel) = 1;
    Var(b, RoomIndex) = 0;
    Var(b, vx) = 0;
    Var(b, vy) = 0;
    Var(b, z) = 0;
    Var(b, WallCollided) = false;
    Var(b, HitCrystalSwitch) = false;
    Var(b, Index) = 0;
    Event(b, "bws_Object_oSwordBeam_Create_0", 0, 0);
    CInstance* effect = Inst(Var(b, BeamEffectInst));
    EXPECT_NE(effect, nullptr);
    // The arc takes its speed and room from the beam, so its Create can run only after the beam's
    // has made it.
    if (effect != nullptr) Event(effect, "bws_Object_oSwordBeam_Effect_Create_0", 0, 0);
    return b;
  }
  void Step(CInstance* b) { Event(b, "bws_Object_oSwordBeam_Step_0", 3, 0); }
  // Reads one number from a light array of room 0. A light takes three in a row, so light 2 begins
  // at 6.
  static VariableRef Light(VariableName& array, int32_t i) {
    return Field(Field(Glob(Level), Rooms)[0].Get(), array)[i];
  }
  CInstance* hero_ = nullptr;
};

TEST_F(SwordBeam, IsLaunchedAlongTheFacingWithItsArcTurningItsWay) {
  const struct {
    // Facing 4 is the only row with direction -1. It starts at 90 as facing 3 does, and the two
    // turn opposite ways from there.
    double facing, vx, vy, angle, dir;
  } cases[] = {{1, 0, -4.5, 0, 1}, {2, 0, 4.5, 180, 1}, {3, -4.5, 0, 90, 1}, {4, 4.5, 0, 90, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facing);
    CInstance* b = Launch(c.facing);
    EXPECT_EQ(Var(b, x).Real(), 200);
    EXPECT_EQ(Var(b, y_base).Real(), 194);
    EXPECT_EQ(Var(b, vx).Real(), c.vx);
    EXPECT_EQ(Var(b, vy).Real(), c.vy);
    EXPECT_FALSE(Value(Var(b, AllowCollision)).Truthy());
    EXPECT_EQ(Var(b, alarm)[0].Real(), 4);
    CInstance* e = Inst(Var(b, BeamEffectInst));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Var(e, y).Real(), 194);
    EXPECT_EQ(Var(e, Speed).Real(), 4.5);
    EXPECT_EQ(Var(e, FloorLevel).Real(), 1);
    EXPECT_EQ(Var(e, vx).Real(), c.vx);
    EXPECT_EQ(Var(e, vy).Real(), c.vy);
    EXPECT_EQ(Var(e, RotAngle).Real(), c.angle);
    EXPECT_EQ(Var(e, RotDir).Real(), c.dir);
    EXPECT_EQ(Var(e, alarm)[0].Real(), 1);
    EXPECT_EQ(Var(e, alarm)[1].Real(), 8);
    EXPECT_EQ(Var(e, BeamSound).Real(), -4);
    // Runs the Destroy event alone, which must take the arc along; the beam itself is removed two
    // lines below, before the next facing.
    Event(b, "bws_Object_oSwordBeam_Destroy_0", 1, 0);
    EXPECT_FALSE(Alive(e));
    CallScript("instance_destroy", {Id(b)});
  }
}

TEST_F(SwordBeam, HitsOnlyAfterFourStepsFliesThroughPotsAndDiesOnAnEnemy) {
  CInstance* b = Launch(4);  // along y 194
  // Lies in the beam's path from the first step, so that it is the closed collision, not distance,
  // that spares it.
  CInstance* enemy = Make(kPlainEnemy, 205, 186);
  Var(enemy, FloorLevel) = 1;
  Var(enemy, State) = 1;
  Var(enemy, Energy) = 4;
  Step(b);
  EXPECT_EQ(Var(b, x).Real(), 204.5);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 0);
  EXPECT_TRUE(Alive(b));
  // Moved far off rather than destroyed, because the same enemy is used again for the last hit.
  Var(enemy, x) = -1000;

  CInstance* pot = Make(kPot, 205, 186);
  Var(pot, FloorLevel) = 1;
  Var(pot, State) = 0;
  Var(pot, Hidden) = false;
  Var(pot, DestroyedByProjectile) = true;
  Var(pot, visible) = true;
  // Stands for the four steps passing.
  Event(b, "bws_Object_oSwordBeam_Alarm_0", 2, 0);
  Step(b);
  // The pot has reacted to the hit, yet the beam must live on.
  EXPECT_EQ(Var(pot, State).Real(), 5);
  EXPECT_TRUE(Alive(b));
  Var(pot, x) = -1000;

  // Back in the path: the third step takes the beam from 209 to 213.5.
  Var(enemy, x) = 210;
  Step(b);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 1);
  EXPECT_FALSE(Alive(b));
}

TEST_F(SwordBeam, StandsStillInAPauseAndDiesTwoStepsIntoAWall) {
  CInstance* b = Launch(1);
  Glob(Paused) = true;
  Step(b);
  // The paused step moved nothing; the next one gives 194 - 4.5 = 189.5.
  EXPECT_EQ(Var(b, y_base).Real(), 194);
  Glob(Paused) = false;
  Step(b);
  EXPECT_EQ(Var(b, y_base).Real(), 189.5);
  // Set by hand, as the test places no wall. The beam has to die in the same step that sees it.
  Var(b, WallCollided) = true;
  Step(b);
  EXPECT_FALSE(Alive(b));
}

TEST_F(SwordBeam, TheArcSpinsItsFourFramesChangesColourAndCarriesItsLight) {
  CInstance* b = Launch(4);
  CInstance* e = Inst(Var(b, BeamEffectInst));
  ASSERT_NE(e, nullptr);
  // A known index, so the numbers to look at in the light arrays are known as well.
  Var(e, LightIndex) = 2;
  Event(e, "bws_Object_oSwordBeam_Effect_Step_0", 3, 0);
  EXPECT_EQ(Var(e, x).Real(), 204.5);
  EXPECT_EQ(Var(e, RotAngle).Real(), 45);  // clockwise from 90
  for (int i = 0; i < 4; ++i) {
    const double a = (45 + 15 * i) * M_PI / 180;
    // One step on from 200 the centre is at 204.5, and the frames stand at 45, 60, 75 and 90
    // degrees. The sine is subtracted because y grows downwards.
    EXPECT_NEAR(Var(e, BeamPosX)[i].Real(), 204.5 + 16 * std::cos(a), 1e-3);
    EXPECT_NEAR(Var(e, BeamPosY)[i].Real(), 194 - 16 * std::sin(a), 1e-3);
  }
  EXPECT_NEAR(Light(Lights_Pos, 6).Real(), Var(e, BeamPosX)[0].Real(), 1e-9);
  EXPECT_EQ(Light(Lights_RGB, 6).Real(), 0.7);
  // Two more turns of 45 go from 45 to 0 and then to -45, which wraps to 315.
  Event(e, "bws_Object_oSwordBeam_Effect_Step_0", 3, 0);
  Event(e, "bws_Object_oSwordBeam_Effect_Step_0", 3, 0);
  EXPECT_EQ(Var(e, RotAngle).Real(), 315);  // wrapped below 0

  Event(e, "bws_Object_oSwordBeam_Effect_Alarm_1", 2, 1);
  EXPECT_TRUE(Value(Var(e, BeamColor)).Truthy());
  EXPECT_EQ(Var(e, BeamSprite).Real(), 740);
  EXPECT_EQ(Var(e, alarm)[1].Real(), 8);
  // The light takes its new colour in a Step, not in the alarm, so one is needed before red reads
  // 0.2. It also turns the arc on to 270, the angle the pause must keep.
  Event(e, "bws_Object_oSwordBeam_Effect_Step_0", 3, 0);
  EXPECT_EQ(Light(Lights_RGB, 6).Real(), 0.2);

  // A pause holds its alarms and its spin.
  Glob(Paused) = true;
  Var(e, alarm)[1] = 5;
  Event(e, "bws_Object_oSwordBeam_Effect_Step_0", 3, 0);
  // Raised from 5 to 6 to make up for a countdown that the test does not run.
  EXPECT_EQ(Var(e, alarm)[1].Real(), 6);
  EXPECT_EQ(Var(e, RotAngle).Real(), 270);
  Glob(Paused) = false;

  Event(e, "bws_Object_oSwordBeam_Effect_Destroy_0", 1, 0);
  int flashes = 0;
  // The flash is kept in no variable, so the room's active instances are walked to find it.
  // Counting them also catches a second one.
  for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
    if (i->objectIndex == asset::oSwordBeamHit && Alive(i)) {
      ++flashes;
      EXPECT_EQ(Var(i, x).Real(), Var(e, x).Real());
      EXPECT_EQ(Var(i, FloorLevel).Real(), 1);
    }
  EXPECT_EQ(flashes, 1);
}

}  // namespace bw::game::sword_beam_test
