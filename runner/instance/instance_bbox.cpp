// Bounding boxes and the instance-level collision tests: box first, then the rotated-rectangle
// refinement, then per-pixel or skeleton tests when asked to be precise.
//
// Integer collision mode rounds boxes to whole pixels with inclusive right and bottom edges,
// which is why the tests add 1 to those edges there; float mode uses exact boxes with small
// tolerances.

#include "runner/instance/instance_bbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runner/base/instance.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/object_types.h"
#include "runner/base/frame_state.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_mask.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/profiler.h"
#include "runner/instance/instance_ties.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {
namespace {

// Offsets of the unrotated mask box relative to the position, scaled, with +1 on the far edges.
void ScaledMaskOffsets(const CSprite* spr, float xs, float ys, float out[4]) {
  if (spr->NineSliceEnabled()) {
    spr->ComputeScaledBBox(out, xs, ys);
    return;
  }
  // The mask's edges are inclusive pixels, hence the +1 on the far side: edges 0 and 31 with
  // origin 16 give -16 and 16 at scale 1. A negative scale leaves the near offset larger than the
  // far one, so users of these offsets take the minimum and maximum themselves.
  out[0] = static_cast<float>(std::min(spr->bbox[0], spr->bbox[2]) - spr->xOrigin) * xs;
  out[2] = static_cast<float>(std::max(spr->bbox[0], spr->bbox[2]) - spr->xOrigin + 1) * xs;
  out[1] = static_cast<float>(std::min(spr->bbox[1], spr->bbox[3]) - spr->yOrigin) * ys;
  out[3] = static_cast<float>(std::max(spr->bbox[1], spr->bbox[3]) - spr->yOrigin + 1) * ys;
}

// The box (left, top, right, bottom) of a sprite's mask drawn at (x, y) with the given scale and
// angle: every box that needs no skeleton, the moved box and the trial box alike.
void SpriteBox(const CSprite* boxSprite, float x, float y, float xscale, float yscale, float angle,
               bool integerMode, float out[4]) {
  if (angle == 0.0f) {
    // The nine-slice offsets are added to the position as they come, without the rounding and the
    // inclusive-edge step that plain sprites get below.
    if (boxSprite->nineSlice != nullptr && boxSprite->NineSliceEnabled()) {
      float b[4];
      boxSprite->ComputeScaledBBox(b, xscale, yscale);
      out[0] = x + b[0];
      out[1] = y + b[1];
      out[2] = x + b[2];
      out[3] = y + b[3];
      return;
    }
    // With x 10.4, origin 16, mask edges 0 and 31 and scale 1 this gives -5.6 and 26.4. Integer
    // mode rounds them to -6 and 26 and then stores 25 as the right edge, so -6 to 25 covers 32
    // pixels.
    float l = static_cast<float>(boxSprite->bbox[0] - boxSprite->xOrigin) * xscale + x;
    float r = l + xscale * static_cast<float>(boxSprite->bbox[2] - boxSprite->bbox[0] + 1);
    float t = static_cast<float>(boxSprite->bbox[1] - boxSprite->yOrigin) * yscale + y;
    float b = t + yscale * static_cast<float>(boxSprite->bbox[3] - boxSprite->bbox[1] + 1);
    if (integerMode) {
      l = std::rint(l);
      r = std::rint(r);
      t = std::rint(t);
      b = std::rint(b);
    }
    // A negative scale mirrors the box and swaps its edges. They must be put in order before the 1
    // is taken off, or it would come off the near edge instead of the far one.
    if (l > r) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (integerMode) {
      r -= 1.0f;
      b -= 1.0f;
    }
    out[0] = l;
    out[1] = t;
    out[2] = r;
    out[3] = b;
    return;
  }
  float o[4];
  ScaledMaskOffsets(boxSprite, xscale, yscale, o);
  // Integer mode takes 1 off the far edges after the rotation; adding it here first offsets that
  // for nine-slice boxes.
  if (boxSprite->NineSliceEnabled() && integerMode) {
    o[2] += 1.0f;
    o[3] += 1.0f;
  }
  float a = bw::Instance_DegToRad(angle);
  float k = std::cos(a), q = std::sin(a);
  // A rotated corner's x is the sum of a term from the left or right offset and a term from the
  // top or bottom offset, so the extremes of each term can be added without visiting four corners.
  // Offsets of -16 to 16 by -8 to 8 turned by 90 degrees give x - 8 to x + 8 and y - 16 to y + 16.
  float l = x + std::min(k * o[0], k * o[2]) + std::min(q * o[1], q * o[3]);
  float r = x + std::max(k * o[0], k * o[2]) + std::max(q * o[1], q * o[3]);
  float t = y + std::min(k * o[1], k * o[3]) - std::max(q * o[0], q * o[2]);
  float b = y + std::max(k * o[1], k * o[3]) - std::min(q * o[0], q * o[2]);
  if (integerMode) {
    l = std::rint(l);
    t = std::rint(t);
    r = std::rint(r) - 1.0f;
    b = std::rint(b) - 1.0f;
  }
  out[0] = l;
  out[1] = t;
  out[2] = r;
  out[3] = b;
}

// Projects the four corners of a rectangle on an axis.
void Project(const OrientedRect& r, float ax, float ay, float& lo, float& hi) {
  // Both limits start from corner 0, so no artificial start value is needed.
  lo = hi = r.x[0] * ax + r.y[0] * ay;
  for (int i = 1; i < 4; ++i) {
    float d = r.x[i] * ax + r.y[i] * ay;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// Gives the unit normal of the edge from corner `from` to the next one. The index must be 0 to 2,
// as corner from + 1 is read without wrapping round.
void EdgeAxis(const OrientedRect& r, int from, float& ax, float& ay) {
  float dx = r.x[from + 1] - r.x[from];
  float dy = r.y[from + 1] - r.y[from];
  float len = std::sqrt(dx * dx + dy * dy);
  ax = -dy / len;
  ay = dx / len;
}

// Strict comparisons: intervals that just touch are not separated, so touching shapes count as
// meeting.
bool Separated(float alo, float ahi, float blo, float bhi) { return ahi < blo || bhi < alo; }

// A mask index of 0 or more replaces the sprite for collisions, even when the lookup finds
// nothing. The result can be null, and callers test for that.
CSprite* BoxSprite(const CInstance* inst) {
  return Sprite_Get(inst->maskIndex >= 0 ? inst->maskIndex : inst->spriteIndex);
}

bool InstanceBboxExcluded(const CInstance* inst) {
  return inst->HasFlag(INSTANCE_DESTROYED | INSTANCE_DESTROY_DEFERRED);
}

// Profiler sections of the collision code.
constexpr int kInstanceBboxProfileGroupCollision = 6;
constexpr int kProfileInstanceCollision = 1;
constexpr int kProfileBoundingBox = 2;

}  // namespace
}  // namespace bw

// ---- OrientedRect ----

OrientedRect bw::OrientedRect_FromInstance(const CInstance* inst) {
  return bw::Instance_OrientedRectFromInstanceAt(inst, inst->x, inst->y);
}

// Takes the position separately so that an instance can be tested where it is not standing; scale
// and angle still come from the instance. Without a sprite the offsets stay 0 and all four corners
// fall on the position.
OrientedRect bw::Instance_OrientedRectFromInstanceAt(const CInstance* inst, float x, float y) {
  OrientedRect r{};
  float o[4] = {0, 0, 0, 0};
  if (const CSprite* spr = bw::BoxSprite(inst))
    bw::ScaledMaskOffsets(spr, inst->xscale, inst->yscale, o);
  // The negated angle gives the same turn as SpriteBox: at 90 degrees an offset of (16, 0) becomes
  // (0, -16), which is upwards where y grows downwards. The two must agree, since the box test
  // runs before this rectangle is consulted.
  float theta = -bw::Instance_DegToRad(inst->angle);
  float c = std::cos(theta), s = std::sin(theta);
  // The corners go round the rectangle, so edges 0 and 1 are neighbours and their normals are its
  // two distinct axes.
  const float px[4] = {o[0], o[2], o[2], o[0]};
  const float py[4] = {o[1], o[1], o[3], o[3]};
  for (int i = 0; i < 4; ++i) {
    r.x[i] = x + px[i] * c - py[i] * s;
    r.y[i] = y + px[i] * s + py[i] * c;
  }
  return r;
}

// Looks for an axis on which the two projections leave a gap. One gap proves the shapes apart, so
// the search stops at the first; two edges from each shape supply the axes.
bool OrientedRect::Intersects(const OrientedRect& other) const {
  const OrientedRect* shapes[2] = {this, &other};
  for (const OrientedRect* owner : shapes) {
    for (int e = 0; e < 2; ++e) {
      float ax, ay, alo, ahi, blo, bhi;
      bw::EdgeAxis(*owner, e, ax, ay);
      bw::Project(*this, ax, ay, alo, ahi);
      bw::Project(other, ax, ay, blo, bhi);
      if (bw::Separated(alo, ahi, blo, bhi)) return false;
    }
  }
  return true;
}

// A point is inside when its projection falls within the rectangle's on both axes. The limits
// belong to the inside.
bool OrientedRect::ContainsPoint(float px, float py) const {
  for (int e = 0; e < 2; ++e) {
    float ax, ay, lo, hi;
    bw::EdgeAxis(*this, e, ax, ay);
    bw::Project(*this, ax, ay, lo, hi);
    float d = px * ax + py * ay;
    if (d < lo || d > hi) return false;
  }
  return true;
}

bool OrientedRect::IntersectsSegment(float x1, float y1, float x2, float y2) const {
  float axes[3][2];
  bw::EdgeAxis(*this, 0, axes[0][0], axes[0][1]);
  bw::EdgeAxis(*this, 1, axes[1][0], axes[1][1]);
  // The third axis is the segment's own normal. It is not brought to unit length, which does no
  // harm because both projections on it are stretched alike. Without it a segment passing
  // diagonally by a corner would be taken for a hit.
  axes[2][0] = -(y2 - y1);
  axes[2][1] = x2 - x1;
  for (auto& a : axes) {
    float lo, hi;
    bw::Project(*this, a[0], a[1], lo, hi);
    float d1 = x1 * a[0] + y1 * a[1], d2 = x2 * a[0] + y2 * a[1];
    if (bw::Separated(lo, hi, std::min(d1, d2), std::max(d1, d2)))
      return false;
  }
  return true;
}

// Squeezes x so that the ellipse becomes a circle of radius |ry|: with rx 20 and ry 10 the factor
// is 0.5. This overwrites the rectangle's own corners, so call it on a copy that is not needed
// afterwards. rx must not be 0.
bool OrientedRect::IntersectsEllipse(float cx, float cy, float rx, float ry) {
  float k = std::fabs(ry / rx);
  for (float& v : x) v *= k;
  cx *= k;
  float r = std::fabs(ry);
  for (int e = 0; e < 2; ++e) {
    float ax, ay, lo, hi;
    bw::EdgeAxis(*this, e, ax, ay);
    bw::Project(*this, ax, ay, lo, hi);
    float d = cx * ax + cy * ay;
    if (bw::Separated(lo, hi, d - r, d + r)) return false;
  }
  return true;
}

// ---- bounding box ----

float bw::Instance_GetCollisionFrame(CInstance* inst, bool consume) {
  // A mask of collisionKind 3 is held at frame 0, whatever the instance's animation does, and the
  // stored frameDelta is left as it is.
  if (inst->maskIndex >= 0) {
    CSprite* mask = Sprite_Get(inst->maskIndex);
    if (mask && mask->collisionKind == 3) return 0.0f;
  }
  float frame = inst->imageIndex;
  // Adding the delta undoes the last wrap: index 1 with delta 4 reads as frame 5. Clearing it
  // means the jump is handed out once; a second consuming call before the next wrap returns 1.
  if (consume) {
    frame += inst->frameDelta;
    inst->frameDelta = 0;
  }
  return frame;
}

// Brings the box up to date before it is read. A clean box is left alone unless the instance
// collides by skeleton, whose pose can change the box without setting the dirty flag. The result
// tells whether the tree entry was updated, so false does not mean that the box is stale.
bool bw::Instance_RefreshBoundingBox(CInstance* inst, bool updateTree) {
  bw::Instance_GetMaskSkeleton(inst);
  if (!inst->HasFlag(bw::INSTANCE_BBOX_DIRTY)) {
    if (!Sprite_InstanceHasSkeletonCollision(inst)) return false;
    SkeletonState* sk = bw::Instance_GetCollisionSkeleton(inst);
    if (!sk) return false;
    // The delta belongs to the sprite's animation, so it is consumed just when the sprite's own
    // skeleton is used; a mask skeleton leaves it in place.
    float frame = bw::Instance_GetCollisionFrame(inst, sk == inst->spriteSkeleton);
    if (!sk->UpdateToFrame(
            frame, inst->x, inst->y, inst->xscale, inst->yscale, inst->angle, nullptr,
            Sprite_Get(sk == inst->spriteSkeleton ? inst->spriteIndex : inst->maskIndex)))
      return false;
  }
  return bw::Instance_ComputeBoundingBox(inst, updateTree);
}

// Recomputes the box from the first source that applies: the mask's skeleton, the sprite's
// skeleton, a bare point when there is no sprite, or the sprite's mask rectangle. It then clears
// the dirty flag, and true is returned just when the tree entry was updated too.
bool bw::Instance_ComputeBoundingBox(CInstance* inst, bool updateTree) {
  bw::ProfiledScope timed(bw::kInstanceBboxProfileGroupCollision, bw::kProfileBoundingBox);
  // Saved before anything is overwritten, because the tree update at the end is given the previous
  // box as well.
  const float oldBox[4] = {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom};
  const bool integerMode = bw::g_integerCollisionMode;
  CSprite* boxSprite = bw::BoxSprite(inst);
  bool moveTree = updateTree;

  // The fallback box has no size and sits on the position. It drops the precise flag, so no pixel
  // or skeleton test follows from it.
  auto pointBox = [inst]() {
    inst->bboxLeft = inst->bboxRight = inst->x;
    inst->bboxTop = inst->bboxBottom = inst->y;
    inst->instanceFlags &= ~bw::INSTANCE_PRECISE_MASK;
  };
  // A skeleton that yields no box falls back to the point, and the tree entry then stays as it
  // was.
  auto skeletonBox = [&](SkeletonState* sk, float frame) {
    float b[4];
    if (sk->ComputeBoundingBox(b, frame, inst->x, inst->y, inst->xscale, inst->yscale,
                               inst->angle)) {
      inst->bboxLeft = b[0];
      inst->bboxTop = b[1];
      inst->bboxRight = b[2];
      inst->bboxBottom = b[3];
      inst->instanceFlags |= bw::INSTANCE_PRECISE_MASK;
    } else {
      pointBox();
      moveTree = false;
    }
  };

  if (inst->maskSkeleton) {
    float frame = boxSprite && boxSprite->collisionKind != 3 ? inst->imageIndex : 0.0f;
    skeletonBox(inst->maskSkeleton, frame);
  } else if (inst->maskIndex < 0 && inst->spriteSkeleton != nullptr &&
             Sprite_InstanceKeepSpriteSkeletonFor(inst, boxSprite) && boxSprite->collisionKind == 3) {
    // The wrap is undone for the skeleton and the delta is spent here, so the next computation
    // starts from the plain index.
    float frame = inst->imageIndex + inst->frameDelta;
    inst->frameDelta = 0;
    // Lives to the end of this branch, so the instance is the current one for as long as its
    // skeleton works out the box.
    SkeletonInstanceScope current(inst);
    skeletonBox(inst->spriteSkeleton, frame);
  } else if (!boxSprite) {
    pointBox();
    moveTree = false;
  } else {
    float b[4];
    bw::SpriteBox(boxSprite, inst->x, inst->y, inst->xscale, inst->yscale,
                                        inst->angle, integerMode, b);
    inst->bboxLeft = b[0];
    inst->bboxTop = b[1];
    inst->bboxRight = b[2];
    inst->bboxBottom = b[3];
    // Here the flag follows collisionKind 1, while a skeleton box sets it whatever the kind. The
    // rectangle, ellipse and line tests ask this flag whether a finer test exists.
    inst->SetFlag(bw::INSTANCE_PRECISE_MASK, boxSprite->collisionKind == 1);
  }

  // Cleared before the check below, so an invalid box is reported once and not again on every
  // refresh until something marks it dirty. The invalid edges stay in the instance, but the tree
  // does not receive them.
  inst->instanceFlags &= ~bw::INSTANCE_BBOX_DIRTY;
  if (!std::isfinite(inst->bboxLeft) || !std::isfinite(inst->bboxTop) ||
      !std::isfinite(inst->bboxRight) || !std::isfinite(inst->bboxBottom)) {
    char text[512];
    if (inst->object)
      snprintf(text, sizeof text,
               "Attempting to set Instance id %d with Object Index %d (%s) with invalid bound top "
               "%f bottom %f left %f right %f\n",
               inst->id, inst->objectIndex, inst->object->name, inst->bboxTop, inst->bboxBottom,
               inst->bboxLeft, inst->bboxRight);
    else
      snprintf(text, sizeof text,
               "Attempting to set Instance id %d with Object Index %d with invalid bound top %f "
               "bottom %f left %f right %f\n",
               inst->id, inst->objectIndex, inst->bboxTop, inst->bboxBottom, inst->bboxLeft,
               inst->bboxRight);
    Runtime_ReportErrorText(text);
    return false;
  }
  if (!moveTree) return false;
  Instance_UpdateTreeEntry(inst, oldBox);
  return true;
}

// Works out the box the instance would have at (px, py) without changing the instance, for cases
// that need no skeleton. With compute false it just answers whether the case is plain, and box and
// precise are not written. A false answer after computing means an edge was not finite; box has
// been written by then.
bool bw::Instance_PlainBoxAt(CInstance* inst, float px, float py, bool compute, float box[4],
                         bool* precise) {
  if (inst->spriteSkeleton != nullptr || inst->maskSkeleton != nullptr) return false;
  const CSprite* spr = Sprite_Get(inst->spriteIndex);
  if (spr != nullptr && spr->kind == 2) return false;
  // Without a sprite skeleton only a mask can ask for the skeleton test.
  const CSprite* boxSprite = spr;
  // A valid mask index takes the place of the sprite, as in BoxSprite, but a mask that calls for
  // the skeleton test rules out the plain box.
  if (inst->maskIndex >= 0) {
    if (Sprite_InstanceHasSkeletonCollision(inst)) return false;
    boxSprite = Sprite_Get(inst->maskIndex);
  }
  if (!compute) return true;
  if (boxSprite != nullptr) {
    bw::SpriteBox(boxSprite, px, py, inst->xscale, inst->yscale, inst->angle,
                                        bw::g_integerCollisionMode, box);
    *precise = boxSprite->collisionKind == 1;
  } else {
    // The same point box that Instance_ComputeBoundingBox uses when there is no sprite.
    box[0] = box[2] = px;
    box[1] = box[3] = py;
    *precise = false;
  }
  return std::isfinite(box[0]) && std::isfinite(box[1]) && std::isfinite(box[2]) &&
         std::isfinite(box[3]);
}

// ---- collision tests against shapes ----

bool bw::Instance_CollidesWithPoint(CInstance* inst, float px, float py, bool precise) {
  bw::Instance_RefreshBoundingBox(inst, true);
  // Integer boxes store the last covered pixel as their right and bottom edge. With a right edge
  // of 31 a point at 31.5 still hits, because the limit becomes 32.
  const float e = bw::g_integerCollisionMode ? 1.0f : 0.0f;
  if (px >= inst->bboxRight + e || px < inst->bboxLeft || py >= inst->bboxBottom + e ||
      py < inst->bboxTop)
    return false;
  if (bw::InstanceBboxExcluded(inst)) return false;
  CSprite* spr = bw::BoxSprite(inst);
  // The box may overlap, but without a sprite or any frame there is no shape to hit. The other
  // tests follow the same rule.
  if (!spr || spr->frameCount < 1) return false;
  // For collisionKind 2 the upright box is merely the outline of the turned rectangle, so the
  // point must lie in the rectangle as well.
  if (spr->collisionKind == 2 && !OrientedRect_FromInstance(inst).ContainsPoint(px, py))
    return false;
  if (!precise) return true;
  if (bw::g_integerCollisionMode) {
    px = std::rint(px);
    py = std::rint(py);
  }
  // Asked before the kind is looked at: a skeleton sprite need not be of kind 1, and the next line
  // would then accept it on its box alone.
  if (SkeletonState* sk = bw::Instance_GetCollisionSkeleton(inst))
    return sk->CollidesWithPoint(bw::Instance_GetCollisionFrame(inst, true), inst->x, inst->y,
                                 inst->xscale, inst->yscale, inst->angle, px, py);
  if (spr->collisionKind != 1) return true;
  if (bw::g_integerCollisionMode)
    return spr->CollidesWithPoint(inst->imageIndex, nullptr, bw::Sprite_MaskTrunc(std::rint(inst->x)),
                                  bw::Sprite_MaskTrunc(std::rint(inst->y)), inst->xscale, inst->yscale,
                                  inst->angle, bw::Sprite_MaskTrunc(px), bw::Sprite_MaskTrunc(py));
  return spr->CollidesWithPointAtCentres(inst->imageIndex, nullptr, bw::Sprite_MaskTrunc(inst->x),
                                         bw::Sprite_MaskTrunc(inst->y), inst->xscale, inst->yscale,
                                         inst->angle, px, py);
}

bool bw::Instance_CollidesWithRectangle(CInstance* inst, float x1, float y1, float x2, float y2,
                                    bool precise) {
  bw::Instance_RefreshBoundingBox(inst, true);
  const bool integerMode = bw::g_integerCollisionMode;
  const float e = integerMode ? 1.0f : 0.0f;
  // The corners may arrive in any order, so the box test uses sorted copies.
  float minX = std::min(x1, x2), maxX = std::max(x1, x2);
  float minY = std::min(y1, y2), maxY = std::max(y1, y2);
  if (minX >= inst->bboxRight + e || inst->bboxLeft > maxX || minY >= inst->bboxBottom + e ||
      inst->bboxTop > maxY)
    return false;
  if (bw::InstanceBboxExcluded(inst)) return false;
  CSprite* spr = bw::BoxSprite(inst);
  if (!spr || spr->frameCount < 1) return false;
  if (spr->collisionKind == 2) {
    OrientedRect q{{x1, x2, x1, x2}, {y1, y1, y2, y2}};
    if (!OrientedRect_FromInstance(inst).Intersects(q)) return false;
  }
  // The flag is set for skeleton boxes and for collisionKind 1. Without it, or when the caller
  // does not ask for precision, the box and rectangle tests decide.
  if (precise && inst->HasFlag(bw::INSTANCE_PRECISE_MASK)) {
    if (integerMode) {
      x1 = std::rint(x1);
      y1 = std::rint(y1);
      x2 = std::rint(x2);
      y2 = std::rint(y2);
    }
    if (SkeletonState* sk = bw::Instance_GetCollisionSkeleton(inst))
      return sk->CollidesWithRectangle(bw::Instance_GetCollisionFrame(inst, true), inst->x, inst->y,
                                       inst->xscale, inst->yscale, inst->angle, x1, y1, x2, y2);
    const float box[4] = {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom};
    // Sorted again from x1 to y2 rather than taken from minX and the rest, since integer mode has
    // rounded the corners in between.
    const float rect[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (integerMode)
      return spr->CollidesWithRectangle(inst->imageIndex, box, bw::Sprite_MaskTrunc(std::rint(inst->x)),
                                        bw::Sprite_MaskTrunc(std::rint(inst->y)), inst->xscale,
                                        inst->yscale, inst->angle, rect);
    return spr->CollidesWithRectangleAtCentres(inst->imageIndex, box, inst->x, inst->y,
                                               inst->xscale, inst->yscale, inst->angle, rect);
  }
  if (integerMode) return true;
  // Float boxes: an overlap narrower than half a pixel covers no pixel centre.
  if (std::floor(std::max(minX, inst->bboxLeft) + 0.5f) ==
          std::floor(std::min(maxX, inst->bboxRight) + 0.5f) ||
      std::floor(std::max(minY, inst->bboxTop) + 0.5f) ==
          std::floor(std::min(maxY, inst->bboxBottom) + 0.5f))
    return false;
  return true;
}

bool bw::Instance_CollidesWithEllipse(CInstance* inst, float x1, float y1, float x2, float y2,
                                  bool precise) {
  bw::Instance_RefreshBoundingBox(inst, true);
  const bool integerMode = bw::g_integerCollisionMode;
  // In float mode the far edges are pulled in by a small tolerance, so an ellipse that merely
  // touches the right or bottom edge misses.
  const float e = integerMode ? 1.0f : -0.00001f;
  float minX = std::min(x1, x2), maxX = std::max(x1, x2);
  float minY = std::min(y1, y2), maxY = std::max(y1, y2);
  if (minX >= inst->bboxRight + e || inst->bboxLeft > maxX || minY >= inst->bboxBottom + e ||
      inst->bboxTop > maxY)
    return false;
  // An ellipse that rounds to no width or no height is treated as a rectangle. This also keeps rx
  // and ry above 0 for the divisions below.
  if (std::rint(x1) == std::rint(x2) || std::rint(y1) == std::rint(y2))
    return bw::Instance_CollidesWithRectangle(inst, x1, y1, x2, y2, precise);
  if (bw::InstanceBboxExcluded(inst)) return false;
  CSprite* spr = bw::BoxSprite(inst);
  if (!spr || spr->frameCount < 1) return false;

  float g = std::rint(minX), l = std::rint(maxX), o = std::rint(minY), u = std::rint(maxY);
  double cx = (static_cast<double>(l) + g) / 2, cy = (static_cast<double>(u) + o) / 2;
  double rx = (static_cast<double>(l) - g) / 2, ry = (static_cast<double>(u) - o) / 2;
  // When the centre lies within the box's columns or rows, the nearest part of the box is straight
  // beside it and the box test has already settled the matter. Being outside both ways leaves the
  // corners to check.
  bool outsideX = !(inst->bboxLeft <= cx && cx <= inst->bboxRight);
  bool outsideY = !(inst->bboxTop <= cy && cy <= inst->bboxBottom);
  if (outsideX && outsideY) {
    // Beside a corner of the box: only a corner inside the ellipse can touch it.
    const float cornersX[4] = {inst->bboxLeft, inst->bboxRight, inst->bboxLeft, inst->bboxRight};
    const float cornersY[4] = {inst->bboxTop, inst->bboxTop, inst->bboxBottom, inst->bboxBottom};
    bool inside = false;
    for (int i = 0; i < 4 && !inside; ++i) {
      // Dividing by the radii turns the ellipse into a unit circle. With rx 20 and ry 10, a corner
      // 12 across and 6 down gives 0.36 + 0.36 = 0.72 and is inside; 16 across and 8 down gives
      // 1.28 and is not.
      double dx = (cornersX[i] - cx) / rx, dy = (cornersY[i] - cy) / ry;
      inside = dx * dx + dy * dy <= 1.0;
    }
    if (!inside) return false;
  }
  if (spr->collisionKind == 2) {
    // A local copy, because the ellipse test rescales the corners it works on.
    OrientedRect r = OrientedRect_FromInstance(inst);
    if (!r.IntersectsEllipse((x1 + x2) / 2, (y1 + y2) / 2, std::fabs(x1 - x2) / 2,
                             std::fabs(y2 - y1) / 2))
      return false;
  }
  if (precise && inst->HasFlag(bw::INSTANCE_PRECISE_MASK)) {
    if (SkeletonState* sk = bw::Instance_GetCollisionSkeleton(inst)) {
      const float rect[4] = {g, o, l, u};
      return sk->CollidesWithEllipse(bw::Instance_GetCollisionFrame(inst, true), std::rint(inst->x),
                                     std::rint(inst->y), inst->xscale, inst->yscale, inst->angle,
                                     rect);
    }
    const float box[4] = {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom};
    const float rect[4] = {g, o, l, u};
    return spr->CollidesWithEllipse(inst->imageIndex, box, bw::Sprite_MaskTrunc(std::rint(inst->x)),
                                    bw::Sprite_MaskTrunc(std::rint(inst->y)), inst->xscale, inst->yscale,
                                    inst->angle, rect);
  }
  return true;
}

bool bw::Instance_CollidesWithLine(CInstance* inst, float x1, float y1, float x2, float y2,
                               bool precise) {
  bw::Instance_RefreshBoundingBox(inst, true);
  const bool integerMode = bw::g_integerCollisionMode;
  float minX = std::min(x1, x2), maxX = std::max(x1, x2);
  float minY = std::min(y1, y2), maxY = std::max(y1, y2);
  if (integerMode) {
    if (minX >= inst->bboxRight + 1 || inst->bboxLeft > maxX || minY >= inst->bboxBottom + 1 ||
        inst->bboxTop > maxY)
      return false;
  } else if (inst->bboxRight <= minX || inst->bboxLeft > maxX || inst->bboxBottom <= minY ||
             inst->bboxTop > maxY) {
    return false;
  }
  // Clip the segment to the box's columns; the box test guarantees x2 > x1 wherever we divide.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Moves the start to the box's left edge along the line. From (0, 0) to (100, 50) with a left
  // edge of 20 the start becomes (20, 10). y1 must be worked out before x1 is overwritten.
  if (inst->bboxLeft > x1) {
    y1 += (inst->bboxLeft - x1) * (y2 - y1) / (x2 - x1);
    x1 = inst->bboxLeft;
  }
  // One past the last pixel in integer mode, a touch inside the edge in float mode. Continuing the
  // example with a right edge of 59 in integer mode, R is 60 and yR is 10 + 40 * 40 / 80 = 30.
  float R = integerMode ? inst->bboxRight + 1.0f : inst->bboxRight - 0.00001f;
  float yR = y2;
  if (x2 > R) yR = y1 + (R - x1) * (y2 - y1) / (x2 - x1);
  // A straight piece with both ends above the box, or both below it, cannot reach it in between.
  // Ends on opposite sides must cross it and pass on to the finer tests.
  if (inst->bboxTop > y1 && inst->bboxTop > yR) return false;
  if (integerMode ? (y1 >= inst->bboxBottom + 1 && yR >= inst->bboxBottom + 1)
                  : (inst->bboxBottom < y1 && inst->bboxBottom < yR))
    return false;
  // From here on the clipped piece stands for the line, so the finer tests look just at the part
  // within the box's columns.
  float xR = std::min(x2, R);

  if (bw::InstanceBboxExcluded(inst)) return false;
  CSprite* spr = bw::BoxSprite(inst);
  if (!spr || spr->frameCount < 1) return false;
  if (spr->collisionKind == 2 && !OrientedRect_FromInstance(inst).IntersectsSegment(x1, y1, xR, yR))
    return false;
  if (precise && inst->HasFlag(bw::INSTANCE_PRECISE_MASK)) {
    if (integerMode) {
      x1 = std::rint(x1);
      y1 = std::rint(y1);
      xR = std::rint(xR);
      yR = std::rint(yR);
    }
    if (SkeletonState* sk = bw::Instance_GetCollisionSkeleton(inst))
      return sk->CollidesWithLine(bw::Instance_GetCollisionFrame(inst, true), inst->x, inst->y,
                                  inst->xscale, inst->yscale, inst->angle, x1, y1, xR, yR);
    const float box[4] = {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom};
    if (integerMode)
      return spr->CollidesWithLine(inst->imageIndex, box, bw::Sprite_MaskTrunc(std::rint(inst->x)),
                                   bw::Sprite_MaskTrunc(std::rint(inst->y)), inst->xscale, inst->yscale,
                                   inst->angle, bw::Sprite_MaskTrunc(x1), bw::Sprite_MaskTrunc(y1),
                                   bw::Sprite_MaskTrunc(xR), bw::Sprite_MaskTrunc(yR));
    return spr->CollidesWithLineAtCentres(inst->imageIndex, box, inst->x, inst->y, inst->xscale,
                                          inst->yscale, inst->angle, x1, y1, xR, yR);
  }
  return true;
}

// ---- instance against instance ----

bool bw::Instance_CollidesWithInstance(CInstance* inst, CInstance* other, bool refresh) {
  bw::ProfiledScope timed(bw::kInstanceBboxProfileGroupCollision, bw::kProfileInstanceCollision);
  // An instance does not collide with itself, and one that is being destroyed collides with
  // nothing.
  if (other == inst || bw::InstanceBboxExcluded(inst) ||
      bw::InstanceBboxExcluded(other))
    return false;
  // The instance with the skeleton must go first, because Instance_CollidesBySkeleton fetches the
  // skeleton of its first argument; hence the swapped order in the second call.
  if (Sprite_InstanceHasSkeletonCollision(inst)) return bw::Instance_CollidesBySkeleton(inst, other, true);
  if (Sprite_InstanceHasSkeletonCollision(other)) return bw::Instance_CollidesBySkeleton(other, inst, true);
  // A caller that passes refresh as false must have the boxes current already. The skeleton path
  // above refreshes both whatever this argument says.
  if (refresh) {
    if (other->HasFlag(bw::INSTANCE_BBOX_DIRTY)) bw::Instance_ComputeBoundingBox(other, true);
    if (inst->HasFlag(bw::INSTANCE_BBOX_DIRTY)) bw::Instance_ComputeBoundingBox(inst, true);
  }
  const float theirs[4] = {other->bboxLeft, other->bboxTop, other->bboxRight, other->bboxBottom};
  return bw::Instance_MeetsAt(inst, other, theirs, other->x, other->y);
}

// Tests inst where it stands against other as if other were at (ox, oy). otherBox must be the box
// for that same position, since it is neither recomputed nor checked, and inst's stored box must
// be current.
bool bw::Instance_MeetsAt(CInstance* inst, const CInstance* other, const float otherBox[4], float ox,
                      float oy) {
  const bool integerMode = bw::g_integerCollisionMode;
  const float e = integerMode ? 1.0f : 0.0f;
  const float mine[4] = {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom};
  if (Instance_BoxesApart(mine, otherBox, e)) return false;
  CSprite* a = bw::BoxSprite(inst);
  CSprite* b = bw::BoxSprite(other);
  if (!a || a->frameCount < 1 || !b || b->frameCount < 1) return false;
  bool anyPrecise = a->collisionKind == 1 || b->collisionKind == 1;
  // The rectangles are compared when either side is of kind 2, or when a per-pixel test is coming
  // and something is turned. In the second case this is a cheap way out before the pixels are
  // compared; unturned boxes would gain nothing over the box test.
  if (a->collisionKind == 2 || b->collisionKind == 2 ||
      (anyPrecise && (inst->angle != 0.0f || other->angle != 0.0f))) {
    if (!OrientedRect_FromInstance(inst).Intersects(Instance_OrientedRectFromInstanceAt(other, ox, oy)))
      return false;
  }
  // One side of kind 1 is enough for the per-pixel test, and the other side's sprite goes along
  // whatever its kind.
  if (anyPrecise) {
    if (integerMode)
      return a->CollidesWithSprite(inst->imageIndex, mine, inst->x, inst->y, inst->xscale,
                                   inst->yscale, inst->angle, b, other->imageIndex, otherBox, ox, oy,
                                   other->xscale, other->yscale, other->angle);
    return a->CollidesWithSpriteAtCentres(inst->imageIndex, mine, inst->x, inst->y, inst->xscale,
                                          inst->yscale, inst->angle, b, other->imageIndex,
                                          otherBox, ox, oy, other->xscale, other->yscale,
                                          other->angle);
  }
  if (integerMode) return true;
  float l = std::max(mine[0], otherBox[0]), r = std::min(mine[2], otherBox[2]);
  float t = std::max(mine[1], otherBox[1]), btm = std::min(mine[3], otherBox[3]);
  // The overlap must cover a pixel centre in both directions. From 10.6 to 11.4 both sides give
  // 11, so there is no hit; from 10.5 to 10.9 they give 10 and 11, a hit on centre 10.5. The
  // slightly smaller 0.49999 is what lets a near edge lying exactly on a centre count.
  if (std::floor(l + 0.49999f) == std::floor(r + 0.5f) ||
      std::floor(t + 0.49999f) == std::floor(btm + 0.5f))
    return false;
  return true;
}

// inst is the side whose skeleton is tested, while other may have a skeleton, a pixel mask or a
// plain box. Both boxes are refreshed first, as a skeleton's box can be out of date without being
// marked dirty.
bool bw::Instance_CollidesBySkeleton(CInstance* inst, CInstance* other, bool precise) {
  bw::Instance_RefreshBoundingBox(inst, true);
  bw::Instance_RefreshBoundingBox(other, true);
  const float e = bw::g_integerCollisionMode ? 1.0f : -0.00001f;
  if (other->bboxLeft >= inst->bboxRight + e || inst->bboxLeft >= other->bboxRight + 1.0f ||
      other->bboxTop >= inst->bboxBottom + e || inst->bboxTop >= other->bboxBottom + 1.0f)
    return false;
  CSprite* ob = bw::BoxSprite(other);
  if (!ob || ob->frameCount < 1) return false;
  // A caller that does not ask for precision gets the answer of the boxes. This comes before the
  // skeleton lookup, so a missing skeleton matters to precise tests alone.
  if (!precise) return true;
  SkeletonState* mine = bw::Instance_GetCollisionSkeleton(inst);
  if (!mine) return false;
  if (SkeletonState* theirs = bw::Instance_GetCollisionSkeleton(other)) {
    // Both frames are consumed, so a pending wrap of either instance is used up by this test.
    float f1 = bw::Instance_GetCollisionFrame(inst, true);
    float f2 = bw::Instance_GetCollisionFrame(other, true);
    return mine->CollidesWithSkeleton(f1, inst->x, inst->y, inst->xscale, inst->yscale, inst->angle,
                                      theirs, f2, other->x, other->y, other->xscale, other->yscale,
                                      other->angle);
  }
  // Without a skeleton or a kind 1 mask on the other side, the overlap of the boxes already
  // decides.
  if (ob->collisionKind != 1) return true;
  const float box[4] = {other->bboxLeft, other->bboxTop, other->bboxRight, other->bboxBottom};
  return mine->CollidesWithMask(bw::Instance_GetCollisionFrame(inst, true), inst->x, inst->y,
                                inst->xscale, inst->yscale, inst->angle, ob, box, other->imageIndex,
                                other->x, other->y, other->xscale, other->yscale, other->angle);
}
