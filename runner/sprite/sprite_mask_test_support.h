#pragma once
// Test support: gives a sprite one run-time mask, shared by every frame, from a grid of the
// sprite's width x height pixels (non-zero solid), laid out over the sprite's current box.

#include <cstdint>
#include <vector>

#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_mask.h"

namespace bw {

inline void Sprite_SetTestMask(CSprite* s, const std::vector<uint8_t>& pixels) {
  s->FreeRuntimeMasks();
  const MaskLayout layout = MaskLayout_ForBox(s->bbox);
  const uint64_t size = layout.ByteSize();
  s->runtimeMasks = new SpriteMask[1];
  s->runtimeMaskCount = 1;
  s->runtimeMasks[0].byteSize = static_cast<int32_t>(size);
  s->runtimeMasks[0].bits = new uint8_t[size > 0 ? size : 1]();
  const int32_t left = static_cast<int32_t>(s->bbox[0]), top = static_cast<int32_t>(s->bbox[1]);
  for (int32_t y = 0; y < s->height; ++y)
    for (int32_t x = 0; x < s->width; ++x) {
      if (!pixels[static_cast<size_t>(y) * s->width + x]) continue;
      if (x < left || x > s->bbox[2] || y < top || y > s->bbox[3]) continue;
      const int32_t dx = x - left, dy = y - top;
      s->runtimeMasks[0].bits[(dx >> 3) + static_cast<size_t>(dy) * layout.bytesPerRow] |=
          static_cast<uint8_t>(0x80 >> (dx & 7));
    }
  s->separateMasks = false;
  s->hasRuntimeMasks = true;
}

}  // namespace bw
