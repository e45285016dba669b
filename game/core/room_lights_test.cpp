// The per-room light table: index hand-out and reuse, colours kept while hidden, and the hero's
// own light, called through the runtime as the game's objects call them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"

namespace bw::game::room_lights_test {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(TavinLight_Pos);
BW_VAR(TavinLight_RGB);
// Used below only as an additional member that gives a room record a different layout.
BW_VAR(Lighting);

// Every test gets a level of two rooms in the global object, calls the scripts by name and reads
// the results back out of the room records. Tests that walk a table of cases call SetUp and
// TearDown themselves, so that each case starts from untouched tables.
class RoomLights : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    LoadGame({});
    // A level of two rooms, their tables as the room record's constructor leaves them.
    Value level = Struct();
    // Two rooms, so that a write landing in the wrong record can be seen; room 2 is the first
    // index past the list.
    Value rooms = Array({NewRoom(), NewRoom()});
    Field(level, Rooms) = rooms;
    Glob(Level) = level;
  }
  static Value NewRoom() {
    Value r = Struct();
    // 48 lights of three reals each.
    Field(r, Lights_Pos) = Zeros(144);
    Field(r, Lights_RGB) = Zeros(144);
    Field(r, Lights_RGBOld) = Zeros(144);
    Field(r, Lights_UnusedIndexes) = Array({});
    // With an empty stack the pop gives undefined, so the first creation raises this from -1 to 0
    // and hands out index 0.
    Field(r, Lights_LastIndex) = -1;
    return r;
  }
  static Value Room(int i) { return Value(Field(Glob(Level), Rooms))[i]; }
  // A white light at (10, 20) with radius 8. The visible argument is left out, so its default of
  // true applies.
  static int Create(int room = 0) { return CallScript("Lighting_CreateLight", {room, 10, 20, 8, Array({1, 1, 1})}).Int(); }
  static Value Destroy(int index, int room = 0) { return CallScript("Lighting_DestroyLight", {room, index}); }
  // Reads the three entries of one light from a flat array, so light 2 gives entries 6, 7 and 8.
  // The array must already be long enough to hold them.
  static std::vector<double> Triple(VariableName& field, int light, int room = 0) {
    const Value a = Field(Room(room), field);
    return {a[3 * light].Real(), a[3 * light + 1].Real(), a[3 * light + 2].Real()};
  }
  // Gives 0 for anything that is not an array, so a missing member and an empty array look the
  // same here.
  static int ArrayLength(const Value& a) { return a.Kind() == KIND_ARRAY ? a.Raw()->arr->length : 0; }
};

TEST_F(RoomLights, FortyEightLightsFitAndTheNextIsRefusedWithoutAChange) {
  // The 48th creation brings the last index to 47. The next finds the stack empty and the index at
  // its limit, and returns before raising it.
  for (int i = 0; i < 48; ++i) ASSERT_EQ(Create(), i);
  EXPECT_EQ(Create(), -1);
  EXPECT_EQ(Field(Room(0), Lights_LastIndex).Int(), 47);
  EXPECT_EQ(ArrayLength(Field(Room(0), Lights_Pos)), 144) << "the arrays never grow";
  EXPECT_EQ(Create(1), 0) << "indices are per room";
}

