// The walk's watch for enemies outside the room shown (tests/support/walk_wall_check.cpp): the
// walls keep a room's enemies in, all but those the game lets roam beyond them.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_walk.h"

namespace bw::walk_wall_check_test {

using namespace test::walk;
using test::GameState;

TEST(WalkWallCheck, AnEnemyOutsideTheRoomShownIsAstrayButTheGhostAndTheHunterRoamFreely) {
  const struct {
    int object;
    bool astray;
  } cases[] = {{95, true}, {118, true}, {110, false} /* the Poe */, {123, false} /* the Zuda Vododo */};
  for (const auto& c : cases) {
    GameState s;
    s.step = 7;
    s.values = {{"oCamera.RoomTransition", "0"}, {"global.Paused", "false"},   {"global.CurrentRoomX", "256"},
                {"global.CurrentRoomY", "1024"}, {"global.CurrentRoomW", "256"}, {"global.CurrentRoomH", "256"}};
    // One enemy inside the room, the other just beyond its left edge.
    s.values[kEnemyLevels] = "300:1100:0/255.5:1083:2";
    s.values[kEnemyKinds] = "95:3:0/" + std::to_string(c.object) + ":3:0";
    const std::string seen = EnemyAstray(s);
    EXPECT_EQ(!seen.empty(), c.astray) << "object " << c.object << ": " << seen;
    if (c.astray) {
      EXPECT_NE(seen.find("enemy object " + std::to_string(c.object) + " "), std::string::npos) << seen;
    }
    // While the view scrolls to the next room, nothing is looked at.
    s.values["oCamera.RoomTransition"] = "1";
    EXPECT_EQ(EnemyAstray(s), "") << "object " << c.object;
  }
}

}  // namespace bw::walk_wall_check_test
