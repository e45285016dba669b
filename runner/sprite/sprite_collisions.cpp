// The sprite's precise collision tests: each reads the frame's mask and the sprite's geometry
// once and hands them to the pixel tests.
//
// Called by the instance collision queries on the main thread; nothing here allocates, and the
// sprite is only read. The edge-inclusive forms take whole positions, the *AtCentres forms the
// pixel-centre rules (precise_collisions.h); the caller picks by the game's option.

#include <cmath>

#include "runner/base/profiler.h"
#include "runner/sprite/precise_collisions.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_masks.h"
#include "runner/value/heap/value_compare.h"

namespace bw {
namespace {

// Bundles one placement for the pixel tests. The values pass through unchanged, the scales and
// angle included, so any handling of a zero or negative scale is left to the test that receives
// them.
MaskPlacement Place(const float box[4], float x, float y, float xscale, float yscale,
                    float angle) {
  MaskPlacement p;
  p.x = x;
  p.y = y;
  p.xscale = xscale;
  p.yscale = yscale;
  p.angle = angle;
  // The point tests pass null here, and p.box then keeps whatever MaskPlacement starts with. A box
  // that is given must hold four readable floats.
  if (box != nullptr)
    for (int i = 0; i < 4; ++i) p.box[i] = box[i];
  return p;
}

// The mask a tile test was handed, read with the tileset's box. The first mask is the one the
// tilemap queries pass; its size is known from the tileset, so a handed pointer reads no further.
MaskSubject TilesetSubject(const CSprite* tileset, const uint8_t* mask) {
  // Without a tileset the subject goes back as it was constructed. CollidesWithTile turns a null
  // tileset away before calling, so this guards other uses.
  MaskSubject s;
  if (tileset == nullptr) return s;
  s = Sprite_MaskSubject(*tileset, 0);
  // A pointer equal to the first mask keeps the view already made. For another pointer only the
  // view is replaced: its length comes from the tileset's box, since a bare pointer carries none,
  // and the rest of the subject still describes frame 0.
  if (mask != s.mask.bits) s.mask = MaskView::Make(mask, Sprite_MaskLayoutForBox(tileset->bbox).ByteSize(), tileset->bbox);
  return s;
}

}  // namespace
}  // namespace bw

// This sprite is always the first subject and sprite2 the second, each paired with its own frame,
// box and placement. Swapping one half of a pair would test a mask at the other sprite's position.
bool CSprite::CollidesWithSprite(float frame1, const float box1[4], float x1, float y1,
                                 float xscale1, float yscale1, float angle1,
                                 const CSprite* sprite2, float frame2, const float box2[4],
                                 float x2, float y2, float xscale2, float yscale2,
                                 float angle2) const {
  // Opened before the guard, so early returns are timed too; the scope closes by itself on
  // whichever return is taken.
  bw::ProfiledScope timed(bw::kProfileEngine, bw::kEngineSectionPreciseCollision);
  // Both sprites need a frame before a mask is asked for. A skeleton sprite from game data passes,
  // as its frame count is set to 2147483647.
  if (sprite2 == nullptr || frameCount <= 0 || sprite2->frameCount <= 0) return false;
  return bw::Sprite_MaskCollidesWithSprite(
      bw::Sprite_MaskSubject(*this, bw::Sprite_FrameFromFloat(frame1)),
      bw::Place(box1, x1, y1, xscale1, yscale1, angle1),
      bw::Sprite_MaskSubject(*sprite2, bw::Sprite_FrameFromFloat(frame2)),
      bw::Place(box2, x2, y2, xscale2, yscale2, angle2), MathEpsilon);
}

bool CSprite::CollidesWithSpriteAtCentres(float frame1, const float box1[4], float x1, float y1,
                                          float xscale1, float yscale1, float angle1,
                                          const CSprite* sprite2, float frame2,
                                          const float box2[4], float x2, float y2, float xscale2,
                                          float yscale2, float angle2) const {
  bw::ProfiledScope timed(bw::kProfileEngine, bw::kEngineSectionPreciseCollision);
  if (sprite2 == nullptr || frameCount <= 0 || sprite2->frameCount <= 0) return false;
  return bw::Sprite_MaskCollidesWithSpriteAtCentres(
      bw::Sprite_MaskSubject(*this, bw::Sprite_FrameFromFloat(frame1)),
      bw::Place(box1, x1, y1, xscale1, yscale1, angle1),
      bw::Sprite_MaskSubject(*sprite2, bw::Sprite_FrameFromFloat(frame2)),
      bw::Place(box2, x2, y2, xscale2, yscale2, angle2), MathEpsilon);
}

// The unnamed pointer fills the box's place in the parameter list and is ignored. Whole
// coordinates become floats, exact up to 16777216 either side of zero; 16777217 would round to
// 16777216.
bool CSprite::CollidesWithPoint(float frame, const void*, int32_t x, int32_t y, float xscale,
                                float yscale, float angle, int32_t px, int32_t py) const {
  if (frameCount <= 0) return false;
  return bw::Sprite_MaskCollidesWithPoint(bw::Sprite_MaskSubject(*this, bw::Sprite_FrameFromFloat(frame)),
                                          bw::Place(nullptr, float(x), float(y), xscale, yscale, angle),
                                          float(px), float(py));
}

