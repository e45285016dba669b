#pragma once
// What the six data-structure containers share: the ds precision (the one tolerance of every
// comparison inside a container), the store of a value into a container slot, the collector proxy
// that marks what a container holds, and the nested-container marks.
//
// A container keeps script values in plain memory the collector does not walk. The first time an
// array, struct or accessor is stored, the container gets a DS_GCProxy: a slot-less collector
// object pinned by the global object container that marks every value the container holds and is
// the referring object of the write barrier while values are copied in. Clearing or destroying
// the container detaches the proxy, which the collector then frees.

#include <cstdint>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/value_compare.h"
#include "runner/value/heap/vx_object.h"

// Container kinds (the proxy's container kind); -1 marks a detached proxy.
enum DsKind : int32_t {
  DS_KIND_DETACHED = -1,
  DS_KIND_MAP = 1,
  DS_KIND_LIST = 2,
  DS_KIND_STACK = 3,
  DS_KIND_QUEUE = 4,
  DS_KIND_GRID = 5,
  DS_KIND_PRIORITY = 6,
};

// A list item or map value whose kind word carries one of these bits is the index of a map or list
// that the container owns.
constexpr uint32_t DS_MARK_MAP = 0x80000000u;
constexpr uint32_t DS_MARK_LIST = 0x40000000u;
constexpr uint32_t DS_MARKS = DS_MARK_MAP | DS_MARK_LIST;

class DS_GCProxy : public VxObjectBase {
 public:
  DS_GCProxy(int32_t kind, void* containerArg);
  ~DS_GCProxy() override = default;
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  int32_t containerKind;
  void* container;
};

namespace bw {
// Stores |x| as the ds precision and returns it.
double Ds_SetPrecision(double x);

// The ds precision: 1e-8 at start.
double Ds_Precision();

// Arrays, structs and accessors: values the collector must see while a container holds them.
inline bool Ds_DsIsManaged(const RValue* v) {
  const uint32_t k = v->kind & KIND_MASK;
  return k == KIND_ARRAY || k == KIND_OBJECT || k == KIND_ACCESSOR;
}

// RValue_Compare with the ds precision, non-strict; reals and same-length strings take a short
// path that gives the same answer.
int Ds_Compare(const RValue* a, const RValue* b);
inline bool Ds_DsEqual(const RValue* a, const RValue* b) { return Ds_Compare(a, b) == 0; }

// The container's proxy, made (attached) when it has none.
DS_GCProxy* Ds_ProxyEnsure(DS_GCProxy*& proxy, int32_t kind, void* container);
// Detaches and forgets the proxy (nothing when there is none).
void Ds_ProxyDetach(DS_GCProxy*& proxy);

// The store protocol: copies v into slot (taking its reference) with the container's proxy as the
// referring object, making the proxy first when v is managed. `slotEmpty` says the slot holds
// nothing to release.
void Ds_Store(DS_GCProxy*& proxy, int32_t kind, void* container, RValue* slot, const RValue* v,
             bool slotEmpty);

// Holds the container's proxy (possibly null) on the collector's root stack for a scope, so
// several stores in a row name it as the referring object.
class DsProxyRoot {
 public:
  explicit DsProxyRoot(DS_GCProxy* proxy);
  ~DsProxyRoot();
  DsProxyRoot(const DsProxyRoot&) = delete;
  DsProxyRoot& operator=(const DsProxyRoot&) = delete;
};

// Makes v undefined without releasing anything.
inline void Ds_DsSetReal0(RValue* v) {
  v->i64 = 0;
  v->flags = 0;
  v->kind = KIND_REAL;
}

}  // namespace bw
