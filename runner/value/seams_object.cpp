// Minimal definitions of neighbours' routines until their owners' versions arrive (see the
// header: each entry names its owning branch). Each entry is deleted when the real one lands.
#include "runner/value/seams_object.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "runner/value/gc.h"
#include "runner/value/property_map.h"

namespace bw::seams_object_detail {

const std::thread::id g_mainThread = std::this_thread::get_id();

void Unavailable(const char* what) {
  std::fprintf(stderr, "%s is not available in this build\n", what);
  std::abort();
}

}  // namespace bw::seams_object_detail

// branch main
void CheckMainThread(const char* operation) {
  if (std::this_thread::get_id() != bw::seams_object_detail::g_mainThread) {
    std::fprintf(stderr,
                 "THREAD SAFETY ERROR, this code can only be executed on the main thread:\n%s\n",
                 operation);
  }
}

bool bw::Runner_IsGameRunning() { return true; }
int bw::Runner_CollectorAuxiliaryRoots(VxObjectBase**) { return 0; }
double bw::Runner_GameSpeedFPS() { return 60.0; }
bool bw::Runner_IsHeadless() { return false; }

void bw::ErrorConsole_Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

// branch code
void JS_Get(VxObjectBase* object, RValue* out, const char* name) {
  out->kind = KIND_UNSET;
  const int id = Variable_FindId(name);
  if (id < 0) return;
  for (VxObjectBase* o = object; o; o = o->prototype) {
    if (RValue* slot = o->FindMapSlot(id)) {
      *out = *slot;
      return;
    }
  }
}

bool JS_IsCallable(const RValue* value) {
  return value->Kind() == KIND_OBJECT && value->obj &&
         value->obj->objectKind == OBJECT_KIND_METHOD;
}

int Method_Invoke(VxObjectBase*, RValue*, RValue* method, int, RValue*) {
  if (!JS_IsCallable(method)) return 1;
  bw::seams_object_detail::Unavailable("method calls");
  return 1;
}


CWeakRef::CWeakRef() : VxObjectBase(0, KIND_UNSET) {
  objectKind = OBJECT_KIND_WEAKREF;
  RegisterWithCollector();
  className = "WeakRef";
}

void CWeakRef::SetTarget(VxObjectBase* object) {
  if (target && target != object) {
    for (uint32_t i = 0; i < target->weakRefCount; ++i) {
      if (target->weakRefs[i] == this) {
        target->weakRefs[i] = target->weakRefs[--target->weakRefCount];
        break;
      }
    }
  }
  target = object;
}

CWeakRef::~CWeakRef() = default;

bool CWeakRef::GCMarkTree(uint32_t* bits, int bitCount) {
  return VxObjectBase::GCMarkTree(bits, bitCount);
}

void CWeakRef::PrepareRelease() {
  SetTarget(nullptr);
  VxObjectBase::PrepareRelease();
}

void CWeakRef::ReleaseAndDelete(bool keepMap) {
  PrepareRelease();
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void CWeakRef::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

