// The Buzz blob in process: its drift in nine ways, the shock that stops it, lights it and cycles
// its colours, and the drift that follows the end of a shock, knock-back or stun.

#include <set>
#include <utility>

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::buzz_blob_test {

using test::EnemyAnswers;
using test::EnemyCallsOf;
using test::LastEnemyCallOf;

// Runs the blob's own events inside the shared test world and reads the results back from its
// variables and from the recorded lighting calls. The cases cover the random drift, a shock
// stepped through a full palette cycle, and the way back to drifting. Calls pile up in
// EnemyAnswers, so a test clears them before the part it wants to judge.
BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(ShockPal);
BW_VAR(ShockFrame);
BW_VAR(InWaterSprW);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(sprite_width);

class BuzzBlob : public test::SpeciesAWorld {};

TEST_F(BuzzBlob, ItDriftsOneOfNineWaysAndPicksAnotherOnItsAlarm) {
  CInstance* e = Species(kBuzzBlob, 100, 80);
  EXPECT_EQ(Var(e, State).Real(), 3);
  EXPECT_EQ(Var(e, Size).Real(), 1);
  EXPECT_EQ(Var(e, Speed).Real(), 0.15);
  EXPECT_EQ(Var(e, InWaterSprW).Real(), 18);
  std::set<std::pair<double, double>> ways;
  // Nine ways are three values, -0.15, 0 and 0.15, on each of two axes, standing still included.
  // With 200 draws a missing way is very unlikely if the ways are equally likely.
  for (int k = 0; k < 200; ++k) {
    ASSERT_EQ(AlarmOf(e, 0), "");
    const double a = Var(e, alarm)[0].Real();
    EXPECT_TRUE(a >= 15 && a <= 90) << a;
    ways.insert({Var(e, vx).Real(), Var(e, vy).Real()});
  }
  EXPECT_EQ(ways.size(), 9u);
  for (const auto& w : ways) {
    EXPECT_TRUE(w.first == 0 || std::abs(w.first) == 0.15);
    EXPECT_TRUE(w.second == 0 || std::abs(w.second) == 0.15);
  }
}

TEST_F(BuzzBlob, ShockingItStandsLitAndCyclesItsColours) {
  CInstance* e = Species(kBuzzBlob, 100, 80);
  // A nonzero speed is planted first, so the zero expected below shows that entering the shock
  // stopped the blob.
  Var(e, vx) = 0.15;
  EnemyAnswers().calls.clear();
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {14}), "");
  EXPECT_EQ(Var(e, vx).Real(), 0);
  // An alarm of -1 is off, so no new drift is picked in the middle of the shock.
  EXPECT_EQ(Var(e, alarm)[0].Real(), -1);
  EXPECT_EQ(LastEnemyCallOf(kShow), "Lighting_UpdateLight_Visible(0, -1, 1)");
  EXPECT_EQ(LastEnemyCallOf("Lighting_UpdateLight_Pos"), "Lighting_UpdateLight_Pos(0, -1, 100, 73)");
  // The palette index passes 0, 1, 2 and back as the frame passes each whole number.
  struct Case {
    // The step counts are running totals, because `done` carries over between cases: the second
    // case adds five steps to the first.
    int steps, pal;
    const char* colour;
  } cases[] = {{1, 0, "0.3, 0.3, 0.6"}, {6, 0, "0.3, 0.3, 0.6"}, {7, 1, "0.6, 0.6, 0.3"},
               {14, 2, "0.3, 0.6, 0.3"}, {21, 0, "0.3, 0.3, 0.6"}};
  int done = 0;
  for (const Case& c : cases) {
    for (; done < c.steps; ++done) ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, ShockPal).Real(), c.pal) << c.steps;
    EXPECT_EQ(LastEnemyCallOf("Lighting_UpdateLight_RGB"), std::string("Lighting_UpdateLight_RGB(") + c.colour + ")")
        << c.steps;
  }
  EXPECT_NEAR(Var(e, ShockFrame).Real(), 21 * 0.15, 1e-9);
  EXPECT_EQ(Var(e, vx).Real(), 0);
  // One radius change per step, counted from the clearing above.
  EXPECT_EQ(EnemyCallsOf("Lighting_UpdateLight_Radius"), 21);
}

TEST_F(BuzzBlob, TheEndOfAShockKnockBackOrStunStartsANewDriftWithItsLightOff) {
  for (int held : {14, 10, 13}) {
    CInstance* e = Species(kBuzzBlob, 100, 80);
    if (held == 14) { ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {14}), ""); }
    EndsNextStep(e, held);
    // Cleared after the shock has begun, so the light call found below must come from the step
    // under test.
    EnemyAnswers().calls.clear();
    ASSERT_EQ(StepOf(e), "");
    SCOPED_TRACE(held);
    EXPECT_EQ(Var(e, State).Real(), 3);
    EXPECT_EQ(LastEnemyCallOf(kShow), "Lighting_UpdateLight_Visible(0, -1, 0)");
    const double a = Var(e, alarm)[0].Real();
    EXPECT_TRUE(a >= 15 && a <= 90) << a;
    CallScriptAs(e, "instance_destroy");
  }
}

}  // namespace bw::game::buzz_blob_test
