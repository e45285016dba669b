// The crab in process: its walk along one axis, fast sideways and slow up and down, the sense
// drawn apart from the axis, the timer for the next choice, and the new walk after a knock-back
// or stun.

#include <cmath>
#include <set>
#include <utility>

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::crab_test {

BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(Dir);
BW_VAR(InWaterSprW);
BW_VAR(LastImageSpeed);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(image_speed);

class Crab : public test::SpeciesAWorld {};

TEST_F(Crab, ItScuttlesFastSidewaysAndSlowlyUpAndDownInEitherSense) {
  CInstance* e = Species(kCrab, 100, 80);
  EXPECT_EQ(Var(e, Size).Real(), 2);
  EXPECT_EQ(Var(e, Speed).Real(), 0.5);
  EXPECT_EQ(Var(e, InWaterSprW).Real(), 12);
  EXPECT_EQ(Var(e, State).Real(), 3);
  std::set<std::pair<double, double>> seen;  // (Dir, sign of the move)
  for (int k = 0; k < 200; ++k) {
    ASSERT_EQ(AlarmOf(e, 0), "");
    const double dir = Var(e, Dir).Real(), mx = Var(e, vx).Real(), my = Var(e, vy).Real();
    const double a = Var(e, alarm)[0].Real();
    EXPECT_TRUE(a >= 30 && a <= 120) << a;
    if (dir == 3 || dir == 4) {
      EXPECT_EQ(std::abs(mx), 1.5);
      EXPECT_EQ(my, 0);
      EXPECT_EQ(Var(e, LastImageSpeed).Real(), 1);
      seen.insert({dir, mx > 0 ? 1 : -1});
    } else {
      EXPECT_EQ(mx, 0);
      EXPECT_EQ(std::abs(my), 0.5);
      EXPECT_EQ(Var(e, LastImageSpeed).Real(), 0.5);
      seen.insert({dir, my > 0 ? 1 : -1});
    }
  }
  EXPECT_EQ(seen.size(), 8u);  // every facing with either sense
}

TEST_F(Crab, TheEndOfAKnockBackOrStunWalksAnewAndAnimatesAtOnce) {
  for (int held : {10, 13}) {
    CInstance* e = Species(kCrab, 100, 80);
    Var(e, alarm)[0] = 500;
    EndsNextStep(e, held);
    Var(e, vx) = 0;
    Var(e, vy) = 0;
    ASSERT_EQ(StepOf(e), "");
    SCOPED_TRACE(held);
    EXPECT_EQ(Var(e, State).Real(), 3);
    EXPECT_LE(Var(e, alarm)[0].Real(), 120);
    EXPECT_NE(std::abs(Var(e, vx).Real()) + std::abs(Var(e, vy).Real()), 0);
    EXPECT_EQ(Var(e, image_speed).Real(), Var(e, LastImageSpeed).Real());
    EXPECT_NE(Var(e, image_speed).Real(), 0);
    CallScriptAs(e, "instance_destroy");
  }
}

}  // namespace bw::game::crab_test
