// The sword: what its Create holds by sword level and facing, its sparkle timers, the charge it
// drops when it goes, its poses (swing, spin, star, held charge) and when they may hit, the
// sparkles of a held charge, and its hit tests in their order with the poke that ends a charge.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::sword_object_test {

// Runs the sword's events by name on instances built by hand and compares the results with
// worked-out pixels, scales and angles. The fixture puts the hero at (200, 200); its Pose helper
// sets his state, facing and frame, runs one End Step and tells from a marker variable whether the
// hit tests ran. Calls into enemy and state scripts are recorded by fakes, which also decide
// whether an enemy takes a hit. Cases in a loop share one room, so tests that leave things the
// blade can touch clear them away before the next case.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_BUILTIN_VAR(image_angle);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(visible);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(SwordCharge);
BW_VAR(SwordChargePlaySound);
BW_VAR(SwordChargeAllowed);
BW_VAR(StarCollisionX);
BW_VAR(StarCollisionRadius);
BW_VAR(SwordSpinSparkle_Dir);
BW_VAR(DepthBehindTavin);
BW_VAR(CreateSparkle);
BW_VAR(ReadySpark);
BW_VAR(HitPosX);
BW_VAR(HitPosY);
BW_VAR(Energy);
BW_VAR(DestroyedBySword);
BW_VAR(FloorLevelStr);
BW_VAR(HitPause);
BW_VAR(Hit);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);

using test::CalledWith;
using test::FakeCallsOf;

// These repeat the object indices the sword's own code uses, so the two sets have to change
// together.
constexpr int32_t kSword = 292, kPlainEnemy = 100, kPot = 255, kSwordBeam = 294;
constexpr int32_t kSmallSparkle = 285, kLargeSparkle = 286, kSpinFlash = 296;

// Floor 1, state 12 and depth 0 are the starting point for every test; depth 0 makes the sword's
// two depths come out as 5 and -5.
class Sword : public test::CombatWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Sword"}; }
  void SetUp() override {
    CombatWorld::SetUp();
    Glob(InventoryName) = Inventory();
    // The End Step picks one of these layer ids from the hero's floor, so both have to exist
    // before the first pose.
    Glob(LayerID_Objs_Upper) = CallScript("layer_get_id", {"Objs_Upper"});
    Glob(LayerID_Objs_Lower) = CallScript("layer_get_id", {"Objs_Lower"});
    hero_ = Make(asset::oTavin, 200, 200);
    Var(hero_, FloorLevel) = 1;
    Var(hero_, Facing) = 4;
    Var(hero_, State) = 12;
    Var(hero_, SwordCharge) = 0;
    Var(hero_, image_index) = 0;
    Var(hero_, depth) = 0;
    Level(0);
  }
  // Writes the same inventory slot that Create and the held-charge sparkles read the sword level
  // from.
  static void Level(double sword) { ItemState(44, Index) = sword; }
  // Sets the event context the way a running event would see it, and puts it back to -1 afterwards
  // so later script calls do not run under a stale event.
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // Create is run by hand and reads the sword level and the hero's facing and depth, so a test
  // must set those before calling this.
  CInstance* MakeSword() {
    CInstance* s = Make(kSword, 200, 200, "Objs_Upper");
    Event(s, "bws_Object_oSword_Create_0", 0, 0);
    Var(s, sprite_index) = kBox;  // the level's sprite is looked up by name; the tests' has none
    return s;
  }
  // One End Step in the hero's state, facing and frame; whether its hit tests ran.
  bool Pose(CInstance* s, double state, double facing, double frame) {
    Var(hero_, State) = state;
    Var(hero_, Facing) = facing;
    // The extra half frame checks that the pose goes by the whole frame and does not round up.
    Var(hero_, image_index) = frame + 0.5;
    // Cleared as a marker: the hit tests start by writing the hero's x less 1, which is 199. This
    // works only while the hero stays at x 200.
    Var(s, StarCollisionX) = 0;
    Event(s, "bws_Object_oSword_Step_2", 3, 2);
    return Var(s, StarCollisionX).Real() == 199;
  }
  int Count(int32_t object) {
    int n = 0;
    // A destroyed instance can still be in the room's list, hence the Alive check as well as the
    // object index.
    for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Alive(i)) ++n;
    return n;
  }
  // State 1 by default, because the sword passes over enemies in states 10 and 11.
  CInstance* Enemy(double ex, double ey, double state = 1) {
    CInstance* e = Make(kPlainEnemy, ex, ey);
    Var(e, FloorLevel) = 1;
    Var(e, State) = state;
    Var(e, Energy) = 4;
    return e;
  }
  CInstance* Pot(double px, double py) {
    CInstance* p = Make(kPot, px, py);
    Var(p, FloorLevel) = 1;
    // Completes the layer name for the wall hit, giving ObjsHigher_Upper.
    Var(p, FloorLevelStr) = "Upper";
    Var(p, State) = 0;
    // Set so that the sword level and the hero's state alone decide whether the pot breaks.
    Var(p, DestroyedBySword) = true;
    return p;
  }
  CInstance* hero_ = nullptr;
};

