// The game's routine table as the loader receives it: ordered and unique by name (the order gives
// the code numbers the data file uses), with user variable ids fixed and built-ins left to the
// loader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/names.h"
#include "game/core/routine_registry.h"
#include "runner/main/function_binding.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/heap/variable_names.h"

namespace bw::game::routine_table_test {

// Records whose names are texts of their own, not the literals the game's records of those names
// share: the linker merges equal literals, so these alone reach the tables at another address,
// and each must still join its name's one entry (a user variable, a built-in, a function).
char g_ownUserText[] = "TavinSpr_Walk_SwordCharge_Down";
char g_ownBuiltinText[] = "x";
char g_ownFunctionText[] = "ds_list_create";
UserVariableName g_ownUser{g_ownUserText};
BuiltinVariableName g_ownBuiltin{g_ownBuiltinText};
FunctionName g_ownFunction{g_ownFunctionText};

TEST(GameRoutineTable, ARecordWhoseNameLiesElsewhereBindsToTheEntryOfItsName) {
  CompiledCodeInfo info;
  Game_FillCompiledCode(&info);
  auto entriesNamed = [](CompiledNameRef** list, const char* name, const CompiledNameRef** found) {
    int n = 0;
    for (CompiledNameRef** p = list; *p != nullptr; ++p)
      if (std::strcmp((*p)->name, name) == 0) {
        *found = *p;
        ++n;
      }
    return n;
  };
  struct Case {
    const char* text;
    CompiledNameRef** list;
    int32_t id;
  };
  for (const Case& c : {Case{g_ownUserText, info.variables, g_ownUser.Id()},
                        Case{g_ownBuiltinText, info.variables, g_ownBuiltin.Id()},
                        Case{g_ownFunctionText, info.functions, g_ownFunction.Id()}}) {
    const CompiledNameRef* entry = nullptr;
    ASSERT_EQ(entriesNamed(c.list, c.text, &entry), 1) << c.text;
    // Some game record of the name has the literal: the one this record must share an entry with.
    EXPECT_NE(entry->name, c.text) << c.text;
    EXPECT_EQ(c.id, entry->id) << c.text;
  }
  EXPECT_GE(g_ownUser.Id(), VARIABLE_ID_USER_BASE);
  EXPECT_LT(g_ownBuiltin.Id(), VARIABLE_ID_USER_BASE);
}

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
  // The records come in name order as strcmp has it (a user id is its name's place in that
  // order), each name once.
  int32_t lastUserId = VARIABLE_ID_USER_BASE - 1;
  for (CompiledNameRef** p = info.variables; *p != nullptr; ++p) {
    EXPECT_TRUE(seen.insert((*p)->name).second) << (*p)->name;
    if (p != info.variables) {
      EXPECT_LT(std::strcmp(p[-1]->name, (*p)->name), 0) << "out of order: " << p[-1]->name << ", " << (*p)->name;
    }
    if ((*p)->id >= VARIABLE_ID_USER_BASE) {
      EXPECT_LT((*p)->id, VARIABLE_ID_USER_BASE + info.instanceCount) << (*p)->name;
      EXPECT_GT((*p)->id, lastUserId) << (*p)->name;
      lastUserId = (*p)->id;
      EXPECT_TRUE(ids.insert((*p)->id).second) << (*p)->name;
      ++users;
    }
  }
  EXPECT_EQ(users, info.instanceCount);
  seen.clear();
  for (CompiledNameRef** p = info.functions; *p != nullptr; ++p) {
    EXPECT_TRUE(seen.insert((*p)->name).second) << (*p)->name;
    if (p != info.functions) {
      EXPECT_LT(std::strcmp(p[-1]->name, (*p)->name), 0) << "out of order: " << p[-1]->name << ", " << (*p)->name;
    }
  }
  // Every record of a name reads the one bound record's id; a name declared built-in anywhere is
  // left to the loader in every file.
  std::set<std::string> builtins;
  for (VariableName* v = VariableNames_Head(); v != nullptr; v = v->Next())
    if (v->Builtin()) builtins.insert(v->Name());
  for (VariableName* v = VariableNames_Head(); v != nullptr; v = v->Next()) {
    EXPECT_EQ(builtins.count(v->Name()) != 0, v->Id() < VARIABLE_ID_USER_BASE) << v->Name();
  }
}

