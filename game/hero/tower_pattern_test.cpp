// The orbs' tower pattern: its grid around the spawner, the seven figures one every five steps with
// their columns, and its end with the last; the medallion's spiral: twenty fire columns on a
// widening spiral one every six steps, in either sense and from a radius its creator sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::tower_pattern_test {

// The tests run Create once and then Alarm 0 by hand, so no steps pass between placements and the
// delay is read from the alarm value each run leaves. After every run NewColumns picks out the
// columns placed since the last look, and their positions are compared with figures worked out
// separately from the spawner. Values a creator would set are written between making the spawner
// and its first alarm.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_VAR(TowerObj);
BW_VAR(Patterns);
BW_VAR(PatternW);
BW_VAR(PatternH);
BW_VAR(PatternStartX);
BW_VAR(PatternStartY);
BW_VAR(PatternIndex);
BW_VAR(PatternDelay);
BW_VAR(Explosions);
BW_VAR(Angle);
BW_VAR(Radius);
BW_VAR(Dir);
BW_VAR(CenterX);
BW_VAR(CenterY);

class TowerSpawners : public test::CombatWorld {
 protected:
  // The event context names the type, number and object for the length of the run and is then put
  // back to -1, so it does not carry over into later calls. Type 0 is Create and type 2 is Alarm.
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // The columns made since the last call, in order of creation.
  std::vector<CInstance*> NewColumns(int32_t object) {
    std::vector<CInstance*> found;
    // The object test comes before the insert, so only ids of the wanted object are remembered,
    // and insert reports true only for an id not met before.
    for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && seen_.insert(i->id).second) found.push_back(i);
    return found;
  }
  // Ids stay here for the whole test, so the second spiral's counts leave out the twenty columns
  // of the first.
  std::set<int32_t> seen_;
};

TEST_F(TowerSpawners, ThePatternLaysItsSevenFiguresOneEveryFiveSteps) {
  CInstance* p = Make(asset::oFireIceTower, 200, 150, "ObjsHighest");
  // Create does not set the column object and the alarm reads it, so it must be in place before
  // the first alarm.
  Var(p, TowerObj) = asset::oIceTower;
  Event(p, "bws_Object_oFireIceTower_Create_0", 0, 0);
  EXPECT_EQ(Var(p, Patterns).Real(), 7);
  EXPECT_EQ(Var(p, PatternW).Real(), 9);
  EXPECT_EQ(Var(p, PatternH).Real(), 9);
  // Half of 9 rounded down is 4 cells, or 64 pixels: 200 - 64 = 136 and 150 - 64 = 86. That puts
  // the middle cell on the spawner itself.
  EXPECT_EQ(Var(p, PatternStartX).Real(), 136);
  EXPECT_EQ(Var(p, PatternStartY).Real(), 86);
  EXPECT_EQ(Var(p, PatternDelay).Real(), 5);
  EXPECT_EQ(Var(p, alarm)[0].Real(), 1);

  // Columns per figure, and the cells furthest from the centre each reaches.
  const struct {
    size_t columns;
    // In pixels, from the grid start. The fifth figure reaches column 8 and rows 1 to 8, so right
    // is 136 + 128 = 264, top is 86 + 16 = 102 and bottom is 86 + 128 = 214.
    double left, right, top, bottom;
  } figures[] = {{1, 200, 200, 150, 150},  {4, 184, 216, 134, 166}, {9, 168, 232, 118, 182},
                 {12, 152, 248, 102, 198}, {21, 136, 264, 102, 214}, {12, 136, 264, 102, 214},
                 {12, 152, 248, 102, 214}};
  for (int f = 0; f < 7; ++f) {
    EXPECT_TRUE(Alive(p)) << f;
    Event(p, "bws_Object_oFireIceTower_Alarm_0", 2, 0);
    const std::vector<CInstance*> columns = NewColumns(asset::oIceTower);
    EXPECT_EQ(columns.size(), figures[f].columns) << f;
    // The first column replaces these extremes; a figure with no columns would keep them and fail
    // the comparisons below.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (CInstance* c : columns) {
      left = std::min(left, Var(c, x).Real());
      right = std::max(right, Var(c, x).Real());
      top = std::min(top, Var(c, y).Real());
      bottom = std::max(bottom, Var(c, y).Real());
      EXPECT_EQ(std::fmod(Var(c, x).Real() - 136, 16), 0);
      EXPECT_EQ(std::fmod(Var(c, y).Real() - 86, 16), 0);
    }
    EXPECT_EQ(left, figures[f].left) << f;
    EXPECT_EQ(right, figures[f].right) << f;
    EXPECT_EQ(top, figures[f].top) << f;
    EXPECT_EQ(bottom, figures[f].bottom) << f;
    EXPECT_EQ(Var(p, PatternIndex).Real(), f + 1);
    // This holds on the seventh run too, because the alarm is set again before the check that
    // destroys the spawner.
    EXPECT_EQ(Var(p, alarm)[0].Real(), 5);
  }
  EXPECT_FALSE(Alive(p));
}

