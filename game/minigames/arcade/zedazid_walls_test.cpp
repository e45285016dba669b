// The maze shooter's field: the sections points fall in, the level rectangle, the door places
// with their segments and opposite doors, and the wall tests against an instance's box.

#include <gtest/gtest.h>

#include "tests/fixtures/game/minigames/zedazid_test_world.h"

namespace bw::game::test {
namespace {

// Calls the geometry scripts with chosen points, door numbers and hero positions, and compares
// what they return with values worked out by hand. Some calls are made as the cabinet and others
// as the hero, because the section and door lookups read the caller's own arrays while the level
// and wall tests read the cabinet being played. The wall cases replace the cabinet's status arrays
// before each call, so the expected hits depend on the corners and sizes the cabinet already
// holds.
class ZedazidWallsTest : public ZedazidWorld {};

// Neighbouring sections overlap by a narrow strip, and the lookup goes row by row from the left
// and returns the first match. At x = 61 the middle column has already begun at 60, but section 0
// is found first; at 130, 50 the middle row has begun at y = 48, but section 1 above it wins.
TEST_F(ZedazidWallsTest, PointsFallInTheUpperOrLeftSectionOfAStripAndTheMarginInNone) {
  struct Case {
    double x, y;
    int section;
  } cases[] = {{61, 20, 0},  {64, 20, 1},  {100, 100, 4}, {187, 155, 8}, {4, 4, 0},
               {130, 50, 1}, {2, 20, -1}, {188, 100, -1}, {100, 160, -1}};
  for (const Case& c : cases) {
    Value section;
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_GetSection", {c.x, c.y}, &section), "");
    EXPECT_EQ(section.Int(), c.section) << c.x << ", " << c.y;
  }
}

TEST_F(ZedazidWallsTest, TheLevelRectangleIncludesItsEdgesForWhoeverAsks) {
  CInstance* hero = Make(asset::oZedazid_Hero, 0, 0);
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {{192, 168, true}, {0, 0, true}, {96, 84, true}, {192.5, 10, false}, {10, -1, false}};
  for (const Case& c : cases) {
    Value inside;
    // The hero has no camera rectangle of its own to offer here; the script takes it from the
    // active cabinet. The far corner 192, 168 still counts as inside, and half a pixel further
    // does not.
    ASSERT_EQ(CallAs(hero, "Zedazid_InLevel", {c.x, c.y}, &inside), "");
    EXPECT_EQ(inside.Truthy(), c.inside) << c.x << ", " << c.y;
  }
}

TEST_F(ZedazidWallsTest, EachDoorNamesItsOwnSegmentAndFacesItsOpposite) {
  SetWalls({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // door -> (horizontal, index)
  struct Door {
    int door;
    bool horizontal;
    int index;
  } doors[] = {{1, true, 2},  {2, false, 3}, {3, false, 7}, {4, false, 11}, {5, true, 11}, {6, true, 10},
               {7, true, 9},  {8, false, 8}, {9, false, 4}, {10, false, 0}, {11, true, 0}, {12, true, 1}};
  for (const Door& d : doors) {
    Value pair, opposite, back;
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_GetWallIndex", {d.door}, &pair), "");
    EXPECT_EQ(pair[1].Int(), d.index) << d.door;
    // The pair holds the cabinet's own array: a write through it reaches the wall tests.
    Value walls = pair[0];
    // 7 differs from the statuses 0, 1 and 2 used for openings, walls and doors, so finding it in
    // the cabinet's variable proves that the write went through the pair.
    walls.Set(pair[1].Int(), 7);
    const Value own = Var(cabinet_, d.horizontal ? WallStatusX : WallStatusY);
    EXPECT_EQ(own[d.index].Int(), 7) << d.door;
    walls.Set(pair[1].Int(), 0);
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_GetOppositeDoor", {d.door}, &opposite), "");
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_GetOppositeDoor", {opposite}, &back), "");
    // Taking the opposite twice must lead back to the start, as in 1 to 5 to 1.
    EXPECT_EQ(back.Int(), d.door);
    // Facing walls: top with bottom, left with right.
    const bool top = d.door == 12 || d.door == 11 || d.door == 1, bottom = d.door >= 5 && d.door <= 7;
    const int o = opposite.Int();
    if (top) { EXPECT_TRUE(o >= 5 && o <= 7) << d.door; }
    if (bottom) { EXPECT_TRUE(o == 12 || o == 11 || o == 1) << d.door; }
    // Only doors on the right have numbers up to 4, and only they may face 8 to 10: door 3 faces
    // 9, so both sides are true, and door 8 faces 4, so both are false.
    if (!top && !bottom) { EXPECT_EQ(d.door <= 4, o >= 8 && o <= 10) << d.door; }
  }
  // The door is compared with whole numbers and not rounded, so 6.5 matches none, just like 0 and
  // 13, and the result stays undefined.
  for (double bad : {0.0, 13.0, 6.5}) {
    Value pair, opposite;
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_GetWallIndex", {bad}, &pair), "");
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_GetOppositeDoor", {bad}, &opposite), "");
    EXPECT_TRUE(pair.IsUndefined()) << bad;
    EXPECT_TRUE(opposite.IsUndefined()) << bad;
  }
}

TEST_F(ZedazidWallsTest, OnlyPresentSegmentsCollideWithAnInstancesBox) {
  // The hero's box is 8 x 12 above its feet: x - 4 .. x + 3, y - 12 .. y - 1.
  struct Case {
    const char* what;
    int horizontalIndex, verticalIndex;  // the one segment set, or -1
    double status;
    double x, y;
    bool hitX, hitY;
  } cases[] = {
      // Horizontal segment 10 is x 60..131, y 152..155.
      {"on segment 10, a wall", 10, -1, 1, 100, 160, true, false},
      {"on segment 10, a closed door", 10, -1, 2, 100, 160, true, false},
      {"on segment 10, an opening", 10, -1, 0, 100, 160, false, false},
      {"just right of segment 10", 10, -1, 1, 136, 160, false, false},
      {"over its last columns", 10, -1, 1, 134, 160, true, false},
      {"just above segment 10", 10, -1, 1, 100, 152, false, false},
      // Vertical segment 7 is x 184..187, y 48..111.
      {"on segment 7", -1, 7, 1, 186, 80, false, true},
      {"below segment 7", -1, 7, 1, 186, 124, false, false},
      {"on segment 7, a door", -1, 7, 2, 181, 60, false, true},
  };
  CInstance* hero = Make(asset::oZedazid_Hero, 0, 0);
  for (const Case& c : cases) {
    // Fresh arrays for every case, so that a segment set by an earlier one cannot cause a hit.
    Value wallsX = Zeros(12), wallsY = Zeros(12);
    if (c.horizontalIndex >= 0) wallsX.Set(c.horizontalIndex, c.status);
    if (c.verticalIndex >= 0) wallsY.Set(c.verticalIndex, c.status);
    Var(cabinet_, WallStatusX) = wallsX;
    Var(cabinet_, WallStatusY) = wallsY;
    // Moving the hero moves its box. At x = 134 it covers 130 to 137 and still touches column 131
    // of segment 10; at 136 it starts at 132 and misses by one pixel. At y = 152 its lowest row is
    // 151, just above the segment.
    Var(hero, x) = c.x;
    Var(hero, y) = c.y;
    Value hitX, hitY;
    // Both tests run in every case, so a horizontal segment is also shown not to count as a
    // vertical one, and the reverse.
    ASSERT_EQ(CallAs(hero, "Zedazid_WallCollisionX", {double(hero->id)}, &hitX), "");
    ASSERT_EQ(CallAs(hero, "Zedazid_WallCollisionY", {double(hero->id)}, &hitY), "");
    EXPECT_EQ(hitX.Truthy(), c.hitX) << c.what;
    EXPECT_EQ(hitY.Truthy(), c.hitY) << c.what;
  }
}

}  // namespace
}  // namespace bw::game::test
