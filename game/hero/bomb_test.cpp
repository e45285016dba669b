// The bomb's fuse (lit from outside, put out by carrying unless red, held by a pause), its blast in
// the hero's hands or on the floor, and the explosion: its radii by level, the enemies it hits,
// what it leaves alone while the hero is dead, and the curtains and secret doors it opens once.

#include <gtest/gtest.h>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::bomb_test {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(Red);
BW_VAR(BlowUp);
BW_VAR(State);
BW_VAR(DestroyedByExitRoom);
BW_VAR(CheckWallCollide);
BW_VAR(FloorLevelStr);
BW_VAR(ItemHolding);
BW_VAR(MaxDamage);
BW_VAR(Level);
BW_VAR(BlastRadius_Enemies);
BW_VAR(BlastRadius_Doors);
BW_VAR(BlastRadius_Tavin);
BW_VAR(BlastRadius_PickupObjs);
BW_VAR(ExplosionLightInst);
BW_VAR(CollisionList);
BW_VAR(Exploded_Doors);
BW_VAR(Exploded_Curtains);
BW_VAR(Status);
BW_VAR(SecretType);
BW_VAR(LinkedDoor);
BW_VAR(UpdateStatus);
BW_VAR(Opened);
BW_VAR(Energy);

using test::CalledWith;
using test::RecordFake;
using test::FakeCallsOf;

// Records the call in place of breaking anything, so the tests can count how often the blast
// reaches its liftables step.
COMBAT_FAKE(PickupObj_CheckExplosions) { RecordFake("PickupObj_CheckExplosions", *this); }

// These numbers must match the constants in the bomb and explosion code, since the tests find and
// make instances by them.
constexpr int32_t kBombExplosion = 20, kExplosionLight = 133, kPlainEnemy = 100;
constexpr int32_t kCastleWallDoor = 48, kWallLight = 339;

// Shared ground for the bomb and explosion tests: a live, empty-handed hero far from the blasts at
// (100, 100), and a level that is neither the castle nor the final one.
class BombWorld : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    hero_ = Make(asset::oTavin, 600, 600);  // out of every blast
    Var(hero_, FloorLevel) = 1;
    Var(hero_, State) = 1;
    Var(hero_, ItemHolding) = -4;
    // Index 5 gives the wide enemy radius of 32 and sends the blast to ordinary doors, not to the
    // castle's wall door.
    SetLevel(5);
  }
  // Replaces the whole level struct. The blast reads the index in Create for its radius and again
  // in Step for its doors, so set it before making a blast.
  static void SetLevel(double index) {
    Value level = Struct();
    Field(level, Index) = index;
    Glob(Level) = level;
  }
  // Runs one of an instance's events as the runner would, so the parent's part is looked up.
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    // `event_inherited` needs the event and object set here. They are reset to -1 afterwards so
    // that a later direct call does not run under a stale event.
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // Gives the last living match in the room's active list, or null. Destroyed instances may still
  // be linked there, hence the `Alive` test. A test that makes several must destroy the earlier
  // ones itself.
  static CInstance* Only(CRoom* room, int32_t object) {
    CInstance* found = nullptr;
    for (CInstance* i = room->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Alive(i)) found = i;
    return found;
  }
  CInstance* hero_ = nullptr;
};

class Bomb : public BombWorld {
 protected:
  // The floor's name must be set, because End Step joins it to "ObjsHigher_" to choose the blast's
  // layer. State 0 is neither carried nor breaking.
  CInstance* MakeBomb() {
    CInstance* b = Make(asset::oBomb, 100, 100, "Objs_Upper");
    Var(b, FloorLevel) = 1;
    Var(b, FloorLevelStr) = "Upper";
    Var(b, State) = 0;
    Event(b, "bws_Object_oBomb_Create_0", 0, 0);
    return b;
  }
  void Step(CInstance* b) { Event(b, "bws_Object_oBomb_Step_0", 3, 0); }
  void EndStep(CInstance* b) { Event(b, "bws_Object_oBomb_Step_2", 3, 2); }
};

TEST_F(Bomb, ItsFuseIsLitFromOutsideAndBurnsSixtySteps) {
  CInstance* b = MakeBomb();
  EXPECT_FALSE(Value(Var(b, visible)).Truthy());
  EXPECT_EQ(Var(b, image_speed).Real(), 0);
  EXPECT_TRUE(Value(Var(b, DestroyedByExitRoom)).Truthy());
  EXPECT_FALSE(Value(Var(b, Red)).Truthy());
  EXPECT_FALSE(Value(Var(b, BlowUp)).Truthy());
  // The alarm events are run by hand. No steps are counted down here, so the sixty is checked as
  // the value stored in alarm 1.
  Event(b, "bws_Object_oBomb_Alarm_0", 2, 0);
  EXPECT_EQ(Var(b, image_speed).Real(), 1);
  EXPECT_EQ(Var(b, alarm)[1].Real(), 60);
  Event(b, "bws_Object_oBomb_Alarm_1", 2, 1);
  EXPECT_EQ(Var(b, State).Real(), 5);
  EXPECT_TRUE(Value(Var(b, BlowUp)).Truthy());
  // Cleared first, so that the true below can come only from alarm 2.
  Var(b, CheckWallCollide) = false;
  Event(b, "bws_Object_oBomb_Alarm_2", 2, 2);
  EXPECT_TRUE(Value(Var(b, CheckWallCollide)).Truthy());
}