TEST_F(Sword, CreateHoldsItsLevelsTimerRadiusAndFirstSparkleDirection) {
  // Levels 1 and 2 sit either side of the point where the sparkle timer starts, and the four
  // facings cover each starting direction.
  const struct {
    double level, facing;
    bool sparkles;
    double dir;
  } cases[] = {{0, 2, false, 240}, {1, 1, false, 60}, {2, 4, true, 330}, {5, 3, true, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Level(c.level);
    Var(hero_, Facing) = c.facing;
    Var(hero_, depth) = 10;
    // Starts false so that the check for true below shows Create wrote it.
    Var(hero_, SwordChargeAllowed) = false;
    CInstance* s = MakeSword();
    // An alarm that has not been set reads -1.
    EXPECT_EQ(Var(s, alarm)[0].Real(), c.sparkles ? 5 : -1);
    EXPECT_EQ(Var(s, StarCollisionRadius).Real(), 22 + c.level);
    EXPECT_EQ(Var(s, SwordSpinSparkle_Dir).Real(), c.dir);
    EXPECT_EQ(Var(s, DepthBehindTavin).Real(), 15);
    EXPECT_TRUE(Value(Var(hero_, SwordChargeAllowed)).Truthy());
    EXPECT_TRUE(Value(Var(s, ReadySpark)).Truthy());
    CallScript("instance_destroy", {Id(s)});
  }
}

TEST_F(Sword, TimersSparkleAndGoingDropsTheHerosCharge) {
  Level(3);
  CInstance* s = MakeSword();
  Event(s, "bws_Object_oSword_Alarm_0", 2, 0);
  EXPECT_TRUE(Value(Var(s, CreateSparkle)).Truthy());
  EXPECT_EQ(Var(s, alarm)[0].Real(), 5);

  // 90 degrees points up the screen, so the sparkle should keep the hero's x and lose 24 from its
  // y.
  Var(s, SwordSpinSparkle_Dir) = 90;
  Event(s, "bws_Object_oSword_Alarm_1", 2, 1);
  EXPECT_EQ(Var(s, alarm)[1].Real(), 1);
  ASSERT_EQ(Count(kLargeSparkle), 1);
  for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
    if (i->objectIndex == kLargeSparkle) {
      EXPECT_NEAR(Var(i, x).Real(), 200, 1e-4);
      EXPECT_NEAR(Var(i, y).Real(), 170, 1e-4);  // 24 up from 6 above the hero
    }

  Var(hero_, SwordCharge) = 0.7;
  Var(hero_, SwordChargePlaySound) = false;
  Event(s, "bws_Object_oSword_Destroy_0", 1, 0);
  EXPECT_EQ(Var(hero_, SwordCharge).Real(), 0);
  EXPECT_TRUE(Value(Var(hero_, SwordChargePlaySound)).Truthy());
  // Running the Destroy event by hand does not remove the instance, and dropping the charge must
  // not remove it either.
  EXPECT_TRUE(Alive(s));
}

TEST_F(Sword, SwingPosesByFacingAndFrameHitFromFrameTwoToNine) {
  // Expected x is 200 plus the row's dx and y is 199 plus its dy: facing 4, frame 0 has (1, -8),
  // giving (201, 191). Frames 9 and 10 sit on the edge where hits stop, and frame 13 falls back to
  // the last row.
  const struct {
    double facing, frame, index, x, y, xscale, yscale, angle, depth;
    bool hits;
  } cases[] = {
      {4, 0, 0, 201, 191, 1, 1, 0, 5, false},   {4, 3, 3, 213, 193, 1, 1, 0, 5, true},
      {4, 4, 1, 210, 192, 1, -1, 90, 5, true},  {4, 6, 0, 214, 195, 1, -1, 90, -5, true},
      {4, 9, 1, 209, 199, 1, 1, -90, -5, true}, {4, 10, 2, 206, 203, 1, 1, -90, -5, false},
      {4, 13, 3, 201, 206, 1, 1, -90, -5, false}, {3, 0, 0, 199, 191, -1, 1, 0, 5, false},
      {3, 4, 1, 191, 191, 1, 1, 90, 5, true},   {1, 9, 1, 191, 184, -1, 1, 0, 5, true},
      {2, 2, 2, 200, 200, -1, 1, 90, -5, true}, {2, 7, 0, 204, 204, 1, 1, 180, -5, true},
  };
  // One sword serves all cases, so a mirror left over from an earlier case would show up in the
  // next.
  CInstance* s = MakeSword();
  for (const auto& c : cases) {
    // The trace number reads as facing then frame: 409 is facing 4, frame 9.
    SCOPED_TRACE(c.facing * 100 + c.frame);
    EXPECT_EQ(Pose(s, 12, c.facing, c.frame), c.hits);
    EXPECT_EQ(Var(s, image_index).Real(), c.index);
    EXPECT_EQ(Var(s, x).Real(), c.x);
    EXPECT_EQ(Var(s, y).Real(), c.y);
    EXPECT_EQ(Var(s, image_xscale).Real(), c.xscale);
    EXPECT_EQ(Var(s, image_yscale).Real(), c.yscale);
    EXPECT_EQ(Var(s, image_angle).Real(), c.angle);
    EXPECT_EQ(Var(s, depth).Real(), c.depth);
  }
  Pose(s, 12, 3, 5);
  // Facing 3 adds (-22, -5) to the anchor (200, 199).
  EXPECT_EQ(Var(s, HitPosX).Real(), 178);
  EXPECT_EQ(Var(s, HitPosY).Real(), 194);
  // No facing: the sword stays where it was.
  Pose(s, 12, 0, 5);
  // 186 is 200 - 14, left by the facing 3, frame 5 pose just before.
  EXPECT_EQ(Var(s, x).Real(), 186);
}

TEST_F(Sword, TheSpinWindsUpThenRunsTheRingFromItsFacingWithFlashSparklesAndSound) {
  // Facing 2, frame 11 ends on ring pose 7; facing 4 starts at pose 6 and by frame 6 has wrapped
  // round to pose 0. Frame 3 has the same pose as frame 0 but may hit.
  const struct {
    double facing, frame, x, y, xscale, angle;
    bool hits;
  } cases[] = {
      {2, 0, 210, 189, 1, 0, false},  {2, 1, 201, 185, -1, 0, false}, {2, 3, 210, 189, 1, 0, true},
      {2, 4, 208, 192, -1, -90, true}, {2, 11, 203, 187, 1, 0, true},  {4, 4, 195, 187, -1, 0, true},
      {4, 6, 208, 192, -1, -90, true}, {2, 12, 210, 189, 1, 0, true},
  };
  CInstance* s = MakeSword();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facing * 100 + c.frame);
    EXPECT_EQ(Pose(s, 13, c.facing, c.frame), c.hits);
    EXPECT_EQ(Var(s, image_index).Real(), 1);
    EXPECT_EQ(Var(s, x).Real(), c.x);
    EXPECT_EQ(Var(s, y).Real(), c.y);
    EXPECT_EQ(Var(s, image_xscale).Real(), c.xscale);
    EXPECT_EQ(Var(s, image_angle).Real(), c.angle);
  }
  EXPECT_EQ(Count(kSpinFlash), 1);  // made at frame 1 only while none exists
  Pose(s, 13, 2, 1);
  EXPECT_EQ(Count(kSpinFlash), 1);
  // Armed by the frame 4 cases; the alarm's own event is not run in this test, so the 1 is still
  // there.
  EXPECT_EQ(Var(s, alarm)[1].Real(), 1);

  Var(s, SwordSpinSparkle_Dir) = 240;
  Pose(s, 13, 2, 5);
  EXPECT_EQ(Var(s, SwordSpinSparkle_Dir).Real(), 218);
  Var(s, SwordSpinSparkle_Dir) = 20;
  // Crosses zero: 20 - 22 = -2, which must come back as 358.
  Pose(s, 13, 2, 5);
  EXPECT_EQ(Var(s, SwordSpinSparkle_Dir).Real(), 358);
}

