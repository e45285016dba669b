// The maze shooter's levels: the carved maze joins every section, a build lays out walls, doors,
// the hero and the robots or the small cabinet, and the hero's start, death and the teardown.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/fixtures/game/minigames/zedazid_test_world.h"

namespace bw::game::test {
namespace {

// Seeds the random generator, runs the level scripts with the cabinet or another instance as the
// caller, and reads the outcome back from the cabinet's variables and the instances then present.
// Random results are tested as rules that hold for several seeds, such as ranges, counts and
// distinct sections, rather than as one fixed layout. The door table here is written out
// separately from the one in the scripts, so the two must be changed together. Seeding has to come
// before the script call, and values that a reset replaces have to be read before it.
class ZedazidLevelTest : public ZedazidWorld {
 protected:
  void Seed(double seed) { CallScript("random_set_seed", {seed}); }
  static int Status(const Value& walls, int i) { return walls[i].Int(); }
  // Door number -> (horizontal, segment index).
  static std::pair<bool, int> Segment(int door) {
    // Entry 0 is a filler so that the door number is the index itself: door 4 gives {false, 11},
    // the vertical segment 11, and door 12 gives {true, 1}, the horizontal segment 1.
    static const std::pair<bool, int> table[13] = {{}, {true, 2}, {false, 3}, {false, 7}, {false, 11}, {true, 11},
                                                  {true, 10}, {true, 9}, {false, 8}, {false, 4}, {false, 0},
                                                  {true, 0}, {true, 1}};
    return table[door];
  }
};

// The sections a grid joins, by passages, starting from section 0.
int Reachable(const Value& grid) {
  // A flood fill: a section enters both containers when it is first met, and the size of the set
  // at the end is the number of sections joined to section 0, itself included.
  std::set<int> seen = {0};
  std::vector<int> todo = {0};
  const int dx[4] = {0, 0, 1, -1}, dy[4] = {-1, 1, 0, 0};
  while (!todo.empty()) {
    const int s = todo.back();
    todo.pop_back();
    // The grid holds reals, so the cell is turned into an integer before its direction bits can be
    // tested.
    const int64_t cell = int64_t(grid[s / 3][s % 3].Real());
    for (int d = 0; d < 4; ++d) {
      if ((cell & (int64_t{1} << d)) == 0) continue;
      // From section 4, direction 2 gives (1 + 0) * 3 + (1 + 1) = 5. There is no range check, so
      // the grid's passages must stay inside the 3 x 3 field.
      const int n = (s / 3 + dy[d]) * 3 + (s % 3 + dx[d]);
      // The insert reports false for a section already met, so each one is queued once and the
      // walk ends even if the passages form a loop or lead back.
      if (seen.insert(n).second) todo.push_back(n);
    }
  }
  return int(seen.size());
}

TEST_F(ZedazidLevelTest, ACarvedMazeJoinsAllNineSectionsByEightPassagesWithoutLoops) {
  // The cases vary the start section as well as the seed, because the carving may begin in a
  // corner, on an edge or in the middle.
  struct Case {
    double seed;
    int column, row;
  } cases[] = {{1, 0, 0}, {2, 1, 1}, {3, 2, 2}, {4, 2, 0}, {5, 0, 2}, {77, 1, 0}, {1234, 0, 1}, {99999, 2, 1}};
  for (const Case& c : cases) {
    Seed(c.seed);
    Value grid;
    // Every row needs its own array of zeros: the script takes a 0 cell as not yet visited and
    // writes its passages through the rows it is given, which is how the result arrives in this
    // grid.
    for (int i = 0; i < 3; ++i) grid.Set(i, Zeros(3));
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_Create", {c.column, c.row, grid}), "");
    int bits = 0;
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 3; ++col) {
        const int64_t cell = int64_t(grid[r][col].Real());
        EXPECT_NE(cell, 0) << "seed " << c.seed;
        for (int d = 0; d < 4; ++d) bits += (cell >> d) & 1;
        // No passage out of the grid, and every passage recorded on both sides.
        if (r == 0) { EXPECT_EQ(cell & 1, 0); }
        if (r == 2) { EXPECT_EQ(cell & 2, 0); }
        if (col == 2) { EXPECT_EQ(cell & 4, 0); }
        if (col == 0) { EXPECT_EQ(cell & 8, 0); }
        // Bit 2 is the way down and bit 1 the way up, so a cell open downwards needs the up bit in
        // the cell below. The next check pairs right (4) with left (8) in the same way.
        if (cell & 2) { EXPECT_NE(int64_t(grid[r + 1][col].Real()) & 1, 0); }
        if (cell & 4) { EXPECT_NE(int64_t(grid[r][col + 1].Real()) & 8, 0); }
      }
    }
    // A passage sets one bit on each of its two sides, so eight passages make 16 bits. Nine
    // sections all joined by just eight passages cannot contain a loop, which is why this count
    // and the reachability check belong together.
    EXPECT_EQ(bits, 16) << "seed " << c.seed;
    EXPECT_EQ(Reachable(grid), 9) << "seed " << c.seed;
  }
}

