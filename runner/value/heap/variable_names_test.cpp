#include "runner/value/heap/variable_names.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fixtures/runner/value/memory/address_space_test_support.h"
#include "runner/value/heap/builtin_variables.h"

namespace variable_names_test {

bool NamesTestGetter(CInstance*, int32_t, RValue*) { return true; }

class VariableNames : public ::testing::Test {
 protected:
  void SetUp() override {
    bw::BuiltinVariable_ClearTable();
    bw::Variable_Add("x", NamesTestGetter, nullptr);
    bw::Variable_Add("y", NamesTestGetter, nullptr);
    bw::Variable_InitNameTables(0, 0);
    bw::Value_VariableNamesSetNewerFormat(true);
  }
  void TearDown() override {
    bw::BuiltinVariable_ClearTable();
    bw::Variable_InitNameTables(0, 0);
    GlobalNameList = {nullptr, 0, 0};
    bw::Value_VariableNamesSetNewerFormat(true);
  }
};

TEST_F(VariableNames, UserNamesGetIdsFrom100000AndBuiltInNamesKeepTheirIndex) {
  EXPECT_EQ(bw::Variable_GetOrAddId("x"), 0);
  EXPECT_EQ(bw::Variable_GetOrAddId("y"), 1);
  EXPECT_EQ(VariableNameTable.count, 0) << "built-in names add nothing";

  EXPECT_EQ(bw::Variable_FindId("hp"), -1);
  EXPECT_EQ(bw::Variable_GetOrAddId("hp"), 100000);
  EXPECT_EQ(bw::Variable_GetOrAddId("mp"), 100001);
  EXPECT_EQ(bw::Variable_GetOrAddId("hp"), 100000);
  EXPECT_EQ(bw::Variable_FindId("mp"), 100001);
  EXPECT_EQ(bw::Variable_FindIdInNameMap("x"), -1);
  EXPECT_STREQ(bw::Variable_GetName(100001), "mp");
  EXPECT_STREQ(bw::Variable_GetName(0), "x");
}

// A read by name resolves a built-in variable first, then the name map; it never adds. A name
// the data file also binds in the map ("y" here) still reads the built-in, as the read did when
// it asked each table on its own.
TEST_F(VariableNames, ReadIdsTakeTheBuiltInFirstThenTheNameMap) {
  bw::Variable_AddNameWithId("y", 100007);
  bw::Variable_GetOrAddId("hp");
  bw::Variable_GetOrAddId("mp");
  const struct {
    const char* name;
    int32_t id;
  } cases[] = {{"x", 0}, {"y", 1}, {"hp", 100000}, {"mp", 100001}, {"absent", -1}, {"", -1}, {nullptr, -1}};
  for (const auto& c : cases) EXPECT_EQ(bw::Value_VariableFindReadId(c.name), c.id) << (c.name ? c.name : "(null)");
  EXPECT_EQ(bw::Variable_FindIdInNameMap("absent"), -1) << "a read adds no name";
  bw::BuiltinVariable_ClearTable();
  EXPECT_EQ(bw::Value_VariableFindReadId("y"), 100007) << "with no built-in of the name, the map's id";
  EXPECT_EQ(bw::Value_VariableFindReadId("x"), -1);
}

// A lasting text's read id is kept by its address, and every change of the tables that could
// answer it otherwise is seen: a name bound anew, new name tables, a built-in table cleared or
// grown. A name without an id is asked again each time, so it is found once it has one.
TEST_F(VariableNames, ReadIdsKeptForLastingTextsFollowEveryTableChange) {
  static const char kHp[] = "hp", kLater[] = "later", kY[] = "y", kZ[] = "z";
  bw::Variable_GetOrAddId(kHp);
  EXPECT_EQ(bw::Value_VariableFindReadIdOfLastingText(kHp), 100000);
  EXPECT_EQ(bw::Value_VariableFindReadIdOfLastingText(kY), 1);
  EXPECT_EQ(bw::Value_VariableFindReadIdOfLastingText(kLater), -1);
  EXPECT_EQ(bw::Variable_GetOrAddId(kLater), 100001);
  EXPECT_EQ(bw::Value_VariableFindReadIdOfLastingText(kLater), 100001) << "an absent name is not kept as absent";

  bw::Variable_AddNameWithId(kHp, 100040);
  EXPECT_EQ(bw::Value_VariableFindReadIdOfLastingText(kHp), 100040) << "a name bound anew";
  bw::Variable_InitNameTables(0, 0);
  EXPECT_EQ(bw::Value_VariableFindReadIdOfLastingText(kHp), -1) << "new name tables";
  EXPECT_EQ(bw::Value_VariableFindReadIdOfLastingText(kY), 1);
  bw::BuiltinVariable_ClearTable();
  EXPECT_EQ(bw::Value_VariableFindReadIdOfLastingText(kY), -1) << "the built-in table cleared";
  bw::Variable_Add("z", NamesTestGetter, nullptr);
  bw::Variable_Add("y", NamesTestGetter, nullptr);
  EXPECT_EQ(bw::Value_VariableFindReadIdOfLastingText(kY), 1) << "the built-in table grown";
  EXPECT_EQ(bw::Value_VariableFindReadIdOfLastingText(kZ), 0);
}

TEST_F(VariableNames, TableGrowsToHalfAgainPlusOne) {
  bw::Variable_GetOrAddId("first");
  EXPECT_EQ(VariableNameTable.capacity, 1) << "from capacity 0";
  bw::Variable_InitNameTables(0, 3);
  for (const char* name : {"a", "b", "c"}) bw::Variable_GetOrAddId(name);
  EXPECT_EQ(VariableNameTable.capacity, 3);
  bw::Variable_GetOrAddId("d");
  EXPECT_EQ(VariableNameTable.capacity, 5);
  EXPECT_STREQ(bw::Variable_GetName(100003), "d");
}

TEST_F(VariableNames, NamesForIdsFallBackToTheMapAndThenToTheUnknownText) {
  EXPECT_STREQ(bw::Variable_GetName(99999), "<unknown built-in variable>");
  EXPECT_STREQ(bw::Variable_GetName(100500), "<unknown variable>");
  bw::Variable_AddNameWithId("fixed", 100700);  // a loader-fixed id outside the table
  EXPECT_STREQ(bw::Variable_GetName(100700), "fixed");
  EXPECT_EQ(bw::Variable_FindId("fixed"), 100700);

  bw::Value_VariableNamesSetNewerFormat(false);  // older files name ids through the global list
  EXPECT_STREQ(bw::Variable_GetName(100700), "<unknown variable>");
  EXPECT_EQ(bw::Variable_FindOrAddGlobalName("score"), 100000);
  EXPECT_EQ(bw::Variable_FindOrAddGlobalName("x"), 0);
  EXPECT_EQ(bw::Variable_FindOrAddGlobalName("lives"), 100001);
  EXPECT_EQ(bw::Variable_FindOrAddGlobalName("score"), 100000);
  EXPECT_STREQ(bw::Variable_GetName(100001), "lives");
}

TEST_F(VariableNames, ANewDataFileThatNamesTheSameVariablesGetsTheSameTexts) {
  const char* first = bw::Variable_GetName(bw::Variable_GetOrAddId("hp"));
  bw::Variable_InitNameTables(0, 0);  // the next data file's tables
  EXPECT_EQ(bw::Variable_GetName(bw::Variable_GetOrAddId("hp")), first) << "no second copy of the text";
  EXPECT_EQ(bw::Value_VariableLastingName("hp"), first);
  EXPECT_STREQ(bw::Value_VariableLastingName("hp_max"), "hp_max");
  EXPECT_EQ(bw::Value_VariableLastingName(nullptr), nullptr);
}

// A text that lives for the run (a name record's literal) is kept as it is: it becomes its name's
// one lasting text, which every later request of the name is given, copied or not, also after the
// kept texts are made room for; a name that has a lasting text keeps it.
TEST_F(VariableNames, ALastingTextIsKeptAsItIsAndSharedByEveryLaterRequestOfItsName) {
  static const char kLiteral[] = "bw_lasting_literal";
  static const char kLate[] = "bw_lasting_copied";
  char* kept = bw::Value_VariableLastingNameOfLastingText(kLiteral);
  EXPECT_EQ(kept, kLiteral) << "not copied";
  const std::string same(kLiteral);
  EXPECT_EQ(bw::Value_VariableLastingName(same.c_str()), kLiteral);
  EXPECT_EQ(bw::Value_VariableLastingNameOfLastingText(same.c_str()), kLiteral);
  char* copied = bw::Value_VariableLastingName("bw_lasting_copied");
  EXPECT_EQ(bw::Value_VariableLastingNameOfLastingText(kLate), copied) << "the name had a text already";
  // Room for many more: every text handed out is still the one its name is given.
  bw::Value_VariableLastingNamesReserve(5000);
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("bw_lasting_" + std::to_string(i));
  std::vector<char*> texts;
  for (const std::string& n : names) texts.push_back(bw::Value_VariableLastingName(n.c_str()));
  EXPECT_EQ(bw::Value_VariableLastingName(kLiteral), kLiteral);
  EXPECT_EQ(bw::Value_VariableLastingName(kLate), copied);
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_STREQ(texts[i], names[i].c_str());
    EXPECT_EQ(bw::Value_VariableLastingName(names[i].c_str()), texts[i]) << names[i];
  }
  EXPECT_EQ(bw::Value_VariableLastingNameOfLastingText(nullptr), nullptr);
}

