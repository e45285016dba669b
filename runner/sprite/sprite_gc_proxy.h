#pragma once
// The collector proxy of a sprite: a slot-less object in the global object container that keeps
// the sprite's nine-slice object reachable while the sprite holds it.

#include "runner/value/heap/vx_object.h"

struct CSprite;

// Object kind 7. Made when a nine-slice object is first attached to a sprite; detached (sprite
// pointer cleared, out of the global object container) when the sprite lets go of it, after
// which the collector frees it.
class Sprite_GCProxy : public VxObjectBase {
 public:
  explicit Sprite_GCProxy(CSprite* owner);
  ~Sprite_GCProxy() override = default;
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  CSprite* sprite;  // null once detached
};
