// Fuzz target: any text as the room template file. It is parsed as the loader parses it and
// checked by RoomTemplates_CheckFile, which must answer with a fault text or "" and never stop on a
// runtime error of its own; a file it accepts must give, template by template, the door codes the
// game's own door-code routine works out from its doors. Run with -detect_leaks=0 (parsed structs
// belong to the collector).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/json/json_convert.h"
#include "runner/base/launch.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"

namespace {

using bw::game::Value;

Value Run(const char* name, std::vector<Value> args) {
  int id = -1;
  if (!bw::Function_Find(name, &id)) std::abort();
  RValue result;
  bw::Value_InitUndefined(&result);
  bw::Script_Run(id, nullptr, nullptr, int(args.size()), &result, args.empty() ? nullptr : args.front().Raw());
  return Value::Adopt(result);
}

std::vector<uint8_t> g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Main_RunnerFillRuntimeHooks();
  if (VariableNameMap == nullptr) bw::Variable_InitNameTables(0, 0);
  bw::Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  std::string error;
  g_file = bw::game::test::RoutineTableFile({}, nullptr, {"Data_CreateStruct_DoorCoordinate"}, &error);
  if (!error.empty() || !bw::game::test::LoadRoutineTableFile(g_file)) std::abort();
  Run("Data_InitDoorCoordinates", {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Parsed files belong to the collector, which runs only between frames: collect now and then,
  // so a long run stays within its memory.
  static unsigned runs = 0;
  if (++runs % 64 == 0) bw::GC_CollectAll();
  // The file is read as text up to its first NUL byte, as buffer_read reads a string.
  const std::string text(reinterpret_cast<const char*>(data), size);
  RValue parsed;
  parsed.flags = 0;
  if (!bw::JSON_ParseText(&parsed, text.c_str())) return 0;
  const Value file = Value::Adopt(parsed);
  const Value fault = Run("RoomTemplates_CheckFile", {file, "data_r"});
  if (fault.Text() == nullptr) std::abort();
  if (fault.Text()[0] != '\0') return 0;
  // Accepted: every template's stored door codes are the ones its doors give.
  for (int k = 0; k < 10; ++k) {
    const Value subclasses = file[k];
    const int n = Run("array_length", {subclasses}).Int();
    for (int s = 0; s < n; ++s) {
      const Value list = subclasses[s];
      const int m = Run("array_length", {list}).Int();
      for (int i = 0; i < m; ++i) {
        const Value stored = Run("variable_struct_get", {list[i], "DoorCode"});
        if (stored.Kind() != KIND_ARRAY) continue;
        Value codes[8];
        for (int c = 0; c < 8; ++c) codes[c] = stored[c];
        Run("RoomTemplates_Parse_GenerateDoorCodes", {list[i]});
        const Value again = Run("variable_struct_get", {list[i], "DoorCode"});
        for (int c = 0; c < 8; ++c)
          if (!(again[c] == codes[c])) std::abort();
      }
    }
  }
  return 0;
}
