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
#include <utility>
#include <vector>

#include "game/compiled_routines.h"
#include "game/game_data_in_process.h"
#include "game/core/routine.h"
#include "game/core/value.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/io/random_gen.h"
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
#include "runner/value/vx_exception.h"
#include "runner/value/value_compare.h"
#include "runner/value/variable_names.h"
#include "runner/value/code_test_fixture.h"
#include "tests/support/game_data_variant.h"
#include "tools/datawin/code_chunk.h"
#include "tools/datawin/routine_binding.h"
#include "tools/datawin/script_chunk.h"
#include "tools/datawin/word_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"

namespace bw::game::test {

// The script functions the game's manifest (game/data/game.json) marks as constructors.
inline const std::vector<std::string>& GameConstructors() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> read;
    std::string error;
    if (!bw::test::ReadGameConstructors(&read, &error)) ADD_FAILURE() << error;
    return read;
  }();
  return names;
}

class GameWorld : public ::testing::Test {
 protected:
  // The generator is process-wide and many routines draw from it: each test puts it back as it
  // found it, so no test's draws depend on which tests ran before it.
  GameWorld() { Random_Save(randomAtStart_); }
  ~GameWorld() override { Random_Restore(randomAtStart_); }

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
    std::string error;
    file_ = RoutineTableFile(globalScripts, more, constructors, &error);
    EXPECT_TRUE(error.empty()) << error;
    return LoadRoutineTableFile(file_);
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

  // A script call that reports: the error text, or "" when none.
  static std::string CallReporting(const char* name, std::vector<Value> args = {}) {
    try {
      CallScript(name, std::move(args));
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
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
  std::vector<uint8_t> file_;
  RandomState randomAtStart_{};
};

}  // namespace bw::game::test

// A script routine of a test program ("bws_Script_<Name>"), called like the game's.
#define BW_TEST_SCRIPT(Name) \
  BW_GAME_SCRIPT_ROUTINE_(bws_Script_##Name, "bws_Script_" #Name, ::bw::game::test::TestRoutineRegistration)
