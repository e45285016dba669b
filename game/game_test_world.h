#pragma once
// Test support for game routines: loads, in the test process, a game data file whose code entries,
// scripts and global scripts are the game's own routine table (as the game's data file holds
// them), plus whatever chunks the test adds, and runs the chosen global scripts. Routines are then
// called through the runtime by name, as script code calls them, and globals read by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "game/core/value.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/room/rooms.h"
#include "runner/value/builtin_variables.h"
#include "runner/value/code_unit.h"
#include "runner/value/compiled_code.h"
#include "runner/value/function_registry.h"
#include "runner/value/globals.h"
#include "runner/value/runtime_error.h"
#include "runner/value/script_array.h"
#include "runner/value/scripts.h"
#include "runner/value/value_compare.h"
#include "runner/value/variable_names.h"
#include "runner/value/code_test_fixture.h"
#include "tools/datawin/code_chunk.h"
#include "tools/datawin/routine_binding.h"
#include "tools/datawin/script_chunk.h"
#include "tools/datawin/word_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"

namespace bw::game::test {

// A routine that only test programs have: it enters a list of its own, which a test world appends
// to the game's table (after the game's routines, so their code numbers stay those of the game's
// data file).
class TestRoutineRegistration {
 public:
  TestRoutineRegistration(const char* name, CompiledRoutine routine) : entry_{name, routine, nullptr}, next_(Head()) {
    Head() = this;
  }
  static TestRoutineRegistration*& Head() {
    static constinit TestRoutineRegistration* head = nullptr;
    return head;
  }
  const CompiledRoutineEntry& Entry() const { return entry_; }
  TestRoutineRegistration* Next() const { return next_; }

 private:
  CompiledRoutineEntry entry_;
  TestRoutineRegistration* next_;
};

// The game's routine table, then the test programs' own routines.
inline std::vector<CompiledRoutineEntry>& TestTable() {
  static std::vector<CompiledRoutineEntry> table;
  return table;
}
inline void FillWithTestRoutines(CompiledCodeInfo* info) {
  Game_FillCompiledCode(info);
  std::vector<CompiledRoutineEntry>& table = TestTable();
  table.assign(info->routines, info->routines + info->routineCount);
  for (TestRoutineRegistration* r = TestRoutineRegistration::Head(); r != nullptr; r = r->Next())
    table.push_back(r->Entry());
  info->routines = table.data();
  info->routineCount = static_cast<int32_t>(table.size());
}

// The script functions the game's manifest (game/data/game.json) marks as constructors.
inline const std::vector<std::string>& GameConstructors() {
  static const std::vector<std::string> names = {
      "Data_CreateStruct_DoorCoordinate", "__snap_deep_copy",     "__input_class_verb_state",
      "__input_class_binding",            "__input_class_source", "__input_class_player",
      "__input_class_cursor",             "__input_class_gamepad", "__input_snap_to_json_parser",
      "__input_class_chord_definition",   "__input_class_chord_state", "__input_class_combo_definition",
      "__input_class_combo_state",        "__input_class_icon_category"};
  return names;
}

class GameWorld : public ::testing::Test {
 protected:
  void TearDown() override {
    Rooms_Free();
    CodeTable_Clear();
    Script_Free();
    GameData_Free();
    CompiledBinding_Free();
    MathEpsilon = 0.00001;
  }

  // Loads the game's routine table with only the named global scripts in GLOB (the others are
  // left to their own tests); `more` adds chunks; `constructors` names the script functions that
  // are constructors, as the game's manifest lists them.
  bool Load(const std::vector<std::string>& globalScripts,
            const std::function<void(datawin::Writer&)>& more = nullptr,
            const std::vector<std::string>& constructors = GameConstructors()) {
    CompiledCodeInfo info;
    FillWithTestRoutines(&info);
    std::vector<std::string> names;
    for (int32_t i = 0; i < info.routineCount; ++i) names.emplace_back(info.routines[i].name);
    std::vector<std::string> objects, rooms;
    for (const std::string& n : names) NoteOwner(n, &objects, &rooms);
    datawin::RoutineBinding binding;
    std::string error;
    EXPECT_TRUE(datawin::BindRoutines(names, objects, rooms, {}, &binding, &error)) << error;
    datawin::Writer w;
    datawin::GameHeader h;
    h.gameName = "GameWorld";
    datawin::WriteHeaderChunk(w, h);
    std::vector<datawin::CodeEntry> code;
    for (const std::string& n : names) code.push_back({n, {}, 0, 0});
    datawin::WriteCodeChunk(w, h.version >= 15, code);
    std::vector<datawin::ScriptRecord> scripts;
    for (const datawin::BoundScript& s : binding.scripts) {
      const bool constructor = std::find(constructors.begin(), constructors.end(), s.name) != constructors.end();
      scripts.push_back({s.name, s.code, constructor});
    }
    datawin::WriteScriptChunk(w, scripts);
    std::vector<uint32_t> globals;
    for (const std::string& g : globalScripts) {
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "bws_GlobalScript_" + g) globals.push_back(uint32_t(i));
    }
    datawin::WriteWordChunk(w, "GLOB", globals);
    if (more) more(w);
    file_ = w.Finish();

    GameData_Free();
    CodeTable_Clear();
    VariableTable_Init();
    SetCompiledCodeFiller(&FillWithTestRoutines);
    CompiledBinding_Create();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    return GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size())) && Prepare_Scripts();
  }

  // Calls a script function by name with no self, as a global call does; the result is returned.
  static Value CallScript(const char* name, std::vector<Value> args = {}) {
    int id = -1;
    Function_Find(name, &id);
    EXPECT_GE(id, 0) << name;
    RValue result;
    InitUndefined(&result);
    Script_Run(id, nullptr, nullptr, int(args.size()), &result, args.empty() ? nullptr : args.front().Raw());
    return Value::Adopt(result);
  }

  // The global's value; unset when it was never written.
  static Value Global(const char* name) {
    RValue out;
    out.flags = 0;
    RValue_InitUnset(&out);
    const int32_t id = Variable_FindId(name);
    if (id >= 0) GlobalVariable_Get(id, ARRAY_INDEX_NONE, &out, false, false);
    return Value::Adopt(out);
  }

 private:
  // The object or room an event or creation routine belongs to: the test file holds them all.
  static void NoteOwner(const std::string& name, std::vector<std::string>* objects, std::vector<std::string>* rooms) {
    const std::string object = "bws_Object_", room = "bws_Room_", create = "_Create";
    if (name.starts_with(object)) {
      const std::string rest = name.substr(object.size());
      const size_t last = rest.rfind('_');
      const size_t word = last == std::string::npos || last == 0 ? std::string::npos : rest.rfind('_', last - 1);
      if (word != std::string::npos) objects->push_back(rest.substr(0, word));
    } else if (name.starts_with(room) && name.ends_with(create)) {
      rooms->push_back(name.substr(room.size(), name.size() - room.size() - create.size()));
    }
  }
  std::vector<uint8_t> file_;
};

}  // namespace bw::game::test

// A script routine of a test program ("bws_Script_<Name>"), called like the game's.
#define BW_TEST_SCRIPT(Name) \
  BW_GAME_SCRIPT_ROUTINE_(bws_Script_##Name, "bws_Script_" #Name, ::bw::game::test::TestRoutineRegistration)
