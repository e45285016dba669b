#pragma once
// Stand-ins for neighbours' routines that the object model and the collector call, until their
// owners' definitions arrive. Each entry names the branch that owns it.

#include <cstddef>
#include <cstdint>

#include "runner/value/vx_object.h"

#include "runner/value/nursery.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"

// branch registries: the variable name registry.
int Variable_FindId(const char* name);
int Variable_GetOrAddId(const char* name);

#include "runner/main/launch.h"
// branch main: the error console.

// branch code: property protocol, method calls (real definitions).
#include "runner/value/array_holder.h"
#include "runner/value/object_convert.h"
#include "runner/value/script_calls.h"
#include "runner/value/weak_ref.h"

// branch arith: indexed reads (real definitions).
#include "runner/value/array_access.h"


namespace bw {
// branch main: whether the game is running (main loop started, game not ended).
bool Runner_IsGameRunning();
// branch main/room: the auxiliary instances the collector treats as roots while a room is
// current (layer-script self, camera-script self, debugger evaluation instance); returns count.
int Runner_CollectorAuxiliaryRoots(VxObjectBase** out);
// branch main/room: the game speed in frames per second.
double Runner_GameSpeedFPS();
// branch main: whether the runner was started with "-headless".
bool Runner_IsHeadless();
// branch main: printf-style line to the error console.
void ErrorConsole_Print(const char* format, ...);
}  // namespace bw
