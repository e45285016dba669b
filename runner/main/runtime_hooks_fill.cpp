// runner/main's part of the value runtime's hook table, and the other tables that lower floors own
// for their calls up (the sprites', the sequence records', the effects', the extension record's,
// the release-mode switch's).

#include "runner/extensions/runner_interface.h"
#include "runner/main/options.h"
#include "runner/sprite/sprite_web_load.h"
#include "runner/ds/ds_grid_checks.h"
#include "runner/interp/vm_exec.h"
#include "runner/interp/vm_try.h"
#include "runner/interp/bytecode_index.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/instance/builtin_variable_lists.h"
#include "runner/instance/instance_sprite_hooks.h"
#include "runner/draw/draw_sprite_hooks.h"
#include "runner/sequence/sequence_sprite_hooks.h"
#include "runner/sequence/record_hooks_fill.h"
#include "runner/room/layer_hooks_fill.h"
#include "runner/room/room_record.h"
#include "runner/main/asset_ids.h"
#include "runner/main/builtin_variable_list_global.h"
#include "runner/base/consoles.h"
#include "runner/main/event_phases.h"
#include "runner/base/error_report.h"
#include "runner/main/game_data.h"
#include "runner/main/main_loop.h"
#include "runner/base/launch.h"
#include "runner/main/launch_stages.h"
#include "runner/base/room_change.h"
#include "runner/desktop/dialog_builtins.h"
#include "runner/extensions/extension_packages.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/base/profiler.h"
#include "runner/value/objects/code_unit.h"
#include "runner/graphics/camera_registry.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/sequence/sequence_events.h"

namespace bw {

// Lets lower folders call code above them through tables of function pointers, without including
// its headers. The folders' own fill functions run first and the entries that belong to this level
// are assigned last, so a field set by both ends up with the value given here. Nothing is called
// through the tables while they are being filled.
void Main_RunnerFillRuntimeHooks() {
  Instance_FillRuntimeHooks();
  Instance_FillSpriteHooks();
  Draw_FillSpriteHooks();
  Sequence_FillSpriteHooks();
  Sequence_FillRecordHooks();
  Room_RoomsFillLayerHooks();
  Room_RoomsFillRoomHooks();
  Desktop_DialogsFillRuntimeHooks();
  // Bound by reference, so the assignments below write the shared table itself; a copy would lose
  // them on return.
  RuntimeHooks& hooks = Value_RuntimeHooks();
  hooks.raiseError = &Main_RaiseRuntimeError;
  hooks.showError = &Error_Show;
  // The text is passed as an argument to "%s", so a percent sign in a script's message is printed
  // and not read as a format. The console is looked up on each call, not once at fill time.
  hooks.mainConsoleWrite = [](const char* text) { Base_ConsoleMain()->Output("%s", text); };
  hooks.errorConsoleWrite = [](const char* text) { Base_ConsoleError()->Output("%s", text); };
  hooks.debugConsoleWrite = &Base_ConsoleWriteDebug;
  hooks.freeInstructionIndex = &Interp_VMForgetBuffer;
  // Adapts the argument order: the hook takes the code fourth, VM_RunCode takes it first. The
  // hook's last, unnamed argument is dropped.
  hooks.runCode = [](CInstance* self, CInstance* other, RValue* result, CCode* code, VxObjectBase* locals,
                     int argc, RValue* args, RValue*) { VM_RunCode(code, self, other, result, locals, argc, args); };
  // Runs a unit without locals or an argument array; the count is still forwarded. The profiling
  // scope lives until the lambda returns, so the whole run is booked under unit->index, and unit
  // must not be null.
  hooks.runUnit = [](CCode* unit, CInstance* self, CInstance* other, RValue* result, int argc) {
    bw::ProfiledScope timed(bw::kProfileCode, unit->index);
    VM_RunCode(unit, self, other, result, nullptr, argc, nullptr);
  };
  hooks.interpreterPushTry = &Interp_VMPushTry;
  hooks.interpreterPopTry = &Interp_VMPopTry;
  hooks.interpreterCatchPending = &Interp_VMCatchPending;
  hooks.interpreterMarkRoots = &Interp_VMMarkRoots;
  hooks.debuggerDialogOpens = &Debug_ModalDialogOpens;
  hooks.debuggerDialogCloses = &Debug_StopServiceThread;
  hooks.debuggerConsoleText = &Debug_SendConsoleText;
  hooks.debuggerBreakOnError = &Debug_BreakOnError;
  hooks.assetFindByName = &Asset_FindByName;
  hooks.assetGetName = &Asset_GetName;
  hooks.asyncDispatchToInstances = &Main_AsyncDispatchToInstances;
  // g_currentRoom is read when the hook is called, so the event goes to the room that is current
  // then, not the one at start-up.
  hooks.asyncDispatchToRoomSequences = [](int32_t subtype) { Sequences_PerformRoomEvent(g_currentRoom, 7, subtype); };
  hooks.pumpMessages = &Window_PumpMessages;
  // What the native extension record offers from above io.
  RunnerInterfaceUpcalls& up = Extensions_RunnerInterfaceUpcalls();
  up.spriteImageLoaded = &Sprite_OnHttpImageLoaded;
  up.spriteRequestFree = &SpriteLoadRecord_Free;
  // The explicit return type hands the new sprite back as an untyped pointer, so the interface
  // record needs no sprite type.
  up.spriteNewRequest = [](int32_t* index, int32_t x, int32_t y, int32_t frames, int32_t flags) -> void* {
    return Sprite_CreateForExtension(index, x, y, frames, flags);
  };
}

}  // namespace bw
