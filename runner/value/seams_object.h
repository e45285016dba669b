#pragma once
// Stand-ins for neighbours' routines that the object model and the collector call, until their
// owners' definitions arrive. Each entry names the branch that owns it.

#include <cstddef>
#include <cstdint>

#include "runner/value/array_access.h"
#include "runner/value/array_holder.h"
#include "runner/value/nursery.h"
#include "runner/value/object_convert.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_calls.h"
#include "runner/value/shared_string.h"
#include "runner/value/variable_names.h"
#include "runner/value/vx_object.h"
#include "runner/value/weak_ref.h"

// The main-thread check lives with the process entry.
#include "runner/value/main_thread.h"

namespace bw {
// branch main/room: the auxiliary instances the collector treats as roots while a room is
// current (layer-script self, camera-script self, debugger evaluation instance); returns count.
int Runner_CollectorAuxiliaryRoots(VxObjectBase** out);
// branch main: printf-style line to the error console.
void ErrorConsole_Print(const char* format, ...);
}  // namespace bw
