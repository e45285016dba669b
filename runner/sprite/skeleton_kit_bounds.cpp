// Bounding polygons of the kit (skeleton_kit_bounds.h): each frame the bounding-box attachments
// the active slots show are taken to world space, with their box around them; the point and
// segment tests read those. Polygons are kept between updates (only grown), so an update after
// the first allocates nothing unless more boxes show.
#include "runner/sprite/skeleton_kit_bounds.h"

#include <algorithm>
#include <cfloat>

#include "runner/sprite/skeleton_kit_attachments.h"
#include "runner/sprite/skeleton_kit_skeleton.h"

namespace bw::kit {

// Without updateAabb the box is left unbounded, so the box tests always pass through to the
// polygons.
void SkeletonBounds::Update(const Skeleton& skeleton, bool updateAabb) {
  // Polygons stay allocated while the attachment list is emptied; both are refilled in step, so
  // index i means the same box in each.
  count_ = 0;
  boundingBoxes_.clear();
  for (const auto& slot : skeleton.slots) {
    if (!slot->bone.active) continue;
    Attachment* attachment = slot->attachment;
    if (attachment == nullptr || attachment->type != AttachmentType::BoundingBox) continue;
    auto* box = static_cast<BoundingBoxAttachment*>(attachment);
    boundingBoxes_.push_back(box);
    if (static_cast<size_t>(count_) >= polygons_.size()) polygons_.emplace_back();
    // The reference is taken after any emplace_back, because growing polygons_ can move its
    // elements.
    Polygon& polygon = polygons_[count_++];
    const int n = box->worldVerticesLength;
    // The buffer never shrinks, so it may hold stale floats past n; readers must go by count, not
    // vertices.size().
    if (polygon.vertices.size() < static_cast<size_t>(n)) polygon.vertices.resize(n);
    polygon.count = n;
    box->ComputeWorldVertices(*slot, 0, n, polygon.vertices.data(), 0, 2);
  }
  if (updateAabb) {
    ComputeAabb();
  } else {
    minX = minY = -FLT_MAX;
    maxX = maxY = FLT_MAX;
  }
}

void SkeletonBounds::ComputeAabb() {
  // Starting inverted lets the first vertex set all four sides. With no polygons the box stays
  // inverted, and AabbContainsPoint is then false for every point.
  float lx = FLT_MAX, ly = FLT_MAX, hx = -FLT_MAX, hy = -FLT_MAX;
  for (int i = 0; i < count_; ++i) {
    const Polygon& polygon = polygons_[i];
    for (int ii = 0; ii + 1 < polygon.count; ii += 2) {
      const float x = polygon.vertices[ii], y = polygon.vertices[ii + 1];
      lx = std::min(lx, x);
      ly = std::min(ly, y);
      hx = std::max(hx, x);
      hy = std::max(hy, y);
    }
  }
  minX = lx;
  minY = ly;
  maxX = hx;
  maxY = hy;
}

bool SkeletonBounds::AabbContainsPoint(float x, float y) const {
  return x >= minX && x <= maxX && y >= minY && y <= maxY;
}

bool SkeletonBounds::AabbIntersectsSegment(float x1, float y1, float x2, float y2) const {
  // Lying on a side counts as outside here: for a box 0..10, a segment from (-5, 3) to (0, 8) is
  // rejected, although AabbContainsPoint accepts (0, 8).
  if ((x1 <= minX && x2 <= minX) || (y1 <= minY && y2 <= minY) || (x1 >= maxX && x2 >= maxX) ||
      (y1 >= maxY && y2 >= maxY))
    return false;
  // Past the rejection above, testing the segment's infinite line against the four sides is
  // enough. For a box 0..10, the segment (-6, 5) to (5, 16) has slope 1 and meets x = 0 at y = 11
  // and y = 10 at x = -1, so it passes the corner and misses.
  const float m = (y2 - y1) / (x2 - x1);
  float y = m * (minX - x1) + y1;
  if (y > minY && y < maxY) return true;
  y = m * (maxX - x1) + y1;
  if (y > minY && y < maxY) return true;
  // A vertical segment has an infinite m, so the quotient is 0 and x is simply x1.
  float x = (minY - y1) / m + x1;
  if (x > minX && x < maxX) return true;
  x = (maxY - y1) / m + x1;
  if (x > minX && x < maxX) return true;
  return false;
}

bool SkeletonBounds::ContainsPoint(const Polygon& polygon, float x, float y) {
  const float* v = polygon.vertices.data();
  const int n = polygon.count & ~1;
  if (n < 2) return false;
  // Starting from the last vertex makes the closing edge the first one tested.
  int prev = n - 2;
  bool inside = false;
  for (int i = 0; i < n; i += 2) {
    const float vy = v[i + 1], py = v[prev + 1];
    // One comparison is strict and the other is not, so a vertex exactly at height y is not
    // counted twice where two edges pass through it. It also means py - vy is never zero below.
    if ((vy < y && py >= y) || (py < y && vy >= y)) {
      const float vx = v[i];
      // Each edge crossing left of the point flips the result. In a square 0..10, point (5, 5) has
      // one crossing at x = 0 and the other at x = 10, so one flip leaves it inside.
      if (vx + (y - vy) / (py - vy) * (v[prev] - vx) < x) inside = !inside;
    }
    prev = i;
  }
  return inside;
}

BoundingBoxAttachment* SkeletonBounds::ContainsPoint(float x, float y) const {
  // Unlike the segment query, this does not consult the box; AabbContainsPoint is there for
  // callers wanting a cheap first test.
  for (int i = 0; i < count_; ++i)
    if (ContainsPoint(polygons_[i], x, y)) return boundingBoxes_[i];
  return nullptr;
}

bool SkeletonBounds::IntersectsSegment(const Polygon& polygon, float x1, float y1, float x2,
                                       float y2) {
  const float* v = polygon.vertices.data();
  const int n = polygon.count & ~1;
  if (n < 2) return false;
  const float width12 = x1 - x2, height12 = y1 - y2;
  const float det1 = x1 * y2 - y1 * x2;
  float x3 = v[n - 2], y3 = v[n - 1];
  for (int i = 0; i < n; i += 2) {
    const float x4 = v[i], y4 = v[i + 1];
    const float det2 = x3 * y4 - y3 * x4;
    const float width34 = x3 - x4, height34 = y3 - y4;
    const float det3 = width12 * height34 - height12 * width34;
    // Intersection of the two infinite lines by determinants. Segment (0, 5) to (10, 5) against
    // edge (4, 0) to (4, 8) gives 320 / 80 = 4, and y below gives 400 / 80 = 5. Parallel lines
    // make det3 zero; the infinite or NaN result fails the range checks, so overlapping collinear
    // segments do not count as a hit.
    const float x = (det1 * width34 - width12 * det2) / det3;
    if (((x >= x3 && x <= x4) || (x >= x4 && x <= x3)) &&
        ((x >= x1 && x <= x2) || (x >= x2 && x <= x1))) {
      const float y = (det1 * height34 - height12 * det2) / det3;
      // The y ranges are needed too, since x alone says little about a vertical edge or segment.
      // Only edges are tested, so a segment wholly inside the polygon is not a hit.
      if (((y >= y3 && y <= y4) || (y >= y4 && y <= y3)) &&
          ((y >= y1 && y <= y2) || (y >= y2 && y <= y1)))
        return true;
    }
    x3 = x4;
    y3 = y4;
  }
  return false;
}

BoundingBoxAttachment* SkeletonBounds::IntersectsSegment(float x1, float y1, float x2,
                                                         float y2) const {
  // The early exit relies on a current box: after moving vertices through GetPolygon, call
  // ComputeAabb first.
  if (count_ == 0 || !AabbIntersectsSegment(x1, y1, x2, y2)) return nullptr;
  for (int i = 0; i < count_; ++i)
    if (IntersectsSegment(polygons_[i], x1, y1, x2, y2)) return boundingBoxes_[i];
  return nullptr;
}

const SkeletonBounds::Polygon* SkeletonBounds::GetPolygon(
    const BoundingBoxAttachment* attachment) const {
  // Matches by identity; if two slots show the same attachment, the earlier slot's polygon is
  // returned. A later Update may move the polygons, so do not keep the pointer.
  for (int i = 0; i < count_; ++i)
    if (boundingBoxes_[i] == attachment) return &polygons_[i];
  return nullptr;
}

}  // namespace bw::kit
