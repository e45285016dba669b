#pragma once
// GCArrayThing: the collector-visible owner of exactly one ScriptArray; the array's elements live
// and die with it.

#include "runner/value/vx_object_base.h"

struct ScriptArray;

class GCArrayThing : public VxObjectBase {
 public:
  GCArrayThing();
  ~GCArrayThing() override;

  bool GCMarkTree(uint32_t* bits, int bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, bw::CollectorList* list) override;

  ScriptArray* array = nullptr;
};
