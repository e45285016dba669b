#pragma once
// Skeleton drawing helpers: the bounds as lines, the shared world-vertex scratch, and the switch
// that lets skeleton drawing set each slot's blend factors.

#include <cstddef>

class SkeletonSpriteData;
namespace bw::kit {
class SkeletonBounds;
}

// The box, then every bounding polygon, as lines in the current draw colour.
void Skeleton_DrawBounds(SkeletonSpriteData* data, bw::kit::SkeletonBounds* bounds);
void Skeleton_DrawBoundsLine(float x1, float y1, float x2, float y2);
// Grows the scratch to at least `pairs` x, y pairs (a power of two, 128-byte aligned).
void Skeleton_EnsureVertexScratch(size_t pairs);

namespace bw {
// Off until a script turns it on: slots then draw with their own blend mode.
void Sprite_SkeletonSetBlendModesEnabled(bool on);
bool Sprite_SkeletonBlendModesEnabled();
}  // namespace bw
