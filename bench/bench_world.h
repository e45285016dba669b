#pragma once
// The runtime state a benchmark's room world starts from, and the routines it binds by name: the
// set-up every room-world benchmark shares, so each one writes only its own objects and sprites.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/event_context.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/launch.h"
#include "runner/base/room.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"

namespace bw::game::bench_world {

// The runner's hooks and name tables, a silent debug console, no instances and no event running;
// room, sized width by height, is the current room.
inline void EnterRoom(CRoom* room, int32_t width, int32_t height) {
  Main_RunnerFillRuntimeHooks();
  if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
  Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  Base_InstanceIdMapTakeAll();
  Base_EventContextSet({-1, -1, -1});
  room->width = width;
  room->height = height;
  g_currentRoom = room;
}

// The code index of a routine of the test routine table; a benchmark whose routine is missing
// cannot measure anything, so it stops.
inline int32_t RoutineIndex(const char* name) {
  CompiledCodeInfo info;
  test::FillWithTestRoutines(&info);
  for (int32_t i = 0; i < info.routineCount; ++i)
    if (std::strcmp(name, info.routines[i].name) == 0) return i;
  std::abort();
}

}  // namespace bw::game::bench_world
