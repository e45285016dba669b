#pragma once
// Nine-slice settings of a sprite, a script object with six properties.

#include <cstdint>

#include "runner/value/vx_object.h"

// Nine-slice settings: object kind 20, script class "NineSlice".
class CNineSliceData : public VxObjectBase {
 public:
  CNineSliceData();
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool enabled = false;
  int32_t tileModes[5] = {0, 0, 0, 0, 0};
  bool cacheDirty = true;
};
namespace bw {
void NineSlice_ForgetPrototype();  // test support: drops the shared prototype of a past test
}
