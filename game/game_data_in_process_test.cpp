// The game's routine table loaded in process again and again, as the game's tests do once each:
// every load starts from the built-ins a fresh runner has, so the registry does not grow with the
// number of loads and a built-in keeps its id.

#include <gtest/gtest.h>

#include "tests/fixtures/game/game_test_world.h"
#include "runner/value/objects/function_registry.h"

namespace bw::game::game_data_in_process_test {

using ReloadedRoutineTable = test::GameWorld;

TEST_F(ReloadedRoutineTable, EachLoadHasTheBuiltinsOfAFreshRunnerOnce) {
  ASSERT_TRUE(Load({}));
  const int32_t builtins = g_builtinFunctions.count;
  int first = -1;
  ASSERT_TRUE(Function_Find("instance_create_depth", &first));
  for (int load = 0; load < 3; ++load) {
    SCOPED_TRACE("load " + std::to_string(load + 2));
    ASSERT_TRUE(Load({}));
    EXPECT_EQ(g_builtinFunctions.count, builtins);
    int id = -1;
    ASSERT_TRUE(Function_Find("instance_create_depth", &id));
    EXPECT_EQ(id, first);
  }
}

}  // namespace bw::game::game_data_in_process_test
