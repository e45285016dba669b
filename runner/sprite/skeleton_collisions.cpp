// Skeleton bounds and collisions: a skeleton sprite's collision shape is the set of bounding
// polygons its skeleton shows, posed, placed, scaled and rotated; and the slot search under a
// point.
//
// Main thread only. Every test first poses the skeleton at the frame and placement asked
// (UpdateToFrame), so it tests what would be drawn there; a test without an instance's state
// makes a temporary one, which allocates. The skeleton-against-mask test samples whole room
// positions inside both boxes and reads the mask through the sprite's inverse placement.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runner/ds/ds_list.h"
#include "runner/ds/ds_services.h"
#include "runner/base/instance.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_masks.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {
namespace {

// The sprite's collision mask bit at (column, row) of the frame: a sprite without a mask is solid.
bool MaskBit(const CSprite* sprite, float frame, int32_t column, int32_t row) {
  return sprite->MaskPixelSet(column, row, sprite->GetFrameMask(bw::Sprite_FrameFromFloat(frame)));
}

// (e.y − s.y)·(px − s.x) − (e.x − s.x)·(py − s.y) for the edge s → e.
float EdgeSide(const float* s, const float* e, float px, float py) {
  // The sign tells the side: for an edge from (0,0) to (10,0), the point (5,5), lower on a y-down
  // screen, gives -50, (5,-5) gives 50, and a point on the edge's line gives 0.
  return (e[1] - s[1]) * (px - s[0]) - (e[0] - s[0]) * (py - s[1]);
}

}  // namespace
}  // namespace bw

// Fills out as left, top, right, bottom for the requested pose. The state is not put back
// afterwards, so it stays at this frame and placement. With no bounds or no polygon shown, the
// result is false and out keeps its old contents.
bool SkeletonState::ComputeBoundingBox(float out[4], float f, float x, float y, float xscale,
                                       float yscale, float angleIn) {
  CInstance* current = bw::Sprite_SkeletonCurrentInstance();
  CSprite* sprite = current != nullptr ? bw::Sprite_Get(current->spriteIndex) : nullptr;
  UpdateToFrame(f, x, y, xscale, yscale, angleIn, nullptr, sprite);
  if (bounds == nullptr || bounds->Count() == 0) return false;
  out[0] = bounds->minX;
  out[1] = bounds->minY;
  out[2] = bounds->maxX;
  out[3] = bounds->maxY;
  return true;
}

// Takes no frame or placement: unlike the collision tests it does not call UpdateToFrame, but
// refreshes the bounds from the state as it stands. On false none of the four outputs is written.
bool SkeletonState::GetBoundsMinMax(float* left, float* top, float* right, float* bottom) {
  if (bounds == nullptr) return false;
  UpdateWorldAndBounds();
  if (bounds->Count() == 0) return false;
  *left = bounds->minX;
  *top = bounds->minY;
  *right = bounds->maxX;
  *bottom = bounds->maxY;
  return true;
}

// Valid indices for GetBoundsPolygon run from 0 to this count minus one, as long as the state is
// not posed differently in between.
int32_t SkeletonState::GetBoundsCount() {
  if (bounds == nullptr) return 0;
  UpdateWorldAndBounds();
  return bounds->Count();
}

// Reports one polygon of the state's current pose. The name and count pointers must be valid,
// while vertices may be null when the caller wants no coordinates.
bool SkeletonState::GetBoundsPolygon(int32_t index, std::string* name, int32_t* count,
                                     std::vector<float>* vertices) {
  if (bounds == nullptr || index < 0) return false;
  UpdateWorldAndBounds();
  // The upper limit is tested after the refresh, because the refresh can change how many polygons
  // there are.
  if (index >= bounds->Count()) return false;
  const bw::kit::SkeletonBounds::Polygon& p = bounds->GetPolygon(index);
  const bw::kit::BoundingBoxAttachment* box = bounds->GetBoundingBox(index);
  *name = box != nullptr ? box->name : "";
  *count = p.count / 2;
  // The polygon's own count is in floats, x and y alternating, while the count handed out is in
  // points: 8 floats are reported as 4 points, and all 8 are copied here.
  if (vertices != nullptr) vertices->assign(p.vertices.begin(), p.vertices.begin() + p.count);
  return true;
}

bool SkeletonState::CollidesWithPoint(float f, float x, float y, float xscale, float yscale,
                                      float angleIn, float px, float py) {
  UpdateToFrame(f, x, y, xscale, yscale, angleIn, nullptr, nullptr);
  return bounds != nullptr && bounds->ContainsPoint(px, py) != nullptr;
}

bool SkeletonState::CollidesWithLine(float f, float x, float y, float xscale, float yscale,
                                     float angleIn, float x1, float y1, float x2, float y2) {
  UpdateToFrame(f, x, y, xscale, yscale, angleIn, nullptr, nullptr);
  return bounds != nullptr && bounds->IntersectsSegment(x1, y1, x2, y2) != nullptr;
}