// The sprite's position is whole but the tested point is not: px = 10.5 reaches the pixel test as
// 10.5, where CollidesWithPoint could only be given 10 or 11.
bool CSprite::CollidesWithPointAtCentres(float frame, const void*, int32_t x, int32_t y,
                                         float xscale, float yscale, float angle, float px,
                                         float py) const {
  if (frameCount <= 0) return false;
  return bw::Sprite_MaskCollidesWithPointAtCentres(
      bw::Sprite_MaskSubject(*this, bw::Sprite_FrameFromFloat(frame)),
      bw::Place(nullptr, float(x), float(y), xscale, yscale, angle), px, py);
}

// A true result can come from the solid shortcut, which reads neither rect nor the placement. The
// caller must therefore have settled beforehand that the boxes overlap.
bool CSprite::CollidesWithRectangle(float frame, const float box[4], int32_t x, int32_t y,
                                    float xscale, float yscale, float angle,
                                    const float rect[4]) const {
  // Built before the frame count is checked, so Sprite_MaskSubject is also called for a sprite
  // without frames.
  const bw::MaskSubject s = bw::Sprite_MaskSubject(*this, bw::Sprite_FrameFromFloat(frame));
  if (s.mask.Solid()) return true;
  // Comes after the solid check on purpose of the result: a solid mask answers true even with
  // frameCount 0, and swapping the two lines would turn that into false.
  if (frameCount <= 0) return false;
  return bw::Sprite_MaskCollidesWithRectangle(
      s, bw::Place(box, float(x), float(y), xscale, yscale, angle), rect);
}

// Keeps fractional x and y, and hands MathEpsilon on as the tolerance, which the whole-position
// form does not. The solid shortcut comes first here as well.
bool CSprite::CollidesWithRectangleAtCentres(float frame, const float box[4], float x, float y,
                                             float xscale, float yscale, float angle,
                                             const float rect[4]) const {
  const bw::MaskSubject s = bw::Sprite_MaskSubject(*this, bw::Sprite_FrameFromFloat(frame));
  if (s.mask.Solid()) return true;
  if (frameCount <= 0) return false;
  return bw::Sprite_MaskCollidesWithRectangleAtCentres(
      s, bw::Place(box, x, y, xscale, yscale, angle), rect, MathEpsilon);
}

// The segment runs from (x1, y1) to (x2, y2), while x and y place the sprite. With a solid mask
// the endpoints are not looked at.
bool CSprite::CollidesWithLine(float frame, const float box[4], int32_t x, int32_t y,
                               float xscale, float yscale, float angle, int32_t x1, int32_t y1,
                               int32_t x2, int32_t y2) const {
  const bw::MaskSubject s = bw::Sprite_MaskSubject(*this, bw::Sprite_FrameFromFloat(frame));
  if (s.mask.Solid()) return true;
  if (frameCount <= 0) return false;
  return bw::Sprite_MaskCollidesWithLine(s, bw::Place(box, float(x), float(y), xscale, yscale, angle),
                                         float(x1), float(y1), float(x2), float(y2));
}

// Position and endpoints stay floats all the way, and unlike the rectangle test at centres this
// one passes no tolerance.
bool CSprite::CollidesWithLineAtCentres(float frame, const float box[4], float x, float y,
                                        float xscale, float yscale, float angle, float x1,
                                        float y1, float x2, float y2) const {
  const bw::MaskSubject s = bw::Sprite_MaskSubject(*this, bw::Sprite_FrameFromFloat(frame));
  if (s.mask.Solid()) return true;
  if (frameCount <= 0) return false;
  return bw::Sprite_MaskCollidesWithLineAtCentres(s, bw::Place(box, x, y, xscale, yscale, angle), x1,
                                           y1, x2, y2);
}

// The ellipse is described by the four floats of rect, which must be readable whenever the mask is
// not solid.
bool CSprite::CollidesWithEllipse(float frame, const float box[4], int32_t x, int32_t y,
                                  float xscale, float yscale, float angle,
                                  const float rect[4]) const {
  const bw::MaskSubject s = bw::Sprite_MaskSubject(*this, bw::Sprite_FrameFromFloat(frame));
  if (s.mask.Solid()) return true;
  if (frameCount <= 0) return false;
  return bw::Sprite_MaskCollidesWithEllipse(s, bw::Place(box, float(x), float(y), xscale, yscale, angle),
                                            rect);
}

// Tests this sprite against one tile, given by its quad in the room, its quad in the tileset image
// and the tileset's mask. There is no solid shortcut: a solid mask still goes through the pixel
// test.
bool CSprite::CollidesWithTile(float frame, const float box[4], float x, float y, float xscale,
                               float yscale, float angle, const TileQuad* roomQuad,
                               const TileQuad* imageQuad, const uint8_t* tilesetMask,
                               const CSprite* tileset) const {
  bw::ProfiledScope timed(bw::kProfileEngine, bw::kEngineSectionPreciseCollision);
  // Both quads are dereferenced below to pass them as references, so null has to be refused first.
  // tilesetMask is not part of this check and goes on to TilesetSubject as given.
  if (frameCount <= 0 || roomQuad == nullptr || imageQuad == nullptr || tileset == nullptr)
    return false;
  // The collision kind only sets a flag: a sprite of another kind is still tested, with false in
  // that place.
  return bw::Sprite_MaskCollidesWithTile(
      bw::Sprite_MaskSubject(*this, bw::Sprite_FrameFromFloat(frame)),
      bw::Place(box, x, y, xscale, yscale, angle),
      collisionKind == SpriteCollisionKind::Precise, *roomQuad, *imageQuad,
      bw::TilesetSubject(tileset, tilesetMask), MathEpsilon);
}
