#pragma once
// Skeleton drawing helpers: the bounds as lines, the shared world-vertex scratch, and the switch
// that lets skeleton drawing set each slot's blend factors.

#include <cstddef>

class SkeletonSpriteData;
namespace bw::kit {
class SkeletonBounds;
}

namespace bw {
// Off until a script turns it on: slots then draw with their own blend mode.
void Sprite_SkeletonSetBlendModesEnabled(bool on);
bool Sprite_SkeletonBlendModesEnabled();
}  // namespace bw
