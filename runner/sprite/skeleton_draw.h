#pragma once
// Skeleton drawing helpers: the bounds as lines, the shared world-vertex scratch, and the switch
// that lets skeleton drawing set each slot's blend factors.

#include <cstddef>

class SkeletonSpriteData;
namespace bw::kit {
class SkeletonBounds;
}

namespace bw {
// The box, then every bounding polygon, as lines in the current draw colour.
void Sprite_SkeletonDrawBounds(SkeletonSpriteData* data, bw::kit::SkeletonBounds* bounds);
void Sprite_SkeletonDrawBoundsLine(float x1, float y1, float x2, float y2);
// Grows the scratch to at least `pairs` x, y pairs (a power of two, 128-byte aligned).
void Sprite_SkeletonEnsureVertexScratch(size_t pairs);

// Off until a script turns it on: slots then draw with their own blend mode.
void Sprite_SkeletonSetBlendModesEnabled(bool on);
bool Sprite_SkeletonBlendModesEnabled();
}  // namespace bw
