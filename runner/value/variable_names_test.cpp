/*
 * Checks the two-way mapping between variable names and ids, with two built-in variables, x and y,
 * registered afresh for each test. Built-in names resolve to their registration index, while user
 * names get ids counted up from 100000. The name tables, the global name list and the format
 * switch are global state, so the fixture sets them up before a test and resets them after it.
 */
#include "runner/value/variable_names.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/value/builtin_variables.h"

namespace variable_names_test {

bool NamesTestGetter(CInstance*, int32_t, RValue*) { return true; }

class VariableNames : public ::testing::Test {
 protected:
  void SetUp() override {
    BuiltinVariable_ClearTable();
    Variable_Add("x", NamesTestGetter, nullptr);
    Variable_Add("y", NamesTestGetter, nullptr);
    // Runs after both Variable_Add calls, so x and y already hold indexes 0 and 1; the tables
    // start with capacity 0.
    Variable_InitNameTables(0, 0);
    bw::VariableNames_SetNewerFormat(true);
  }
  void TearDown() override {
    BuiltinVariable_ClearTable();
    Variable_InitNameTables(0, 0);
    GlobalNameList = {nullptr, 0, 0};
    bw::VariableNames_SetNewerFormat(true);
  }
};

TEST_F(VariableNames, UserNamesGetIdsFrom100000AndBuiltInNamesKeepTheirIndex) {
  EXPECT_EQ(Variable_GetOrAddId("x"), 0);
  EXPECT_EQ(Variable_GetOrAddId("y"), 1);
  EXPECT_EQ(VariableNameTable.count, 0) << "built-in names add nothing";

  // A plain find adds nothing, so hp is still the first user name and gets 100000 on the next
  // line.
  EXPECT_EQ(Variable_FindId("hp"), -1);
  EXPECT_EQ(Variable_GetOrAddId("hp"), 100000);
  EXPECT_EQ(Variable_GetOrAddId("mp"), 100001);
  EXPECT_EQ(Variable_GetOrAddId("hp"), 100000);
  EXPECT_EQ(Variable_FindId("mp"), 100001);
  EXPECT_EQ(Variable_FindIdInNameMap("x"), -1);
  EXPECT_STREQ(Variable_GetName(100001), "mp");
  EXPECT_STREQ(Variable_GetName(0), "x");
}

TEST_F(VariableNames, TableGrowsToHalfAgainPlusOne) {
  Variable_GetOrAddId("first");
  EXPECT_EQ(VariableNameTable.capacity, 1) << "from capacity 0";
  Variable_InitNameTables(0, 3);
  for (const char* name : {"a", "b", "c"}) Variable_GetOrAddId(name);
  EXPECT_EQ(VariableNameTable.capacity, 3);
  Variable_GetOrAddId("d");
  // The fourth name finds 3 of 3 places taken: 3 + 3 / 2 + 1 = 5 in integer arithmetic. From 0 the
  // same rule gives 1.
  EXPECT_EQ(VariableNameTable.capacity, 5);
  EXPECT_STREQ(Variable_GetName(100003), "d");
}

TEST_F(VariableNames, NamesForIdsFallBackToTheMapAndThenToTheUnknownText) {
  // 99999 is one below the first user id, so it counts as a built-in index.
  EXPECT_STREQ(Variable_GetName(99999), "<unknown built-in variable>");
  EXPECT_STREQ(Variable_GetName(100500), "<unknown variable>");
  Variable_AddNameWithId("fixed", 100700);  // a loader-fixed id outside the table
  EXPECT_STREQ(Variable_GetName(100700), "fixed");
  EXPECT_EQ(Variable_FindId("fixed"), 100700);

  bw::VariableNames_SetNewerFormat(false);  // older files name ids through the global list
  EXPECT_STREQ(Variable_GetName(100700), "<unknown variable>");
  EXPECT_EQ(Variable_FindOrAddGlobalName("score"), 100000);
  EXPECT_EQ(Variable_FindOrAddGlobalName("x"), 0);
  // The lookup of x took no place in the list, so lives directly follows score.
  EXPECT_EQ(Variable_FindOrAddGlobalName("lives"), 100001);
  EXPECT_EQ(Variable_FindOrAddGlobalName("score"), 100000);
  EXPECT_STREQ(Variable_GetName(100001), "lives");
}

TEST_F(VariableNames, InstanceNamesSearchGlobalSlotsFirst) {
  Variable_InitNameTables(2, 4);
  char* slot0 = const_cast<char*>("g_speed");
  bw::VariableNameListAppend(GlobalSlotNameList, slot0);
  // This 0 is the name's place in the slot list, the same number as the built-in index of x.
  EXPECT_EQ(Variable_FindOrAddInstanceName("g_speed"), 0);
  EXPECT_EQ(Variable_FindOrAddInstanceName("y"), 1);
  EXPECT_EQ(Variable_FindOrAddInstanceName("hp"), 100000);
  EXPECT_EQ(Variable_FindOrAddInstanceName("hp"), 100000);
}

TEST_F(VariableNames, DebuggerLookupByScopeKind) {
  Variable_GetOrAddId("hp");
  for (int32_t scope : {0, 1, 2, 4}) EXPECT_EQ(Variable_FindIdForDebugger("hp", scope), 100000);
  // Scope 3 misses the user name but finds the built-in x.
  EXPECT_EQ(Variable_FindIdForDebugger("hp", 3), -1);
  EXPECT_EQ(Variable_FindIdForDebugger("x", 3), 0);
  EXPECT_EQ(Variable_FindIdForDebugger("nothing", 0), -1);
}

}  // namespace variable_names_test
