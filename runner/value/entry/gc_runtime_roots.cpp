// The release of the runtime's root objects at the end of a launch.
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/method.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/vx_object.h"

void bw::GC_DropRuntimeRoots() {
  bw::GCCollector& gc = bw::g_gc;
  if (bw::Value_GCNurseryUnderWay()) bw::Value_GCCollectNursery();
  bw::Value_GCReleaseNurseryDead(true);
  // The collector thread's releases finish and their reference drops come back first.
  if (gc.multithreaded && bw::Value_GCThreadStarted()) {
    bw::Value_GCReleaseEverythingHandedOver();
  } else {
    bw::GC_ProcessDecrefList();
  }
  if (VxObjectBase* global = bw::g_globalObject) {
    bw::GC_ForgetObject(global);
    global->flags &= ~VXOBJ_GC_REMEMBERED;
  }
  bw::g_globalObject = nullptr;
  bw::Value_ObjectPrototypeForget();
  bw::Value_MethodPrototypeForget();
  bw::Value_ScriptCallsForgetLengthId();
}
