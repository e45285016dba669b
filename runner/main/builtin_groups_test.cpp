#include <gtest/gtest.h>

#include "runner/main/launch.h"
#include "runner/value/function_registry.h"

namespace bw::builtin_groups_test {

int IdOf(const char* name) {
  int id = -1;
  EXPECT_TRUE(Function_Find(name, &id)) << name;
  return id;
}

// Every family that is built joins the registry at start-up, group by group in the fixed order
// that gives the built-ins their indices.
TEST(BuiltinGroups, RegisterEveryBuiltFamilyInGroupOrder) {
  Function_Clear();
  Builtins_RegisterAll();
  const int file = IdOf("file_exists");
  const int internal = IdOf("@@NewBWSObject@@");
  const int time = IdOf("time_source_create");
  const int buffers = IdOf("buffer_create");
  EXPECT_LT(file, internal);      // "File.." before "Misc.."
  EXPECT_LT(internal, time);      // "Misc.." before "Time.."
  EXPECT_LT(time, buffers);       // "Time.." before "Buffers.."
}

}  // namespace bw::builtin_groups_test
