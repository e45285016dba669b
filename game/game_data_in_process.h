#pragma once
// The game's routine table as a game data file in process, for test programs and fuzzers: the code
// entries, scripts and global scripts the game's data file holds for its routines, plus whatever
// chunks the caller adds, loaded as the runner loads a data file. No test framework is needed.

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/value.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/value/builtin_variables.h"
#include "runner/value/code_unit.h"
#include "runner/value/compiled_code.h"
#include "runner/value/function_registry.h"
#include "runner/value/scripts.h"
#include "runner/value/variable_names.h"
#include "tools/datawin/code_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/routine_binding.h"
#include "tools/datawin/script_chunk.h"
#include "tools/datawin/word_chunk.h"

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

// A script a test or benchmark supplies while the game has no routine of that name (a subsystem
// built on another branch); once the game has one, the game's own runs. Call before loading.
// True when the supplied one is used.
inline bool ProvideIfMissing(const char* script, CompiledRoutine routine) {
  const std::string name = std::string("bws_Script_") + script;
  CompiledCodeInfo info;
  Game_FillCompiledCode(&info);
  for (int32_t i = 0; i < info.routineCount; ++i)
    if (name == info.routines[i].name) return false;
  for (TestRoutineRegistration* r = TestRoutineRegistration::Head(); r != nullptr; r = r->Next())
    if (name == r->Entry().name) return true;
  new TestRoutineRegistration(strdup(name.c_str()), routine);  // lives as long as the program
  return true;
}

// The game's routine table, then the test programs' own routines.
inline std::vector<CompiledRoutineEntry>& TestTable() {
  static std::vector<CompiledRoutineEntry> table;
  return table;
}
// Game routines a test runs in place of the game's own (by table name), for the test's scope: a
// controller's test can stand a test routine in for a whole subsystem the controller calls. A name
// the game does not have yet joins the table as the test's own routine.
inline std::vector<CompiledRoutineEntry>& TestReplacements() {
  static std::vector<CompiledRoutineEntry> replacements;
  return replacements;
}
inline void FillWithTestRoutines(CompiledCodeInfo* info) {
  Game_FillCompiledCode(info);
  std::vector<CompiledRoutineEntry>& table = TestTable();
  table.assign(info->routines, info->routines + info->routineCount);
  for (TestRoutineRegistration* r = TestRoutineRegistration::Head(); r != nullptr; r = r->Next())
    table.push_back(r->Entry());
  // A replacement wins over the game's routine and over a routine another test registered for a
  // name the game lacks, so each test runs the fake it asked for; one for a name nobody has
  // joins the table.
  std::vector<CompiledRoutineEntry> added;
  for (const CompiledRoutineEntry& r : TestReplacements()) {
    bool found = false;
    for (CompiledRoutineEntry& e : table)
      if (std::strcmp(e.name, r.name) == 0) {
        e.routine = r.routine;
        found = true;
      }
    if (!found) added.push_back(r);
  }
  table.insert(table.end(), added.begin(), added.end());
  info->routines = table.data();
  info->routineCount = static_cast<int32_t>(table.size());
}

// The object or room an event or creation routine belongs to: the file holds them all.
inline void NoteRoutineOwner(const std::string& name, std::vector<std::string>* objects, std::vector<std::string>* rooms) {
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

// The data file of the game's routine table with only the named global scripts in GLOB; `more`
// adds chunks; `constructors` names the script functions that are constructors, as the game's
// manifest lists them. A binding fault is left in *error.
inline std::vector<uint8_t> RoutineTableFile(const std::vector<std::string>& globalScripts,
                                             const std::function<void(datawin::Writer&)>& more,
                                             const std::vector<std::string>& constructors, std::string* error) {
  CompiledCodeInfo info;
  FillWithTestRoutines(&info);
  std::vector<std::string> names;
  for (int32_t i = 0; i < info.routineCount; ++i) names.emplace_back(info.routines[i].name);
  std::vector<std::string> objects, rooms;
  for (const std::string& n : names) NoteRoutineOwner(n, &objects, &rooms);
  datawin::RoutineBinding binding;
  datawin::BindRoutines(names, objects, rooms, {}, &binding, error);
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
  return w.Finish();
}

// Loads the file as the runner loads a game's data file; the file must outlive the game. The
// loader registers every built-in, so the registry is emptied first, as a fresh runner's is: a
// program that loads a file per test would otherwise add a whole set of built-ins with each load.
inline bool LoadRoutineTableFile(std::vector<uint8_t>& file) {
  GameData_Free();
  Function_Clear();
  CodeTable_Clear();
  VariableTable_Init();
  SetCompiledCodeFiller(&FillWithTestRoutines);
  CompiledBinding_Create();
  GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
  return GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size())) && Prepare_Scripts();
}

// Runs a script function of the loaded table by name with no self, as a global call does, and
// answers its result; a reported error goes on as the exception. A name the table does not hold
// stops the program (it was built against another table).
inline Value RunScript(const char* name, std::vector<Value> args = {}) {
  int id = -1;
  if (!Function_Find(name, &id)) std::abort();
  RValue result;
  InitUndefined(&result);
  Script_Run(id, nullptr, nullptr, int(args.size()), &result, args.empty() ? nullptr : args.front().Raw());
  return Value::Adopt(result);
}

}  // namespace bw::game::test
