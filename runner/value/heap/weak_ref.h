#pragma once
// CWeakRef: refers to a target object without keeping it alive. Every weak reference whose target
// is T is listed in T's weakRefs array and only there; when T is released its weak references lose
// their target, and a released weak reference unlinks itself from its target. Making one (a
// struct with a "ref" accessor) is the object layer's: objects/weak_ref_making.h.

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/vx_object.h"

class CWeakRef : public VxObjectBase {
 public:
  CWeakRef();
  ~CWeakRef() override;

  void SetTarget(VxObjectBase* object);

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;
  void PrepareRelease() override;

  VxObjectBase* target = nullptr;
};
