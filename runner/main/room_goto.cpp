#include "runner/main/room_change.h"
#include "runner/room/rooms.h"
#include "runner/value/builtin_variable_state.h"
#include "runner/value/runtime_error.h"
#include "runner/value/runtime_hooks.h"

void Room_Goto(int32_t room) {
  if (bw::g_pendingRoomChange == bw::kRoomChangeEndGame ||
      bw::g_pendingRoomChange == bw::kRoomChangeEndAfterError) {
    bw::DebugConsole_Write("Unable to change room when exiting the game\n");
    return;
  }
  bw::g_gameVars.transitionKind = 0;
  bw::g_pendingRoomChange = room;
  if (!Room_Exists(room)) {
    // The report throws to the script's handler, so the game's end is asked for first.
    bw::g_pendingRoomChange = bw::kRoomChangeEndAfterError;
    Runtime_ReportError("Unexisting room number: %d", static_cast<int>(room));
  }
}
