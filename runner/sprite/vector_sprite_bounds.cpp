// Boxes of vector sprites (vector_sprite_bounds.h), read from the loaded records; nothing here
// allocates or draws.
#include "runner/sprite/vector_sprite_bounds.h"

#include "runner/sprite/sprite.h"
#include "runner/sprite/vector_sprite.h"

namespace bw {

namespace {
// The records keep left, right, top, bottom; boxes are left, top, right, bottom.
void VectorSpriteBoundsPut(float box[4], float left, float right, float top, float bottom) {
  box[0] = left;
  box[1] = top;
  box[2] = right;
  box[3] = bottom;
}
}  // namespace

bool Sprite_VectorSpriteBox(const CSprite& s, float box[4]) {
  if (s.kind == SpriteKind::Vector && s.vectorTimeline != nullptr) {
    const VectorTimeline& t = *s.vectorTimeline;
    VectorSpriteBoundsPut(box, t.left, t.right, t.top, t.bottom);
    return true;
  }
  if (s.kind == SpriteKind::VectorShape && s.vectorShape != nullptr) {
    const VectorShapeData& v = *s.vectorShape;
    VectorSpriteBoundsPut(box, v.left, v.right, v.top, v.bottom);
    return true;
  }
  return false;
}

bool Sprite_VectorSpriteFrameBox(const CSprite& s, int32_t frame, float box[4]) {
  if (s.kind == SpriteKind::VectorShape) {
    Sprite_VectorSpriteBox(s, box);
    return true;
  }
  if (s.kind != SpriteKind::Vector) return false;
  // The frame count comes from the timeline, but a frame index is checked against the frames
  // the timeline really holds.
  if (s.vectorTimeline == nullptr || frame < 0 ||
      static_cast<size_t>(frame) >= s.vectorTimeline->frames.size())
    return true;
  const VectorFrame& f = s.vectorTimeline->frames[static_cast<size_t>(frame)];
  VectorSpriteBoundsPut(box, f.left, f.right, f.top, f.bottom);
  return true;
}

}  // namespace bw