TEST_F(Bomb, CarryingPutsOutAnOrdinaryFuseButNotARedOne) {
  const struct {
    bool red;
    double state;
    bool putOut;
  } cases[] = {{false, 2, true}, {false, 4, false}, {true, 2, false}};
  // Lighting the fuse leaves alarm 1 at 60, and 12 is put in alarm 0 so that both have something
  // to lose. Only the ordinary bomb in state 2 ends with -1 in both; state 4 shows that other
  // states leave the fuse burning.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.red * 10 + c.state);
    CInstance* b = MakeBomb();
    Var(b, Red) = c.red;
    Event(b, "bws_Object_oBomb_Alarm_0", 2, 0);
    Var(b, alarm)[0] = 12;
    Var(b, image_index) = 2;
    Var(b, State) = c.state;
    EndStep(b);
    EXPECT_EQ(Var(b, alarm)[0].Real(), c.putOut ? -1 : 12);
    EXPECT_EQ(Var(b, alarm)[1].Real(), c.putOut ? -1 : 60);
    EXPECT_EQ(Var(b, image_speed).Real(), c.putOut ? 0 : 1);
    EXPECT_EQ(Var(b, image_index).Real(), c.putOut ? 0 : 2);
    EXPECT_TRUE(Alive(b));
  }
}

TEST_F(Bomb, StepKeepsItsIndexShowsARedBombLitAndHoldsForAPause) {
  CInstance* b = MakeBomb();
  Var(b, image_index) = 2.5;
  // The index is floored before it is stored, so 2.5 gives 2.
  Step(b);
  EXPECT_EQ(Var(b, Index).Real(), 2);
  Var(b, Red) = true;
  // Frame 0 is the unlit look, so a red bomb is pushed on to frame 1 within the same step.
  Var(b, image_index) = 0;
  Step(b);
  EXPECT_EQ(Var(b, image_index).Real(), 1);

  Event(b, "bws_Object_oBomb_Alarm_0", 2, 0);
  Glob(Paused) = true;
  // A paused step adds one back, 30 to 31, to make up for the step the runner takes off, so the
  // fuse does not shorten during a pause.
  Var(b, alarm)[1] = 30;
  Step(b);
  EXPECT_EQ(Var(b, image_speed).Real(), 0);
  EXPECT_EQ(Var(b, alarm)[1].Real(), 31);
  Glob(Paused) = false;
  Step(b);
  EXPECT_EQ(Var(b, image_speed).Real(), 1);
}

TEST_F(Bomb, BlowsUpIntoAnExplosionAtItsCentreAndLeavesTheHerosHands) {
  const struct {
    bool red, held;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.red * 10 + c.held);
    // `CalledWith` looks through the recorded calls, so those of the case before must go first.
    test::FakeCalls().clear();
    CInstance* b = MakeBomb();
    Var(b, Red) = c.red;
    Var(hero_, ItemHolding) = c.held ? Id(b) : Value(-4);
    Var(hero_, State) = c.held ? 2 : 1;
    // Read before the blast, because the bomb is gone by the time its centre is compared.
    const double cx = CallScriptAs(b, "ObjCenterX").Real(), cy = CallScriptAs(b, "ObjCenterY").Real();
    EndStep(b);
    EXPECT_TRUE(Alive(b));  // not yet burnt down
    Event(b, "bws_Object_oBomb_Alarm_1", 2, 1);
    // Alarm 1 only marks the bomb; it is this End Step that makes the explosion and destroys the
    // bomb.
    EndStep(b);
    EXPECT_FALSE(Alive(b));
    CInstance* blast = Only(room_.get(), kBombExplosion);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(Var(blast, x).Real(), cx);
    EXPECT_EQ(Var(blast, y).Real(), cy);
    EXPECT_EQ(Var(blast, layer).Real(), CallScript("layer_get_id", {"ObjsHigher_Upper"}).Real());
    EXPECT_EQ(Var(blast, FloorLevel).Real(), 1);
    // The blast's own Create sets its ordinary damage; only a red bomb raises it.
    if (c.red)
      EXPECT_EQ(Var(blast, MaxDamage).Real(), 4);
    else
      EXPECT_FALSE(CallScript("variable_instance_exists", {Id(blast), "MaxDamage"}).Truthy());
    EXPECT_EQ(Var(hero_, ItemHolding).Real(), -4);
    // The hero's state is changed only if he held this very bomb; otherwise the blast leaves him
    // alone.
    EXPECT_EQ(CalledWith("UpdateState(1, undefined)"), c.held);
    // Removed so that `Only` finds the next case's blast and not this one.
    CallScript("instance_destroy", {Id(blast)});
  }
}

