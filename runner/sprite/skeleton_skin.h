#pragma once
// A skin made by a script out of several skins of a skeleton, applied to instances as an object.
// Scripts hold it through values (the collector keeps it alive); each skeleton state applying it
// holds a use, and while any use is held the global object container keeps it alive too.

#include <cstdint>

#include "runner/value/heap/vx_object.h"

namespace bw::kit {
class Skin;
}

class CSkeletonSkin : public VxObjectBase {
 public:
  // Wraps the skin; with owns set the object disposes it.
  CSkeletonSkin(bw::kit::Skin* skin, bool owns);
  ~CSkeletonSkin() override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;
  void PrepareRelease() override;

  void AddUse();
  void ReleaseUse();

  bw::kit::Skin* skin = nullptr;
  uint8_t owns = 0;
  int32_t useCount = 0;
};
