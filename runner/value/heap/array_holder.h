#pragma once
// GCArrayThing: the collector-visible owner of exactly one ScriptArray; the array's elements live
// and die with it. The record is part of the holder: the two are made and freed together anyway,
// and one block of the memory manager's 176-byte class holds both where they took two (a 256-byte
// and a 64-byte element), which an empty array (most of the room templates' arrays) is made of.

#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"

class GCArrayThing : public VxObjectBase {
 public:
  GCArrayThing();
  ~GCArrayThing() override;

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  ScriptArray* array = nullptr;  // &record until the holder is destroyed

 private:
  ScriptArray record{};
};

namespace bw {
// A new holder with its empty record; *record receives the record (the caller sets its owner).
VxObjectBase* Value_ArrayHolderNew(ScriptArray** record);
// The array record an array holder owns (null when it has none).
ScriptArray* Value_ArrayHolderArrayOf(VxObjectBase* holder);
// First half of an immediate release by the sweep: weak references cleared, members and
// elements released (element arrays lose their count), the record kept empty. Other objects
// dying in the same sweep may still drop references to the record, so the holder is deleted only
// once every dead object has been released.
void Value_ArrayHolderReleaseKeepingRecord(VxObjectBase* holder);
}  // namespace bw
