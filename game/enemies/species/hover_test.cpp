// The Hover in process: its rest and the water map of its floor, the dash at the hero that slows
// to a stop in 40, 20 or 11 steps, the water that cancels whatever part of its motion would leave
// it (the pause included), and the rest after a knock-back, push-back or stun.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_events_test.h"

namespace bw::game::hover_test {

BW_VAR(Size);
BW_VAR(Speed_Initial);
BW_VAR(Speed);
BW_VAR(FacingDir);
BW_VAR(SlowdownSpeed);
BW_VAR(TMID);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

constexpr int kHover = 94;

class Hover : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kHover, "oEnemy_Hover", 130, kBox}}; }
  void SetUp() override {
    SpeciesGkWorld::SetUp();
    BoxSprites({200, 201});
  }
  static bool RestTime(double t) { return t == 45 || t == 60 || t == 75 || t == 90; }
};

TEST_F(Hover, ItRestsFirstOnTheWaterOfItsFloor) {
  for (int floor : {1, 0, 2}) {
    CInstance* h = Create(kHover, 60, 100, floor == 0 ? "Objs_Lower" : "Objs_Upper", floor);
    SCOPED_TRACE(floor);
    EXPECT_EQ(Var(h, Size).Real(), 0);
    EXPECT_EQ(Var(h, Speed_Initial).Real(), 2);
    EXPECT_EQ(std::abs(Var(h, FacingDir).Real()), 1);
    EXPECT_EQ(Var(h, TMID).Real(), Glob(floor == 1 ? TMID_Water_Upper : TMID_Water_Lower).Real());
    EXPECT_EQ(Var(h, State).Real(), 2);
    EXPECT_TRUE(RestTime(AlarmOf(h, 0)));
  }
}

TEST_F(Hover, ADashAimsAtTheHeroAndSlowsToAStop) {
  Water(1, 0, 0, 32, 22);
  struct Aim {
    double hx, hy, facing;
  } aims[] = {{200, 100, 1}, {0, 100, -1}, {60, 160, 1}};
  for (const Aim& a : aims) {
    Var(hero_, x) = a.hx;
    Var(hero_, y) = a.hy;
    CInstance* h = Create(kHover, 60, 100);
    ASSERT_EQ(Ev(h, "Alarm", 0), "");
    EXPECT_EQ(Var(h, State).Real(), 3);
    EXPECT_EQ(Var(h, Speed).Real(), 2);
    EXPECT_EQ(Var(h, Dir).Real(), CallScript("point_direction", {60, 100, a.hx, a.hy}).Real());
    EXPECT_EQ(Var(h, FacingDir).Real(), a.facing) << a.hx << "," << a.hy;
    const double s = Var(h, SlowdownSpeed).Real();
    EXPECT_TRUE(s == 0.05 || s == 0.1 || s == 0.2) << s;
  }
  Var(hero_, x) = 200;
  Var(hero_, y) = 100;
  struct Length {
    double slowdown;
    int steps;
  } lengths[] = {{0.05, 40}, {0.1, 20}, {0.2, 11}};
  for (const Length& l : lengths) {
    CInstance* h = Create(kHover, 20, 100);
    ASSERT_EQ(Ev(h, "Alarm", 0), "");
    Var(h, SlowdownSpeed) = l.slowdown;
    int steps = 0;
    while (Var(h, State) == 3 && steps < 100) {
      ASSERT_EQ(StepOf(h), "");
      ++steps;
    }
    EXPECT_EQ(steps, l.steps) << l.slowdown;
    EXPECT_EQ(Var(h, Speed).Real(), 0);
    EXPECT_TRUE(RestTime(AlarmOf(h, 0)));
  }
  // Under the cape the dash goes any whole-degree way.
  Var(hero_, Cape) = true;
  CInstance* h = Create(kHover, 60, 100);
  ASSERT_EQ(Ev(h, "Alarm", 0), "");
  const double d = Var(h, Dir).Real();
  EXPECT_EQ(d, std::floor(d));
  EXPECT_GE(d, 0);
  EXPECT_LE(d, 359);
}

TEST_F(Hover, TheWaterCancelsEachPartOfItsMotionThatWouldLeaveItEvenWhilePaused) {
  Water(1, 5, 5, 11, 15);  // x 40..87, y 40..119
  struct Case {
    double px, py, vx, vy;
    bool paused;
    double vxAfter, vyAfter;
  } cases[] = {
      {87, 80, 1, 1, false, 0, 1},    // the shore to the right: it slides down along it
      {60, 119, 1, 1, false, 1, 0},   // the shore below: it slides right
      {87, 119, 1, 1, false, 0, 0},   // a corner: it stands
      {87, 80, 1, -1, true, 0, -1},   // paused, the test still runs
      {60, 80, 1, 1, false, 1, 1},    // open water
  };
  for (const Case& c : cases) {
    Glob(Paused) = c.paused;
    CInstance* h = Create(kHover, c.px, c.py);
    Var(h, vx) = c.vx;
    Var(h, vy) = c.vy;
    Var(h, alarm)[0] = 20;
    ASSERT_EQ(StepOf(h), "");
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py << " paused " << c.paused);
    EXPECT_EQ(Var(h, vx).Real(), c.vxAfter);
    EXPECT_EQ(Var(h, vy).Real(), c.vyAfter);
    if (c.paused) { EXPECT_EQ(AlarmOf(h, 0), 21); }
  }
}

TEST_F(Hover, AKnockBackPushBackOrStunThatEndsLeavesItRestingForItsNextDash) {
  Water(1, 0, 0, 32, 22);
  for (Ending ending : {Ending::KnockBack, Ending::PushBack, Ending::Stun}) {
    CInstance* h = Create(kHover, 60, 100);
    Var(h, alarm)[0] = -1;
    EndsNextStep(h, ending);
    ASSERT_EQ(StepOf(h), "");
    EXPECT_EQ(Var(h, State).Real(), 2) << int(ending);
    EXPECT_TRUE(RestTime(AlarmOf(h, 0))) << int(ending);
  }
}

}  // namespace bw::game::hover_test