TEST_F(Sword, TheStarStateRunsTheRingByFrameAndAlwaysHits) {
  CInstance* s = MakeSword();
  // Facing 0 is outside 1 to 4 on purpose, as the star must work without a facing. Frame 2 is ring
  // pose (3, 1), giving (203, 200).
  EXPECT_TRUE(Pose(s, 21, 0, 2));
  EXPECT_EQ(Var(s, x).Real(), 203);
  EXPECT_EQ(Var(s, y).Real(), 200);
  EXPECT_EQ(Var(s, image_angle).Real(), 180);
  EXPECT_EQ(Var(s, depth).Real(), -5);
  EXPECT_TRUE(Pose(s, 21, 0, 7));
  // The last two ring poses lie behind the hero, so the depth changes from -5 to 5.
  EXPECT_EQ(Var(s, depth).Real(), 5);
}

TEST_F(Sword, AHeldChargeHoldsTheSwordBobsWhileWalkingAndSparklesAlongTheBlade) {
  CInstance* s = MakeSword();
  // A position no pose would give, so the check below shows that the sword was left alone.
  Var(s, x) = 0;
  EXPECT_FALSE(Pose(s, 1, 4, 0));  // no charge: no pose, no hits
  EXPECT_EQ(Var(s, x).Real(), 0);

  Var(hero_, SwordCharge) = 0.5;
  EXPECT_TRUE(Pose(s, 1, 4, 0));
  EXPECT_EQ(Var(s, x).Real(), 204);
  EXPECT_EQ(Var(s, y).Real(), 196);
  EXPECT_EQ(Var(s, image_yscale).Real(), -1);
  EXPECT_EQ(Var(s, image_angle).Real(), 90);
  EXPECT_TRUE(Pose(s, 2, 4, 3));
  // Walking frame 3 adds (3 + 1) % 3 = 1 to the standing height of 196.
  EXPECT_EQ(Var(s, y).Real(), 197);

  Level(2);
  // Exactly the threshold, so this also checks that 0.95 itself counts as ready.
  Var(hero_, SwordCharge) = 0.95;
  for (int step = 0; step < 2; ++step) {
    Var(s, CreateSparkle) = true;
    Pose(s, 1, 4, 0);
    EXPECT_FALSE(Value(Var(s, CreateSparkle)).Truthy());
  }
  EXPECT_EQ(Count(kLargeSparkle), 1);  // once per sword
  EXPECT_EQ(Count(kSmallSparkle), 1);
  for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
    if (i->objectIndex == kLargeSparkle) {
      // Level 2 reaches 15 + 2 = 17 pixels at full charge, so the sparkle lies at 202 + 16.15 =
      // 218.15.
      EXPECT_NEAR(Var(i, x).Real(), 202 + 17 * 0.95, 1e-4);
      // The centre is the sword's y of 196 less 1, with a random shift of up to 3 either way.
      EXPECT_LE(std::fabs(Var(i, y).Real() - 195), 3);
    }
}