// Every record of a name, wherever it is used, binds to its own name's one entry in the tables
// (none to another name's, none left out): each entry is marked with its place for the check,
// and every record must read back the mark of the entry of its name.
TEST(GameRoutineTable, EveryRecordBindsToTheEntryOfItsOwnName) {
  CompiledCodeInfo info;
  Game_FillCompiledCode(&info);
  std::map<std::string, int32_t> variableMarks, functionMarks;
  std::vector<std::pair<CompiledNameRef*, int32_t>> kept;  // every entry's id, put back after
  int32_t mark = 0;
  for (CompiledNameRef** p = info.variables; *p != nullptr; ++p, ++mark) {
    kept.push_back({*p, (*p)->id});
    (*p)->id = mark;
    variableMarks[(*p)->name] = mark;
  }
  mark = 0;
  for (CompiledNameRef** p = info.functions; *p != nullptr; ++p, ++mark) {
    kept.push_back({*p, (*p)->id});
    (*p)->id = mark;
    functionMarks[(*p)->name] = mark;
  }
  for (VariableName* v = VariableNames_Head(); v != nullptr; v = v->Next()) {
    const auto entry = variableMarks.find(v->Name());
    ASSERT_NE(entry, variableMarks.end()) << "no entry for the variable " << v->Name();
    EXPECT_EQ(v->Id(), entry->second) << v->Name();
  }
  for (FunctionName* f = FunctionNames_Head(); f != nullptr; f = f->Next()) {
    const auto entry = functionMarks.find(f->Name());
    ASSERT_NE(entry, functionMarks.end()) << "no entry for the function " << f->Name();
    EXPECT_EQ(f->Id(), entry->second) << f->Name();
  }
  for (const auto& [ref, id] : kept) ref->id = id;
  Game_FillCompiledCode(&info);  // the ids as a load has them again
}

// Every routine the game binds is defined in a source file of the game's own folders, never in a
// test or a placeholder; the table's routines and their files are written to
// routine_files.txt in the build folder, one "name file" line each, so a reader can see where
// each bound routine lives.
TEST(GameRoutineTable, EachBoundRoutineIsDefinedInAGameSourceFile) {
  std::map<std::string, std::string> files;
  for (RoutineRegistration* r = Routines_Head(); r != nullptr; r = r->Next()) {
    std::string file = r->File();
    const size_t at = file.rfind("/game/");
    ASSERT_NE(at, std::string::npos) << r->Name() << " is defined outside game/: " << file;
    file = file.substr(at + 1);
    EXPECT_FALSE(file.ends_with("_test.cpp") || file.ends_with(".h")) << r->Name() << " in " << file;
    std::string lower = file;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("standin"), std::string::npos) << r->Name() << " in " << file;
    EXPECT_EQ(lower.find("stand_in"), std::string::npos) << r->Name() << " in " << file;
    files[r->Name()] = file;
  }
  ASSERT_FALSE(files.empty());
  const char* buildDir = std::getenv("BW_BUILD_DIR");
  std::ofstream out(std::string(buildDir != nullptr ? buildDir : ".") + "/routine_files.txt");
  for (const auto& [name, file] : files) out << name << ' ' << file << '\n';
  EXPECT_TRUE(out.good());
}

// A member cache filled while one load ran is emptied by the next load's fill, for every name:
// the next load may give a name another id, and an access trusts its cache without asking.
TEST(GameRoutineTable, EachFillAfterTheFirstEmptiesEveryNamesMemberCache) {
  CompiledCodeInfo info;
  Game_FillCompiledCode(&info);
  static RValue cell;
  for (int round = 0; round < 2; ++round) {
    for (VariableName* v = VariableNames_Head(); v != nullptr; v = v->Next()) {
      v->Site().stamp = 7;
      v->Site().slot = &cell;
      v->Site().id = v->Id();
    }
    Game_FillCompiledCode(&info);
    for (VariableName* v = VariableNames_Head(); v != nullptr; v = v->Next()) {
      ASSERT_EQ(v->Site().stamp, 0u) << v->Name() << ", fill " << round + 2;
      ASSERT_EQ(v->Site().slot, nullptr) << v->Name();
      ASSERT_EQ(v->Site().id, -1) << v->Name();
    }
  }
}

}  // namespace bw::game::routine_table_test
