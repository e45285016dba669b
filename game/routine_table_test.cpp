// The game's routine table as the loader receives it: ordered and unique by name (the order gives
// the code numbers the data file uses), with user variable ids fixed and built-ins left to the
// loader.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/compiled_routines.h"
#include "game/core/names.h"
#include "runner/main/function_binding.h"
#include "runner/value/compiled_code.h"
#include "runner/value/variable_names.h"

namespace bw::game::routine_table_test {

TEST(GameRoutineTable, RoutinesAreOrderedAndUniqueByNameAndHaveTheirTableForms) {
  CompiledCodeInfo info;
  Game_FillCompiledCode(&info);
  const int32_t count = info.routineCount;
  const CompiledRoutineEntry* table = info.routines;
  ASSERT_GT(count, 0);
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = table[i].name;
    EXPECT_NE(table[i].routine, nullptr) << name;
    EXPECT_TRUE(name.starts_with("bws_Script_") || name.starts_with("bws_GlobalScript_") ||
                name.starts_with("bws_Object_") || name.starts_with("bws_Room_"))
        << name;
    if (i > 0) {
      EXPECT_LT(std::strcmp(table[i - 1].name, table[i].name), 0) << "twice or out of order: " << name;
    }
  }
}

TEST(GameRoutineTable, EachNameIsOneRecordWithAFixedUserIdOrABuiltinToBind) {
  CompiledCodeInfo info;
  Game_FillCompiledCode(&info);
  std::set<std::string> seen;
  std::set<int32_t> ids;
  int32_t users = 0;
  for (CompiledNameRef** p = info.variables; *p != nullptr; ++p) {
    EXPECT_TRUE(seen.insert((*p)->name).second) << (*p)->name;
    if ((*p)->id >= VARIABLE_ID_USER_BASE) {
      EXPECT_LT((*p)->id, VARIABLE_ID_USER_BASE + info.instanceCount) << (*p)->name;
      EXPECT_TRUE(ids.insert((*p)->id).second) << (*p)->name;
      ++users;
    }
  }
  EXPECT_EQ(users, info.instanceCount);
  seen.clear();
  for (CompiledNameRef** p = info.functions; *p != nullptr; ++p) EXPECT_TRUE(seen.insert((*p)->name).second) << (*p)->name;
  // Every record of a name reads the one bound record's id; a name declared built-in anywhere is
  // left to the loader in every file.
  std::set<std::string> builtins;
  for (VariableName* v = VariableNames_Head(); v != nullptr; v = v->Next())
    if (v->Builtin()) builtins.insert(v->Name());
  for (VariableName* v = VariableNames_Head(); v != nullptr; v = v->Next()) {
    EXPECT_EQ(builtins.count(v->Name()) != 0, v->Id() < VARIABLE_ID_USER_BASE) << v->Name();
  }
}

}  // namespace bw::game::routine_table_test