TEST_F(ZedazidLevelTest, TheWaitingRoomIsTheOuterFrameWithTwoClosedDoorsAndTheHeroAlone) {
  Var(cabinet_, State) = int64_t{2};
  for (double seed : {1.0, 2.0, 3.0}) {
    Seed(seed);
    // Read before the reset, which takes this door as its entry and then stores a new one for the
    // build after it. The second and third rounds therefore start from the door the previous round
    // left.
    const int start = Var(cabinet_, NextDoorStart).Int();
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_Reset"), "");
    EXPECT_EQ(Var(cabinet_, DoorStart).Int(), start);
    const int end = Var(cabinet_, DoorEnd).Int();
    // The exit lies 3 to 9 places on, counting round from 12 to 1.
    const int ahead = (end - start + 12) % 12;
    EXPECT_TRUE(ahead >= 3 && ahead <= 9) << start << " -> " << end;
    const Value wallsX = Var(cabinet_, WallStatusX), wallsY = Var(cabinet_, WallStatusY);
    for (int i = 0; i < 12; ++i) {
      // Horizontal segments run three to a line, so 0 to 2 are the top and 9 to 11 the bottom.
      // Vertical ones run four to a row, so remainder 0 is the left edge and 3 the right.
      const bool outerX = i < 3 || i > 8, outerY = i % 4 == 0 || i % 4 == 3;
      int wantX = outerX ? 1 : 0, wantY = outerY ? 1 : 0;
      // A door replaces the wall status 1 of its segment with 2, and only in the array its
      // direction selects; the same index in the other array keeps its own expectation.
      for (int door : {start, end}) {
        const auto [horizontal, index] = Segment(door);
        if (index == i && horizontal) wantX = 2;
        if (index == i && !horizontal) wantY = 2;
      }
      EXPECT_EQ(Status(wallsX, i), wantX) << i;
      EXPECT_EQ(Status(wallsY, i), wantY) << i;
    }
    EXPECT_EQ(Count(asset::oZedazid_Hero), 1);
    EXPECT_EQ(Count(asset::oZedazid_Robot), 0);
    EXPECT_EQ(Var(cabinet_, Level).Int(), 0);
    Value opposite;
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_GetOppositeDoor", {end}, &opposite), "");
    // The next level is entered by the door facing this exit, so leaving on the right leads in
    // from the left.
    EXPECT_EQ(Var(cabinet_, NextDoorStart).Int(), opposite.Int());
    // The pairs name the doors' segments in this level's arrays.
    EXPECT_EQ(Var(cabinet_, StartWallData)[1].Get().Int(), Segment(start).second);
    EXPECT_EQ(Var(cabinet_, EndWallData)[1].Get().Int(), Segment(end).second);
    EXPECT_EQ(Var(cabinet_, Positions)[1].Get().Int(), end);
  }
}