// Creations and destructions in order, then the indices the next two creations hand out.
TEST_F(RoomLights, FreedIndicesAreReusedLastFreedFirstAndTheTopShrinksWithoutLookingAtTheStack) {
  // The stack is listed bottom to top; `next` and `after` are what the two creations following the
  // destructions must return.
  struct Case {
    int created;
    std::vector<int> destroyed;
    int lastIndex;
    std::vector<int> stack;
    int next, after;
  };
  // In the first case four lights leave the last index at 3; freeing 1 pushes it, freeing 3 lowers
  // the last index to 2, so the next two are 1 from the stack and then 3. In the second neither
  // freed light is the top, so 5 and 3 come back in reverse order. In the third, freeing 2 lowers
  // the last index to 1 while 1 still waits on the stack, so 1 is popped first and 2 follows.
  const Case cases[] = {
      {4, {1, 3}, 2, {1}, 1, 3},
      {7, {3, 5}, 6, {3, 5}, 5, 3},
      {3, {1, 2}, 1, {1}, 1, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int i = 0; i < c.created; ++i) Create();
    for (int d : c.destroyed) EXPECT_EQ(Destroy(d).Real(), -1);
    EXPECT_EQ(Field(Room(0), Lights_LastIndex).Int(), c.lastIndex);
    // Only the length is compared here; the two creations below show which indices the stack held
    // and in what order.
    EXPECT_EQ(ArrayLength(Field(Room(0), Lights_UnusedIndexes)), int(c.stack.size()));
    EXPECT_EQ(Create(), c.next);
    EXPECT_EQ(Create(), c.after);
    TearDown();
  }
  // The last case tore the world down, and gtest calls TearDown once more after the body, so a
  // world has to be standing again.
  SetUp();
}

TEST_F(RoomLights, HiddenLightsKeepTheirColourAndAnyNewColourShowsThem) {
  // Creation writes the colour to both arrays first and then hides the light, which zeroes only
  // Lights_RGB. That order is why the saved colour is already there to show later.
  const int i = CallScript("Lighting_CreateLight", {0, 100, 80, 32, Array({1, 0.5, 0}), false}).Int();
  ASSERT_EQ(i, 0);
  EXPECT_EQ(Triple(Lights_Pos, i), (std::vector<double>{100, 80, 32}));
  EXPECT_EQ(Triple(Lights_RGB, i), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Triple(Lights_RGBOld, i), (std::vector<double>{1, 0.5, 0}));
  CallScript("Lighting_UpdateLight_Visible", {0, i, true});
  EXPECT_EQ(Triple(Lights_RGB, i), (std::vector<double>{1, 0.5, 0}));
  CallScript("Lighting_UpdateLight_Visible", {0, i, true});
  EXPECT_EQ(Triple(Lights_RGB, i), (std::vector<double>{1, 0.5, 0})) << "showing a shown light changes nothing";
  CallScript("Lighting_UpdateLight_Visible", {0, i, false});
  // There is no separate visibility flag: a light is hidden only in that its shown colour is zero.
  // Writing a colour fills both arrays, so the light shows again without a call to the visibility
  // script.
  CallScript("Lighting_UpdateLight_RGB", {0, i, Array({0, 0, 1})});
  EXPECT_EQ(Triple(Lights_RGB, i), (std::vector<double>{0, 0, 1}));
  // Position writes entries 0 and 1 of the light and radius entry 2, so neither call disturbs the
  // other's part.
  CallScript("Lighting_UpdateLight_Pos", {0, i, 5, 6});
  CallScript("Lighting_UpdateLight_Radius", {0, i, 7});
  EXPECT_EQ(Triple(Lights_Pos, i), (std::vector<double>{5, 6, 7}));
}