TEST_F(Sword, ASwingHitsTheFirstEnemyThatTakesItInFrontOfTheHero) {
  // If the first enemy takes the hit, the second is not tried; if hits are refused, both are
  // tried; if the first is in state 10, it is skipped and the second takes the one call.
  const struct {
    bool takes;
    double firstState;
    int calls;
  } cases[] = {{true, 1, 1}, {false, 1, 2}, {true, 10, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calls * 10 + c.firstState);
    // The fakes' record carries on between cases, so it is emptied before counting.
    test::FakeCalls().clear();
    test::Answers().weaponHit = c.takes;
    CInstance* s = MakeSword();
    CInstance* beam = Make(kSwordBeam, 0, 0);
    Var(hero_, SwordChargeAllowed) = true;
    CInstance* a = Enemy(212, 190, c.firstState);
    CInstance* b = Enemy(214, 192);
    CInstance* behind = Enemy(195, 195);  // touches the blade, but behind the hero
    Pose(s, 12, 4, 2);
    EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), c.calls);
    // The beam and the permission to charge are lost only when an enemy takes the hit.
    EXPECT_EQ(Alive(beam), !c.takes);
    EXPECT_EQ(Value(Var(hero_, SwordChargeAllowed)).Truthy(), !c.takes);
    EXPECT_EQ(FakeCallsOf("UpdateState"), 0);  // a plain swing goes on swinging
    for (CInstance* i : {s, beam, a, b, behind}) {
      // Moved far off before being destroyed, so nothing left from this case can touch the next
      // sword.
      Var(i, x) = -1000;
      CallScript("instance_destroy", {Id(i)});
    }
  }
}

