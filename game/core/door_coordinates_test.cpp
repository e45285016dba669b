// The door coordinates table and its record constructor, built through the runtime as INIT builds
// them.

#include <gtest/gtest.h>

#include <string>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_test_world.h"

namespace bw::game::door_coordinates_test {

BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(Data_InitDoorCoordinates);
BW_FUNCTION(Data_CreateStruct_DoorCoordinate);
// Declared as built-ins to match the constructor, which writes these two members under the
// built-in ids.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(Level);
BW_VAR(Location);

// Loads the game anew for each test. Only the first test builds the whole table; the other two
// call the constructor directly.
class DoorCoordinates : public test::GameWorld {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no routine is called after a
    // failed load.
    ASSERT_TRUE(Load({}, nullptr, {"Data_CreateStruct_DoorCoordinate"}));
  }
  Value New(const Value& px, const Value& py, const Value& position) {
    return f.New(Data_CreateStruct_DoorCoordinate, px, py, position);
  }
  // A std::string must not be built from a null pointer, so a value without text yields a marker
  // that matches no expected name.
  static std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : "<not a string>"; }

  RoutineFrame f{nullptr, nullptr, "test"};
};

TEST_F(DoorCoordinates, EachRowHoldsZeroThenTheRecordsOfPositionsOneToTwentyFour) {
  f.Call(Data_InitDoorCoordinates);
  const Value table = Global("DoorCoordinates");
  ASSERT_EQ(f.Call(array_length, table).Int(), 4);
  for (int s = 0; s < 4; ++s) {
    // Asserted before the cases below index up to position 24.
    ASSERT_EQ(f.Call(array_length, table[s]).Int(), 25) << s;
    EXPECT_EQ(table[s][0].Kind(), KIND_REAL) << s;
    EXPECT_EQ(table[s][0].Real(), 0) << s;
  }
  // Pairs 12 positions apart show the lower level's 24 pixel inset: in size 0, position 1 has y 16
  // and position 13 y 40, while position 2 has x 216 and position 14 x 192.
  const struct {
    int size, position, x, y;
    const char *level, *location;
  } cases[] = {
      {3, 24, 240, 40, "Lower", "Top"},   {1, 9, 16, 240, "Upper", "Left"},   {0, 2, 216, 56, "Upper", "Right"},
      {0, 14, 192, 72, "Lower", "Right"}, {0, 1, 168, 16, "Upper", "Top"},    {0, 13, 152, 40, "Lower", "Top"},
      {2, 6, 240, 216, "Upper", "Bottom"}, {3, 17, 368, 448, "Lower", "Bottom"}, {1, 22, 40, 112, "Lower", "Left"},
  };
  for (const auto& c : cases) {
    const Value door = table[c.size][c.position];
    EXPECT_EQ(f.Member(door, x).Real(), c.x) << c.size << "/" << c.position;
    EXPECT_EQ(f.Member(door, y).Real(), c.y) << c.size << "/" << c.position;
    EXPECT_EQ(Text(f.Member(door, Level)), c.level) << c.size << "/" << c.position;
    EXPECT_EQ(Text(f.Member(door, Location)), c.location) << c.size << "/" << c.position;
    // Read by name, as the template loaders' JSON-side code does, x and y are the same members.
    EXPECT_EQ(f.Call(variable_struct_get, door, "x").Real(), c.x) << c.size << "/" << c.position;
    EXPECT_EQ(f.Call(variable_struct_get, door, "y").Real(), c.y) << c.size << "/" << c.position;
  }
}

TEST_F(DoorCoordinates, EveryPositionHasTheSideOfTheClockFace) {
  // Indexed by position, so entry 0 is a filler the loop skips; positions p and p + 12 share a
  // side, as 2 and 14 do with "Right".
  const char* sides[25] = {nullptr, "Top",  "Right", "Right", "Right", "Bottom", "Bottom", "Bottom", "Left",
                           "Left",  "Left", "Top",   "Top",   "Top",   "Right",  "Right",  "Right",  "Bottom",
                           "Bottom", "Bottom", "Left", "Left", "Left", "Top", "Top"};
  for (int p = 1; p <= 24; ++p) {
    const Value door = New(0, 0, p);
    EXPECT_EQ(Text(f.Member(door, Location)), sides[p]) << p;
    EXPECT_EQ(Text(f.Member(door, Level)), p <= 12 ? "Upper" : "Lower") << p;
  }
}

TEST_F(DoorCoordinates, APositionOutsideTheTableHasALevelButNoSide) {
  const struct {
    Value position;
    // 25 fails the <= 12 test and 0 passes it; the undefined position compares as false and so
    // gets "Lower".
    const char* level;
  } cases[] = {{Value(25), "Lower"}, {Value(0), "Upper"}, {Value(), "Lower"}};
  for (const auto& c : cases) {
    const Value door = New(0, 0, c.position);
    EXPECT_EQ(Text(f.Member(door, Level)), c.level) << c.position.Real();
    // Checks that the member is absent, not merely empty, because the constructor assigns it only
    // on a match.
    EXPECT_FALSE(f.Call(variable_struct_exists, door, "Location").Truthy()) << c.position.Real();
  }
}

}  // namespace bw::game::door_coordinates_test