TEST_F(ZedazidLevelTest, AMazeLevelPlacesRobotsInDistinctSectionsAwayFromTheHero) {
  // The expected counts follow 3 + levelBefore / 4 in whole numbers, up to 8: 19 gives 3 + 4 = 7,
  // while 40 would give 13 and stays at 8. Eight is also the number of sections left beside the
  // hero's.
  struct Case {
    double seed;
    int levelBefore, robots;
  } cases[] = {{1, 0, 3}, {2, 3, 3}, {7, 4, 4}, {3, 8, 5}, {4, 19, 7}, {5, 20, 8}, {6, 40, 8}};
  // The ranges allowed for a robot's position, by section column for x and by section row for y.
  const int columnLow[3] = {20, 76, 144}, columnHigh[3] = {48, 116, 172};
  const int rowLow[3] = {28, 72, 132}, rowHigh[3] = {40, 100, 144};
  for (const Case& c : cases) {
    Seed(c.seed);
    Var(cabinet_, Level) = c.levelBefore;
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_Reset"), "");
    EXPECT_EQ(Var(cabinet_, Level).Int(), c.levelBefore + 1);
    CInstance* hero = Base_InstanceIdMapFind(Var(cabinet_, Hero).Int());
    ASSERT_NE(hero, nullptr);
    Value heroSection;
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_GetSection", {Var(hero, x).Get(), Var(hero, y).Get()}, &heroSection), "");
    const std::vector<CInstance*> robots = All(asset::oZedazid_Robot);
    EXPECT_EQ(int(robots.size()), c.robots) << "level " << c.levelBefore + 1;
    std::set<int> sections;
    for (CInstance* r : robots) {
      const double rx = Var(r, x).Real(), ry = Var(r, y).Real();
      Value s;
      ASSERT_EQ(CallAs(cabinet_, "Zedazid_GetSection", {rx, ry}, &s), "");
      // Sections are numbered row by row, so section 5 is column 2, row 1, and its robot must
      // stand at x 144 to 172 and y 72 to 100.
      const int j = s.Int() % 3, k = s.Int() / 3;
      EXPECT_TRUE(rx >= columnLow[j] && rx <= columnHigh[j]) << rx;
      EXPECT_TRUE(ry >= rowLow[k] && ry <= rowHigh[k]) << ry;
      EXPECT_NE(s.Int(), heroSection.Int());
      sections.insert(s.Int());
      const int shot = Var(r, alarm)[0].Get().Int(), walk = Var(r, alarm)[1].Get().Int();
      EXPECT_TRUE(shot >= 100 && shot <= 200) << shot;
      EXPECT_TRUE(walk >= 50 && walk <= 70) << walk;
    }
    // The set drops duplicates, so the sizes agree only if no two robots share a section.
    EXPECT_EQ(sections.size(), robots.size());
    // The outer frame stays closed but for the two doors, and at most the maze's four inner walls stand.
    const Value wallsX = Var(cabinet_, WallStatusX), wallsY = Var(cabinet_, WallStatusY);
    int outerClosed = 0, innerWalls = 0;
    for (int i = 0; i < 12; ++i) {
      // Any status but 0 counts as closed, so a closed door counts like a wall. Of the twelve
      // inner segments the maze opens at least eight, which leaves four at most.
      if (i < 3 || i > 8) outerClosed += Status(wallsX, i) != 0; else innerWalls += Status(wallsX, i) != 0;
      if (i % 4 == 0 || i % 4 == 3) outerClosed += Status(wallsY, i) != 0; else innerWalls += Status(wallsY, i) != 0;
    }
    EXPECT_EQ(outerClosed, 12);
    EXPECT_LE(innerWalls, 4);
  }
}

TEST_F(ZedazidLevelTest, EveryPhrasePlaysOnceBeforeAnyRepeats) {
  Seed(5);
  for (int level = 0; level < 11; ++level) {
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_Reset"), "");
    const Value bag = Glob(ZedazidRobotPhraseIndexes);
    const int left = CallScript("array_length", {bag}).Int();
    // The bag starts empty, so the first reset fills it with ten and takes one, leaving 9. The
    // tenth reset leaves 0, and the eleventh has to fill it again, which gives 9 once more.
    EXPECT_EQ(left, level < 10 ? 9 - level : 9) << level;
  }
}