bool SkeletonState::CollidesWithRectangle(float f, float x, float y, float xscale, float yscale,
                                          float angleIn, float x1, float y1, float x2, float y2) {
  UpdateToFrame(f, x, y, xscale, yscale, angleIn, nullptr, nullptr);
  if (bounds == nullptr) return false;
  // The diagonal first, then the four sides; a polygon wholly inside touches none of them.
  const float lines[5][4] = {{x1, y1, x2, y2},
                             {x1, y1, x2, y1},
                             {x2, y1, x2, y2},
                             {x2, y2, x1, y2},
                             {x1, y2, x1, y1}};
  // The sides are built from the two corners as given, so their order does not matter for the
  // outline; swapping x1 and x2 gives the same four sides but the other diagonal.
  for (const auto& l : lines)
    if (bounds->IntersectsSegment(l[0], l[1], l[2], l[3]) != nullptr) return true;
  return false;
}

// Poses both states, then tests the edges of the other's polygons against this one's bounds,
// stopping at the first hit. The two states must be distinct objects: with the same one passed
// twice, the second pose would replace the first.
bool SkeletonState::CollidesWithSkeleton(float f, float x, float y, float xscale, float yscale,
                                         float angleIn, SkeletonState* other, float of, float ox,
                                         float oy, float oxscale, float oyscale, float oangle) {
  if (other == nullptr) return false;
  UpdateToFrame(f, x, y, xscale, yscale, angleIn, nullptr, nullptr);
  other->UpdateToFrame(of, ox, oy, oxscale, oyscale, oangle, nullptr, nullptr);
  if (bounds == nullptr || other->bounds == nullptr) return false;
  for (int i = 0; i < other->bounds->Count(); ++i) {
    const bw::kit::SkeletonBounds::Polygon& p = other->bounds->GetPolygon(i);
    const int n = p.count / 2;
    for (int k = 0; k < n; ++k) {
      // The modulo closes the outline: with 4 points, the edge starting at point 3 ends at point
      // 0.
      const int next = (k + 1) % n;
      if (bounds->IntersectsSegment(p.vertices[size_t(2 * k)], p.vertices[size_t(2 * k + 1)],
                                    p.vertices[size_t(2 * next)],
                                    p.vertices[size_t(2 * next + 1)]) != nullptr)
        return true;
    }
  }
  return false;
}

// The ellipse is the one inscribed in rect, given as left, top, right, bottom with left ≤ right
// and top ≤ bottom. A whole position counts as a hit when it passes the ellipse test, the box grid
// test and finally the polygon test.
bool SkeletonState::CollidesWithEllipse(float f, float x, float y, float xscale, float yscale,
                                        float angleIn, const float rect[4]) {
  UpdateToFrame(f, x, y, xscale, yscale, angleIn, nullptr, nullptr);
  if (bounds == nullptr || bounds->Count() == 0 || skeleton == nullptr) return false;
  const float l = rect[0], t = rect[1], r = rect[2], b = rect[3];
  const double cx = (double(l) + r) / 2, cy = (double(t) + b) / 2;
  const double rx = (double(r) - l) / 2, ry = (double(b) - t) / 2;
  // D and E are the distances from the box's left and top edges to the skeleton's position; with W
  // and H they let a room position be expressed as a column and row of the box.
  const float D = skeleton->x - bounds->minX, E = skeleton->y - bounds->minY;
  const float W = bounds->maxX - bounds->minX, H = bounds->maxY - bounds->minY;
  const bool plain = xscale == 1.0f && yscale == 1.0f && std::fabs(angleIn) < 0.0001f;
  // The angle is in degrees and negated to undo the rotation. At 90, sa is -1 and ca is 0, so a
  // point 10 above (x, y) lands 10 columns to the right of D, in row E.
  const double a = -static_cast<double>(angleIn) * M_PI / 180.0;
  const double sa = std::sin(a), ca = std::cos(a);
  // The loop limits are the overlap of the two boxes, truncated to whole numbers. Boxes well apart
  // give a start beyond the end, so the loops do not run.
  const int32_t i0 = static_cast<int32_t>(std::max(bounds->minX, l));
  const int32_t i1 = static_cast<int32_t>(std::min(bounds->maxX, r));
  const int32_t j0 = static_cast<int32_t>(std::max(bounds->minY, t));
  const int32_t j1 = static_cast<int32_t>(std::min(bounds->maxY, b));
  for (int32_t i = i0; i <= i1; ++i) {
    for (int32_t j = j0; j <= j1; ++j) {
      const double ex = (i - cx) / rx, ey = (j - cy) / ry;
      // For rect 10, 20, 30, 40 the centre is (20, 30) and both radii are 10: (26, 36) gives 0.72
      // and goes on, (28, 38) gives 1.28 and is skipped.
      if (ex * ex + ey * ey > 1) continue;
      double column, row;
      if (plain) {
        column = i - static_cast<int32_t>(x - D - 0.5f);
        row = j - static_cast<int32_t>(y - E - 0.5f);
      } else {
        column = std::floor(((j - y) * sa + (i - x) * ca) / xscale + D);
        row = std::floor(((j - y) * ca - (i - x) * sa) / yscale + E);
      }
      if (column < 0 || column >= W || row < 0 || row >= H) continue;
      if (bounds->ContainsPoint(static_cast<float>(i), static_cast<float>(j)) != nullptr)
        return true;
    }
  }
  return false;
}

