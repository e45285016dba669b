#include "runner/value/objects/function_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runner/value/objects/scripts.h"

namespace {

void RegistryRoutineA(RValue&, CInstance*, CInstance*, int, RValue*) {}
void RegistryRoutineB(RValue&, CInstance*, CInstance*, int, RValue*) {}

class FunctionRegistry : public ::testing::Test {
 protected:
  void SetUp() override { bw::Function_Clear(); }
  void TearDown() override { bw::Function_Clear(); }
};

TEST_F(FunctionRegistry, GrowsBy500AndKeepsEarlierEntriesAndIndices) {
  std::vector<std::string> names;
  for (int i = 0; i < 501; ++i) names.push_back("fn_" + std::to_string(i));
  for (int i = 0; i < 500; ++i) bw::Function_Add(names[i].c_str(), &RegistryRoutineA, i % 4 - 1);
  EXPECT_EQ(bw::g_builtinFunctions.capacity, 500);
  bw::Function_Add(names[500].c_str(), &RegistryRoutineB, 2, 0);
  EXPECT_EQ(bw::g_builtinFunctions.capacity, 1000);
  EXPECT_EQ(bw::g_builtinFunctions.count, 501);

  for (int i : {0, 1, 499, 500}) {
    int id = -7;
    ASSERT_TRUE(bw::Function_Find(names[i].c_str(), &id)) << names[i];
    EXPECT_EQ(id, i);
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 99;
    bw::Function_GetInfo(i, &name, &routine, &argc);
    EXPECT_STREQ(name, names[i].c_str());
    EXPECT_EQ(routine, i == 500 ? &RegistryRoutineB : &RegistryRoutineA);
    EXPECT_EQ(argc, i == 500 ? 2 : i % 4 - 1);
  }
}

TEST_F(FunctionRegistry, FindFailsWithMinusOneForNullEmptyAndUnknownNames) {
  bw::Function_Add("draw_sprite", &RegistryRoutineA, 4);
  for (const char* name : {static_cast<const char*>(nullptr), "", "draw_Sprite", "draw_sprit"}) {
    int id = 12;
    EXPECT_FALSE(bw::Function_Find(name, &id)) << (name ? name : "(null)");
    EXPECT_EQ(id, -1);
  }
}

TEST_F(FunctionRegistry, DuplicateNameFindsAndReplacesOnlyTheFirstEntry) {
  bw::Function_Add("other", &RegistryRoutineA, 0);
  bw::Function_Add("twice", &RegistryRoutineA, 1);
  bw::Function_Add("twice", &RegistryRoutineA, 2);
  int id = -1;
  ASSERT_TRUE(bw::Function_Find("twice", &id));
  EXPECT_EQ(id, 1);

  EXPECT_EQ(bw::Function_Replace("twice", &RegistryRoutineB), 1);
  EXPECT_EQ(bw::g_builtinFunctions.entries[1].routine, &RegistryRoutineB);
  EXPECT_EQ(bw::g_builtinFunctions.entries[2].routine, &RegistryRoutineA);
  EXPECT_EQ(bw::Function_Replace("absent", &RegistryRoutineB), -1);
  EXPECT_EQ(bw::g_builtinFunctions.count, 3);
}

TEST_F(FunctionRegistry, ClearForgetsEveryNameAndLaterEntriesTakeFreshIndices) {
  bw::Function_Add("first", &RegistryRoutineA, 0);
  bw::Function_Add("second", &RegistryRoutineA, 0);
  bw::Function_Clear();
  bw::Function_Add("second", &RegistryRoutineB, 0);
  struct Case {
    const char* name;
    int id;
  };
  for (const Case& c : {Case{"first", -1}, Case{"second", 0}}) {
    int id = 7;
    EXPECT_EQ(bw::Function_Find(c.name, &id), c.id >= 0) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }
  EXPECT_EQ(bw::Function_Replace("first", &RegistryRoutineA), -1);
}

TEST_F(FunctionRegistry, GetInfoOutsideTheTableLeavesOutputsUntouched) {
  bw::Function_Add("only", &RegistryRoutineA, 3);
  for (int index : {-1, 1, 1000}) {
    const char* name = "keep";
    BuiltinRoutine routine = &RegistryRoutineB;
    int argc = 42;
    bw::Function_GetInfo(index, &name, &routine, &argc);
    EXPECT_STREQ(name, "keep");
    EXPECT_EQ(routine, &RegistryRoutineB);
    EXPECT_EQ(argc, 42);
  }
}

bool RegistryDirectForm(RValue&, const RValue*, const RValue*, const RValue*, const RValue*) { return false; }

// A direct form sits beside its entry, under its argument count, through the table's growth,
// belongs to the routine it was given for (a replacement by another routine drops it under
// every count), and is set on the first entry of a name.
TEST_F(FunctionRegistry, DirectFormsStayWithTheirEntriesAndRoutines) {
  using bw::g_builtinFunctions;
  std::vector<std::string> names;
  for (int i = 0; i < 502; ++i) names.push_back("fn_" + std::to_string(i));
  bw::Function_Add("twice", &RegistryRoutineA, 1);
  bw::Function_Add("twice", &RegistryRoutineA, 1);
  bw::Function_Add("kept", &RegistryRoutineA, 1);
  EXPECT_EQ(bw::Value_FunctionSetDirectForm("twice", 1, &RegistryDirectForm), 0);
  EXPECT_EQ(bw::Value_FunctionSetDirectForm("twice", 3, &RegistryDirectForm), 0);
  EXPECT_EQ(bw::Value_FunctionSetDirectForm("kept", 2, &RegistryDirectForm), 2);
  EXPECT_EQ(bw::Value_FunctionSetDirectForm("absent", 1, &RegistryDirectForm), -1);
  EXPECT_EQ(bw::Value_FunctionSetDirectForm(nullptr, 1, &RegistryDirectForm), -1);
  EXPECT_EQ(bw::Value_FunctionSetDirectForm("kept", bw::kDirectFormArgs + 1, &RegistryDirectForm), -1);
  EXPECT_EQ(bw::Value_FunctionSetDirectForm("kept", -1, &RegistryDirectForm), -1);
  for (const std::string& name : names) bw::Function_Add(name.c_str(), &RegistryRoutineB, 0);
  ASSERT_EQ(g_builtinFunctions.capacity, 1000);
  // Which entries have a form under which count: {index, count} pairs, everything else null.
  auto formsAre = [&](std::vector<std::pair<int, int>> set) {
    for (int argc = 0; argc <= bw::kDirectFormArgs; ++argc)
      for (int i = 0; i < g_builtinFunctions.count; ++i) {
        const bool want = std::find(set.begin(), set.end(), std::pair{i, argc}) != set.end();
        ASSERT_EQ(g_builtinFunctions.directForms[argc][i], want ? &RegistryDirectForm : nullptr)
            << "entry " << i << " with " << argc << " arguments";
      }
  };
  formsAre({{0, 1}, {0, 3}, {2, 2}});  // kept through the growth, only the first of a name

  EXPECT_EQ(bw::Function_Replace("kept", &RegistryRoutineA), 2);
  formsAre({{0, 1}, {0, 3}, {2, 2}});  // the same routine
  EXPECT_EQ(bw::Function_Replace("twice", &RegistryRoutineB), 0);
  formsAre({{2, 2}});  // another routine answers now
  bw::Function_Clear();
  for (bw::BuiltinDirectForm* table : g_builtinFunctions.directForms) EXPECT_EQ(table, nullptr);
}

TEST_F(FunctionRegistry, ClearEmptiesTheTable) {
  bw::Function_Add("gone", &RegistryRoutineA, 0);
  bw::Function_Clear();
  EXPECT_EQ(bw::g_builtinFunctions.count, 0);
  EXPECT_EQ(bw::g_builtinFunctions.capacity, 0);
  int id = 0;
  EXPECT_FALSE(bw::Function_Find("gone", &id));
}

// A game data image with one script table (SCPT body) holding the given script names.
std::vector<uint8_t> ScriptTableImage(const std::vector<const char*>& names, size_t* body) {
  std::vector<uint8_t> bytes(8, 0);  // offset 0 means "none"
  auto put = [&bytes](uint32_t v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    bytes.insert(bytes.end(), p, p + 4);
  };
  std::vector<uint32_t> nameAt;
  for (const char* name : names) {
    nameAt.push_back(uint32_t(bytes.size()));
    bytes.insert(bytes.end(), name, name + std::strlen(name) + 1);
  }
  std::vector<uint32_t> entryAt;
  for (size_t i = 0; i < names.size(); ++i) {
    entryAt.push_back(uint32_t(bytes.size()));
    put(nameAt[i]);
    put(uint32_t(i));
  }
  *body = bytes.size();
  put(uint32_t(names.size()));
  for (uint32_t e : entryAt) put(e);
  return bytes;
}

TEST_F(FunctionRegistry, AScriptHidesABuiltinOfTheSameName) {
  bw::Function_Add("instance_create", &RegistryRoutineA, 3);
  bw::Function_Add("show_debug", &RegistryRoutineA, 1);
  size_t body = 0;
  const std::vector<uint8_t> image = ScriptTableImage({"other_script", "instance_create"}, &body);
  ASSERT_TRUE(bw::Script_LoadChunk(image.data() + body, uint32_t(image.size() - body), image.data(),
                                        uint32_t(image.size())));
  int id = -1;
  EXPECT_TRUE(bw::Function_Find("instance_create", &id));
  EXPECT_EQ(id, FUNCTION_ID_SCRIPT_BASE + 1);
  EXPECT_TRUE(bw::Function_Find("show_debug", &id));
  EXPECT_EQ(id, 1);
  bw::Script_Free();
}

}  // namespace
