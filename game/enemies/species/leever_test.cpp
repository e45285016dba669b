// The Leever in process: its colour and speed, the hide-surface-chase-burrow cycle through its
// alarms and animation ends, where it surfaces (placed spot first, then the hero kept inside the
// room's inset, not while he is caped), the homing chase with its exceptions, and the recovery.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_test_world.h"

namespace bw::game::species_leever_test {

BW_VAR(Size);
BW_VAR(Color);
BW_VAR(Speed);
BW_VAR(InitialWakeDone);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(KnockBackTime);
BW_VAR(InDoor_Full);
BW_VAR(WallCollide_X);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(x2);
BW_VAR(y2);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

constexpr int kLeever = 101;

// Each test creates its Leevers in this world, sets the state, flags and timers it needs, then
// runs a single event or whole steps and reads the results back.
class Leever : public test::SpeciesWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kLeever, "oEnemy_Leever", 130, kBox}}; }
  // The level holds one room, so a Leever's RoomIndex must be 0 when alarm 0 looks its room up.
  // With edges 0, 0, 256 and 176 and the inset of 64, surfacing is limited to x 64..192 and y
  // 64..112.
  void SetUp() override {
    SpeciesWorld::SetUp();
    Value room = Struct();
    Field(room, x) = 0;
    Field(room, y) = 0;
    Field(room, x2) = 256;
    Field(room, y2) = 176;
    Value level = Struct();
    Field(level, Rooms) = Array({room});
    Glob(Level) = level;
    Var(hero_, InDoor_Full) = false;
  }
  static bool In(double v, double lo, double hi) { return v >= lo && v <= hi; }
  void HeroAt(double hx, double hy) {
    Var(hero_, x) = hx;
    Var(hero_, y) = hy;
  }
  // Measured from where the Leever stands at the call, so call it after the steps under test.
  // Angles are in degrees, 0 to the right and 90 up.
  static double Toward(CInstance* e, double hx, double hy) {
    return CallScript("point_direction", {Var(e, x).Get(), Var(e, y).Get(), hx, hy}).Real();
  }
};

