#pragma once
// The collision side of a sprite as the pixel tests read it: the frame's mask as a bounded view,
// and the sprite's box, size and origin beside it.

#include <cstdint>

#include "runner/sprite/precise_collisions.h"
#include "runner/sprite/sprite_mask.h"

struct CSprite;

namespace bw {

// The frame index wrapped into 0..count-1 (a negative remainder gets count added); 0 for no count.
inline int32_t Sprite_WrapFrame(int64_t frame, int32_t count) {
  if (count <= 0) return 0;
  const int64_t r = frame % count;
  return static_cast<int32_t>(r < 0 ? r + count : r);
}

// A frame number given as a float (an instance's image index), truncated; 0 for not a number.
inline int32_t Sprite_FrameFromFloat(float frame) {
  if (!(frame > -2147483520.0f && frame < 2147483520.0f)) return 0;
  return static_cast<int32_t>(frame);
}

// The mask of a frame with the number of bytes it really holds, so that a box changed after the
// mask was built never reads past it.
MaskView Sprite_FrameMaskView(const CSprite& sprite, int32_t frame);
MaskSubject Sprite_MaskSubject(const CSprite& sprite, int32_t frame);

}  // namespace bw
