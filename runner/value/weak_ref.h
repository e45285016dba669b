#pragma once
// CWeakRef: refers to a target object without keeping it alive. Every weak reference whose target
// is T is listed in T's weakRefs array and only there; when T is released its weak references lose
// their target, and a released weak reference unlinks itself from its target.

#include "runner/value/rvalue.h"
#include "runner/value/vx_object.h"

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

// Getter behind a weak reference's "ref" member (an accessor getter: self is the weak reference,
// the one argument the index, which must be "no index").
RValue& CWeakRef_RefGetter(CInstance* self, CInstance* other, RValue& result, int argc,
                           RValue** args);

void weak_ref_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
