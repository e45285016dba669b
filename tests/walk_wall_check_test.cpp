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
    s.values[kEnemyHeights] = "0/0";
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

// A flier is kept 16 pixels inside the room by the ground below it, and flies above that (a keese
// up to 20 pixels): drawn, it may stand a few pixels beyond the room's top edge while its ground
// is inside.
TEST(WalkWallCheck, AFlierIsInsideTheRoomWhileTheGroundBelowItIs) {
  const struct {
    const char* what;
    std::string at, heights;
    bool astray;
  } cases[] = {
      {"high above ground inside the room, drawn beyond its top edge", "300:1021.6:2", "20", false},
      {"on the ground beyond the top edge", "300:1021.6:2", "0", true},
      {"high above ground that is itself beyond the top edge", "300:1000:2", "20", true},
      {"beyond the bottom edge, its height no help", "300:1290:2", "20", true},
      {"the height not shown, drawn beyond the top edge", "300:1021.6:2", "none", true},
  };
  // A keese in the room 256,1024..512,1280.
  GameState room;
  room.step = 7;
  room.values = {{"oCamera.RoomTransition", "0"}, {"global.Paused", "false"},   {"global.CurrentRoomX", "256"},
                 {"global.CurrentRoomY", "1024"}, {"global.CurrentRoomW", "256"}, {"global.CurrentRoomH", "256"},
                 {kEnemyKinds, "95:3:0"}};
  for (const auto& c : cases) {
    GameState s = room;
    s.values[kEnemyLevels] = c.at;
    s.values[kEnemyHeights] = c.heights;
    EXPECT_EQ(!EnemyAstray(s).empty(), c.astray) << c.what;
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
