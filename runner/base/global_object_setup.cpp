#include "runner/base/global_object_setup.h"

#include <cstdio>
#include <cstring>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/vx_object.h"

namespace bw {

void Base_GameDataCreateGlobalObject(int32_t slots) {
  Value_GCSetAllocGeneration(GC_GENERATION_COUNT - 1);
  // The container exists first: the shared prototypes enter it as they are made, and it is what
  // keeps them, the static structs and the unhandled-exception handler from being collected.
  if (g_globalObjectContainer == nullptr) g_globalObjectContainer = new GCObjectContainer();
  VxObjectBase* prototype = ObjectPrototype_Create();
  VxObjectBase* global =
      VxObjectBase_AllocPooled(static_cast<uint32_t>(slots > 0 ? slots : 0), KIND_UNSET,
                                    OBJECT_KIND_STRUCT);
  global->prototype = prototype;
  g_globalObject = global;
  RValue container{};
  container.kind = KIND_OBJECT;
  container.obj = g_globalObjectContainer;
  JS_Put(global, &container, "@@ObjectContainer@@", false);
  GCGeneration_Remember(Value_GCGetGeneration(GC_GENERATION_COUNT - 1), global);
  int error = 0;
  if (!Value_GCThreadStarted() && !GC_StartThread(&error)) {
    // Without its collector thread the runtime cannot release anything: the launch ends here.
    char line[256];
    std::snprintf(line, sizeof line, "Unable to start the collector thread: %s\n",
                  std::strerror(error));
    Value_ErrorConsoleWrite(line);
    throw LaunchExit(1);
  }
}

void Base_GameDataEndLoadGeneration() { Value_GCSetAllocGeneration(0); }

}  // namespace bw
