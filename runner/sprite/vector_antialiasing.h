#pragma once
// The anti-aliasing switches and fringe widths of the two vector sprite kinds: timeline sprites
// and shape sprites each have their own. Both switches start off, both levels at 1.

namespace bw {

struct VectorAntiAliasing {
  bool timelineOn = false;
  float timelineLevel = 1;
  bool shapeOn = false;
  float shapeLevel = 1;
};

VectorAntiAliasing& Sprite_VectorAntiAliasing();

}  // namespace bw