TEST_F(Sword, AHitWhileChargedTurnsIntoThePokeAndEndsTheStep) {
  CInstance* s = MakeSword();
  Var(hero_, SwordCharge) = 0.5;
  // The enemy and the pot share one spot under the blade, so the pot staying whole comes from the
  // step ending early, not from a miss.
  Enemy(200, 185);
  CInstance* pot = Pot(200, 185);
  Pose(s, 1, 4, 0);
  // 14 is the poke's state number in the End Step.
  EXPECT_TRUE(CalledWith("UpdateState(14, undefined)"));
  EXPECT_EQ(Var(pot, State).Real(), 0);  // not reached
}

TEST_F(Sword, PotsNeedTheSteelSwordOrTheStarAndOtherwiseStrikeASpark) {
  // The same level 0 sword fails with a swing and succeeds in the star state, which shows that the
  // star overrides the level rule.
  const struct {
    double level, state;
    bool breaks;
  } cases[] = {{0, 12, false}, {1, 12, true}, {0, 21, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level * 100 + c.state);
    Level(c.level);
    CInstance* s = MakeSword();
    CInstance* pot = Pot(212, 190);
    Pose(s, c.state, 4, 2);
    EXPECT_EQ(Var(pot, State).Real(), c.breaks ? 5 : 0);
    // Breaking and sparking exclude each other: a broken pot makes no wall hit.
    EXPECT_EQ(Count(asset::oWallHit), c.breaks ? 0 : 1);
    for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == asset::oWallHit) {
        // The spark appears 4 pixels above the pot's y of 190.
        EXPECT_EQ(Var(i, y).Real(), 186);
        Var(i, x) = -1000;
        // A wall hit left behind would be counted in the next case, which expects none, and would
        // also keep a new one from being made.
        CallScript("instance_destroy", {Id(i)});
      }
    for (CInstance* i : {s, pot}) {
      Var(i, x) = -1000;
      CallScript("instance_destroy", {Id(i)});
    }
  }
}

TEST_F(Sword, ACrystalSwitchPausedByAHitIsIgnored) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    CInstance* s = MakeSword();
    CInstance* sw = Make(asset::oCrystalSwitch, 212, 190);
    Var(sw, FloorLevel) = 1;
    Var(sw, HitPause) = paused;
    Var(sw, Hit) = false;
    Pose(s, 12, 4, 2);
    // The blade touches the switch in both cases, so the pause alone makes the difference.
    EXPECT_EQ(Value(Var(sw, Hit)).Truthy(), !paused);
    for (CInstance* i : {s, sw}) {
      Var(i, x) = -1000;
      CallScript("instance_destroy", {Id(i)});
    }
  }
}

}  // namespace bw::game::sword_object_test