// Whatever the colour array held before, showing leaves the saved colour there and hiding leaves
// zeros, as reals: a number of another kind or sign is replaced, and an array too short for the
// light grows to hold it.
TEST_F(RoomLights, ShowingOrHidingLeavesExactlyTheColourOrZerosWhateverWasThere) {
  // `before` is the shown colour ahead of the call, and `shown` is the argument passed to the
  // visibility script.
  struct Case {
    const char* what;
    std::vector<Value> before;
    bool shown;
    std::vector<double> after;
  };
  // The outcome depends only on `shown` and the saved colour, never on `before`. In the short
  // case, showing writes entries 0 to 2 and so grows the array from one entry to three.
  const Case cases[] = {
      {"shown again", {1, 0.5, 0}, true, {1, 0.5, 0}},
      {"shown from dark", {0, 0, 0}, true, {1, 0.5, 0}},
      {"a whole number of another kind", {int64_t{1}, 0.5, 0}, true, {1, 0.5, 0}},
      {"a short array", {1}, true, {1, 0.5, 0}},
      {"hidden again", {0, 0, 0}, false, {0, 0, 0}},
      {"a negative zero", {-0.0, 0, 0}, false, {0, 0, 0}},
      {"hidden from shown", {1, 0.5, 0}, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SetUp();
    Value before = Array({});
    for (size_t k = 0; k < c.before.size(); ++k) before.Set(int32_t(k), c.before[k]);
    // This replaces the 144-entry array from SetUp with one that holds light 0 alone, so the
    // length check below can tell exact growth from too much.
    Field(Room(0), Lights_RGB) = before;
    Field(Room(0), Lights_RGBOld) = Array({1, 0.5, 0});
    CallScript("Lighting_UpdateLight_Visible", {0, 0, c.shown});
    const Value rgb = Field(Room(0), Lights_RGB);
    ASSERT_EQ(ArrayLength(rgb), 3) << c.what;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(rgb[k].Kind(), uint32_t(KIND_REAL)) << c.what << " " << k;
      EXPECT_EQ(rgb[k].Real(), c.after[k]) << c.what << " " << k;
      // Negative zero compares equal to zero, so the comparison above would let it through; only
      // the sign bit tells them apart.
      EXPECT_FALSE(std::signbit(rgb[k].Real())) << c.what << " " << k;
    }
    TearDown();
  }
  SetUp();
}

TEST_F(RoomLights, DestroyingDarkensBothColoursKeepsThePlaceAndAlwaysAnswersMinusOne) {
  // Takes index 0, so the light destroyed next is index 1, the top. Destroying it lowers the last
  // index to 0 and leaves the stack empty.
  Create();
  const int i = Create();
  EXPECT_EQ(Destroy(i).Real(), -1);
  EXPECT_EQ(Triple(Lights_RGB, i), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Triple(Lights_RGBOld, i), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Triple(Lights_Pos, i), (std::vector<double>{10, 20, 8}));
  EXPECT_EQ(Destroy(-1).Real(), -1);
  EXPECT_EQ(Field(Room(0), Lights_LastIndex).Int(), 0) << "-1 frees nothing";
  // Room -1 is turned away before the room list is indexed, so no table is touched and nothing is
  // reported as out of range.
  EXPECT_EQ(CallScript("Lighting_CreateLight", {-1, 1, 2, 3, Array({1, 1, 1})}).Real(), -1) << "room -1: no light";
  EXPECT_EQ(Field(Room(0), Lights_LastIndex).Int(), 0);
}

TEST_F(RoomLights, AColourThatIsNotAnArrayOfThreeIsReported) {
  const int i = Create();
  // The number 5 cannot be indexed at all, while the array of two fails only when its third entry
  // is read.
  EXPECT_NE(CallReporting("Lighting_UpdateLight_RGB", {0, i, 5}), "");
  EXPECT_NE(CallReporting("Lighting_UpdateLight_RGB", {0, i, Array({1, 1})}), "");
}