TEST_F(TowerSpawners, TheSpiralWindsOutTwentyFireColumnsEitherWayRound) {
  const struct {
    const char* what;
    double dir, radius;
  } spirals[] = {{"clockwise from 32", -1, 32}, {"anticlockwise from 16", 1, 16}};
  for (const auto& s : spirals) {
    CInstance* m = Make(asset::oFireTower_MultiExplosion, 160, 120, "ObjsHighest");
    Event(m, "bws_Object_oFireTower_MultiExplosion_Create_0", 0, 0);
    EXPECT_EQ(Var(m, Explosions).Real(), 20);
    EXPECT_EQ(Var(m, Angle).Real(), 270);
    EXPECT_EQ(Var(m, Radius).Real(), 32);
    EXPECT_EQ(Var(m, Dir).Real(), -1);
    EXPECT_EQ(Var(m, CenterX).Real(), 160);
    EXPECT_EQ(Var(m, CenterY).Real(), 120);
    EXPECT_EQ(Var(m, alarm)[0].Real(), 1);
    // As the medallion's second spiral is set up, after its Create.
    Var(m, Dir) = s.dir;
    Var(m, Radius) = s.radius;
    Var(m, x) = 0;  // the centre stays where it was made
    // The test's own copy of the angle, advanced only after each placement. At 270 degrees the
    // first column lies straight below the centre: with radius 32 it is at 160, 152.
    double angle = 270;
    for (int n = 0; n < 20; ++n) {
      ASSERT_TRUE(Alive(m)) << s.what << n;
      Event(m, "bws_Object_oFireTower_MultiExplosion_Alarm_0", 2, 0);
      const std::vector<CInstance*> columns = NewColumns(asset::oFireTower);
      // An assertion that ends the test, since the lines below read the first element.
      ASSERT_EQ(columns.size(), 1u) << s.what << n;
      const double radius = s.radius + 3 * n, rad = angle * M_PI / 180;
      EXPECT_NEAR(Var(columns[0], x).Real(), 160 + radius * std::cos(rad), 1e-3) << s.what << n;
      EXPECT_NEAR(Var(columns[0], y).Real(), 120 - radius * std::sin(rad), 1e-3) << s.what << n;
      // Clockwise, 270 goes to 241.57. The other way the fourth turn reaches 383.72, which wraps
      // to 23.72.
      angle += 28.43 * s.dir;
      if (angle >= 360) angle -= 360;
      if (angle < 0) angle += 360;
      EXPECT_NEAR(Var(m, Angle).Real(), angle, 1e-9) << s.what << n;
      EXPECT_GE(Var(m, Angle).Real(), 0);
      EXPECT_LT(Var(m, Angle).Real(), 360);
      // The twentieth run destroys the spiral instead of setting the alarm, so only the first
      // nineteen are checked. By then the radius has grown from 32 to 89.
      if (n < 19) {
        EXPECT_EQ(Var(m, alarm)[0].Real(), 6) << s.what << n;
      }
    }
    EXPECT_FALSE(Alive(m)) << s.what;
  }
}

}  // namespace bw::game::tower_pattern_test
