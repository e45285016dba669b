// The walk's planning round the enemies that wake when the hero comes near (tests/support/
// game_walk.h): the ground it keeps his feet off reaches as far as each kind wakes, measured
// between his box (6 pixels to either side of his feet, 11 up, 1 down) and the enemy's, and his
// guard leaves be the ones his sword cannot harm yet.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_walk.h"

namespace bw::walk_planning_test {

using namespace test::walk;
using test::GameState;

// One enemy of `item` with the box 632..648 x 884..904, standing at (640, 904), in `state`.
GameState OneEnemy(const std::string& item, int state) {
  GameState s;
  s.values[item] = "640:904:" + std::to_string(state) + ":632:884:648:904";
  s.values[kZidovs == item ? kEyegores : kZidovs] = "none";
  s.values[kGuruBars] = "none";
  return s;
}

bool Fenced(const std::vector<Box>& fences, const Point& feet) {
  for (const Box& b : fences)
    if (b.Holds(feet)) return true;
  return false;
}

TEST(WalkPlanning, TheWakingGroundOfAShutEyegoreOrASleepingStatueReachesAsFarAsItWakes) {
  // The hero to the left of the enemy, `gap` pixels between his box's right edge and its left one,
  // level with it; and above it, `gap` pixels between his box's bottom and its top.
  const struct {
    std::string item;
    int state;
    double wakes;  // the gap within which it wakes; 0: it does not lie in wait
  } cases[] = {
      {kEyegores, 0, 30},  // its eye shut
      {kEyegores, 3, 0},   // walking at him already
      {kZidovs, 0, 24},    // asleep
      {kZidovs, 2, 0},     // hopping
  };
  for (const auto& c : cases) {
    const std::string what = c.item + " in state " + std::to_string(c.state);
    const GameState s = OneEnemy(c.item, c.state);
    const std::vector<Box> waking = SleepingStatues(s, true), body = SleepingStatues(s, false);
    for (double gap : {1.0, c.wakes - 1, c.wakes + 6}) {
      if (gap <= 0) continue;
      const bool wakes = gap <= c.wakes;
      EXPECT_EQ(Fenced(waking, {632 - gap - 6, 900}), wakes) << what << ", left, gap " << gap;
      EXPECT_EQ(Fenced(waking, {640, 884 - gap - 1}), wakes) << what << ", above, gap " << gap;
    }
    // Its body is fenced while it lies in wait, and its waking ground holds the body.
    EXPECT_EQ(Fenced(body, {640, 894}), c.wakes > 0) << what;
    EXPECT_EQ(Fenced(waking, {640, 894}), c.wakes > 0) << what;
  }
}

TEST(WalkPlanning, TheGuardLeavesBeAnEyegoreWhileItsEyeIsShut) {
  EXPECT_TRUE(LeftBe(OneEnemy(kEyegores, 0), {640, 904}));
  EXPECT_FALSE(LeftBe(OneEnemy(kEyegores, 3), {640, 904})) << "walking, it takes the sword's blows";
  EXPECT_FALSE(LeftBe(OneEnemy(kEyegores, 0), {700, 904})) << "another enemy";
}

}  // namespace bw::walk_planning_test