// The updates every lit object makes each step, against room records laid out differently and
// against tables the level builder would not leave: each lands in its own record, and a table that
// is not as built reports, grows or gains the member just as an element write through the record
// would.
TEST_F(RoomLights, EachStepsUpdatesLandInTheirOwnRecordWhateverItsLayoutOrItsState) {
  // `arrange` changes the fresh world before the script runs. `check` runs only when no report is
  // expected, so the reporting cases leave it empty.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* script;
    std::vector<Value> args;
    bool reports;
    std::function<void()> check;
  };
  // Builds a check to run later. The field name is held by reference, which works because the
  // names live at namespace scope; the other values are copied, since the parameters are gone by
  // the time the check runs.
  const auto triple = [](VariableName& field, int light, int room, std::vector<double> want) {
    return [&field, light, room, want] { EXPECT_EQ(Triple(field, light, room), want); };
  };
  // Showing a light reads the saved colour and so reports when that is missing or short, while
  // hiding only writes and creates what it needs. The radius case with light -1 names room 2 as
  // well, yet reports nothing, because the script returns before it looks up the room.
  const Case cases[] = {
      {"a position, room 1 laid out with a member more",
       [] {
         Value r = Struct();
         Field(r, Lighting) = true;
         Field(r, Lights_Pos) = Zeros(144);
         Field(r, Lights_RGB) = Zeros(144);
         Field(r, Lights_RGBOld) = Zeros(144);
         Value rooms = Field(Glob(Level), Rooms);
         rooms.Set(1, r);
         // The same script runs on room 0 first, so a member position remembered from that record
         // would be wrong for room 1, whose record has Lighting ahead of the light arrays.
         CallScript("Lighting_UpdateLight_Pos", {0, 2, 11, 12});
       },
       "Lighting_UpdateLight_Pos", {1, 2, 21, 22}, false,
       [] {
         EXPECT_EQ(Triple(Lights_Pos, 2, 0), (std::vector<double>{11, 12, 0}));
         EXPECT_EQ(Triple(Lights_Pos, 2, 1), (std::vector<double>{21, 22, 0}));
       }},
      {"a position into a short array, which grows", [] { Field(Room(0), Lights_Pos) = Array({1}); },
       "Lighting_UpdateLight_Pos", {0, 1, 5, 6}, false,
       [] {
         const Value pos = Field(Room(0), Lights_Pos);
         // Light 1 starts at entry 3, and a position writes entries 3 and 4, so one entry grows to
         // five; the radius entry 5 is not created.
         ASSERT_EQ(ArrayLength(pos), 5);
         EXPECT_EQ(pos[3].Real(), 5);
         EXPECT_EQ(pos[4].Real(), 6);
       }},
      {"a position into a record without the array, which gains it",
       [] {
         Value r = Struct();
         Value rooms = Field(Glob(Level), Rooms);
         rooms.Set(1, r);
       },
       "Lighting_UpdateLight_Pos", {1, 0, 7, 8}, false,
       [] { EXPECT_EQ(ArrayLength(Field(Room(1), Lights_Pos)), 2); }},
      {"a position in a room past the list", [] {}, "Lighting_UpdateLight_Pos", {2, 0, 7, 8}, true, [] {}},
      {"a position in a level that is no record", [] { Glob(Level) = 3; }, "Lighting_UpdateLight_Pos",
       {0, 0, 7, 8}, true, [] {}},
      {"a radius, room 1 laid out with a member more",
       [] {
         Value r = Struct();
         Field(r, Lighting) = true;
         Field(r, Lights_Pos) = Zeros(144);
         Value rooms = Field(Glob(Level), Rooms);
         rooms.Set(1, r);
         CallScript("Lighting_UpdateLight_Radius", {0, 2, 30});
       },
       "Lighting_UpdateLight_Radius", {1, 2, 40}, false,
       [] {
         EXPECT_EQ(Triple(Lights_Pos, 2, 0), (std::vector<double>{0, 0, 30}));
         EXPECT_EQ(Triple(Lights_Pos, 2, 1), (std::vector<double>{0, 0, 40}));
       }},
      {"a radius into a record without the array, which gains it",
       [] {
         // The radius of light 1 is entry 3 * 1 + 2 = 5, so the array this record gains has six
         // entries.
         Value r = Struct();
         Value rooms = Field(Glob(Level), Rooms);
         rooms.Set(1, r);
       },
       "Lighting_UpdateLight_Radius", {1, 1, 9}, false,
       [] { EXPECT_EQ(ArrayLength(Field(Room(1), Lights_Pos)), 6); }},
      {"a radius in a room past the list", [] {}, "Lighting_UpdateLight_Radius", {2, 0, 9}, true, [] {}},
      {"no light's radius", [] {}, "Lighting_UpdateLight_Radius", {2, -1, 9}, false,
       triple(Lights_Pos, 0, 0, {0, 0, 0})},
      {"a shown light in room 1, its colour saved, room 0 dark",
       [] {
         Field(Room(1), Lights_RGBOld) = Array({0.5, 0.25, 1});
         // Room 0 is made dark first, so that showing the light in room 1 would be noticed if it
         // reached the wrong record.
         CallScript("Lighting_UpdateLight_Visible", {0, 0, false});
       },
       "Lighting_UpdateLight_Visible", {1, 0, true}, false,
       [] {
         EXPECT_EQ(Triple(Lights_RGB, 0, 1), (std::vector<double>{0.5, 0.25, 1}));
         EXPECT_EQ(Triple(Lights_RGB, 0, 0), (std::vector<double>{0, 0, 0}));
       }},
      {"a shown light whose saved colour is short", [] { Field(Room(0), Lights_RGBOld) = Array({1}); },
       "Lighting_UpdateLight_Visible", {0, 0, true}, true, [] {}},
      {"a hidden light in a record without colours, which gains them",
       [] {
         Value r = Struct();
         Value rooms = Field(Glob(Level), Rooms);
         rooms.Set(1, r);
       },
       "Lighting_UpdateLight_Visible", {1, 0, false}, false, triple(Lights_RGB, 0, 1, {0, 0, 0})},
      {"a shown light in a record without colours",
       [] {
         Value r = Struct();
         Value rooms = Field(Glob(Level), Rooms);
         rooms.Set(1, r);
       },
       "Lighting_UpdateLight_Visible", {1, 0, true}, true, [] {}},
      {"a shown light in a room past the list", [] {}, "Lighting_UpdateLight_Visible", {2, 0, true}, true, [] {}},
      {"a hidden light, a truth given as 0", [] { Field(Room(0), Lights_RGB) = Array({1, 1, 1}); },
       "Lighting_UpdateLight_Visible", {0, 0, 0}, false, triple(Lights_RGB, 0, 0, {0, 0, 0})},
  };
  for (const Case& c : cases) {
    SetUp();
    c.arrange();
    // CallReporting gives the reported text, empty when there was none; only whether something was
    // reported is compared, not its wording.
    EXPECT_EQ(CallReporting(c.script, c.args) != "", c.reports) << c.what;
    if (!c.reports) c.check();
    TearDown();
  }
  SetUp();
}

