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

// The seed-9 case: on his way up into a level's stairs the hero's box stands half a pixel clear
// of the doorway's side wall; the descent sets him on whole pixels, a pixel into it. Walking, that
// pixel is a step inside the wall; descending (no control, the game places him) it is not.
TEST(WalkWallCheck, APixelIntoAWallCountsWhileHeWalksNotWhileTheStairsTakeHim) {
  const struct {
    const char* box;
    int state;
    bool inside;
  } cases[] = {{"375.5:1049.5:387.5:1064.5", 2, false},
               {"375:1049:387:1064", 2, true},
               {"375:1049:387:1064", 24, false},
               {"370:1049:382:1064", 24, false}};
  for (const auto& c : cases) {
    GameState s;
    s.step = 3440;
    s.values = {{"#oTavin", "1"},
                {"global.Paused", "false"},
                {"oCamera.RoomTransition", "0"},
                {"oTavin.FloorLevel", "1"},
                {"oTavin.State", std::to_string(c.state)},
                {"oTavin.x", "381"},
                {"oTavin.y", "1063"},
                {"global.CurrentRoomX", "256"},
                {"global.CurrentRoomY", "1024"},
                {"global.CurrentRoomW", "512"},
                {"global.CurrentRoomH", "512"}};
    s.values[kHeroBox] = c.box;
    s.values[kWalls] = "296:1040:376:1064:1:1";
    EXPECT_EQ(!WallOverlap(s).empty(), c.inside) << c.box << " in state " << c.state << ": " << WallOverlap(s);
  }
}

}  // namespace bw::walk_wall_check_test
