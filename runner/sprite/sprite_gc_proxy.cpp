// The sprite's collector proxy and the attaching of nine-slice objects (sprite_gc_proxy.h). The
// proxy marks the nine-slice object while its sprite holds one; the proxy itself lives until the
// collector frees it after the sprite detaches it.
#include "runner/sprite/sprite_gc_proxy.h"

#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"

Sprite_GCProxy::Sprite_GCProxy(CSprite* owner) : VxObjectBase(0, KIND_UNSET), sprite(owner) {
  RegisterWithCollector();
  objectKind = OBJECT_KIND_CONTAINER;
  bw::GlobalObjectContainer_Add(this);
}

bool Sprite_GCProxy::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  const bool marked = VxObjectBase::GCMarkTree(bits, bitCount);
  if (marked && sprite != nullptr && sprite->nineSlice != nullptr) {
    bw::GC_MarkObject(sprite->nineSlice, false, this);
  }
  return marked;
}

void Sprite_GCProxy::ReleaseAndDelete(bool keepMap) {
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void Sprite_GCProxy::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

// The nine-slice object is never deleted here, whatever the collector switch says: scripts may
// still hold it, it may be the very object being attached again, or another sprite may share
// it; the collector frees it once nothing reaches it. For the same reason the proxy is made even
// while the collector is switched off, so switching it back on cannot free an attached object.
void CSprite::SetNineSliceObject(CNineSliceData* object) {
  nineSlice = object;
  if (object != nullptr) {
    if (scriptObject == nullptr) scriptObject = new Sprite_GCProxy(this);
    bw::GC_WriteBarrier(scriptObject, object);
  } else if (scriptObject != nullptr) {
    scriptObject->sprite = nullptr;
    bw::GlobalObjectContainer_Remove(scriptObject);
    scriptObject = nullptr;
  }
}