TEST_F(RoomLights, TheHeroLightChangesOnlyThePartsGiven) {
  ASSERT_TRUE(Load({"__PixelRender"}));
  Glob(TavinLight_Pos) = Array({1, 2, 3});
  Glob(TavinLight_RGB) = Array({0.1, 0.2, 0.3});
  // The arguments are position, radius and colour. An undefined one leaves its part alone, so only
  // entry 2 of the position array changes.
  CallScript("Lighting_UpdateTavinLight", {Value(), 24, Value()});
  EXPECT_EQ(Value(Glob(TavinLight_Pos))[2].Real(), 24);
  EXPECT_EQ(Value(Glob(TavinLight_Pos))[0].Real(), 1);
  // -1 means "leave as it is" too. The radius shows it: the next call does not set it either, and
  // it is still 24 at the end.
  CallScript("Lighting_UpdateTavinLight", {-1, -1, -1});
  CallScript("Lighting_UpdateTavinLight", {Array({40, 50}), Value(), Array({1, 0.8, 0.6})});
  EXPECT_EQ(Value(Glob(TavinLight_Pos))[0].Real(), 40);
  EXPECT_EQ(Value(Glob(TavinLight_Pos))[1].Real(), 50);
  EXPECT_EQ(Value(Glob(TavinLight_Pos))[2].Real(), 24);
  EXPECT_DOUBLE_EQ(Value(Glob(TavinLight_RGB))[1].Real(), 0.8);
}

}  // namespace bw::game::room_lights_test