TEST_F(Leever, StartsHiddenInOneOfTwoColoursTheSecondFaster) {
  bool seen[2] = {};
  // The colour is a coin flip, so several seeds are tried until both results have shown up; the
  // check after the loop demands both.
  for (int seed = 1; seed <= 12; ++seed) {
    Seed(seed);
    CInstance* e = Create(kLeever, 100, 100);
    const int color = Var(e, Color).Int();
    ASSERT_TRUE(color == 0 || color == 1);
    seen[color] = true;
    EXPECT_EQ(Var(e, Speed).Real(), color == 0 ? 0.5 : 0.75);
    EXPECT_EQ(Var(e, Size).Real(), 1);
    EXPECT_FALSE(Var(e, InitialWakeDone).Truthy());
    EXPECT_EQ(Var(e, State).Int(), 0);
    EXPECT_EQ(Var(e, sprite_index).Int(), 131);
    // Create enters state 0 before it sets alarm 0, so its own range replaces the hide time that
    // entering the state gives.
    EXPECT_TRUE(In(Var(e, alarm)[0].Real(), 45, 180));  // its first wake-up, not the hide time
    CallScript("instance_destroy", {e->id});
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(Leever, SurfacesWhereItWasPlacedFirstThenAtTheHeroInsideTheRoom) {
  struct Case {
    bool wokeBefore, cape;
    double hx, hy, ex, ey;
  } cases[] = {
      {false, false, 150, 120, 100, 100},  // the first time: where it was placed
      {true, false, 150, 110, 150, 110},   // then at the hero
      {true, false, 20, 170, 64, 112},     // kept 64 pixels inside every edge
      {true, false, 250, 5, 192, 64},
      {true, true, 150, 110, 100, 100},    // not while he is caped
  };
  for (const Case& c : cases) {
    CInstance* e = Create(kLeever, 100, 100);
    // Set after Create, which resets the flag to false.
    Var(e, InitialWakeDone) = c.wokeBefore;
    Var(hero_, Cape) = c.cape;
    HeroAt(c.hx, c.hy);
    ASSERT_EQ(Run(e, "Alarm_0"), "");
    SCOPED_TRACE(testing::Message() << "woke=" << c.wokeBefore << " cape=" << c.cape << " hero=" << c.hx << ","
                                    << c.hy);
    EXPECT_EQ(Var(e, x).Real(), c.ex);
    // Surfacing sets the height through ObjSetY, so the base height and the drawn one must agree.
    EXPECT_EQ(Var(e, y_base).Real(), c.ey);
    EXPECT_EQ(Var(e, y).Real(), c.ey);
    EXPECT_TRUE(Var(e, InitialWakeDone).Truthy());
    EXPECT_EQ(Var(e, State).Int(), 1);
    EXPECT_EQ(Var(e, image_index).Real(), 0);
    EXPECT_EQ(Var(e, sprite_index).Int(), 219);
    CallScript("instance_destroy", {e->id});
  }
}

TEST_F(Leever, AnimationEndsAndTheChaseTimerDriveItsCycle) {
  CInstance* e = Create(kLeever, 100, 100);
  HeroAt(150, 100);
  // Only states 1 and 8 react to an animation's end; 0 and 3 must stay as they are.
  struct Case {
    int from, to, sprite;
  } cases[] = {{1, 3, 220}, {8, 0, 131}, {0, 0, 131}, {3, 3, 220}};
  for (const Case& c : cases) {
    CallAs(e, "Enemy_UpdateState", {c.from});
    // Entering a state can arm a timer, so both are cleared afterwards. Any value found later then
    // comes from the animation's end, and -1 shows that the state was not entered again.
    for (int a : {0, 1}) Var(e, alarm)[a] = -1;
    ASSERT_EQ(Run(e, "Other_7"), "");
    SCOPED_TRACE(c.from);
    EXPECT_EQ(Var(e, State).Int(), c.to);
    EXPECT_EQ(Var(e, sprite_index).Int(), c.sprite);
    if (c.from == 1) {
      EXPECT_TRUE(In(Var(e, alarm)[1].Real(), 200, 400));  // the chase time
      EXPECT_EQ(Var(e, Dir).Real(), 0);                     // towards the hero on its right
    } else if (c.from == 8) {
      EXPECT_TRUE(In(Var(e, alarm)[0].Real(), 60, 180));  // the hide time
    } else {
      EXPECT_EQ(Var(e, alarm)[0].Real(), -1);
      EXPECT_EQ(Var(e, alarm)[1].Real(), -1);
    }
  }
  // Values other than zero, so that the zeros below prove that burrowing stops it and restarts the
  // animation.
  Var(e, vx) = 0.5;
  Var(e, image_index) = 3;
  ASSERT_EQ(Run(e, "Alarm_1"), "");
  EXPECT_EQ(Var(e, State).Int(), 8);
  EXPECT_EQ(Var(e, sprite_index).Int(), 218);
  EXPECT_EQ(Var(e, image_index).Real(), 0);
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_EQ(Var(e, vy).Real(), 0);
}

TEST_F(Leever, ChasesTheHeroEveryStepExceptWhileHeIsCapedOrInADoorway) {
  struct Case {
    bool cape, inDoor;
    bool homes;
  } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    CInstance* e = Create(kLeever, 100, 100);
    // Fixed here because the colour drawn in Create would otherwise make it 0.5 or 0.75.
    Var(e, Speed) = 0.5;
    CallAs(e, "Enemy_UpdateState", {3});
    // Set after entering the chase, which picks a direction itself. It points down, away from the
    // hero, so homing and keeping course end in opposite directions.
    Var(e, Dir) = 270;
    Var(hero_, Cape) = c.cape;
    Var(hero_, InDoor_Full) = c.inDoor;
    HeroAt(100, 40);  // straight up
    Steps(e, 2);
    SCOPED_TRACE(testing::Message() << "cape=" << c.cape << " door=" << c.inDoor);
    const double dir = c.homes ? 90 : 270;
    EXPECT_NEAR(Var(e, Dir).Real(), dir, 1e-6);
    // Screen y grows downwards, so a speed of 0.5 at 90 degrees gives -0.5 and at 270 degrees
    // gives 0.5.
    EXPECT_NEAR(Var(e, vy).Real(), c.homes ? -0.5 : 0.5, 1e-6);
    EXPECT_NEAR(Var(e, vx).Real(), 0, 1e-6);
    EXPECT_NEAR(Var(e, y).Real(), c.homes ? 99.5 : 100.5, 1e-6);  // the first step's velocity, applied in the second
    CallScript("instance_destroy", {e->id});
  }
  Var(hero_, Cape) = false;
  Var(hero_, InDoor_Full) = false;
}

TEST_F(Leever, AWallTurnsItToTheHeroOrAtRandomWhileHeIsCaped) {
  Wall(112, 60, 8, 80);
  HeroAt(60, 60);
  // Not homing (the hero in a doorway, or caped), it runs right into the wall.
  for (bool cape : {false, true}) {
    Seed(3);
    CInstance* e = Create(kLeever, 100, 100);
    CallAs(e, "Enemy_UpdateState", {3});
    Var(hero_, Cape) = cape;
    // Exactly one of the two flags is set in each pass. With neither, the first step would home on
    // the hero and end the loop before the wall was met.
    Var(hero_, InDoor_Full) = !cape;
    Var(e, Dir) = 0;
    Var(e, vx) = 0.75;
    int steps = 0;
    // The direction stays 0 until the wall turns it; the limit of 10 keeps a missed wall from
    // looping forever.
    while (Var(e, Dir) == 0 && steps < 10) {
      ASSERT_EQ(Run(e, "Step_0"), "");
      ++steps;
    }
    SCOPED_TRACE(cape);
    EXPECT_TRUE(Var(e, WallCollide_X).Truthy());  // it turned in the step it met the wall
    EXPECT_GT(steps, 1);
    // The turn is worked out after that step's movement, so the final position gives the same
    // angle.
    if (!cape) EXPECT_NEAR(Var(e, Dir).Real(), Toward(e, 60, 60), 1e-6);
    else EXPECT_TRUE(In(Var(e, Dir).Real(), 1, 359));
    CallScript("instance_destroy", {e->id});
  }
  Var(hero_, Cape) = false;
  Var(hero_, InDoor_Full) = false;
}

TEST_F(Leever, AKnockBackOrStunEndingWhileHiddenOrBurrowingSendsItChasing) {
  for (int before : {0, 8}) {
    CInstance* e = Create(kLeever, 100, 100);
    CallAs(e, "Enemy_UpdateState", {before});
    // The knock-back replaces the hidden or burrowing state, and its end leads to the chase
    // instead of back to that state.
    CallAs(e, "Enemy_UpdateState", {10});
    // One step is enough to use this up, so the recovery falls within the single step below.
    Var(e, KnockBackTime) = 1;
    // Cleared so that a value from 200 to 400 can only come from entering the chase.
    Var(e, alarm)[1] = -1;
    Steps(e, 1);
    EXPECT_EQ(Var(e, State).Int(), 3) << before;
    EXPECT_TRUE(In(Var(e, alarm)[1].Real(), 200, 400)) << before;
    CallScript("instance_destroy", {e->id});
  }
}

}  // namespace bw::game::species_leever_test