// The bounds come from this skeleton, the mask from the other sprite, whose placement is the
// o-prefixed arguments and whose room box is box. Both oxscale and oyscale must be non-zero, since
// the inverse placement divides by them.
bool SkeletonState::CollidesWithMask(float f, float x, float y, float xscale, float yscale,
                                     float angleIn, const CSprite* sprite, const float box[4],
                                     float of, float ox, float oy, float oxscale, float oyscale,
                                     float oangle) {
  if (sprite == nullptr || sprite->frameCount < 1 || bounds == nullptr) return false;
  UpdateToFrame(f, x, y, xscale, yscale, angleIn, nullptr, nullptr);
  if (bounds->Count() == 0) return false;
  const double a = -static_cast<double>(oangle) * 0.017453292;
  const double sa = std::sin(a), ca = std::cos(a);
  const int32_t i0 = static_cast<int32_t>(std::max(bounds->minX, box[0]));
  const int32_t i1 = static_cast<int32_t>(std::min(bounds->maxX, box[2]));
  const int32_t j0 = static_cast<int32_t>(std::max(bounds->minY, box[1]));
  const int32_t j1 = static_cast<int32_t>(std::min(bounds->maxY, box[3]));
  for (int32_t i = i0; i <= i1; ++i) {
    for (int32_t j = j0; j <= j1; ++j) {
      // Undoes the sprite's rotation and scale about (ox, oy), then adds the origin to reach mask
      // coordinates. Unrotated, with ox 100, oxscale 2 and xOrigin 8, room column 110 becomes 10 /
      // 2 + 8 = 13.
      const int32_t column =
          static_cast<int32_t>(((j - oy) * sa + (i - ox) * ca) / oxscale + sprite->xOrigin);
      const int32_t row =
          static_cast<int32_t>(((j - oy) * ca - (i - ox) * sa) / oyscale + sprite->yOrigin);
      if (!bw::MaskBit(sprite, of, column, row)) continue;
      if (bounds->ContainsPoint(static_cast<float>(i), static_cast<float>(j)) != nullptr)
        return true;
    }
  }
  return false;
}

namespace bw {
namespace {

// Allocates the mesh's world vertices per call (a script query, not a per-frame path). A point
// counts as inside only for triangles wound one way in y-down room space (every edge test < 0),
// so a triangle of the other winding, or one on its edge, never contains it.
bool Skeleton_MeshContainsPoint(bw::kit::Slot* slot, float px, float py) {
  // The cast is unchecked, so the caller must have found the attachment's type to be Mesh, as
  // FindSlotsAt does.
  auto* mesh = static_cast<bw::kit::MeshAttachment*>(slot->attachment);
  // The length counts floats, two per vertex. Clamping it at zero keeps a negative length from
  // turning into a huge size_t.
  std::vector<float> world(size_t(std::max(mesh->worldVerticesLength, 0)));
  if (world.empty()) return false;
  mesh->ComputeWorldVertices(*slot, 0, mesh->worldVerticesLength, world.data(), 0, 2);
  const size_t n = world.size() / 2;
  for (size_t k = 0; k + 2 < mesh->triangles.size(); k += 3) {
    const size_t i0 = mesh->triangles[k], i1 = mesh->triangles[k + 1], i2 = mesh->triangles[k + 2];
    // A triangle naming a vertex beyond the computed ones is skipped, which keeps the reads below
    // inside world.
    if (i0 >= n || i1 >= n || i2 >= n) continue;
    const float* p0 = &world[2 * i0];
    const float* p1 = &world[2 * i1];
    const float* p2 = &world[2 * i2];
    // The triangle (0,0), (10,0), (0,10) with the point (2,2) gives -20, -60 and -20, so it is a
    // hit. Listing the same corners in reverse order flips all three signs and misses.
    if (bw::EdgeSide(p0, p1, px, py) < 0 && bw::EdgeSide(p1, p2, px, py) < 0 &&
        bw::EdgeSide(p2, p0, px, py) < 0)
      return true;
  }
  return false;
}

}  // namespace
}  // namespace bw

