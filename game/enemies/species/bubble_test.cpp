// The Bubble in process: its variant by level, its diagonal start in all four ways, the rebound
// off a wall, its sparks and its light, which shows only while it flies free.

#include <set>
#include <utility>

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::bubble_test {

using test::EnemyAnswers;
using test::EnemyCallsOf;
using test::LastEnemyCallOf;

BW_VAR(Type);
BW_VAR(Attack);
BW_VAR(Speed);
BW_VAR(Size);
BW_VAR(BubbleAngle);
BW_VAR(WallCollide_Bounce);
BW_VAR(vx);
BW_VAR(vy);

class Bubble : public test::SpeciesAWorld {};

TEST_F(Bubble, CreateTakesItsVariantFromTheLevelAndFliesDiagonally) {
  // Levels 10 and 11 sit on either side of the switch to the stronger variant, which Create makes
  // at 11 and above.
  struct Case {
    int level;
    double type, attack, speed;
  } cases[] = {{10, 0, 1.25, 1}, {11, 1, 2.25, 1.25}, {12, 1, 2.25, 1.25}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    SCOPED_TRACE(c.level);
    std::set<std::pair<double, double>> ways;
    // Create picks the sign of each speed at random, so one body shows one of four ways; with even
    // picks, 40 bodies miss a way about 4 times in 100,000.
    for (int k = 0; k < 40; ++k) {
      CInstance* e = Species(kBubble, 100, 80);
      EXPECT_EQ(Var(e, Type).Real(), c.type);
      EXPECT_EQ(Var(e, Attack).Real(), c.attack);
      EXPECT_EQ(Var(e, Size).Real(), 0);
      EXPECT_EQ(Var(e, State).Real(), 3);
      EXPECT_TRUE(Var(e, WallCollide_Bounce).Truthy());
      EXPECT_EQ(std::abs(Var(e, vx).Real()), c.speed);
      EXPECT_EQ(std::abs(Var(e, vy).Real()), c.speed);
      ways.insert({Var(e, vx).Real(), Var(e, vy).Real()});
      CallScriptAs(e, "instance_destroy");
    }
    // The pairs compare exactly, which works because 1 and 1.25 have no rounding in binary.
    EXPECT_EQ(ways.size(), 4u);
  }
}

TEST_F(Bubble, ItReboundsOffAWallAtTheSameSpeed) {
  CInstance* e = Species(kBubble, 100, 80);
  // Overwrites the random start so that the body surely heads for the wall.
  Var(e, vx) = 1;
  Var(e, vy) = 1;
  // The wall reaches well above and below the body's path, so only its side is met and vy must
  // keep its sign.
  Wall(108, 40, 8, 80);
  for (int s = 0; s < 3; ++s) ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, vx).Real(), -1);
  EXPECT_EQ(Var(e, vy).Real(), 1);
}

TEST_F(Bubble, ItsSparksTurnAndItsLightFollowsWhileItActsAndShowsOnlyWhileItFliesFree) {
  CInstance* e = Species(kBubble, 100, 80);
  Var(e, BubbleAngle) = Array({0, 90, 180, 356});
  struct Case {
    bool paused;
    int state;
    // Separate flags, because Step sets the glow before the hold can end it, but moves the light
    // and turns the sparks after.
    bool shows, acts;
  } cases[] = {{false, 3, true, true}, {true, 3, true, false}, {false, 17, false, false}, {false, 14, false, true}};
  // One body serves all rows, so the angle carries over: 0 becomes 4, stays 4 through both held
  // rows, then becomes 8.
  double first = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paused << " " << c.state);
    Glob(Paused) = c.paused;
    Var(e, State) = c.state;
    Var(e, vx) = 0;
    Var(e, vy) = 0;
    // Drops the calls of earlier steps, or the count of position updates below would include them.
    EnemyAnswers().calls.clear();
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(LastEnemyCallOf(kShow), std::string("Lighting_UpdateLight_Visible(0, -1, ") + (c.shows ? "1)" : "0)"));
    EXPECT_EQ(EnemyCallsOf("Lighting_UpdateLight_Pos"), c.acts ? 1 : 0);
    const double now = Var(e, BubbleAngle)[0].Real();
    EXPECT_EQ(now, c.acts ? first + 4 : first);
    first = now;
  }
  EXPECT_EQ(Var(e, BubbleAngle)[3].Real(), 4);  // 356 turned twice, through 0
}

}  // namespace bw::game::bubble_test
