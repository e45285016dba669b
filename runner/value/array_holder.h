#pragma once
// GCArrayThing: the collector-visible owner of exactly one ScriptArray; the array's elements live
// and die with it.

#include "runner/value/vx_object.h"

struct ScriptArray;

class GCArrayThing : public VxObjectBase {
 public:
  GCArrayThing();
  ~GCArrayThing() override;

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  ScriptArray* array = nullptr;
};

namespace bw {
// A new holder with its empty record; *record receives the record (the caller sets its owner).
VxObjectBase* ArrayHolder_New(ScriptArray** record);
// The array record an array holder owns (null when it has none).
ScriptArray* ArrayHolder_ArrayOf(VxObjectBase* holder);
}  // namespace bw
