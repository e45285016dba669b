// Room and game commands: each sets the pending room change that the frame acts on at its end.
#include "runner/room/room_commands.h"

#include "runner/value/memory/runtime_hooks.h"
#include "runner/base/debug_messages.h"
#include "runner/base/game_data_state.h"
#include "runner/base/room_change.h"
#include "runner/base/room.h"
#include "runner/room/rooms.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/globals.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "platform/sdl_window.h"

namespace bw {
bool g_gameEndScriptsRunning = false;

void Room_Goto(int32_t room) {
  if (bw::g_pendingRoomChange == bw::kRoomChangeEndGame ||
      bw::g_pendingRoomChange == bw::kRoomChangeEndAfterError) {
    bw::Value_DebugConsoleWrite("Unable to change room when exiting the game\n");
    return;
  }
  bw::g_gameVars.transitionKind = 0;
  bw::g_pendingRoomChange = room;
  if (!Room_Exists(room)) {
    // The report throws to the script's handler, so the game's end is asked for first.
    bw::g_pendingRoomChange = bw::kRoomChangeEndAfterError;
    bw::Runtime_ReportError("Unexisting room number: %d", static_cast<int>(room));
  }
}

void Room_GotoNext() {
  if (bw::g_currentRoomIndex == Room_Last()) {
    bw::g_pendingRoomChange = bw::kRoomChangeEndAfterError;
    bw::Runtime_ReportError("Moving to next room after the last room.");
    return;
  }
  Room_Goto(Room_Next(bw::g_currentRoomIndex));
}

void Room_GotoPrevious() {
  if (bw::g_currentRoomIndex == Room_First()) {
    bw::g_pendingRoomChange = bw::kRoomChangeEndAfterError;
    bw::Runtime_ReportError("Moving to previous room before the first room.");
    return;
  }
  Room_Goto(Room_Previous(bw::g_currentRoomIndex));
}

void Game_Restart() {
  bw::g_pendingRoomChange = bw::kRoomChangeRestartGame;
  if (g_GameData.header == nullptr || g_GameData.header[0] == 0) bw::Debug_QueueMessage(2, "Game restarted");
}

void Game_End() {
  GameDataState& g = g_GameData;
  bw::g_gameEndScriptsRunning = true;
  // The count becomes 0 before the scripts run, so a game end asked for by one of them does
  // not run them again.
  const uint32_t count = g.gameEndCount;
  const uint32_t* codes = g.gameEndCodes;
  g.gameEndCount = 0;
  for (uint32_t i = 0; i < count && codes != nullptr; ++i) {
    CCode unit(static_cast<int32_t>(codes[i]), 0);
    RValue result;
    bw::Value_InitUndefined(&result);
    CInstance* global = bw::Value_AsInstance(bw::Value_GlobalObject());
    bw::Code_ExecuteOrReport(global, global, &unit, &result, 0);
    RValue_ReleaseIfRef(&result);
  }
  bw::g_gameEndScriptsRunning = false;
  bw::g_pendingRoomChange = bw::kRoomChangeEndGame;
}

void Room_SetCurrent(CRoom* room) { bw::g_currentRoom = room; }

void Window_BringToFront() { bw::PlatformWindow_BringToFront(); }
}  // namespace bw
