// The Popo in process: Create defaults, the animation-speed toggle, the phase alarm with each
// phase's entry, the move pulse (stop keeping the velocity, move on with it, only while drifting),
// the recovery to a random phase and the hold rule over its three alarms.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_test_world.h"

namespace bw::game::species_popo_test {

// Creates Popos from fixed seeds, drives their alarms directly or through a step, and checks the
// state, velocity and timers that result. ExpectPhaseEntry holds what entering either phase must
// leave behind, and creation, the phase alarm and the end of a knock-back are all checked against
// it. State 2 is standing and 3 is drifting. The pulse is tested apart from these, with velocities
// set by hand.
BW_VAR(Size);
BW_VAR(MaxSpeed);
BW_VAR(MoveDelay);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(WallCollide_Bounce);
BW_VAR(LastImageSpeed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vxold);
BW_VAR(vyold);
BW_VAR(KnockBackTime);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);

constexpr int kPopo = 111;

class Popo : public test::SpeciesWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kPopo, "oEnemy_Popo", 130, kBox}}; }
  // Both ends count as inside, matching irandom_range, which can return either bound.
  static bool In(double v, double lo, double hi) { return v >= lo && v <= hi; }
  static double SpeedOf(CInstance* e) { return std::hypot(Var(e, vx).Real(), Var(e, vy).Real()); }
  // The entry of the phase it is in: standing still, or drifting at MaxSpeed with a full pulse.
  static void ExpectPhaseEntry(CInstance* e) {
    const double a1 = Var(e, alarm)[1].Real();
    if (Var(e, State) == 2) {
      EXPECT_EQ(SpeedOf(e), 0);
      EXPECT_TRUE(In(a1, 60, 180)) << a1;
    } else {
      EXPECT_EQ(Var(e, State).Int(), 3);
      // The direction is random, so the speed is rebuilt from vx and vy and needs a small
      // tolerance.
      EXPECT_NEAR(SpeedOf(e), 0.4, 1e-6);
      EXPECT_TRUE(In(a1, 180, 320)) << a1;
      EXPECT_EQ(Var(e, alarm)[2].Real(), 10);
    }
  }
};

TEST_F(Popo, CreateSetsItsDriftAndAnimationAndStartsInARandomPhase) {
  // Indexed by State, so slots 2 and 3 count the two phases. Both must turn up among the seeds.
  int phases[4] = {};
  for (int seed = 1; seed <= 20; ++seed) {
    Seed(seed);
    CInstance* e = Create(kPopo, 100, 100);
    EXPECT_EQ(Var(e, Size).Real(), 1);
    EXPECT_EQ(Var(e, MaxSpeed).Real(), 0.4);
    EXPECT_EQ(Var(e, MoveDelay).Real(), 10);
    EXPECT_TRUE(Var(e, CheckForWater).Truthy());
    EXPECT_EQ(Var(e, InWaterSprW).Real(), 18);  // the 16-pixel body and 2
    EXPECT_EQ(Var(e, InWaterSprYOffset).Real(), -4);
    EXPECT_TRUE(Var(e, WallCollide_Bounce).Truthy());
    const double speed = Var(e, image_speed).Real();
    EXPECT_TRUE(speed == 1 || speed == 0.5) << speed;
    // ObjSetImageSpeed has to record the speed here as well as set it, because an active step
    // takes the animation speed back from LastImageSpeed after a hold has zeroed it.
    EXPECT_EQ(Var(e, LastImageSpeed).Real(), speed);
    EXPECT_TRUE(In(Var(e, alarm)[0].Real(), 90, 180));
    ExpectPhaseEntry(e);
    // The velocity is kept after the first phase is entered: a drifting start keeps its drift, a
    // standing one keeps 0.
    EXPECT_EQ(Var(e, vxold).Real(), Var(e, vx).Real());
    EXPECT_EQ(Var(e, vyold).Real(), Var(e, vy).Real());
    ++phases[Var(e, State).Int()];
    CallScript("instance_destroy", {e->id});
  }
  EXPECT_GT(phases[2], 0);
  EXPECT_GT(phases[3], 0);
}