TEST_F(VariableNames, InstanceNamesSearchGlobalSlotsFirst) {
  bw::Variable_InitNameTables(2, 4);
  char* slot0 = const_cast<char*>("g_speed");
  bw::Value_VariableNameListAppend(GlobalSlotNameList, slot0);
  EXPECT_EQ(bw::Variable_FindOrAddInstanceName("g_speed"), 0);
  EXPECT_EQ(bw::Variable_FindOrAddInstanceName("y"), 1);
  EXPECT_EQ(bw::Variable_FindOrAddInstanceName("hp"), 100000);
  EXPECT_EQ(bw::Variable_FindOrAddInstanceName("hp"), 100000);
}

TEST_F(VariableNames, DebuggerLookupByScopeKind) {
  bw::Variable_GetOrAddId("hp");
  for (int32_t scope : {0, 1, 2, 4}) EXPECT_EQ(bw::Variable_FindIdForDebugger("hp", scope), 100000);
  EXPECT_EQ(bw::Variable_FindIdForDebugger("hp", 3), -1);
  EXPECT_EQ(bw::Variable_FindIdForDebugger("x", 3), 0);
  EXPECT_EQ(bw::Variable_FindIdForDebugger("nothing", 0), -1);
}

// Runs in a fresh process whose address space has no room for the tables asked for: the
// refused allocation (reported, and thrown as a runtime error) must leave the tables that were
// there whole, so that the name given before still maps both ways.
[[noreturn]] void InitTablesTooLargeForTheAddressSpace() {
  bw::Variable_InitNameTables(2, 4);
  const int32_t id = bw::Variable_GetOrAddId("kept_name");
  rlimit limit;
  limit.rlim_cur = limit.rlim_max = bw::test::AddressSpaceInUse() + (64u << 20);
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(5);
  bool result = true;
  try {
    result = bw::Variable_InitNameTables(INT32_MAX, INT32_MAX);
  } catch (...) {
    result = false;  // the memory manager's report, thrown to the caller
  }
  if (result) std::_Exit(2);
  if (bw::Variable_FindIdInNameMap("kept_name") != id) std::_Exit(3);
  if (std::string(bw::Variable_GetName(id)) != "kept_name") std::_Exit(4);
  // (The report itself names its members, so the table may have grown, never shrunk.)
  if (VariableNameTable.capacity < 4 || GlobalSlotNameList.capacity != 2) std::_Exit(6);
  std::_Exit(0);
}

TEST_F(VariableNames, TablesTooLargeToAllocateLeaveTheOldTablesWhole) {
  if (!bw::test::AddressSpaceLimitsTestable())
    GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(InitTablesTooLargeForTheAddressSpace(), ::testing::ExitedWithCode(0), "");
}

TEST_F(VariableNames, NegativeCountsMakeEmptyTables) {
  for (const auto& counts : {std::pair{-1, 3}, std::pair{3, -1}, std::pair{INT32_MIN, INT32_MIN}}) {
    ASSERT_TRUE(bw::Variable_InitNameTables(counts.first, counts.second));
    EXPECT_EQ(GlobalSlotNameList.capacity, counts.first < 0 ? 0 : counts.first);
    EXPECT_EQ(VariableNameTable.capacity, counts.second < 0 ? 0 : counts.second);
    EXPECT_EQ(bw::Variable_GetOrAddId("after_negative"), VARIABLE_ID_USER_BASE);
    EXPECT_EQ(bw::Variable_FindIdInNameMap("after_negative"), VARIABLE_ID_USER_BASE);
  }
}

}  // namespace variable_names_test
