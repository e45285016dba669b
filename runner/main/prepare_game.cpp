/*
 * Takes loaded game data to the point where the game can run: audio, timing and draw colour first,
 * then scripts, time lines, objects, rooms, sequences and render states. The GLOB scripts run
 * inside the script step, so they execute before the later steps have prepared anything. A step
 * that reports failure shows a message box and ends the sequence with false.
 */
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

namespace bw {
namespace {
// Returns false so that a failing step can report and leave in one statement.
bool Fail(const char* message) {
  Desktop_ShowMessageBox(message);
  return false;
}
}  // namespace
// Binds every script's code, waits for the debugger when asked to, then runs the GLOB chunk's
// global scripts in order until one ends the game.
bool Main_PrepareScripts() {
  const GameDataState& g = g_GameData;
  if (!Script_PrepareAll()) return false;
  // The loop below polls the network itself, and ends only once the wait request is gone and a
  // debugger is connected.
  if (Debug_WaitRequested()) {
    Value_MainConsolePrintf("Waiting for debugger to connect...\n");
    while (Debug_WaitRequested() || !Debug_IsConnected()) Debug_NetworkPoll();
  }
  for (uint32_t i = 0; i < g.globalCodeCount; ++i) {
    // Tested before each script, so a script that ends the game keeps the later ones from running;
    // the result is still true.
    if (Base_GameEndRequested()) break;
    Value_ScriptRunGlobalCode(static_cast<int32_t>(g.globalCodes[i]));
  }
  return true;
}
}  // namespace bw

bool bw::Main_PrepareGame() {
  using bw::Fail;
  bw::Value_MainConsolePrintf("Audio_Init()\n");
  bw::Audio_Init();
  bw::Value_MainConsolePrintf("Game_Prepare()\n");
  bw::Main_PrepareResetTiming();
  bw::Base_DrawApplyDefaultColour();
  bw::Value_MainConsolePrintf("Script_Prepare() \n");
  if (!bw::Main_PrepareScripts()) return Fail("Failed to compile the scripts.");
  bw::Value_MainConsolePrintf("TimeLine_Prepare() \n");
  if (!bw::Timelines_Prepare()) return Fail("Failed to compile the actions in the time lines.");
  bw::Value_MainConsolePrintf("Object_Prepare() \n");
  if (!bw::Objects_Prepare()) return Fail("Failed to compile the actions in the objects.");
  bw::Value_MainConsolePrintf("Room_Prepare() \n");
  bw::Rooms_Prepare();
  if (!bw::Sequences_BindEventScripts()) return Fail("Failed to prepare Sequences");
  bw::Graphics_PreparePushRenderStates();
  bw::Value_MainConsolePrintf("Finished PrepareGame() \n");
  return true;
}
