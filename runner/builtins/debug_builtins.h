#pragma once
// Debug output, the debug overlay's switches, the runner's magic commands (debug_event), the
// collector's controls and the game speed.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

#define DEBUG_BUILTINS(X)                                                                        \
  X(show_debug_message, -1) X(show_debug_message_ext, 2) X(show_debug_overlay, -1)               \
  X(is_debug_overlay_open, 0) X(show_debug_log, 1) X(debug_event, -1)

#define GC_BUILTINS(X)                                                                           \
  X(gc_collect, 0) X(gc_enable, 1) X(gc_is_enabled, 0) X(gc_get_stats, 0)                        \
  X(gc_target_frame_time, 1) X(gc_get_target_frame_time, 1)

#define GAME_SPEED_BUILTINS(X) X(game_set_speed, 2) X(game_get_speed, 2)

#define DEBUG_DECLARE_BUILTIN(name, argc) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc_, RValue* args);
DEBUG_BUILTINS(DEBUG_DECLARE_BUILTIN)
GC_BUILTINS(DEBUG_DECLARE_BUILTIN)
GAME_SPEED_BUILTINS(DEBUG_DECLARE_BUILTIN)
#undef DEBUG_DECLARE_BUILTIN

namespace bw {
// Stores one figure of the memory report in the result struct of debug_event.
void MemoryReport_SetField(VxObjectBase* report, const char* name, int64_t value);

// Switches that debug_event sets for their readers: the interpreter skips its errors for
// invalid call targets and missing instances while vmBadRefsIgnore is on. (The break-on-error
// switch is the error dialog's own, runner/desktop/error_dialog.h.)
struct DebugEventSwitches {
  bool vmBadRefsIgnore = false;
};
DebugEventSwitches& Builtins_DebugEventSwitches();

}  // namespace bw