class BombExplosion : public BombWorld {
 protected:
  // The order matters: Create picks the enemy radius from the level and hands the blast's floor
  // level to its light, so both are set before it is run.
  CInstance* Blast(double level = 5, double floorLevel = 1) {
    SetLevel(level);
    CInstance* e = Make(kBombExplosion, 100, 100, "ObjsHigher_Upper");
    Var(e, FloorLevel) = floorLevel;
    Event(e, "bws_Object_oBombExplosion_Create_0", 0, 0);
    return e;
  }
  void Step(CInstance* e) { Event(e, "bws_Object_oBombExplosion_Step_0", 3, 0); }
  CInstance* Enemy(double ex, double ey, double floorLevel = 1) {
    CInstance* enemy = Make(kPlainEnemy, ex, ey);
    Var(enemy, FloorLevel) = floorLevel;
    Var(enemy, State) = 1;
    Var(enemy, Energy) = 4;
    return enemy;
  }
  // `LinkedDoor` is -4, no instance, so opening this door involves no partner. A hidden door that
  // opens goes from status 8 to 9.
  CInstance* Door(double dx, double dy, double status, double secretType) {
    CInstance* d = Make(asset::oDoor, dx, dy, "ObjsDoors_Upper");
    Var(d, FloorLevel) = 1;
    Var(d, Status) = status;
    Var(d, SecretType) = secretType;
    Var(d, LinkedDoor) = -4;
    Var(d, UpdateStatus) = false;
    return d;
  }
};

TEST_F(BombExplosion, CreateSetsItsRadiiByLevelAndBringsItsLight) {
  for (double level : {5.0, 13.0}) {
    SCOPED_TRACE(level);
    CInstance* e = Blast(level);
    EXPECT_EQ(Var(e, BlastRadius_Enemies).Real(), level == 13 ? 24 : 32);
    EXPECT_EQ(Var(e, BlastRadius_Doors).Real(), 16);
    EXPECT_EQ(Var(e, BlastRadius_Tavin).Real(), 24);
    EXPECT_EQ(Var(e, BlastRadius_PickupObjs).Real(), 32);
    EXPECT_EQ(Var(e, MaxDamage).Real(), 2);
    CInstance* light = Inst(Var(e, ExplosionLightInst));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->objectIndex, kExplosionLight);
    EXPECT_EQ(Var(light, FloorLevel).Real(), 1);
    // Run by hand to show that the list made in Create is freed; the next line asks for it by its
    // old handle.
    Event(e, "bws_Object_oBombExplosion_CleanUp_0", 12, 0);
    EXPECT_FALSE(CallScript("ds_exists", {Var(e, CollisionList).Get(), 2}).Truthy());
    CallScript("instance_destroy", {Id(e)});
    CallScript("instance_destroy", {Id(light)});
  }
}

TEST_F(BombExplosion, HitsTheEnemiesInItsCircleOnItsFloorDuringItsFirstSixFrames) {
  // The enemy's box starts 28 pixels right of the centre: inside 32, outside 24.
  const struct {
    double level, enemyFloor, frame;
    bool hit;
  } cases[] = {{5, 1, 0, true}, {13, 1, 0, false}, {5, 0, 0, false}, {5, 1, 5, true}, {5, 1, 5.5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level * 100 + c.enemyFloor * 10 + c.frame);
    test::FakeCalls().clear();
    CInstance* e = Blast(c.level);
    CInstance* enemy = Enemy(128, 92, c.enemyFloor);
    Var(e, image_index) = c.frame;
    Step(e);
    EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), c.hit ? 1 : 0);
    // The enemy is 28 pixels right of the centre and 8 above it, and the angle whose tangent is
    // 8/28 is 15.9454 degrees.
    if (c.hit) { EXPECT_TRUE(CalledWith("Enemy_TavinWeaponHit(5, 0, " + std::to_string(enemy->id) + ", 100, 100, 15.9454)")); }
    EXPECT_EQ(FakeCallsOf("PickupObj_CheckExplosions"), c.frame <= 5 ? 1 : 0);
    CallScript("instance_destroy", {Id(e)});
    // Moved away before it is destroyed, so that it cannot turn up in the next case's circle.
    Var(enemy, x) = -1000;
    CallScript("instance_destroy", {Id(enemy)});
  }
}

