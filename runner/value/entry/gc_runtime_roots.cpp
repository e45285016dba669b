// The release of the runtime's root objects at the end of a launch.
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/method.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/vx_object.h"

void GC_DropRuntimeRoots() {
  bw::GCCollector& gc = bw::g_gc;
  if (bw::GC_NurseryUnderWay()) bw::GC_CollectNursery();
  bw::GC_ReleaseNurseryDead(true);
  // The collector thread's releases finish and their reference drops come back first.
  if (gc.multithreaded && bw::GC_ThreadStarted()) {
    bw::GC_ReleaseEverythingHandedOver();
  } else {
    GC_ProcessDecrefList();
  }
  if (VxObjectBase* global = bw::g_globalObject) {
    GC_ForgetObject(global);
    global->flags &= ~VXOBJ_GC_REMEMBERED;
  }
  bw::g_globalObject = nullptr;
  bw::ObjectPrototype_Forget();
  bw::MethodPrototype_Forget();
  bw::ScriptCalls_ForgetLengthId();
}
