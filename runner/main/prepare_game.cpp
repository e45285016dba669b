#include "runner/main/game_data.h"
#include "runner/base/draw_state.h"
#include "runner/room/rooms.h"
#include "runner/audio/engine/audio_interface.h"
#include "runner/instance/objects_chunk.h"
#include "runner/graphics/graphics_device.h"
#include "runner/main/main_loop.h"
#include "runner/desktop/dialogs.h"
#include "runner/sequence/sequence_events.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/instance/timelines.h"
#include "runner/value/objects/scripts.h"
#include "runner/base/room_change.h"
#include "runner/debug/debugger/debugger_link.h"

namespace bw::prepare_game_detail {
bool Fail(const char* message) {
  ShowMessageBox(message);
  return false;
}
}  // namespace bw::prepare_game_detail

namespace bw {
// Binds every script's code, waits for the debugger when asked to, then runs the GLOB chunk's
// global scripts in order until one ends the game.
bool Prepare_Scripts() {
  const GameDataState& g = g_GameData;
  if (!Script_PrepareAll()) return false;
  if (Debug_WaitRequested()) {
    MainConsole_Printf("Waiting for debugger to connect...\n");
    while (Debug_WaitRequested() || !Debug_IsConnected()) Debug_NetworkPoll();
  }
  for (uint32_t i = 0; i < g.globalCodeCount; ++i) {
    if (GameEndRequested()) break;
    Script_RunGlobalCode(static_cast<int32_t>(g.globalCodes[i]));
  }
  return true;
}
}  // namespace bw

bool PrepareGame() {
  using bw::prepare_game_detail::Fail;
  bw::MainConsole_Printf("Audio_Init()\n");
  Audio_Init();
  bw::MainConsole_Printf("Game_Prepare()\n");
  bw::Prepare_ResetTiming();
  bw::Draw_ApplyDefaultColour();
  bw::MainConsole_Printf("Script_Prepare() \n");
  if (!bw::Prepare_Scripts()) return Fail("Failed to compile the scripts.");
  bw::MainConsole_Printf("TimeLine_Prepare() \n");
  if (!Timelines_Prepare()) return Fail("Failed to compile the actions in the time lines.");
  bw::MainConsole_Printf("Object_Prepare() \n");
  if (!Objects_Prepare()) return Fail("Failed to compile the actions in the objects.");
  bw::MainConsole_Printf("Room_Prepare() \n");
  Rooms_Prepare();
  if (!bw::Sequence_BindEventScripts()) return Fail("Failed to prepare Sequences");
  bw::Prepare_PushRenderStates();
  bw::MainConsole_Printf("Finished PrepareGame() \n");
  return true;
}