TEST_F(ZedazidLevelTest, TheBonusLevelComesOncePerGameWithTheSmallCabinetAndAnOpenExit) {
  Seed(3);
  Var(cabinet_, Score) = 2000;
  Var(cabinet_, Level) = 2;
  ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_Reset"), "");
  EXPECT_TRUE(Var(cabinet_, SpawnedArcade).Truthy());
  EXPECT_EQ(Var(cabinet_, Level).Int(), 2);
  EXPECT_EQ(Count(asset::oZedazid_Robot), 0);
  CInstance* small = Base_InstanceIdMapFind(Var(cabinet_, MiniArcade).Int());
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(Var(small, x).Real(), 96);
  EXPECT_EQ(Var(small, y).Real(), 84);
  const auto [horizontal, index] = Segment(Var(cabinet_, DoorEnd).Int());
  // Status 0 is an opening, so the exit's segment has neither the wall's 1 nor the closed door's
  // 2.
  EXPECT_EQ(Status(Var(cabinet_, horizontal ? WallStatusX : WallStatusY), index), 0);
  // Still at the mark, the next build is a maze again.
  ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_Reset"), "");
  EXPECT_EQ(Var(cabinet_, Level).Int(), 3);
  EXPECT_EQ(Count(asset::oZedazid_MiniArcade), 0);
  EXPECT_EQ(Count(asset::oZedazid_Robot), 3);
}

TEST_F(ZedazidLevelTest, TheHeroStartsJustInsideTheEntryDoorFacingIntoTheLevel) {
  // Gives the cabinet both status arrays, which the door lookup below hands out as part of its
  // pair.
  SetWalls({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  struct Case {
    int door;
    double x, y;
    int dir;  // 0: unchanged
  } cases[] = {{11, 33, 30, 0},  {12, 95, 30, 0},  {1, 157, 30, 0},  {2, 172, 32, -1}, {3, 172, 84, -1},
               {4, 172, 136, -1}, {5, 157, 146, 0}, {6, 95, 146, 0},  {7, 33, 146, 0},  {8, 17, 136, 1},
               {9, 17, 84, 1},   {10, 17, 32, 1},  {0, 5, 6, 0},     {13, 5, 6, 0}};
  for (const Case& c : cases) {
    CInstance* hero = Make(asset::oZedazid_Hero, 5, 6);
    // 7 is neither of the two facings the cases expect, so finding it afterwards shows that the
    // script left the facing alone.
    Var(hero, Dir) = 7;
    // Doors 0 and 13 do not exist and have no segment pair, so the cabinet keeps the pair of the
    // case before. The hero must then stay where it was made, at 5, 6.
    if (c.door >= 1 && c.door <= 12) {
      Value pair;
      ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_GetWallIndex", {c.door}, &pair), "");
      Var(cabinet_, StartWallData) = pair;
    }
    ASSERT_EQ(CallAs(cabinet_, "Zedazid_SetHeroStartPos", {double(hero->id), c.door}), "");
    EXPECT_EQ(Var(hero, x).Real(), c.x) << c.door;
    EXPECT_EQ(Var(hero, y).Real(), c.y) << c.door;
    EXPECT_EQ(Var(hero, Dir).Int(), c.dir == 0 ? 7 : c.dir) << c.door;
  }
}

TEST_F(ZedazidLevelTest, ADeathWaitsOnTheCabinetAndATeardownCancelsItWithTheLevel) {
  CInstance* hero = Make(asset::oZedazid_Hero, 90, 90);
  Var(hero, Dead) = false;
  CInstance* robot = Make(asset::oZedazid_Robot, 30, 30);
  // The caller is the robot, yet the alarm is expected on the cabinet and the death on the hero.
  ASSERT_EQ(CallAs(robot, "Zedazid_Hero_Death"), "");
  EXPECT_TRUE(Var(hero, Dead).Truthy());
  EXPECT_EQ(Var(hero, sprite_index).Int(), asset::sZedazid_Hero_Death);
  EXPECT_EQ(Var(cabinet_, alarm)[2].Get().Int(), 150);
  for (int32_t object : {asset::oZedazid_Laser, asset::oZedazid_Robot_Destroyed, asset::oZedazid_MiniArcade})
    Make(object, 50, 50);
  ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_Destroy"), "");
  EndPhase();
  // An alarm at -1 is off, so the 150 steps started by the death cannot run out after the level is
  // gone.
  EXPECT_EQ(Var(cabinet_, alarm)[2].Get().Int(), -1);
  for (int32_t object : {asset::oZedazid_Hero, asset::oZedazid_Robot, asset::oZedazid_Robot_Destroyed,
                         asset::oZedazid_Laser, asset::oZedazid_MiniArcade})
    EXPECT_EQ(Count(object), 0) << object;
  EXPECT_TRUE(Alive(cabinet_));
}

}  // namespace
}  // namespace bw::game::test
