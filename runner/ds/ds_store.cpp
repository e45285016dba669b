// The shared store protocol, the collector proxy and the ds precision (see ds_store.h).
#include "runner/ds/ds_store.h"

#include <cmath>
#include <cstring>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {
// Connects the containers to the garbage collector and holds the tolerance they compare with.
// Ds_Store makes a container's proxy when the first managed value arrives and keeps it on the root
// stack during the copy. While marking, the collector calls the proxy, which passes the call on to
// its container by kind. Detaching cuts that link and leaves the proxy for the collector to free.
double g_precision = 1e-8;
}  // namespace
}  // namespace bw

double bw::Ds_SetPrecision(double x) {
  bw::g_precision = std::fabs(x);
  return bw::g_precision;
}

// Being in the global object container keeps the proxy alive until Ds_ProxyDetach removes it. The
// proxy does not own the container it points to.
DS_GCProxy::DS_GCProxy(int32_t kind, void* containerArg)
    : VxObjectBase(0, KIND_UNSET), containerKind(kind), container(containerArg) {
  RegisterWithCollector();
  objectKind = OBJECT_KIND_CONTAINER;
  bw::GlobalObjectContainer_Add(this);
}

bool DS_GCProxy::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  // The kind decides the cast from void*, so it must match the class whose pointer was stored. A
  // detached proxy falls to the default case and its null container is not touched.
  switch (containerKind) {
    case DS_KIND_MAP: static_cast<const CDS_Dictionary*>(container)->GCMarkValues(this); break;
    case DS_KIND_LIST: static_cast<const CDS_List*>(container)->GCMarkValues(this); break;
    case DS_KIND_STACK: static_cast<const CDS_Stack*>(container)->GCMarkValues(this); break;
    case DS_KIND_QUEUE: static_cast<const CDS_Queue*>(container)->GCMarkValues(this); break;
    case DS_KIND_GRID: static_cast<const CDS_Array2D*>(container)->GCMarkValues(this); break;
    case DS_KIND_PRIORITY: static_cast<const CDS_Priority*>(container)->GCMarkValues(this); break;
    default: break;
  }
  return true;
}

void DS_GCProxy::ReleaseAndDelete(bool keepMap) {
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void DS_GCProxy::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

namespace bw {

double Ds_Precision() { return g_precision; }

int Ds_Compare(const RValue* a, const RValue* b) {
  const uint32_t ka = a->kind & KIND_MASK, kb = b->kind & KIND_MASK;
  if (ka == KIND_REAL && kb == KIND_REAL) return Value_CompareReals(a->real, b->real, Ds_Precision());
  if (ka == KIND_STRING && kb == KIND_STRING && a->str != nullptr && b->str != nullptr) {
    const char* ta = bw::Value_StringText(a);
    const char* tb = bw::Value_StringText(b);
    // Compares the text pointers, not the characters: two values sharing one text are equal at
    // once, and others go on to RValue_Compare.
    if (ta != nullptr && tb != nullptr && ta == tb) return 0;
  }
  return RValue_Compare(a, b, Ds_Precision(), false);
}

DS_GCProxy* Ds_ProxyEnsure(DS_GCProxy*& proxy, int32_t kind, void* container) {
  if (proxy == nullptr) proxy = new DS_GCProxy(kind, container);
  return proxy;
}

void Ds_ProxyDetach(DS_GCProxy*& proxy) {
  if (proxy == nullptr) return;
  proxy->containerKind = DS_KIND_DETACHED;
  proxy->container = nullptr;
  GlobalObjectContainer_Remove(proxy);
  proxy = nullptr;
}

void Ds_Store(DS_GCProxy*& proxy, int32_t kind, void* container, RValue* slot, const RValue* v,
             bool slotEmpty) {
  // The old value counts too: replacing a struct by a number takes the longer path below, although
  // only a managed v makes a proxy.
  if (!Ds_DsIsManaged(v) && !Ds_DsIsManaged(slot)) {
    if (!slotEmpty) RValue_ReleaseIfRef(slot);
    RValue_CopyInit(slot, v);
    return;
  }
  if (Ds_DsIsManaged(v)) Ds_ProxyEnsure(proxy, kind, container);
  GCRoots_Push(proxy);
  if (!slotEmpty) RValue_ReleaseIfRef(slot);
  RValue_CopyOver(slot, v);
  GCRoots_PopOne();
}

// The destructor pops whatever is on top, so anything pushed within the scope has to be popped
// before it ends.
DsProxyRoot::DsProxyRoot(DS_GCProxy* proxy) { GCRoots_Push(proxy); }
DsProxyRoot::~DsProxyRoot() { GCRoots_PopOne(); }

}  // namespace bw
