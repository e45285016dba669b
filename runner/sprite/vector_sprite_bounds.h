#pragma once
// Boxes of vector sprites, taken from their own data rather than from pixels: a timeline sprite
// from its timeline (the whole sprite) or one of its frames, a shape sprite from its shape. Each
// box is left, top, right, bottom.

#include <cstdint>

struct CSprite;

namespace bw {

// The box of the whole sprite. False, with the box untouched, unless the sprite is a timeline
// sprite with a timeline or a shape sprite with its shape.
bool Sprite_VectorSpriteBox(const CSprite& sprite, float box[4]);

// The box of one frame. False, with the box untouched, unless the sprite is of a vector kind;
// a vector sprite without the data or the frame asked for leaves the box as it is and gives true.
bool Sprite_VectorSpriteFrameBox(const CSprite& sprite, int32_t frame, float box[4]);

}  // namespace bw