TEST_F(Popo, ItsAnimationSpeedToggleAndPhaseAlarm) {
  CInstance* e = Create(kPopo, 100, 100);
  struct Speed {
    double before, after;
  } speeds[] = {{1, 0.5}, {0.5, 1}, {0, 1}, {0.25, 1}};
  // Only exactly 1 drops to half speed. Everything else, including 0 and 0.25, goes to 1, so the
  // toggle recovers from a stopped animation.
  for (const Speed& s : speeds) {
    Var(e, image_speed) = s.before;
    ASSERT_EQ(Run(e, "Alarm_0"), "");
    EXPECT_EQ(Var(e, image_speed).Real(), s.after) << s.before;
    EXPECT_EQ(Var(e, LastImageSpeed).Real(), s.after) << s.before;
    EXPECT_TRUE(In(Var(e, alarm)[0].Real(), 90, 180));
  }
  for (int from : {2, 3, 2, 3}) {
    CallAs(e, "Enemy_UpdateState", {from});
    ASSERT_EQ(Run(e, "Alarm_1"), "");
    EXPECT_EQ(Var(e, State).Int(), from == 2 ? 3 : 2);
    ExpectPhaseEntry(e);
  }
}

TEST_F(Popo, ThePulseStopsAndResumesTheDriftOnlyWhileDrifting) {
  CInstance* e = Create(kPopo, 100, 100);
  CallAs(e, "Enemy_UpdateState", {3});
  // Values that differ by axis and do not add up to MaxSpeed, so a resumed drift can match them
  // only by using the kept pair, not by picking a new direction.
  Var(e, vx) = 0.3;
  Var(e, vy) = -0.2;
  ASSERT_EQ(Run(e, "Alarm_2"), "");  // stop, keeping the velocity
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_EQ(Var(e, vy).Real(), 0);
  EXPECT_EQ(Var(e, vxold).Real(), 0.3);
  EXPECT_EQ(Var(e, vyold).Real(), -0.2);
  EXPECT_EQ(Var(e, alarm)[2].Real(), 10);
  ASSERT_EQ(Run(e, "Alarm_2"), "");  // move on with it
  EXPECT_EQ(Var(e, vx).Real(), 0.3);
  EXPECT_EQ(Var(e, vy).Real(), -0.2);
  // Standing, the pulse only re-arms itself.
  CallAs(e, "Enemy_UpdateState", {2});
  // A marker: if the pulse ignored the state, the still Popo would take this 5 as its vx.
  Var(e, vxold) = 5;
  Var(e, alarm)[2] = -1;
  ASSERT_EQ(Run(e, "Alarm_2"), "");
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_EQ(Var(e, vxold).Real(), 5);
  EXPECT_EQ(Var(e, alarm)[2].Real(), 10);
}

TEST_F(Popo, AKnockBackEndsInARandomPhaseAndHeldStepsHoldEveryAlarm) {
  int phases[4] = {};
  for (int seed = 1; seed <= 12; ++seed) {
    Seed(seed);
    CInstance* e = Create(kPopo, 100, 100);
    CallAs(e, "Enemy_UpdateState", {10});
    // With one step left, the knock-back ends within the next step, which picks the new phase and
    // enters it in full.
    Var(e, KnockBackTime) = 1;
    Steps(e, 1);
    ASSERT_TRUE(Var(e, State) == 2 || Var(e, State) == 3);
    ExpectPhaseEntry(e);
    ++phases[Var(e, State).Int()];
    CallScript("instance_destroy", {e->id});
  }
  EXPECT_GT(phases[2], 0);
  EXPECT_GT(phases[3], 0);
  CInstance* e = Create(kPopo, 100, 100);
  for (int state : {2, 10, 13, 15}) {
    for (bool paused : {false, true}) {
      Glob(Paused) = paused;
      Var(e, State) = state;
      // Long enough that state 10 is still a knock-back, and so still held, when the step is over.
      Var(e, KnockBackTime) = 50;
      // Set to a known value because the active case must show 0.5 again, even after a held step
      // left image_speed at 0.
      Var(e, LastImageSpeed) = 0.5;
      for (int a : {0, 1, 2}) Var(e, alarm)[a] = 20 + a;
      Steps(e, 1);
      const bool held = paused || state != 2;
      SCOPED_TRACE(testing::Message() << "state=" << state << " paused=" << paused);
      // An active step leaves the alarms at 20, 21 and 22. A held one raises each by 1, to 21, 22
      // and 23, which makes up for the step a running alarm counts down.
      for (int a : {0, 1, 2}) EXPECT_EQ(Var(e, alarm)[a].Real(), 20 + a + (held ? 1 : 0));
      EXPECT_EQ(Var(e, image_speed).Real(), held ? 0 : 0.5);
    }
  }
  // The last case leaves Paused true, and the flag is global.
  Glob(Paused) = false;
}

}  // namespace bw::game::species_popo_test