TEST_F(BombExplosion, WhileTheHeroIsDeadItOnlyHitsEnemies) {
  Var(hero_, State) = 4;
  CInstance* e = Blast();
  Enemy(110, 100);
  CInstance* d = Door(104, 96, 8, 0);
  // Late enough for doors to open, so the door staying at status 8 is due to the dead hero and not
  // to the frame.
  Var(e, image_index) = 5;
  Step(e);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 1);
  EXPECT_EQ(FakeCallsOf("PickupObj_CheckExplosions"), 0);
  EXPECT_EQ(FakeCallsOf("Curtain_Reveal"), 0);
  EXPECT_EQ(Var(d, Status).Real(), 8);
}

TEST_F(BombExplosion, OpensHiddenSecretDoorsOfTheOpeningKindsOnceLate) {
  CInstance* e = Blast();
  CInstance* open0 = Door(92, 92, 8, 0);
  CInstance* open1 = Door(100, 104, 8, 1);
  CInstance* otherKind = Door(104, 92, 8, 2);
  CInstance* notHidden = Door(96, 96, 1, 0);
  // Placed exactly on the first door, where the lookup from that door's position finds it.
  CInstance* wallLight = Make(kWallLight, 92, 92);
  CInstance* curtain = Make(asset::oCurtain, 100, 96);
  Var(curtain, FloorLevel) = 1;
  // The thresholds are strict: curtains need an index above 3 and doors one above 4, so 3 does
  // neither and 4 does curtains alone.
  Var(e, image_index) = 3;  // too early for both
  Step(e);
  EXPECT_EQ(Var(open0, Status).Real(), 8);
  EXPECT_EQ(FakeCallsOf("Curtain_Reveal"), 0);
  Var(e, image_index) = 4;  // curtains now, doors not yet
  Step(e);
  EXPECT_EQ(FakeCallsOf("Curtain_Reveal"), 1);
  EXPECT_EQ(Var(open0, Status).Real(), 8);
  Var(e, image_index) = 5;
  Step(e);
  // Still one call: the curtain is in range on this step too, but its flag was raised on the step
  // before.
  EXPECT_EQ(FakeCallsOf("Curtain_Reveal"), 1);
  EXPECT_EQ(Var(open0, Status).Real(), 9);
  EXPECT_EQ(Var(open1, Status).Real(), 9);
  EXPECT_EQ(Var(otherKind, Status).Real(), 8);
  EXPECT_EQ(Var(notHidden, Status).Real(), 1);
  EXPECT_FALSE(Alive(wallLight));
  EXPECT_TRUE(Value(Var(e, Exploded_Doors)).Truthy());
  // A door that comes into range later is not this blast's.
  CInstance* late = Door(100, 100, 8, 0);
  // The index is still 5, inside the blast's active frames, so it is the raised flag that keeps
  // this door shut.
  Step(e);
  EXPECT_EQ(Var(late, Status).Real(), 8);
}

TEST_F(BombExplosion, OnTheCastleLevelItOpensTheWallDoorOfAnyFloor) {
  CInstance* e = Blast(0);
  CInstance* wallDoor = Make(kCastleWallDoor, 100, 100);
  // The wall door is on floor 0 and the blast on floor 1, yet it opens. The hidden door made below
  // is in range on the right floor, but level 0 never looks for ordinary doors.
  Var(wallDoor, FloorLevel) = 0;
  Var(wallDoor, Opened) = false;
  CInstance* d = Door(92, 92, 8, 0);
  Var(e, image_index) = 5;
  Step(e);
  EXPECT_TRUE(Value(Var(wallDoor, Opened)).Truthy());
  EXPECT_EQ(Var(d, Status).Real(), 8);
}

TEST_F(BombExplosion, APauseHoldsTheBlastAndItsLight) {
  CInstance* e = Blast();
  CInstance* light = Inst(Var(e, ExplosionLightInst));
  ASSERT_NE(light, nullptr);
  Enemy(110, 100);
  Glob(Paused) = true;
  Var(e, image_speed) = 1;
  Var(light, image_speed) = 1;
  // The light's alarm is held as well: 3 becomes 4 on the paused step.
  Var(light, alarm)[0] = 3;
  Step(e);
  EXPECT_EQ(Var(e, image_speed).Real(), 0);
  EXPECT_EQ(Var(light, image_speed).Real(), 0);
  EXPECT_EQ(Var(light, alarm)[0].Real(), 4);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 0);
  Glob(Paused) = false;
  // The pause used up none of the blast: the first step after it hits the enemy and restores the
  // speed from `LastImageSpeed`.
  Step(e);
  EXPECT_EQ(Var(e, image_speed).Real(), 1);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 1);
}

}  // namespace bw::game::bomb_test
