// The start-up tables: the global code of __Header and __Init, and what INIT and Data_InitGlobals
// leave in the globals, read back through the runtime as the game's scripts read them.

#include <gtest/gtest.h>

#include <string>

#include "game/core/names.h"
#include "tests/fixtures/game/game_test_world.h"
#include "runner/value/heap/builtin_variables.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"
#include "runner/value/heap/array_results.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/objects/method.h"

namespace bw::game::init_script_test {

BW_FUNCTION(ds_list_size);

using test::GameWorld;

class StartupTables : public GameWorld {};

TEST_F(StartupTables, HeaderNamesTheFourDirectionsAndLeavesPositionZeroANumber) {
  ASSERT_TRUE(Load({"__Header"}));
  const Value dir = Global("DirStr");
  ASSERT_EQ(dir.Kind(), KIND_ARRAY);
  EXPECT_EQ(dir[0].Kind(), KIND_REAL);
  EXPECT_EQ(dir[0].Real(), 0);
  const char* expected[] = {nullptr, "Up", "Down", "Left", "Right"};
  for (int i = 1; i <= 4; ++i) EXPECT_STREQ(dir[i].Text(), expected[i]) << i;
}

TEST_F(StartupTables, InitGlobalCodePublishesItsFunctionsWithoutRunningInit) {
  ASSERT_TRUE(Load({"__Init"}));
  for (const char* name : {"INIT", "Data_InitGlobals"}) {
    const Value f = Global(name);
    EXPECT_EQ(f.Kind(), KIND_OBJECT) << name;
  }
  EXPECT_EQ(Global("DungeonNames").Kind(), KIND_UNSET) << "INIT must not run at game start";
}

TEST_F(StartupTables, DataInitGlobalsBuildsTheTablesAsTheGameReadsThem) {
  // The rods' table is set at game start, before the gem-pond prizes copy their charges.
  ASSERT_TRUE(Load({"__Rods"}, nullptr, {"Data_CreateStruct_DoorCoordinate"}));
  CallScript("Data_InitGlobals");

  const Value names = Global("DungeonNames");
  EXPECT_STREQ(names[6].Text(), "Rebel Village");
  EXPECT_STREQ(names[10].Text(), "Dwarven Mining Town");
  EXPECT_EQ(ArrayValue_Length(names.Raw()), 14);

  const Value sizes = Global("RoomSizeIndex");
  struct Cell {
    int w, h;
    int64_t index;
  };
  for (const Cell c : {Cell{1, 1, 0}, Cell{1, 2, 1}, Cell{2, 1, 2}, Cell{2, 2, 3}}) {
    EXPECT_EQ(sizes[c.w][c.h].Kind(), KIND_INT64) << c.w << "x" << c.h;
    EXPECT_EQ(RValue_ToInt64(sizes[c.w][c.h].Raw()), c.index) << c.w << "x" << c.h;
  }
  EXPECT_EQ(sizes[0].Real(), 0) << "never written, reads 0";
  EXPECT_EQ(sizes[2][0].Real(), 0);

  struct Table {
    const char* global;
    int row, column;
    double value;
  };
  for (const Table t : {Table{"VillageLightingMap", 1, 6, 1}, Table{"VillageLightingMap", 6, 0, 0},
                        Table{"MainTemplates_Mine", 4, 0, 8}, Table{"MainTemplates_Mine", 3, 7, -1},
                        Table{"MainTemplates_Mine", 7, 7, 36}}) {
    const Value cell = Global(t.global)[t.row][t.column];
    EXPECT_EQ(cell.Kind(), KIND_REAL) << t.global;
    EXPECT_EQ(cell.Real(), t.value) << t.global << "[" << t.row << "][" << t.column << "]";
  }

  RoutineFrame f(nullptr, nullptr, "test");
  for (const char* list : {"LargeMapItems", "UnusedPrisoners", "UnusedShopKeepers"}) {
    EXPECT_EQ(f.Call(ds_list_size, Global(list)).Real(), 0) << list;
  }
  EXPECT_NE(Global("LargeMapItems").Real(), Global("UnusedShopKeepers").Real()) << "three lists, not one";
  for (const char* flag : {"Continue", "SaveLevel"}) {
    EXPECT_EQ(Global(flag).Kind(), KIND_BOOL) << flag;
    EXPECT_FALSE(Global(flag).Truthy()) << flag;
  }
  EXPECT_EQ(Global("ContinueLevel").Real(), 0);
  EXPECT_EQ(Global("InWaterSprite").Kind(), KIND_REF);
  EXPECT_EQ(Global("DoorCoordinates").Kind(), KIND_ARRAY) << "built first, by Data_InitDoorCoordinates";
}

// A name the runtime knows as a built-in variable is the built-in in scripts, struct members
// included; declaring it as a user variable would give it a user id the runtime never uses.
TEST_F(StartupTables, NoUserVariableIsNamedLikeABuiltin) {
  ASSERT_TRUE(Load({}));
  for (VariableName* v = VariableNames_Head(); v != nullptr; v = v->Next()) {
    if (!v->Builtin()) {
      EXPECT_LT(BuiltinVariable_Find(v->Name()), 0) << v->Name() << ": declare it with BW_BUILTIN_VAR";
    }
  }
}

}  // namespace bw::game::init_script_test