// Replaces the list's contents with the names of the slots under (px, py), topmost first. An
// instance that has a skeleton state is posed and, if names are given, switched to that animation
// and skin, and it stays so after the call; otherwise a temporary state does the work.
void SkeletonSpriteData::FindSlotsAt(CInstance* inst, const char* animation, const char* skin,
                                     float f, float x, float y, float xscale, float yscale,
                                     float angle, float px, float py, int32_t list) {
  namespace k = bw::kit;
  CDS_List* out = bw::DsList_Get(list);
  if (out == nullptr) return;
  // Cleared before any later exit, so a search that finds nothing leaves an empty list, not the
  // previous results.
  out->Clear();
  // This is a static setting, not one per skeleton. It comes before the posing because the signs
  // tested below assume y grows downwards.
  k::Bone::SetYDown(true);
  SkeletonState* state = inst != nullptr ? bw::Sprite_InstanceGetSkeletonInstance(inst) : nullptr;
  // Declared at function level so that the temporary state outlives the branch that makes it;
  // state points into it until the search is done.
  std::unique_ptr<SkeletonState> temporary;
  if (state != nullptr) {
    // A null name here keeps the animation or skin the instance already has.
    if (animation != nullptr) state->SetAnimation(animation, true, nullptr);
    if (skin != nullptr) state->SetSkinByName(skin);
  } else {
    temporary = std::make_unique<SkeletonState>(this);
    state = temporary.get();
    state->SetAnimation(animation, true, nullptr);
    state->SetSkinByName(skin);
  }
  if (state->skeleton == nullptr) return;
  state->UpdateToFrame(f, x, y, xscale, yscale, angle, inst, nullptr);
  std::vector<const std::string*> hits;
  std::vector<float> world;
  for (k::Slot* slot : state->skeleton->drawOrder) {
    k::Attachment* a = slot->attachment;
    if (a == nullptr) continue;
    bool hit = false;
    if (a->type == k::AttachmentType::Region) {
      float v[8];
      static_cast<k::RegionAttachment*>(a)->ComputeWorldVertices(slot->bone, v, 0, 2);
      hit = true;
      // The hit starts as true and the first edge with the point on the wrong side, or exactly on
      // its line, ends the loop.
      for (int e = 0; e < 4 && hit; ++e)
        hit = bw::EdgeSide(&v[2 * e], &v[2 * ((e + 1) % 4)], px, py) < 0;
    } else if (a->type == k::AttachmentType::BoundingBox) {
      auto* box = static_cast<k::BoundingBoxAttachment*>(a);
      world.assign(size_t(std::max(box->worldVerticesLength, 0)), 0.0f);
      const size_t n = world.size() / 2;
      // Without this test an attachment with no points would keep hit at true and be reported.
      if (n > 0) {
        box->ComputeWorldVertices(*slot, 0, box->worldVerticesLength, world.data(), 0, 2);
        hit = true;
        // The sign is the opposite of the one for regions and meshes, so a box counts when its
        // points run the other way round.
        for (size_t e = 0; e < n && hit; ++e)
          hit = bw::EdgeSide(&world[2 * e], &world[2 * ((e + 1) % n)], px, py) > 0;
      }
    } else if (a->type == k::AttachmentType::Mesh) {
      hit = bw::Skeleton_MeshContainsPoint(slot, px, py);
    }
    if (hit) hits.push_back(&slot->data.name);
  }
  // Hits were gathered in draw order, where later slots cover earlier ones. Walking backwards
  // turns body, arm, hand into hand, arm, body.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    RValue v;
    v.flags = 0;
    bw::RValue_InitString(&v, (*it)->c_str());
    out->Add(&v);
    bw::RValue_Release(&v);
  }
}

// Searches at the instance's own frame and placement. True means the search was run, not that a
// slot was found; false means the instance, sprite or list was unsuitable.
bool CSprite::FindSkeletonSlotsAt(CInstance* instance, float x, float y, int32_t list) {
  if (instance == nullptr || kind != SpriteKind::Skeleton || skeleton == nullptr ||
      bw::DsList_Get(list) == nullptr)
    return false;
  const SkeletonState* state = bw::Sprite_InstanceGetSkeletonInstance(instance);
  const float n = state != nullptr ? state->GetTrackFrameCount(this, 0) : 0.0f;
  float f = instance->imageIndex;
  // Wraps the frame into 0 up to n, negatives included: with n = 10, -3 becomes -3, then 7, and 23
  // becomes 3, then 13, then 3. Without a state n is 0 and the frame passes unchanged.
  if (n > 0 && (f < 0 || f >= n)) f = std::fmod(std::fmod(f, n) + n, n);
  skeleton->FindSlotsAt(instance, nullptr, nullptr, f, instance->x, instance->y, instance->xscale,
                        instance->yscale, instance->angle, x, y, list);
  return true;
}
