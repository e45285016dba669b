#include "runner/value/heap/weak_ref.h"

#include "runner/value/heap/vx_object.h"

CWeakRef::~CWeakRef() = default;

namespace bw {
namespace {
// Takes ref out of owner's list: the last entry moves into its place.
void Unlink(VxObjectBase* owner, CWeakRef* ref) {
  for (uint32_t i = 0; i < owner->weakRefCount; ++i) {
    if (owner->weakRefs[i] == ref) {
      owner->weakRefs[i] = owner->weakRefs[owner->weakRefCount - 1];
      --owner->weakRefCount;
      return;
    }
  }
}
}  // namespace
}  // namespace bw

void CWeakRef::SetTarget(VxObjectBase* object) {
  if (target != nullptr && target != object) bw::Unlink(target, this);
  target = object;
}

bool CWeakRef::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  // The target is deliberately not marked: that is what makes the reference weak.
  return VxObjectBase::GCMarkTree(bits, bitCount);
}

void CWeakRef::ReleaseAndDelete(bool keepMap) {
  PrepareRelease();
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void CWeakRef::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

void CWeakRef::PrepareRelease() {
  if (target != nullptr) bw::Unlink(target, this);
  target = nullptr;
  VxObjectBase::PrepareRelease();
}
