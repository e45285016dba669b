// The room and game control built-ins: they read their arguments and hand over to the room and
// game commands, the saved-state back end, the game change and the scheduler; room changes and
// loads take effect at the frame's next safe point, not inside the call.

#include "runner/main/room_game_builtins.h"

#include "runner/instance/game_group_families.h"
#include "runner/io/platform_support.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/main/game_change.h"
#include "runner/main/game_state_save.h"
#include "runner/room/room_commands.h"
#include "runner/base/scheduler_resolution.h"
#include "runner/base/room.h"
#include "runner/room/rooms.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

int32_t g_roomGameExitCode = 0;

int32_t RoomArg(const RValue* args) {
  return Arg_GetHandleInRange(args, 0, kHandleRoom, Room_Count(), nullptr, false, false);
}

void GameEnd(bool withCode, int32_t code) {
  if (withCode) g_roomGameExitCode = code;
  // A game_end from the game's end code itself does nothing.
  if (g_gameEndScriptsRunning) return;
  Game_End();
  Value_MainConsolePrintf("###game_end###%d\n", g_roomGameExitCode);
}

void F_room_goto(RValue&, CInstance*, CInstance*, int, RValue* args) { Room_Goto(RoomArg(args)); }
void F_room_goto_next(RValue&, CInstance*, CInstance*, int, RValue*) { Room_GotoNext(); }
void F_room_goto_previous(RValue&, CInstance*, CInstance*, int, RValue*) { Room_GotoPrevious(); }
void F_room_restart(RValue&, CInstance*, CInstance*, int, RValue*) { Room_Goto(g_currentRoomIndex); }

// The neighbour in the room order as a room reference; the real -1 past either end.
void F_room_next(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  const int32_t room = RoomArg(args);
  if (!Room_Exists(room) || room == Room_Last()) return;
  Value_ResultSetRef(result, kHandleRoom, Room_Next(room));
}
void F_room_previous(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  const int32_t room = RoomArg(args);
  if (!Room_Exists(room) || room == Room_First()) return;
  Value_ResultSetRef(result, kHandleRoom, Room_Previous(room));
}

void F_game_end(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  const bool withCode = argc >= 1;
  GameEnd(withCode, withCode ? Arg_GetInt32(args, 0) : 0);
}
void F_game_restart(RValue&, CInstance*, CInstance*, int, RValue*) { Game_Restart(); }

void F_game_change(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const char* workingFolder = Arg_GetString(args, 0);
  const char* parameters = Arg_GetString(args, 1);
  Runner_GameChange("", parameters, workingFolder);
}

void F_scheduler_resolution_set(RValue&, CInstance*, CInstance*, int, RValue* args) {
  SchedulerResolution_Set(Arg_GetInt32(args, 0));
}
void F_scheduler_resolution_get(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, SchedulerResolution_Get());
}
void F_sleep(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Platform_SleepMicroseconds(int64_t{Arg_GetInt32(args, 0)} * 1000, false);
}

}  // namespace

int32_t Main_GameEndExitCode() { return g_roomGameExitCode; }
}  // namespace bw

void bw::Direct_game_end(int argc, RValue** args) {
  const bool withCode = argc >= 1 && args != nullptr;
  bw::GameEnd(withCode, withCode ? bw::Arg_GetInt32(args[0], 0) : 0);
}

void bw::Direct_room_goto_next() { bw::Room_GotoNext(); }

void bw::Main_RoomGameBuiltinsRegister() {
  Function_Add("room_goto", bw::F_room_goto, 1);
  Function_Add("room_goto_next", bw::F_room_goto_next, 0);
  Function_Add("room_goto_previous", bw::F_room_goto_previous, 0);
  Function_Add("room_restart", bw::F_room_restart, 0);
  Function_Add("room_next", bw::F_room_next, 1);
  Function_Add("room_previous", bw::F_room_previous, 1);
  Function_Add("game_end", bw::F_game_end, -1);
  Function_Add("game_restart", bw::F_game_restart, 0);
  // game_save, game_save_buffer, game_load, game_load_buffer, in their places here.
  Main_GameStateBuiltinsRegister();
  Function_Add("game_change", bw::F_game_change, 2);
  Function_Add("scheduler_resolution_set", bw::F_scheduler_resolution_set, 1);
  Function_Add("scheduler_resolution_get", bw::F_scheduler_resolution_get, 0);
  Function_Add("sleep", bw::F_sleep, 1);
}
