// The start-up tables: the global code of __Header and __Init, and what INIT and Data_InitGlobals
// leave in the globals, read back through the runtime as the game's scripts read them.

#include <gtest/gtest.h>

#include <string>

#include "game/core/names.h"
#include "game/game_test_world.h"
#include "runner/value/builtin_variables.h"
#include "runner/main/asset_ids.h"
#include "runner/value/method.h"

namespace bw::game::init_script_test {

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
