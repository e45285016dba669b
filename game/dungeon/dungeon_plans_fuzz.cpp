// Fuzz target: any text as the floor plan file. It is parsed as the loader parses it and checked by
// Dungeon_CheckTemplates, which must answer with a fault text or "" and never stop on a runtime
// error of its own; for a file it accepts, every room of every plan must build its room record the
// way a level build makes it, without a runtime error. Run with -detect_leaks=0 (parsed structs
// belong to the collector).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/json/json_convert.h"
#include "runner/base/launch.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::dungeon_plans_fuzz {

BW_VAR(Level);
BW_VAR(Templates_Dungeon);
BW_VAR(Music_LevelSongIndex);
BW_VAR(SaveLevel);
BW_VAR(Rooms);
BW_VAR(RoomSizeIndex);
BW_FUNCTION(Dungeon_CreateStruct_Room);

using test::RunScript;

std::vector<uint8_t> g_file;

}  // namespace bw::game::dungeon_plans_fuzz

using namespace bw::game::dungeon_plans_fuzz;
using bw::game::RoutineFrame;
using bw::game::Value;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Main_RunnerFillRuntimeHooks();
  if (VariableNameMap == nullptr) bw::Variable_InitNameTables(0, 0);
  bw::Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  std::string error;
  g_file = bw::game::test::RoutineTableFile({}, nullptr,
                                            {"Data_CreateStruct_DoorCoordinate", "Dungeon_CreateStruct_Level",
                                             "Dungeon_CreateStruct_Room", "Dungeon_CreateStruct_Door"},
                                            &error);
  if (!error.empty() || !bw::game::test::LoadRoutineTableFile(g_file)) std::abort();
  RunScript("math_set_epsilon", {0.000001});
  RunScript("Data_InitDoorCoordinates", {});
  // RoomSizeIndex[width][height] as start-up makes it.
  const Value none;
  RoutineFrame::Global(RoomSizeIndex) = RoutineFrame::Array(
      {none, RoutineFrame::Array({none, int64_t{0}, int64_t{1}}), RoutineFrame::Array({none, int64_t{2}, int64_t{3}})});
  RoutineFrame::Global(Music_LevelSongIndex) = RunScript("array_create", {14, 0});
  RoutineFrame::Global(SaveLevel) = false;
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
  const Value fault = RunScript("Dungeon_CheckTemplates", {file});
  if (fault.Text() == nullptr) std::abort();
  if (fault.Text()[0] != '\0') return 0;
  // Accepted: each plan's rooms make their records (class 3, level 4: the ordinary rules).
  for (int c = 0; c < 7; ++c) {
    const Value plans = file[c];
    const int n = RunScript("array_length", {plans}).Int();
    for (int t = 0; t < n; ++t) {
      const Value rooms = RunScript("variable_struct_get", {plans[t], "Rooms"});
      const int m = RunScript("array_length", {rooms}).Int();
      Value level = RoutineFrame::NewStruct();
      Value plan = RoutineFrame::NewStruct();
      RoutineFrame::Member(plan, Rooms) = rooms.IsUndefined() ? RoutineFrame::Array({}) : rooms;
      RunScript("variable_struct_set", {level, "DungeonTemplate", plan});
      RunScript("variable_struct_set", {level, "Index", 4});
      RunScript("variable_struct_set", {level, "RoomIndex_Entrance", 0});
      RunScript("variable_struct_set", {level, "RoomIndex_BossAdjacent", -1});
      RoutineFrame::Global(Level) = level;
      for (int r = 0; r < m; ++r) {
        try {
          RoutineFrame frame(nullptr, nullptr, "fuzz");
          frame.New(Dungeon_CreateStruct_Room, r);
        } catch (const VxBWSException& e) {
          // An accepted plan whose room cannot be made.
          std::fprintf(stderr, "room %d of plan %d/%d: %s\n", r, c, t, bw::testing_io::ThrownMessage(e.Value()).c_str());
          std::abort();
        }
      }
    }
  }
  return 0;
}
