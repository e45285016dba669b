#pragma once
// GCObjectContainer: keeps a set of objects alive as long as the container is reachable. The global
// object container pins everything that must never be collected while it is registered
// (prototypes, static structs, live instances, asset proxies).

#include "runner/value/heap/pointer_map.h"
#include "runner/value/heap/vx_object.h"

class GCObjectContainer : public VxObjectBase {
 public:
  GCObjectContainer();
  ~GCObjectContainer() override;

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  PointerMap* set = nullptr;
};

namespace bw {
void GlobalObjectContainer_Add(VxObjectBase* object);
void GlobalObjectContainer_Remove(VxObjectBase* object);

// The global container (null until the loader makes it).
extern GCObjectContainer* g_globalObjectContainer;
}  // namespace bw
